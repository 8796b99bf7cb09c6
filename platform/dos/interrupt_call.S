// dosSoftwareInterrupt(number, registers): issues INT number with the eight words of a
// RegisterSet (ax, bx, cx, dx, bp, si, di, flags) and stores them all back afterwards. The
// arguments come in registers (-mregparm=3): the number in EAX, the record's address in EDX. The
// number is known only at run time, so it is patched into the INT instruction. Of the flags the
// status bits are loaded as given, but the interrupt flag is kept set and the direction flag
// clear, which the rest of the program relies on. DS, ES and every 32-bit register are kept, and
// ESP comes back with its upper half clear.
    .code16
    .section .text.dosSoftwareInterrupt, "ax"
    .globl dosSoftwareInterrupt
dosSoftwareInterrupt:
    pushal
    push %ds
    push %es
    movb %al, %cs:patchedNumber
    // A jump so that the processor does not run a stale prefetched copy of the INT.
    jmp 1f
1:
    movl %edx, %ebx
    push %bx
    movw 14(%bx), %ax
    andw $0x08D5, %ax       // keep CF, PF, AF, ZF, SF, OF
    orw $0x0200, %ax        // IF set, TF and DF clear
    push %ax
    movw 0(%bx), %ax
    movw 4(%bx), %cx
    movw 6(%bx), %dx
    movw 8(%bx), %bp
    movw 10(%bx), %si
    movw 12(%bx), %di
    movw 2(%bx), %bx
    popf
    .byte 0xCD              // INT imm8
patchedNumber:
    .byte 0x00
    cld
    sti
    // The compiled code addresses the stack through ESP: a service that used the upper half of
    // ESP must not leave it there.
    movzwl %sp, %esp
    pushf
    push %bp
    push %bx
    push %ax
    // The service may have changed DS; SS is still the program's segment.
    mov %ss, %ax
    mov %ax, %ds
    mov %sp, %bp
    movw 8(%bp), %bx
    movw %cx, 4(%bx)
    movw %dx, 6(%bx)
    movw %si, 10(%bx)
    movw %di, 12(%bx)
    pop %ax
    movw %ax, 0(%bx)
    pop %ax
    movw %ax, 2(%bx)
    pop %ax
    movw %ax, 8(%bx)
    pop %ax
    movw %ax, 14(%bx)
    pop %bx
    pop %es
    pop %ds
    popal
    retl

    .section .note.GNU-stack, "", @progbits
