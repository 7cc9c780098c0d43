// Names in messages, written so that the terminal shows them and nothing else.
#pragma once

#include <string>
#include <string_view>

namespace drawdown {

// `bytes` between double quotes. A quote, a backslash and every byte that is
// not a printable character are written as \xNN (\x1B for ESC), so a name can
// neither end the quotes nor move the terminal's cursor; printable ASCII and
// UTF-8 characters other than controls stay as they are.
std::string Quoted(std::string_view bytes);
// The same without the quotes.
std::string Escaped(std::string_view bytes);

}  // namespace drawdown
