// Video-mode probe for the emulator tests: "VMODE n" sets mode n (one digit), a bare "VMODE"
// ends with the current mode as its exit status.
#include "soundcfg/dos/dos.h"

extern "C" int main() {
    // The command tail in the PSP: a length byte at 80h, the text from 81h. The address goes
    // through asm so the compiler does not take it for a null pointer plus an offset.
    const unsigned char* tail;
    asm("" : "=r"(tail) : "0"(0x80));
    for (int i = 1; i <= tail[0]; ++i) {
        if (tail[i] >= '0' && tail[i] <= '9') {
            dos::setVideoMode(static_cast<unsigned char>(tail[i] - '0'));
            return 0;
        }
    }
    unsigned short ax = 0x0F00;
    asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp" : "+a"(ax) : : "bx", "cc");
    return ax & 0x7F;
}
