// SCRDUMP.COM, for screentools-dos-run: writes the text page as a program left it to
// C:\SCREEN.BIN, in the layout of the trace's page dumps (4000 bytes of character and attribute,
// then the BIOS cursor word of page 0), and ends with status 0 (1 when the file cannot be
// written). Plain 8086 code; it runs after the program, in the same batch file.
    .code16
    .section .startup, "ax"
    .globl _start
_start:
    cld
    mov $0x40, %ax
    mov %ax, %es
    mov $0xB800, %bx
    cmpb $7, %es:0x49          // video mode 7: the monochrome page at B000h
    jne 1f
    mov $0xB000, %bx
1:
    mov %es:0x50, %ax          // the cursor of page 0
    mov %ax, cursor
    push %ds
    pop %es
    mov $page, %di
    push %ds
    mov %bx, %ds
    xor %si, %si
    mov $2000, %cx
    rep movsw
    pop %ds
    mov $0x3C00, %ax           // create the file
    xor %cx, %cx
    mov $fileName, %dx
    int $0x21
    jc failed
    mov %ax, %bx
    mov $0x40, %ah             // write the page and the cursor
    mov $4002, %cx
    mov $page, %dx
    int $0x21
    jc failed
    mov $0x3E, %ah
    int $0x21
    mov $0x4C00, %ax
    int $0x21
failed:
    mov $0x4C01, %ax
    int $0x21

fileName:
    .asciz "C:\\SCREEN.BIN"

    .section .bss
page:
    .space 4000
cursor:
    .space 2

    .section .note.GNU-stack, "", @progbits
