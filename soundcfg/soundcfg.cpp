// SOUNDCFG: carries the sound choice in config.dat into LASTOR.CFG, both in the current
// directory. Prints nothing unless a file operation fails.
#include "soundcfg/core/choice_line.h"
#include "soundcfg/core/game_path.h"
#include "soundcfg/core/sound_config.h"
#include "soundcfg/dos/dos.h"

using namespace soundcfg;

namespace {

constexpr unsigned char shortRead = 100;
constexpr unsigned char shortWrite = 101;
constexpr unsigned char fileTooLong = 201;
constexpr unsigned char accessDenied = 5;

constexpr unsigned short openFile = 0x3D00;
constexpr unsigned short readWrite = 0x02;
constexpr unsigned short closeFile = 0x3E00;
constexpr unsigned short createFile = 0x3C00;
constexpr unsigned short readFile = 0x3F00;
constexpr unsigned short writeFile = 0x4000;
constexpr unsigned short seekEnd = 0x4202;
constexpr unsigned short seekStart = 0x4200;

Text path;
int directoryLength;
unsigned char line[choiceLineLimit];
ConfigBuffer config;
Text output;
unsigned short handle;   // only one file is open at a time
unsigned short resultDx; // DX of the last request

[[noreturn]] void fail(unsigned char status) {
    output.length = 0;
    append(output, "SOUNDCFG: Fehler ");
    appendDecimal(output, status);
    append(output, "\r\n");
    unsigned short ax = writeFile;
    unsigned short dx = dos::offset(output.chars);
    dos::int21(ax, 1, static_cast<unsigned short>(output.length), dx);
    dos::exit(status);
}

// A file operation on `handle`, returning AX. A failed read or write ends the program with its
// own number, any other failure with DOS's error code. Out of line, since every call site
// inlined costs more bytes than the call.
[[gnu::noinline]] unsigned short request(unsigned short ax, const void* data, unsigned short cx) {
    const unsigned short function = ax & 0xFF00;
    unsigned short dx = dos::offset(data);
    if (dos::int21(ax, handle, cx, dx)) {
        fail(function == readFile    ? shortRead
             : function == writeFile ? shortWrite
                                     : static_cast<unsigned char>(ax));
    }
    resultDx = dx;
    return ax;
}

void transferByte(unsigned short function, void* byte) {
    if (request(function, byte, 1) != 1)
        fail(function == readFile ? shortRead : shortWrite);
}

void close() {
    request(closeFile, nullptr, 0);
}

const char* pathTo(const char* name) {
    path.length = directoryLength;
    append(path, name);
    return path.chars;
}

// Any directory entry of that name counts, whatever its attributes. A directory is no file to
// open, as DOS says; its attribute tells, whatever an emulator's file layer makes of an open.
bool exists(const char* name) {
    unsigned short ax = 0x4E00;
    unsigned short dx = dos::offset(pathTo(name));
    if (dos::int21(ax, 0, 0x3F, dx))
        return false;
    if (dos::foundAttributes() & dos::directoryAttribute)
        fail(accessDenied);
    return true;
}

int readChoiceLine() {
    if (!exists("config.dat"))
        return 0;
    handle = request(openFile, path.chars, 0);
    const int length = choiceLineLength(line, request(readFile, line, choiceLineLimit));
    close();
    return length;
}

void readConfig() {
    handle = request(openFile | readWrite, path.chars, 0);
    const unsigned short low = request(seekEnd, nullptr, 0);
    const unsigned long size = (static_cast<unsigned long>(resultDx) << 16) | low;
    request(seekStart, nullptr, 0);
    for (unsigned long i = 0; i < size; ++i) {
        if (!hasRoom(config))
            fail(fileTooLong);
        transferByte(readFile, &config.bytes[config.count]);
        ++config.count;
    }
    close();
}

void writeConfig(short choice, short port) {
    outputText(output, choice, port);
    handle = request(createFile, pathTo("LASTOR.CFG"), 0);
    for (int i = 0; i < output.length; ++i)
        transferByte(writeFile, &output.chars[i]);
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
