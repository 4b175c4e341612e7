# Entry of a tiny-model DOS program: DOS has set CS = DS = ES = SS = PSP and SP from the header.
# The compiled code addresses memory through 32-bit registers, so their high halves must be 0.
    .code16gcc
    .section .text.start, "ax", @progbits
    .globl _start
_start:
    cld
    movzwl %sp, %esp
    xorl %ebp, %ebp
    movw $__bss_start, %di
    movw $__bss_end, %cx
    subw %di, %cx
    xorw %ax, %ax
    rep stosb
    calll main
    movb $0x4c, %ah
    int $0x21
