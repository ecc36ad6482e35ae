// KEY.COM: puts one keystroke (Esc) into the BIOS keyboard buffer and
// exits, so that the next program finds a key waiting.
    .code16
    .section .text.start, "ax"
    .globl _start
_start:
    movb $0x05, %ah
    movw $0x011B, %cx
    int $0x16
    movw $0x4C00, %ax
    int $0x21

    .section .note.GNU-stack, "", @progbits
