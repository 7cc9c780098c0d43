// Files a user keeps, written so that nobody ever sees half of one: the
// bytes go to a unique temporary file in the same folder, which is then
// renamed over the target.
#pragma once

#include <filesystem>
#include <string_view>

namespace drawdown {

// Writes `bytes` to `path`: a unique temporary file in the same folder,
// created exclusively and without following links (mode 0666 less the
// umask), written whole, then renamed over `path`. On any failure the
// temporary file is removed and Failure kWriteFailed is thrown at the
// current site, its detail naming the file and the system's reason.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// For the Ctrl-C handler (async-signal-safe): removes the temporary file of
// a write in progress, if any.
void DiscardAtomicFileInSignal();

}  // namespace drawdown
