/*
 * Compares the driver letter and port digits of a configuration with the sound choice, and words
 * the replacement when they differ.
 */
#include "soundcfg/core/sound_config.h"

namespace soundcfg {

short configuredPort(const ConfigBuffer& buffer) {
    return static_cast<short>((buffer.bytes[3] - 48) * 100 + (buffer.bytes[4] - 48) * 10 +
                              (buffer.bytes[5] - 48));
}

short portToWrite(const ConfigBuffer& buffer, short choice) {
    // The first byte of each choice's content.
    static constexpr char kinds[] = "NFFR";
    static constexpr short ports[] = {0, 220, 388, 330};
    // An empty file gives 0 here, which counts as not recognised.
    const unsigned char kind = buffer.bytes[0];
    if (choice < 0 || choice > 3 || (kind != 'N' && kind != 'F' && kind != 'R'))
        return noChange;
    if (kind == kinds[choice]) {
        // An FM port of exactly 300 matches both FM choices.
        const short port = configuredPort(buffer);
        // Choice 1 keeps FM ports up to 300, choice 2 those from 300; "FM 388" under choice 1
        // becomes 220.
        if (kind != 'F' || (choice == 1 ? port <= 300 : port >= 300))
            return noChange;
    }
    return ports[choice];
}

void outputText(Text& text, short choice, short port) {
    append(text, choice == 0 ? "NULL " : choice == 3 ? "ROLAND " : "FM ");
    if (port != 0)
        appendDecimal(text, static_cast<unsigned short>(port));
}

} // namespace soundcfg
