// HOG.COM: stays resident with everything up to segment 7100h, so that the
// next program is loaded above 7000h, short of the memory it needs.
    .code16
    .section .text.start, "ax"
    .globl _start
_start:
    movw %cs, %ax
    movw $0x7100, %dx
    subw %ax, %dx
    movw $0x3100, %ax
    int $0x21

    .section .note.GNU-stack, "", @progbits
