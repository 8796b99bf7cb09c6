// memcpy, memmove, memset and memcmp for the compiled code (which calls them for structure
// copies and clears), with the compiler's calling convention (-mregparm=3): the three arguments
// in EAX, EDX and ECX, a 32-bit return address, EBX/ESI/EDI/EBP preserved. All addresses lie in
// the one segment, so the 16-bit string instructions (SI, DI, CX) cover them; DS = ES throughout.
    .code16
    .text

// memcpy(destination EAX, source EDX, count ECX): returns the destination.
    .globl memcpy
    .section .text.memcpy, "ax"
memcpy:
    pushl %esi
    pushl %edi
    movl %eax, %edi
    movl %edx, %esi
    cld
    rep movsb
    popl %edi
    popl %esi
    retl

// memmove(destination EAX, source EDX, count ECX): returns the destination.
    .globl memmove
    .section .text.memmove, "ax"
memmove:
    pushl %esi
    pushl %edi
    movl %eax, %edi
    movl %edx, %esi
    cmpl %esi, %edi
    jbe 1f
    // Destination above the source: copy backwards so that an overlap is not overwritten.
    leal -1(%esi,%ecx), %esi
    leal -1(%edi,%ecx), %edi
    std
    rep movsb
    cld
    jmp 2f
1:
    cld
    rep movsb
2:
    popl %edi
    popl %esi
    retl

// memset(destination EAX, byte EDX, count ECX): returns the destination.
    .globl memset
    .section .text.memset, "ax"
memset:
    pushl %edi
    movl %eax, %edi
    pushl %eax
    movl %edx, %eax
    cld
    rep stosb
    popl %eax
    popl %edi
    retl

// memcmp(first EAX, second EDX, count ECX): below, equal or above zero as the first differing
// byte of the first is below, equal to or above that of the second.
    .globl memcmp
    .section .text.memcmp, "ax"
memcmp:
    pushl %esi
    pushl %edi
    movl %eax, %esi
    movl %edx, %edi
    xorl %eax, %eax
    jecxz 1f
    cld
    repe cmpsb
    je 1f
    movzbl -1(%esi), %eax
    movzbl -1(%edi), %ecx
    subl %ecx, %eax
1:
    popl %edi
    popl %esi
    retl

    .section .note.GNU-stack, "", @progbits
