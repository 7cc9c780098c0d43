#include "run/report_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "model/failure.h"
#include "model/site.h"
#include "platform/png_file.h"
#include "report/report.h"

namespace drawdown {
namespace {

// The formats in the order first asked for, each once.
std::vector<ReportFormat> Distinct(const std::vector<ReportFormat>& formats) {
  std::vector<ReportFormat> distinct;
  for (const ReportFormat format : formats) {
    if (std::find(distinct.begin(), distinct.end(), format) == distinct.end()) {
      distinct.push_back(format);
    }
  }
  return distinct;
}

// Until the shared atomic writer is here: a hidden temporary file beside the
// target, made exclusively, written whole and renamed into place.
void SaveReportFile(const std::filesystem::path& path, std::string_view bytes) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  std::string temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  int error = fd < 0 ? errno : 0;
  if (error == 0) {
    const mode_t mask = umask(0);
    umask(mask);
    if (fchmod(fd, static_cast<mode_t>(0666 & ~mask)) != 0) error = errno;
  }
  while (error == 0 && !bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno != EINTR) error = errno;
    if (written > 0) bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  if (fd >= 0 && close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error == 0) return;
  if (fd >= 0) unlink(temporary.c_str());
  throw Failure(kWriteFailed, site.location(),
                "cannot write \"" + path.string() + "\": " + std::strerror(error));
}

}  // namespace

void WriteReportFiles(const RunOptions& options, const std::string& file) {
  const std::string stem = ScreenFileStem(file == "-" ? std::string_view() : file);
  std::vector<ReportFile> files;
  for (const ReportFormat format : Distinct(options.reports)) {
    for (ReportFile& page : RenderReport(format, stem, file == "-" ? "standard input" : file))
      files.push_back(std::move(page));
  }
  EnterPhase(Phase::kReport);
  for (const ReportFile& report : files)
    SaveReportFile(options.outputDir / report.name, report.bytes);
}

}  // namespace drawdown
