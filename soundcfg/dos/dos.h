#pragma once

// The few DOS, video and keyboard BIOS services the DOS programs use. Real mode, tiny model: CS,
// DS, ES and SS all hold the PSP segment, so a near pointer's low 16 bits are its offset.
namespace dos {

inline unsigned short offset(const void* p) {
    return static_cast<unsigned short>(reinterpret_cast<unsigned long>(p));
}

// Runs int 21h; AX and DX come back through `ax` and `dx`. True when DOS set the carry flag.
inline bool int21(unsigned short& ax, unsigned short bx, unsigned short cx, unsigned short& dx) {
    bool carry;
    asm volatile("int $0x21" : "+a"(ax), "+d"(dx), "=@ccc"(carry) : "b"(bx), "c"(cx) : "memory");
    return carry;
}

// The current directory of the current drive, without drive and leading backslash. DOS
// changes AX on return.
inline void currentDirectory(char (&path)[64]) {
    unsigned short ax = 0x4700;
    asm volatile("int $0x21" : "+a"(ax) : "d"(0), "S"(offset(path)) : "memory", "cc");
}

// The attributes of the entry the last directory search found, in the DTA that DOS sets up at
// PSP:80h for every program (neither program moves it). Read in asm: the compiler takes a
// constant address this small for a null pointer's neighbour.
constexpr unsigned char directoryAttribute = 0x10;
inline unsigned char foundAttributes() {
    unsigned char attributes;
    asm volatile("movb 0x95, %0" : "=q"(attributes) : : "memory");
    return attributes;
}

inline char currentDriveLetter() {
    unsigned short ax = 0x1900;
    asm volatile("int $0x21" : "+a"(ax) : : "cc");
    return static_cast<char>('A' + (ax & 0xFF));
}

// AH = 0 selects the mode set. Some video BIOSes return a status in AL and do not keep BP, SI
// and DI across it.
inline void setVideoMode(unsigned char mode) {
    unsigned short ax = mode;
    asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"
                 : "+a"(ax)
                 :
                 : "bx", "cx", "dx", "si", "di", "memory", "cc");
}

// Whether a key press waits in the BIOS buffer, which it leaves there. AH = 1 returns the key
// in AX.
inline bool keyWaiting() {
    bool none;
    unsigned short ax = 0x0100;
    asm volatile("int $0x16" : "=@ccz"(none), "+a"(ax) : : "cc");
    return !none;
}

// Takes the next key press from the BIOS buffer, waiting for one; the key comes back in AX.
inline void readKey() {
    unsigned short ax = 0;
    asm volatile("int $0x16" : "+a"(ax) : : "cc");
}

[[noreturn]] inline void exit(unsigned char status) {
    asm volatile("int $0x21" : : "a"(0x4C00 | status));
    __builtin_unreachable();
}

} // namespace dos
