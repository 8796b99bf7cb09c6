/* A tiny-model .COM: code, data and stack in one 64 KiB segment, the program loaded at 100h
   behind the program segment prefix. Every input section must be placed below (orphans are an
   error); no constructors are run, so .init_array must stay empty. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

/* Room kept below the stack for the heap to end at. */
dosStackReserve = 0x2000;

SECTIONS
{
    . = 0x100;
    .text : {
        KEEP(*(.startup))
        *(.text .text.*)
    }
    .rodata : {
        *(.rodata .rodata.*)
    }
    .data : {
        *(.data .data.*)
    }
    .init_array : {
        __init_array_start = .;
        KEEP(*(.init_array .init_array.* .ctors .ctors.*))
        __init_array_end = .;
    }
    /* Made by the linker; empty for position-dependent code, which the asserts below keep. */
    .got : { *(.got) *(.got.plt) *(.igot.plt) }
    .iplt : { *(.iplt) }
    .rel.dyn : { *(.rel.*) }
    __com_end = .;
    .bss (NOLOAD) : {
        . = ALIGN(2);
        __bss_start = .;
        *(.bss .bss.* COMMON)
        . = ALIGN(2);
        __bss_end = .;
    }
    /DISCARD/ : {
        *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.group)
        *(.debug*) *(.fini_array*) *(.dtors*)
    }
}

ASSERT(__init_array_end == __init_array_start,
       "a global needs a dynamic initializer: no constructors run in the .COM")
ASSERT(SIZEOF(.got) == 0 && SIZEOF(.iplt) == 0 && SIZEOF(.rel.dyn) == 0,
       "position-independent code in the .COM: compile with -fno-pic -fno-pie")
/* dosSizeLimit comes from the command line: 16 KiB for the product. */
ASSERT(__com_end - 0x100 <= dosSizeLimit, "the .COM exceeds its size limit")
ASSERT(__bss_end + dosStackReserve <= 0xFFF0, "no room left for the stack")
/* dosHeapMinimum comes from the command line too: the heap a program needs at the least (0 for
   none). The heap runs from the end of .bss to dosStackReserve below the top of the segment
   (0FFFCh at most). */
ASSERT(__bss_end + dosStackReserve + dosHeapMinimum <= 0xFFFC,
       "the heap is smaller than the program's minimum")
