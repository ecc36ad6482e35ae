// The .COM's first instruction, at 0100h. DOS enters with CS = DS = ES = SS
// on the program's segment and SP at its top; the compiled code expects the
// direction flag clear, ESP's upper half zero and its variables zeroed.
    .code16
    .section .text.start, "ax"
    .globl _start
_start:
    cld
    movzwl %sp, %esp
    movw $__bss_start, %di
    movw $__bss_end, %cx
    subw %di, %cx
    xorb %al, %al
    rep stosb
    calll intro_main
    movw $0x4C00, %ax
    int $0x21

    .section .note.GNU-stack, "", @progbits
