// Screens saved as PNG files when there is no display: one two-colour
// 640 x 480 file per screen, written under a unique temporary name and
// renamed into place once complete.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "gfx/raster.h"
#include "platform/atomic_file.h"
#include "platform/screen_file_name.h"

namespace drawdown {

// The raster as a 1-bit greyscale PNG (drawn pixels white on black) at
// zlib's fastest level, in `bytes` (what they held is replaced). False with a
// reason when libpng fails. One encoding at a time: it reuses one memory.
bool EncodePng(const Raster& raster, std::string& bytes, std::string& reason);

// Writes the raster's PNG to `file`. False with a reason when libpng or the
// file fails.
bool WritePng(const Raster& raster, std::FILE* file, std::string& reason);

// The files of one run's screens, in `folder`.
class PngScreens {
 public:
  PngScreens(std::filesystem::path folder, std::string stem);
  ~PngScreens();
  PngScreens(const PngScreens&) = delete;
  PngScreens& operator=(const PngScreens&) = delete;

  // Starts the next screen by creating its temporary file, so that a file
  // that cannot be made is known before anything is drawn. False with
  // `detail` naming the file and the system's reason.
  bool Open(std::string& detail);
  // Writes the open screen's picture and renames it into place.
  bool Save(const Raster& raster, std::string& detail);
  // Drops the open screen: its temporary file goes, no picture is saved.
  void Discard();
  // The file last saved or opened, as the user should find it.
  const std::string& fileName() const { return fileName_; }

 private:
  std::string Detail(const std::string& reason) const;

  std::filesystem::path folder_;
  std::string stem_;
  int next_ = 0;
  std::string fileName_;
  std::filesystem::path finalPath_;
  AtomicFile file_;
  std::string bytes_;  // the last picture encoded, its capacity kept for the next
};

}  // namespace drawdown
