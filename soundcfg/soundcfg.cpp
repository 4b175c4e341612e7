// SOUNDCFG: carries the sound choice in config.dat into LASTOR.CFG, both in the current
// directory. Prints nothing unless a file operation fails.
#include "soundcfg/core/choice_line.h"
#include "soundcfg/core/game_path.h"
#include "soundcfg/core/sound_config.h"
#include "soundcfg/dos/dos.h"

using namespace soundcfg;

namespace {

// Exit statuses of the failures that have no DOS error code; 0 means "take DOS's code".
constexpr unsigned char dosCode = 0;
constexpr unsigned char shortRead = 100;
constexpr unsigned char shortWrite = 101;
constexpr unsigned char fileTooLong = 201;

Text path;
int directoryLength;
unsigned char line[choiceLineLimit];
ConfigBuffer config;
Text output;
unsigned short handle; // only one file is open at a time

[[noreturn]] void fail(unsigned char status) {
    output.length = 0;
    append(output, "SOUNDCFG: Fehler ");
    appendDecimal(output, status);
    append(output, "\r\n");
    unsigned short ax = 0x4000;
    unsigned short dx = dos::offset(output.chars);
    dos::int21(ax, 1, static_cast<unsigned short>(output.length), dx);
    dos::exit(status);
}

// A file operation on `handle`; on failure the program ends with `status`, or with DOS's
// error code when that is dosCode. Returns AX.
[[gnu::noinline]] unsigned short request(unsigned short ax, const void* data, unsigned short cx,
                                         unsigned char status = dosCode) {
    unsigned short dx = dos::offset(data);
    if (dos::int21(ax, handle, cx, dx))
        fail(status == dosCode ? static_cast<unsigned char>(ax) : status);
    return ax;
}

void close() {
    request(0x3E00, nullptr, 0);
}

const char* pathTo(const char* name) {
    path.length = directoryLength;
    append(path, name);
    return path.chars;
}

// Any directory entry of that name counts, whatever its attributes.
bool exists(const char* name) {
    unsigned short ax = 0x4E00;
    unsigned short dx = dos::offset(pathTo(name));
    return !dos::int21(ax, 0, 0x3F, dx);
}

int readChoiceLine() {
    if (!exists("config.dat"))
        return 0;
    handle = request(0x3D00, path.chars, 0);
    const int length = choiceLineLength(line, request(0x3F00, line, choiceLineLimit, shortRead));
    close();
    return length;
}

void readConfig() {
    handle = request(0x3D02, path.chars, 0);
    unsigned short high = 0;
    unsigned short ax = 0x4202;
    if (dos::int21(ax, handle, 0, high))
        fail(static_cast<unsigned char>(ax));
    const unsigned long size = (static_cast<unsigned long>(high) << 16) | ax;
    request(0x4200, nullptr, 0);
    for (unsigned long i = 0; i < size; ++i) {
        if (!hasRoom(config))
            fail(fileTooLong);
        if (request(0x3F00, &config.bytes[config.count], 1, shortRead) != 1)
            fail(shortRead);
        ++config.count;
    }
    close();
}

void writeConfig(short choice, short port) {
    outputText(output, choice, port);
    handle = request(0x3C00, pathTo("LASTOR.CFG"), 0);
    for (int i = 0; i < output.length; ++i) {
        if (request(0x4000, &output.chars[i], 1, shortWrite) != 1)
            fail(shortWrite);
    }
    close();
}

} // namespace

extern "C" int main() {
    char current[64];
    dos::currentDirectory(current);
    gameDirectory(path, dos::currentDriveLetter(), current);
    directoryLength = path.length;

    const int lineLength = readChoiceLine();
    if (lineLength == 0)
        return 0;
    const short choice = soundChoice(line, lineLength);
    if (!exists("LASTOR.CFG"))
        return 0;
    readConfig();
    dos::setVideoMode(3);
    const short port = portToWrite(config, choice);
    if (port != noChange)
        writeConfig(choice, port);
    return 0;
}
