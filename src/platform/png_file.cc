#include "platform/png_file.h"

#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <bit>
#include <cerrno>
#include <csetjmp>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace drawdown {
namespace {

// The temporary file being written, for the Ctrl-C handler.
char signalTemporary[4096] = {};
volatile sig_atomic_t signalTemporarySet = 0;

void RememberForSignal(const std::filesystem::path& path) {
  signalTemporarySet = 0;
  const std::string& text = path.native();
  if (text.size() >= sizeof signalTemporary) return;
  std::memcpy(signalTemporary, text.c_str(), text.size() + 1);
  signalTemporarySet = 1;
}

void ForgetForSignal() { signalTemporarySet = 0; }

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

// Only plain data lives between setjmp and a longjmp out of libpng.
bool WriteRows(std::FILE* file, png_bytep* rows, std::string& reason) {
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
  png_init_io(png, file);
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

bool WritePng(const Raster& raster, std::FILE* file, std::string& reason) {
  std::vector<png_byte> packed = PackRows(raster);
  std::vector<png_bytep> rows(Raster::kHeight);
  for (int y = 0; y < Raster::kHeight; ++y) rows[y] = &packed[static_cast<std::size_t>(y) * 80];
  errno = 0;
  if (!WriteRows(file, rows.data(), reason)) {
    if (errno != 0) reason = std::strerror(errno);
    return false;
  }
  if (std::fflush(file) != 0) {
    reason = std::strerror(errno);
    return false;
  }
  return true;
}

PngScreens::PngScreens(std::filesystem::path folder, std::string stem)
    : folder_(std::move(folder)), stem_(std::move(stem)) {}

PngScreens::~PngScreens() { Discard(); }

std::string PngScreens::Detail(const std::string& reason) const {
  return "cannot save screen to \"" + fileName_ + "\": " + reason;
}

bool PngScreens::Open(std::string& detail) {
  Discard();
  finalPath_ = folder_ / ScreenFileName(stem_, next_++);
  fileName_ = finalPath_.string();
  temporaryPath_ = finalPath_;
  temporaryPath_ += ".tmp";
  file_ = std::fopen(temporaryPath_.c_str(), "wb");
  if (file_ == nullptr) {
    detail = Detail(std::strerror(errno));
    return false;
  }
  RememberForSignal(temporaryPath_);
  return true;
}

bool PngScreens::Save(const Raster& raster, std::string& detail) {
  if (file_ == nullptr) return true;
  std::string reason;
  bool written = WritePng(raster, file_, reason);
  if (std::fclose(file_) != 0 && written) {
    written = false;
    reason = std::strerror(errno);
  }
  file_ = nullptr;
  if (written && std::rename(temporaryPath_.c_str(), finalPath_.c_str()) != 0) {
    written = false;
    reason = std::strerror(errno);
  }
  if (!written) {
    std::remove(temporaryPath_.c_str());
    detail = Detail(reason);
  }
  ForgetForSignal();
  return written;
}

void PngScreens::Discard() {
  if (file_ == nullptr) return;
  ForgetForSignal();
  std::fclose(file_);
  file_ = nullptr;
  std::remove(temporaryPath_.c_str());
}

void DiscardScreenFileInSignal() {
  if (signalTemporarySet != 0) unlink(signalTemporary);
}

}  // namespace drawdown
