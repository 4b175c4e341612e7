#pragma once

#include "soundcfg/core/text.h"

// What LASTOR.CFG says, and what it has to say for a given sound choice.
namespace soundcfg {

constexpr int configBufferSize = 201;

// The file as read, zero-filled past its end.
struct ConfigBuffer {
    unsigned char bytes[configBufferSize];
    int count;
};

inline bool hasRoom(const ConfigBuffer& buffer) {
    return buffer.count < configBufferSize;
}

// Bytes 3 to 5 taken as decimal digits, whatever they hold.
short configuredPort(const ConfigBuffer& buffer);

constexpr short noChange = -1;

// The port to write for `choice` (0 for no sound), or noChange when the file already matches
// or is not recognised.
short portToWrite(const ConfigBuffer& buffer, short choice);

// The driver word of `choice` plus the port's digits unless the port is 0.
void outputText(Text& text, short choice, short port);

} // namespace soundcfg
