// The INT 08h entry. The interrupted code may be DOS or the BIOS on a stack
// of their own, so the compiled handler gets the program's segment in DS,
// ES and SS and a private stack; every register, the 32-bit halves too, is
// put back before the 16-bit return. The processor took the interrupt with
// IF clear and it stays clear until the iretw.
    .code16
    .section .text.dos_interrupt_stub, "ax"
    .globl dos_interrupt_stub
dos_interrupt_stub:
    pushw %ds
    pushw %es
    pushw %fs
    pushw %gs
    pushal
    movw %cs, %ax
    movw %ax, %ds
    movw %ax, %es
    movw %ss, %dx
    movl %esp, %ebx
    movw %ax, %ss
    movl $dos_interrupt_stack_top, %esp
    pushl %ebx
    pushl %edx
    cld
    calll dos_interrupt_entry
    popl %edx
    popl %ebx
    movw %dx, %ss
    movl %ebx, %esp
    popal
    popw %gs
    popw %fs
    popw %es
    popw %ds
    iretw

    .section .bss.dos_interrupt_stack, "aw", @nobits
    .balign 4
    .skip 1024
dos_interrupt_stack_top:

    .section .note.GNU-stack, "", @progbits
