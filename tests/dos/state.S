// STATE.COM: prints what a program leaves behind for the next one: where
// the INT 08h vector points, how far the BIOS tick count at 0040:006C moves
// in 91 periods of timer channel 2 (set to the standard divisor 65,536, so
// 91 ticks when channel 0 is back at it too: 5 s at 18.2 Hz; a period ends
// where a read of the count finds it higher than the read before), the video
// mode, and whether a keystroke is waiting. Exits with the tick count.
// Channel 2 counts in the emulator's time, like channel 0, so a busy host
// that slows the emulator down changes nothing.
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

    movb $0x0F, %ah
    int $0x10
    xorb %ah, %ah
    movw $mode_text, %di
    call put_hex

    movb $0x01, %ah
    int $0x16
    jz 1f
    movw $0x6579, key_text      // "ye", then "s": "yes"
    movb $'s', key_text + 2
1:
    // Channel 2 as a rate generator of the standard period, gated on, with
    // the speaker off.
    inb $0x61, %al
    orb $0x01, %al
    andb $0xFD, %al
    outb %al, $0x61
    movb $0xB4, %al
    outb %al, $0x43
    xorb %al, %al
    outb %al, $0x42
    outb %al, $0x42

    movw $0x0040, %ax
    movw %ax, %fs
    sti
    call read_channel_2
    movw %ax, %di
    call next_period
    movw %fs:0x006C, %si
    movw $91, %cx
1:
    call next_period
    loop 1b
    movw %fs:0x006C, %ax
    subw %si, %ax
    pushw %ax
    inb $0x61, %al
    andb $0xFC, %al
    outb %al, $0x61
    popw %ax
    cmpw $255, %ax
    jbe 2f
    movw $255, %ax
2:
    pushw %ax
    movw $ticks_text + 3, %di   // three digits, right to left
    movb $10, %bl
    movw $3, %cx
3:
    decw %di
    divb %bl
    addb $'0', %ah
    movb %ah, (%di)
    xorb %ah, %ah
    loop 3b

    movb $0x09, %ah
    movw $message, %dx
    int $0x21
    popw %ax
    movb $0x4C, %ah
    int $0x21

// Waits for channel 2's count to start again from the top; DI holds the
// count last read. Gives up with exit code 255 when that does not happen
// within 2**24 reads: no readable channel 2.
next_period:
    movl $0x01000000, %ebx
6:
    decl %ebx
    jz no_channel_2
    call read_channel_2
    cmpw %di, %ax
    movw %ax, %di
    jbe 6b
    ret

// Channel 2's count, latched, in AX.
read_channel_2:
    movb $0x80, %al
    outb %al, $0x43
    inb $0x42, %al
    movb %al, %ah
    inb $0x42, %al
    xchgb %al, %ah
    ret

no_channel_2:
    movw $0x4CFF, %ax
    int $0x21

// AX as four hex digits at DI.
put_hex:
    movw $4, %cx
4:
    rolw $4, %ax
    movb %al, %dl
    andb $0x0F, %dl
    addb $'0', %dl
    cmpb $'9', %dl
    jbe 5f
    addb $'A' - '0' - 10, %dl
5:
    movb %dl, (%di)
    incw %di
    loop 4b
    ret

message:
    .ascii "vector "
vector_segment:
    .ascii "0000:"
vector_offset:
    .ascii "0000 ticks "
ticks_text:
    .ascii "000 mode "
mode_text:
    .ascii "0000 key "
key_text:
    .ascii "no \r\n$"

    .section .note.GNU-stack, "", @progbits
