// The project's command-line word rule, shared by both programs.
//
// Bytes 0x01 to 0x20 separate words and the line ends at its zero byte. A
// double quote opens a quoted stretch that runs to the next double quote or to
// the end of the line; inside it separators are ordinary bytes, the quotes are
// dropped, and touching stretches form one word. A pair of double quotes where
// a word would begin is skipped like a separator, and a double quote that
// would open a word as the last byte of the line yields no word, so no word is
// ever empty.
#ifndef PLOG_COMMON_COMMAND_LINE_H_
#define PLOG_COMMON_COMMAND_LINE_H_

#include <string>
#include <vector>

// All words of `line`, the program's name first. Words are kept whole however
// long they are: what a word over 255 bytes means is each program's decision.
std::vector<std::string> SplitCommandLine(const char* line);

#endif  // PLOG_COMMON_COMMAND_LINE_H_
