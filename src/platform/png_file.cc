#include "platform/png_file.h"

#include <png.h>
#include <zlib.h>

#include <bit>
#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "model/quoted.h"

namespace drawdown {
namespace {

// Eight pixels to a byte, leftmost in the high bit.
std::vector<png_byte> PackRows(const Raster& raster) {
  constexpr int kRowBytes = Raster::kWidth / 8;
  std::vector<png_byte> packed(static_cast<std::size_t>(kRowBytes) * Raster::kHeight, 0);
  // The pixels are 0 or 1, so one multiplication gathers eight of them: the byte of pixel k lands
  // on bit 63 - k of the product, and no two partial products overlap there.
  static_assert(std::endian::native == std::endian::little, "pixel k is byte k of the word");
  png_byte* out = packed.data();
  for (int y = 0; y < Raster::kHeight; ++y) {
    const std::uint8_t* row = raster.Row(y);
    for (int x = 0; x < Raster::kWidth; x += 8) {
      std::uint64_t eight = 0;
      std::memcpy(&eight, row + x, sizeof eight);
      *out++ = static_cast<png_byte>((eight * 0x8040201008040201ULL) >> 56);
    }
  }
  return packed;
}

void OnPngError(png_structp png, png_const_charp message) {
  auto* reason = static_cast<std::string*>(png_get_error_ptr(png));
  if (reason->empty()) *reason = message;
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// libpng hands the encoded bytes over in pieces; a failed write ends the
// encoding with the system's reason.
void WriteToFile(png_structp png, png_bytep data, png_size_t size) {
  auto* file = static_cast<AtomicFile*>(png_get_io_ptr(png));
  const int error = file->Write({reinterpret_cast<const char*>(data), size});
  if (error != 0) png_error(png, std::strerror(error));
}

void FlushNothing(png_structp) {}

// Only plain data lives between setjmp and a longjmp out of libpng.
bool WriteRows(AtomicFile& file, png_bytep* rows, std::string& reason) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &reason, OnPngError, OnPngWarning);
  if (png == nullptr) {
    reason = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    if (reason.empty()) reason = "out of memory";
    return false;
  }
  png_set_write_fn(png, &file, WriteToFile, FlushNothing);
  png_set_compression_level(png, Z_BEST_SPEED);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png, info, Raster::kWidth, Raster::kHeight, 1, PNG_COLOR_TYPE_GRAY,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string ScreenFileStem(std::string_view dataFileName) {
  const std::string stem = std::filesystem::path(dataFileName).stem().string();
  return stem.empty() ? "stdin" : stem;
}

std::string ScreenFileName(std::string_view stem, int screen) {
  const std::string suffix = screen == 0 ? "-mesh" : "-time" + std::to_string(screen);
  return std::string(stem) + suffix + ".png";
}

bool WritePng(const Raster& raster, AtomicFile& file, std::string& reason) {
  std::vector<png_byte> packed = PackRows(raster);
  std::vector<png_bytep> rows(Raster::kHeight);
  for (int y = 0; y < Raster::kHeight; ++y) rows[y] = &packed[static_cast<std::size_t>(y) * 80];
  return WriteRows(file, rows.data(), reason);
}

PngScreens::PngScreens(std::filesystem::path folder, std::string stem)
    : folder_(std::move(folder)), stem_(std::move(stem)) {}

PngScreens::~PngScreens() { Discard(); }

std::string PngScreens::Detail(const std::string& reason) const {
  return "cannot save screen to " + Quoted(fileName_) + ": " + reason;
}

bool PngScreens::Open(std::string& detail) {
  Discard();
  finalPath_ = folder_ / ScreenFileName(stem_, next_++);
  fileName_ = finalPath_.string();
  if (const int error = file_.Open(finalPath_); error != 0) {
    detail = Detail(std::strerror(error));
    return false;
  }
  return true;
}

bool PngScreens::Save(const Raster& raster, std::string& detail) {
  if (!file_.isOpen()) return true;
  std::string reason;
  bool written = WritePng(raster, file_, reason);
  if (written) {
    if (const int error = file_.Commit(); error != 0) {
      written = false;
      reason = std::strerror(error);
    }
  }
  if (!written) {
    file_.Discard();
    detail = Detail(reason);
  }
  return written;
}

void PngScreens::Discard() { file_.Discard(); }

}  // namespace drawdown
