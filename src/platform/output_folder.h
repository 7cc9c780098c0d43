// The folder a run writes its files into.
#pragma once

#include <filesystem>
#include <string>

namespace drawdown {

// Creates `folder` with its missing parents and checks that files can be
// made in it. False with `detail` naming the folder and the system's reason.
bool PrepareOutputFolder(const std::filesystem::path& folder, std::string& detail);

}  // namespace drawdown
