#include "platform/png_file.h"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "model/failure.h"
#include "model/out_of_memory.h"
#include "text/quoted.h"

namespace drawdown {
namespace {

constexpr int kWindowBits = 13;
constexpr int kMemoryLevel = 6;

// No exception may cross libpng, and a longjmp may not leave a handler:
// memory that runs out in a callback is marked, and the callback then ends
// the encoding as libpng's own errors do.
PngEncoder& EncoderOf(png_structp png) { return *static_cast<PngEncoder*>(png_get_mem_ptr(png)); }

void OnPngError(png_structp png, png_const_charp message) {
  auto* reason = static_cast<std::string*>(png_get_error_ptr(png));
  try {
    if (reason->empty()) *reason = message;
  } catch (const std::bad_alloc&) {
    EncoderOf(png).MarkOutOfMemory();
  }
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

png_voidp AllocateBlock(png_structp png, png_alloc_size_t size) {
  return EncoderOf(png).Allocate(size);
}

void FreeBlock(png_structp png, png_voidp block) { EncoderOf(png).Free(block); }

void AppendBytes(png_structp png, png_bytep data, png_size_t size) {
  bool appended = false;
  try {
    static_cast<std::string*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), size);
    appended = true;
  } catch (const std::bad_alloc&) {
    EncoderOf(png).MarkOutOfMemory();
  }
  if (!appended) png_error(png, "out of memory");
}

void FlushNothing(png_structp) {}

// Only plain data lives between setjmp and a longjmp out of libpng.
bool EncodeRows(PngEncoder& encoder, const Raster& raster, std::string& bytes,
                std::string& reason) {
  png_structp png = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, &reason, OnPngError,
                                              OnPngWarning, &encoder, AllocateBlock, FreeBlock);
  if (png == nullptr) {
    encoder.MarkOutOfMemory();
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    if (reason.empty()) reason = "out of memory";
    return false;
  }
  png_set_write_fn(png, &bytes, AppendBytes, FlushNothing);
  png_set_compression_level(png, Z_BEST_SPEED);
  // Runs need no long window: 8 KB of it and 4 K symbols a block take a
  // quarter of zlib's 256 KB at its defaults, with no file larger by 1 %.
  png_set_compression_window_bits(png, kWindowBits);
  png_set_compression_mem_level(png, kMemoryLevel);
  // A row of a screen is mostly the row above it: as the difference from
  // it (the Up filter), a picture is runs of zeros between the few changed
  // bytes, which zlib's run-length strategy codes about a fifth faster than
  // its search for repeated strings does, and into 8 % fewer bytes.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_compression_strategy(png, Z_RLE);
  png_set_IHDR(png, info, Raster::kWidth, Raster::kHeight, 1, PNG_COLOR_TYPE_GRAY,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  // The raster's rows are already a 1-bit picture's, and libpng copies each before it filters.
  for (int y = 0; y < Raster::kHeight; ++y) png_write_row(png, raster.Row(y));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

void* PngEncoder::Allocate(std::size_t size) {
  constexpr std::size_t kAlignment = alignof(std::max_align_t);
  const std::size_t rounded = (size + kAlignment - 1) / kAlignment * kAlignment;
  if (rounded > sizeof memory_ - used_) {
    void* block = std::malloc(size);
    if (block == nullptr) MarkOutOfMemory();
    return block;
  }
  void* block = memory_ + used_;
  used_ += rounded;
  return block;
}

void PngEncoder::Free(void* block) {
  const auto address = reinterpret_cast<std::uintptr_t>(block);
  const auto first = reinterpret_cast<std::uintptr_t>(memory_);
  if (address < first || address >= first + sizeof memory_) std::free(block);
}

bool PngEncoder::Encode(const Raster& raster, std::string& bytes, std::string& reason) {
  bytes.clear();
  reason.clear();
  // Every block of a picture is freed by the time the next begins.
  used_ = 0;
  outOfMemory_ = false;
  if (EncodeRows(*this, raster, bytes, reason)) return true;
  if (outOfMemory_) throw OutOfMemory("encoding the screen's picture");
  return false;
}

bool EncodePng(const Raster& raster, std::string& bytes, std::string& reason) {
  static PngEncoder encoder;
  return encoder.Encode(raster, bytes, reason);
}

bool WritePng(const Raster& raster, std::FILE* file, std::string& reason) {
  std::string bytes;
  if (!EncodePng(raster, bytes, reason)) return false;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fflush(file) != 0) {
    reason = std::strerror(errno);
    return false;
  }
  return true;
}

PngScreens::PngScreens(OutputFolder folder, std::string stem)
    : folder_(std::move(folder)), stem_(std::move(stem)) {}

PngScreens::~PngScreens() { Discard(); }

std::string PngScreens::Detail(const std::string& reason) const {
  return "cannot save screen to " + Quoted(fileName_) + ": " + reason;
}

bool PngScreens::Open(std::string& detail) {
  Discard();
  const std::string name = ScreenFileName(stem_, next_++);
  fileName_ = folder_.PathOf(name).string();
  if (const int error = file_.Open(folder_, name); error != 0) {
    detail = Detail(std::strerror(error));
    return false;
  }
  return true;
}

bool PngScreens::Save(const Raster& raster, std::string& detail) {
  if (!file_.isOpen()) return true;
  // A failed encoding always says why, so its reason alone marks it; one
  // that ran out of memory takes the screen's file with it.
  try {
    EncodePng(raster, encoded_.bytes, encoded_.reason);
  } catch (const Failure&) {
    file_.Discard();
    throw;
  }
  return Save(encoded_, detail);
}

bool PngScreens::Save(const EncodedPicture& picture, std::string& detail) {
  if (!file_.isOpen()) return true;
  std::string reason = picture.reason;
  if (reason.empty()) {
    int error = file_.Write(picture.bytes);
    if (error == 0) error = file_.Commit();
    if (error != 0) reason = std::strerror(error);
  }
  if (reason.empty()) return true;
  file_.Discard();
  detail = Detail(reason);
  return false;
}

void PngScreens::Discard() { file_.Discard(); }

}  // namespace drawdown
