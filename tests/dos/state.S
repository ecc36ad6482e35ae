// TICKS.COM: prints where the INT 08h vector points and how far the BIOS
// tick count at 0040:006C moves during a 5-second BIOS wait (INT 15h 86h,
// timed by the real-time clock, independent of the timer), and exits with
// that count: 91 at the standard 18.2 Hz.
    .code16
    .section .text.start, "ax"
    .globl _start
_start:
    movw $0x3508, %ax
    int $0x21
    movw %es, %ax
    movw $vector_segment, %di
    call put_hex
    movw %bx, %ax
    movw $vector_offset, %di
    call put_hex
    pushw %ds
    popw %es

    movw $0x0040, %ax
    movw %ax, %fs
    movw %fs:0x006C, %si
    movb $0x86, %ah
    movw $0x004C, %cx           // 5,000,000 microseconds
    movw $0x4B40, %dx
    sti
    int $0x15
    movw %fs:0x006C, %ax
    subw %si, %ax
    cmpw $255, %ax
    jbe 1f
    movw $255, %ax
1:
    pushw %ax
    movw $ticks_text + 3, %di   // three digits, right to left
    movb $10, %bl
    movw $3, %cx
2:
    decw %di
    divb %bl
    addb $'0', %ah
    movb %ah, (%di)
    xorb %ah, %ah
    loop 2b

    movb $0x09, %ah
    movw $message, %dx
    int $0x21
    popw %ax
    movb $0x4C, %ah
    int $0x21

// AX as four hex digits at DI.
put_hex:
    movw $4, %cx
3:
    rolw $4, %ax
    movb %al, %dl
    andb $0x0F, %dl
    addb $'0', %dl
    cmpb $'9', %dl
    jbe 4f
    addb $'A' - '0' - 10, %dl
4:
    movb %dl, (%di)
    incw %di
    loop 3b
    ret

message:
    .ascii "INT 08h at "
vector_segment:
    .ascii "0000:"
vector_offset:
    .ascii "0000, "
ticks_text:
    .ascii "000 ticks in 5 s\r\n$"

    .section .note.GNU-stack, "", @progbits
