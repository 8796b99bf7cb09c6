// Start-up code of the .COM. DOS enters at CS:0100h with CS = DS = ES = SS and SP near the top
// of the segment. The processor check runs in plain 8086 code, since the compiled program needs
// an 80386; then .bss is cleared, the stack pointer made 32-bit clean for the compiler's
// ESP-relative addressing, and dosMain called. dosMain ends the program itself.
    .code16
    .section .startup, "ax"
    .globl _start
_start:
    cld
    // 8086/8088: flag bits 12-15 cannot be cleared.
    pushf
    pop %ax
    mov %ax, %cx
    and $0x0FFF, %ax
    push %ax
    popf
    pushf
    pop %ax
    and $0xF000, %ax
    cmp $0xF000, %ax
    je no386
    // 80286 in real mode: flag bits 12-14 cannot be set.
    mov %cx, %ax
    or $0x7000, %ax
    push %ax
    popf
    pushf
    pop %ax
    push %cx
    popf
    test $0x7000, %ax
    jz no386

    // From here on 80386 instructions are safe. DOS 3.1 or later: the file calls and the
    // critical-error handler's "fail" need it.
    mov $0x3000, %ax
    int $0x21
    xchg %al, %ah
    cmp $0x030A, %ax
    jb oldDos
    // DOS sets SP to the top of the memory it gave; below 64 KiB it may not cover .bss and a
    // stack of 4 KiB (the deepest call chain takes under 3 KiB).
    cmp $__bss_end + 0x1000, %sp
    jb noMemory

    mov $__bss_start, %di
    mov $__bss_end, %cx
    sub %di, %cx
    xor %al, %al
    rep stosb
    movzwl %sp, %esp
    andl $0xFFFC, %esp
    xorl %ebp, %ebp
    calll dosMain
    // dosMain does not return; should it, end with status 0.
    mov $0x4C00, %ax
    int $0x21

oldDos:
    mov $oldDosMessage, %dx
    jmp fail
noMemory:
    mov $noMemoryMessage, %dx
    jmp fail
no386:
    mov $no386Message, %dx
fail:
    mov $0x09, %ah
    int $0x21
    mov $0x4C01, %ax
    int $0x21

no386Message:
    .ascii "This program needs an 80386 or later processor.\r\n$"
oldDosMessage:
    .ascii "This program needs DOS 3.1 or later.\r\n$"
noMemoryMessage:
    .ascii "Out of memory\r\n$"

    .section .note.GNU-stack, "", @progbits
