// The interrupt handlers the program installs, and the state they share with the C++ side
// (dos_keyboard.cpp, dos_files.cpp), which reads it as volatile globals. At interrupt time DS is
// unknown, so every access goes through CS, which is the program's one segment.
    .code16

    .section .data.dosInterruptState, "aw"
    .globl dosOldKeyboard, dosOldBreak, dosKeyRing, dosKeyHead, dosKeyTail, dosTrapF1
    .globl dosBreakSeen, dosCriticalSeen, dosCriticalCode
dosOldKeyboard:  .word 0, 0      // offset, segment of the previous INT 09h handler
dosOldBreak:     .word 0, 0      // the same of INT 1Bh
dosKeyRing:      .fill 32, 1, 0  // raw make/break codes, written by the keyboard handler
dosKeyHead:      .byte 0         // next slot the handler writes
dosKeyTail:      .byte 0         // next slot the program reads
dosTrapF1:       .byte 0         // 1: F1 presses and releases are taken from the BIOS
dosBreakSeen:    .byte 0         // Ctrl+Break (INT 1Bh) or Ctrl+C seen by DOS (INT 23h)
dosCriticalSeen: .byte 0         // a critical error (INT 24h) has been failed
dosCriticalCode: .word 0         // its error code (low byte of DI)

    .section .text.dosInterruptHandlers, "ax"

// INT 09h, keyboard: every byte from the controller is noted for the program (so that any key
// going down ends a wait), then handed to the BIOS, except F1 while the trap is on, which the
// BIOS never sees: it cannot reach the keyboard buffer in any shift state.
    .globl dosKeyboardHandler
dosKeyboardHandler:
    push %ax
    push %bx
    in $0x60, %al
    movzbw %cs:dosKeyHead, %bx
    movb %al, %cs:dosKeyRing(%bx)
    inc %bx
    andb $31, %bl
    cmpb %cs:dosKeyTail, %bl
    je 1f                       // ring full: the byte is dropped
    movb %bl, %cs:dosKeyHead
1:
    cmpb $0, %cs:dosTrapF1
    je 2f
    mov %al, %ah
    andb $0x7F, %ah
    cmpb $0x3B, %ah
    jne 2f
    // Taken: the AT controller needs no acknowledgement beyond the read; end the interrupt.
    mov $0x20, %al
    out %al, $0x20
    pop %bx
    pop %ax
    iret
2:
    pop %bx
    pop %ax
    ljmpw *%cs:dosOldKeyboard

// INT 1Bh (Ctrl+Break from the BIOS) and INT 23h (Ctrl+C noticed by DOS): only noted, so that
// DOS never ends the program behind its back; IRET from INT 23h tells DOS to carry on.
    .globl dosBreakHandler
dosBreakHandler:
    movb $1, %cs:dosBreakSeen
    iret

// INT 24h, critical error: no Abort/Retry/Fail prompt; the call fails (AL = 3) and the program
// maps the noted code onto its own message. Where DOS does not allow failing (AH bit 3 clear) it
// would abort the program instead, with its vectors still hooked; the error is then ignored
// (AL = 0) if DOS allows that (AH bit 5), which the program also sees from the noted code.
// Where neither is allowed DOS ends the program itself and puts back INT 23h and 24h from the
// program segment prefix; INT 09h and 1Bh are put back here first, so that no vector is left
// pointing into the freed program.
    .globl dosCriticalHandler
dosCriticalHandler:
    movw %di, %cs:dosCriticalCode
    movb $1, %cs:dosCriticalSeen
    test $0x08, %ah
    jnz 1f
    test $0x20, %ah
    jz 2f
    mov $0, %al
    iret
2:
    push %ds
    push %bx
    xor %bx, %bx
    mov %bx, %ds
    movb %bl, %cs:dosTrapF1
    cli
    movw %cs:dosOldKeyboard, %bx
    movw %bx, 0x09 * 4
    movw %cs:dosOldKeyboard + 2, %bx
    movw %bx, 0x09 * 4 + 2
    movw %cs:dosOldBreak, %bx
    movw %bx, 0x1B * 4
    movw %cs:dosOldBreak + 2, %bx
    movw %bx, 0x1B * 4 + 2
    pop %bx
    pop %ds
1:
    mov $3, %al
    iret

    .section .note.GNU-stack, "", @progbits
