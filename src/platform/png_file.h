// Screens saved as PNG files when there is no display: one two-colour
// 640 x 480 file per screen, written under a unique temporary name and
// renamed into place once complete.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "gfx/raster.h"
#include "platform/atomic_file.h"
#include "platform/output_folder.h"
#include "text/output_stem.h"

namespace drawdown {

// Rasters as 1-bit greyscale PNGs (drawn pixels white on black) at zlib's
// fastest level. An encoder encodes one picture at a time, in memory that is
// part of it, so zlib's state is not given back to the system after every
// file and faulted in again for the next; encoders share nothing, so
// pictures drawn on several threads are encoded there, an encoder each.
class PngEncoder {
 public:
  // Constant-initialised: an encoder in static storage costs nothing until
  // it encodes, and then only the pages it needs. Its memory is left as it
  // is (zlib and libpng write before they read), so an encoder made with
  // `new PngEncoder` touches no page either until it encodes.
  constexpr PngEncoder() = default;
  PngEncoder(const PngEncoder&) = delete;
  PngEncoder& operator=(const PngEncoder&) = delete;

  // The raster's PNG in `bytes` (what they held is replaced). False with a
  // reason when libpng fails; throws Failure 203 at the current site when
  // memory runs out.
  bool Encode(const Raster& raster, std::string& bytes, std::string& reason);

  // libpng's and zlib's blocks of one encoding: from the encoder's own memory
  // while it lasts, then from the C library's.
  void* Allocate(std::size_t size);
  void Free(void* block);
  // The encoding under way fails for lack of memory.
  void MarkOutOfMemory() { outOfMemory_ = true; }

 private:
  // zlib's state at the settings used and libpng's buffers, with room to spare.
  static constexpr std::size_t kMemoryBytes = std::size_t{128} * 1024;

  alignas(std::max_align_t) std::byte memory_[kMemoryBytes];
  std::size_t used_ = 0;
  bool outOfMemory_ = false;
};

// A screen's picture encoded before its key wait, on whatever thread drew it.
struct EncodedPicture {
  std::string bytes;   // the PNG file's bytes, when encoded
  std::string reason;  // why libpng failed, else empty
};

// The raster's PNG by the encoder of the run's own thread, as
// PngEncoder::Encode; for that thread only.
bool EncodePng(const Raster& raster, std::string& bytes, std::string& reason);

// Writes the raster's PNG to `file`. False with a reason when libpng or the
// file fails.
bool WritePng(const Raster& raster, std::FILE* file, std::string& reason);

// The files of one run's screens, in `folder`.
class PngScreens {
 public:
  PngScreens(OutputFolder folder, std::string stem);
  ~PngScreens();
  PngScreens(const PngScreens&) = delete;
  PngScreens& operator=(const PngScreens&) = delete;

  // Starts the next screen by creating its temporary file, so that a file
  // that cannot be made is known before anything is drawn. False with
  // `detail` naming the file and the system's reason.
  bool Open(std::string& detail);
  // Writes the open screen's picture and renames it into place. Throws
  // Failure 203 when memory runs out, the screen's file discarded.
  bool Save(const Raster& raster, std::string& detail);
  // The same for a picture encoded already; one that failed to encode fails
  // here, as it would have in Save.
  bool Save(const EncodedPicture& picture, std::string& detail);
  // Drops the open screen: its temporary file goes, no picture is saved.
  void Discard();
  // The file last saved or opened, as the user should find it.
  const std::string& fileName() const { return fileName_; }

 private:
  std::string Detail(const std::string& reason) const;

  OutputFolder folder_;
  std::string stem_;
  int next_ = 0;
  std::string fileName_;
  AtomicFile file_;
  EncodedPicture encoded_;  // the last picture encoded here, its capacity kept for the next
};

}  // namespace drawdown
