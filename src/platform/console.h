// The text console of the dialogue.
#pragma once

#include <string>
#include <string_view>

namespace drawdown {

// Clears the console and homes the cursor, when standard output is a terminal.
void ClearConsole();
void WriteText(std::string_view text);
void WriteLine(std::string_view text);
// One typed line without its line end; an empty string at the end of input.
std::string ReadLine();

}  // namespace drawdown
