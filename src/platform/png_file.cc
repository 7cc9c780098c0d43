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

#include "model/quoted.h"

namespace drawdown {
namespace {

void OnPngError(png_structp png, png_const_charp message) {
  auto* reason = static_cast<std::string*>(png_get_error_ptr(png));
  if (reason->empty()) *reason = message;
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// The memory of one picture's encoding, taken once for the whole run: zlib's
// state alone is about 270 KB, which the C library would give back to the
// system after every file and fault in again for the next. Every block of a
// picture is freed by the time the next begins, so each begins at the start.
class EncodingMemory {
 public:
  void Reset() { used_ = 0; }

  static png_voidp Allocate(png_structp png, png_alloc_size_t size) {
    auto* memory = static_cast<EncodingMemory*>(png_get_mem_ptr(png));
    const std::size_t rounded = (size + kAlignment - 1) / kAlignment * kAlignment;
    if (rounded > sizeof memory->bytes_ - memory->used_) return std::malloc(size);
    void* block = memory->bytes_ + memory->used_;
    memory->used_ += rounded;
    return block;
  }

  static void Free(png_structp png, png_voidp block) {
    const auto* memory = static_cast<EncodingMemory*>(png_get_mem_ptr(png));
    if (!memory->Holds(block)) std::free(block);
  }

 private:
  static constexpr std::size_t kAlignment = alignof(std::max_align_t);

  bool Holds(const void* block) const {
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    const auto first = reinterpret_cast<std::uintptr_t>(bytes_);
    return address >= first && address < first + sizeof bytes_;
  }

  // zlib's state at the fastest level and libpng's buffers, with room to spare.
  alignas(kAlignment) std::byte bytes_[384 * 1024];
  std::size_t used_ = 0;
};

EncodingMemory encodingMemory;

void AppendBytes(png_structp png, png_bytep data, png_size_t size) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

void FlushNothing(png_structp) {}

// Only plain data lives between setjmp and a longjmp out of libpng.
bool EncodeRows(const Raster& raster, std::string& bytes, std::string& reason) {
  encodingMemory.Reset();
  png_structp png =
      png_create_write_struct_2(PNG_LIBPNG_VER_STRING, &reason, OnPngError, OnPngWarning,
                                &encodingMemory, EncodingMemory::Allocate, EncodingMemory::Free);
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
  png_set_write_fn(png, &bytes, AppendBytes, FlushNothing);
  png_set_compression_level(png, Z_BEST_SPEED);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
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

bool EncodePng(const Raster& raster, std::string& bytes, std::string& reason) {
  bytes.clear();
  return EncodeRows(raster, bytes, reason);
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
  bool written = EncodePng(raster, bytes_, reason);
  if (written) {
    int error = file_.Write(bytes_);
    if (error == 0) error = file_.Commit();
    if (error != 0) {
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
