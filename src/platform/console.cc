#include "platform/console.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "input/line_ends.h"

namespace drawdown {

void ClearConsole() {
  if (isatty(STDOUT_FILENO) == 1) WriteText("\x1b[2J\x1b[H");
}

void WriteText(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void WriteLine(std::string_view text) {
  WriteText(text);
  WriteText("\n");
}

std::string ReadLine() {
  std::string line;
  // Unbuffered byte reads: what follows the line on standard input must stay
  // there for the data reader or the keyboard.
  // A CR right before the LF belongs to the line end, as from a file or
  // pipe written with CR LF.
  char byte = 0;
  while (read(STDIN_FILENO, &byte, 1) == 1 && byte != kLf) line += byte;
  if (!line.empty() && line.back() == kCr) line.pop_back();
  return line;
}

}  // namespace drawdown
