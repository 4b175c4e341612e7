/* A tiny-model MZ executable: the linker writes the 32-byte header itself. Header CS = SS =
   0xFFF0 puts CS at the PSP segment, so the code is linked at offset 0x100 as in a .COM file.
   Min alloc = max alloc gives the program exactly its own 64 KiB segment, no more. */
OUTPUT_FORMAT(binary)
STACK_SIZE = 1024;

SECTIONS {
    .header 0 : {
        SHORT(0x5A4D)
        SHORT(__file_size % 512)
        SHORT((__file_size + 511) / 512)
        SHORT(0)
        SHORT(2)
        SHORT(__extra_paragraphs)
        SHORT(__extra_paragraphs)
        SHORT(0xFFF0)
        SHORT(__stack_top)
        SHORT(0)
        SHORT(0x100)
        SHORT(0xFFF0)
        SHORT(0x1C)
        SHORT(0)
        LONG(0)
    }
    .text 0x100 : AT(0x20) {
        *(.text.start)
        *(.text .text.*)
        *(.rodata .rodata.*)
        *(.data .data.*)
    }
    __load_end = .;
    .bss (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.*)
        __bss_end = .;
    }
    __stack_top = ALIGN(__bss_end + STACK_SIZE, 16);
    __file_size = 0x20 + (__load_end - 0x100);
    __extra_paragraphs = (__stack_top - __load_end + 15) / 16;
    ASSERT(__stack_top <= 0x10000, "image, data and stack do not fit in one 64 KiB segment")

    /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) }
}
