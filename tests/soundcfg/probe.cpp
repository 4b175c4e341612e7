// Probe for the emulator tests, one command letter per run:
//   PROBE M<n>  sets video mode n (one digit)      PROBE M  ends with the current video mode
//   PROBE K     puts a key press into the BIOS     PROBE Q  ends with 1 if a key press waits
#include "soundcfg/dos/dos.h"

namespace {

unsigned char videoMode() {
    unsigned short ax = 0x0F00;
    asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp" : "+a"(ax) : : "bx", "cc");
    return ax & 0x7F;
}

// Enter; the BIOS returns a status in AL.
void storeKey() {
    unsigned short ax = 0x0500;
    asm volatile("int $0x16" : "+a"(ax) : "c"(0x1C0D) : "cc");
}

} // namespace

extern "C" int main() {
    // The command tail in the PSP: a length byte at 80h, the text from 81h. The address goes
    // through asm so the compiler does not take it for a null pointer plus an offset.
    const unsigned char* tail;
    asm("" : "=r"(tail) : "0"(0x80));
    unsigned char command = 0;
    for (int i = 1; i <= tail[0]; ++i) {
        const unsigned char c = tail[i];
        if (command == 'M' && c >= '0' && c <= '9') {
            dos::setVideoMode(static_cast<unsigned char>(c - '0'));
            return 0;
        }
        if (command == 0 && c != ' ')
            command = c;
    }
    switch (command) {
    case 'M':
        return videoMode();
    case 'K':
        storeKey();
        return 0;
    case 'Q':
        return dos::keyWaiting() ? 1 : 0;
    default:
        return 255;
    }
}
