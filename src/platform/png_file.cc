#include "platform/png_file.h"

#include <png.h>
#include <zlib.h>

#include <bit>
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

constexpr int kRowBytes = Raster::kWidth / 8;

// The picture's rows packed eight pixels to a byte, leftmost in the high bit,
// and libpng's pointers to them; one picture is encoded at a time.
png_byte packedPixels[kRowBytes * Raster::kHeight];
png_bytep packedRows[Raster::kHeight];

void PackRows(const Raster& raster) {
  // The pixels are 0 or 1, so one multiplication gathers eight of them: the byte of pixel k lands
  // on bit 63 - k of the product, and no two partial products overlap there.
  static_assert(std::endian::native == std::endian::little, "pixel k is byte k of the word");
  png_byte* out = packedPixels;
  for (int y = 0; y < Raster::kHeight; ++y) {
    packedRows[y] = out;
    const std::uint8_t* row = raster.Row(y);
    for (int x = 0; x < Raster::kWidth; x += 8) {
      std::uint64_t eight = 0;
      std::memcpy(&eight, row + x, sizeof eight);
      *out++ = static_cast<png_byte>((eight * 0x8040201008040201ULL) >> 56);
    }
  }
}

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
bool EncodeRows(png_bytep* rows, std::string& bytes, std::string& reason) {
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
  png_write_image(png, rows);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool EncodePng(const Raster& raster, std::string& bytes, std::string& reason) {
  bytes.clear();
  PackRows(raster);
  return EncodeRows(packedRows, bytes, reason);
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
