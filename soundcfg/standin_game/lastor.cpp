// The stand-in game: shows the edition and the sound device LASTOR.CFG configures, then ends on
// a key press or after about five seconds. Texts are in code page 437.
#include "soundcfg/core/sound_config.h"
#include "soundcfg/core/text.h"
#include "soundcfg/dos/dos.h"

using namespace soundcfg;

namespace {

// Five seconds of the BIOS timer, which ticks about 18.2 times a second.
constexpr int waitTicks = 91;

Text screen;
unsigned char edition[1];
ConfigBuffer config;

// Reads the start of `name` into `into`; a missing file leaves it zero-filled.
void readStart(const char* name, unsigned char* into, unsigned short count) {
    unsigned short ax = 0x3D00;
    unsigned short dx = dos::offset(name);
    if (dos::int21(ax, 0, 0, dx))
        return;
    const unsigned short handle = ax;
    ax = 0x3F00;
    dx = dos::offset(into);
    dos::int21(ax, handle, count, dx);
    ax = 0x3E00;
    dos::int21(ax, handle, 0, dx);
}

bool startsWith(const char* prefix) {
    for (int i = 0; prefix[i]; ++i) {
        if (config.bytes[i] != static_cast<unsigned char>(prefix[i]))
            return false;
    }
    return true;
}

void appendSoundDevice() {
    if (startsWith("NULL")) {
        append(screen, "keine");
    } else if (startsWith("FM ")) {
        append(screen, "FM-Synthese an Port ");
        appendDecimal(screen, static_cast<unsigned short>(configuredPort(config)));
    } else if (startsWith("ROLAND ")) {
        append(screen, "Roland MT-32 an Port ");
        append(screen, reinterpret_cast<const char*>(&config.bytes[7]));
    } else {
        append(screen, "unbekannt");
    }
}

unsigned short biosTicks() {
    unsigned short ax = 0;
    unsigned short dx = 0;
    asm volatile("int $0x1a" : "+a"(ax), "+d"(dx) : : "cx", "cc");
    return dx;
}

void waitForKeyOrTimeout() {
    unsigned short last = biosTicks();
    for (int elapsed = 0; elapsed < waitTicks;) {
        if (dos::keyWaiting()) {
            dos::readKey();
            return;
        }
        asm volatile("sti\n\thlt");
        const unsigned short now = biosTicks();
        if (now != last) {
            last = now;
            ++elapsed;
        }
    }
}

} // namespace

extern "C" int main() {
    readStart("config.dat", edition, sizeof edition);
    readStart("LASTOR.CFG", config.bytes, configBufferSize - 1);

    append(screen, edition[0] == '2' ? "Der Lastor Zenit" : "Der Lastor (klassische Ausgabe)");
    append(screen, "\r\nSoundausgabe: ");
    appendSoundDevice();
    append(screen,
           "\r\n\r\nPlatzhalter f\x81r das Spiel: Es endet mit einer Taste oder nach f\x81nf "
           "Sekunden.\r\n");
    unsigned short ax = 0x4000;
    unsigned short dx = dos::offset(screen.chars);
    dos::int21(ax, 1, static_cast<unsigned short>(screen.length), dx);

    waitForKeyOrTimeout();
    return 0;
}
