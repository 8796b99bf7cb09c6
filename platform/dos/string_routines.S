// memcpy, memmove, memset and memcmp for the compiled code (which calls them for structure
// copies and clears), with the compiler's calling convention: arguments in 32-bit stack slots,
// a 32-bit return address, EBX/ESI/EDI/EBP preserved. All addresses lie in the one segment,
// so the 16-bit string instructions (SI, DI, CX) cover them; DS = ES throughout.
    .code16
    .text

    .globl memcpy
    .section .text.memcpy, "ax"
memcpy:
    pushl %esi
    pushl %edi
    movl 12(%esp), %edi
    movl 16(%esp), %esi
    movl 20(%esp), %ecx
    movl %edi, %eax
    cld
    rep movsb
    popl %edi
    popl %esi
    retl

    .globl memmove
    .section .text.memmove, "ax"
memmove:
    pushl %esi
    pushl %edi
    movl 12(%esp), %edi
    movl 16(%esp), %esi
    movl 20(%esp), %ecx
    movl %edi, %eax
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

    .globl memset
    .section .text.memset, "ax"
memset:
    pushl %edi
    movl 8(%esp), %edi
    movl 12(%esp), %eax
    movl 16(%esp), %ecx
    pushl %edi
    cld
    rep stosb
    popl %eax
    popl %edi
    retl

    .globl memcmp
    .section .text.memcmp, "ax"
memcmp:
    pushl %esi
    pushl %edi
    movl 12(%esp), %esi
    movl 16(%esp), %edi
    movl 20(%esp), %ecx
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
