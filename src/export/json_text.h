// Strings for JSON text (RFC 8259).
#pragma once

#include <string>
#include <string_view>

namespace drawdown {

// Appends `text` as a quoted JSON string. Quotes, backslashes and control
// characters are escaped; valid UTF-8 passes unchanged; each byte that is not
// part of a valid UTF-8 sequence becomes U+FFFD, so the result is always
// valid UTF-8.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace drawdown
