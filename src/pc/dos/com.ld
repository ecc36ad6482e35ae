/* STORMHBR.COM: one flat image that DOS loads at offset 0100h of the
   program's segment. Code, constant data, variables and the stack at the
   segment's top must all fit its 64 KB.
   The link writes ELF and objcopy -O binary flattens it: ld's own binary
   output resolves references to a discarded duplicate of an inline
   constexpr table (a COMDAT group) to address 0. */
OUTPUT_FORMAT(elf32-i386)
OUTPUT_ARCH(i386)
ENTRY(_start)

/* Room kept free below 0FFFEh, where DOS starts the stack. */
STACK_BYTES = 0x1000;

SECTIONS
{
  . = 0x100;
  .text : {
    KEEP(*(.text.start))
    *(.text .text.*)
  }
  .rodata : { *(.rodata .rodata.*) }
  .data : { *(.data .data.*) }
  /* Static constructors would never run: the tables must be constexpr. */
  .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
  ASSERT(SIZEOF(.init_array) == 0, "a static constructor: make the table constexpr")
  /* The file's last 12 bytes, for a writer that puts another board into the
     program: "SHBRFOOT", where the variables end, the room kept for the
     stack. */
  .footprint : {
    LONG(0x52424853) LONG(0x544F4F46)
    SHORT(__bss_end)
    SHORT(STACK_BYTES)
  }
  .bss (NOLOAD) : {
    __bss_start = .;
    *(.bss .bss.*)
    *(COMMON)
    __bss_end = .;
  }
  ASSERT(__bss_end + STACK_BYTES <= 0xFFFE, "code, data and variables leave no room for the stack")
  /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame*) *(.fini_array*) *(.dtors*) }
}
