#pragma once

// The first line of config.dat and the sound choice it carries in its second character.
namespace soundcfg {

constexpr int choiceLineLimit = 255;

// Length of the first line among `size` bytes: up to the first CR or Ctrl-Z, at most 255.
// LF is an ordinary character.
int choiceLineLength(const unsigned char* bytes, int size);

// The digit in character 2 as a number; anything else, or a line of one character, gives 0.
short soundChoice(const unsigned char* line, int length);

} // namespace soundcfg
