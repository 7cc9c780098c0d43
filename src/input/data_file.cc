#include "input/data_file.h"
namespace drawdown {
// Placeholder until the reader lands.
void OpenDataFile(std::string_view) {}
void OpenDataBytes(const char*, std::size_t) {}
void ReadDataFile() {}
}  // namespace drawdown
