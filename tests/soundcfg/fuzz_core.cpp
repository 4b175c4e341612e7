// Fuzz target over the decision core: config.dat's bytes and LASTOR.CFG's bytes, taken the way
// SOUNDCFG takes them. Whatever they hold, the run ends in "no change" or in exactly one of
// the four contents, and it never reads outside the bytes it was given.
#include "soundcfg/core/choice_line.h"
#include "soundcfg/core/sound_config.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

void check(bool condition) {
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte says how much of the rest is config.dat (at most what SOUNDCFG reads).
    const std::size_t rest = size - 1;
    const std::size_t datSize = rest == 0 ? 0 : data[0] % (rest + 1);
    const std::vector<unsigned char> dat(data + 1, data + 1 + datSize);
    const std::vector<unsigned char> cfg(data + 1 + datSize, data + size);

    const int readSize = static_cast<int>(dat.size() < std::size_t(soundcfg::choiceLineLimit)
                                              ? dat.size()
                                              : soundcfg::choiceLineLimit);
    const int length = soundcfg::choiceLineLength(dat.data(), readSize);
    check(length >= 0 && length <= readSize);
    if (length == 0)
        return 0;
    const short choice = soundcfg::soundChoice(dat.data(), length);
    check(choice >= 0 && choice <= 9);

    // On the heap at its exact size, so a read past the struct is caught.
    const auto buffer = std::make_unique<soundcfg::ConfigBuffer>();
    for (const unsigned char byte : cfg) {
        if (!soundcfg::hasRoom(*buffer))
            return 0; // status 201: the file stays as it is
        buffer->bytes[buffer->count++] = byte;
    }
    const short port = soundcfg::portToWrite(*buffer, choice);
    if (port == soundcfg::noChange)
        return 0;

    soundcfg::Text text{};
    soundcfg::outputText(text, choice, port);
    const std::string written(text.chars, static_cast<std::size_t>(text.length));
    static const char* const contents[] = {"NULL ", "FM 220", "FM 388", "ROLAND 330"};
    check(choice <= 3 && written == contents[choice]);
    // A write needs a recognised file that does not already hold the content.
    const unsigned char kind = buffer->bytes[0];
    check(kind == 'N' || kind == 'F' || kind == 'R');
    check(cfg.size() < written.size() || !std::equal(written.begin(), written.end(), cfg.begin()));
    return 0;
}
