/*
 * Reads and writes PNG pictures through libpng's simplified API and decides whether a picture
 * matches its stored golden one. MatchGolden drives the rest: it either copies the picture over
 * the golden file or decodes both with ReadPng and compares sizes and bytes. On a mismatch it
 * builds a one-line message with Describe and leaves files for inspection, the marked picture
 * coming from DiffImage. An empty string means success throughout, so callers can print the result
 * as it is.
 */
#include "golden_image.h"

#include <png.h>

#include <cstdlib>

#include "run_program.h"

namespace drawdown::testing {
namespace {

std::filesystem::path GoldenPath(const std::string& name) {
  return SourceDir() / "tests" / "golden" / (name + ".png");
}

// Differing pixels in red over the golden picture faded to a quarter.
Image DiffImage(const Image& golden, const Image& actual) {
  // Starts as a copy of the golden bytes, so both pictures must have the same size: the loop
  // indexes them by the golden length alone.
  Image diff{golden.width, golden.height, golden.rgb};
  for (std::size_t i = 0; i + 2 < diff.rgb.size(); i += 3) {
    const bool differs = actual.rgb[i] != golden.rgb[i] || actual.rgb[i + 1] != golden.rgb[i + 1] ||
                         actual.rgb[i + 2] != golden.rgb[i + 2];
    for (std::size_t k = 0; k < 3; ++k) {
      // A golden value of 200 becomes 50 where the pixels agree; a differing pixel becomes 255, 0,
      // 0.
      diff.rgb[i + k] =
          static_cast<std::uint8_t>(differs ? (k == 0 ? 255 : 0) : golden.rgb[i + k] / 4);
    }
  }
  return diff;
}

std::string Describe(const Image& golden, const Image& actual) {
  if (golden.width != actual.width || golden.height != actual.height) {
    return "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) +
           " instead of " + std::to_string(golden.width) + "x" + std::to_string(golden.height);
  }
  std::size_t count = 0;
  int firstX = -1;
  int firstY = -1;
  // Pixels are counted row by row from the top, so the first one found is the topmost, then the
  // leftmost. With a width of 640, p = 1300 gives x = 20, y = 2.
  for (std::size_t p = 0; p < golden.rgb.size() / 3; ++p) {
    if (golden.rgb[3 * p] != actual.rgb[3 * p] || golden.rgb[3 * p + 1] != actual.rgb[3 * p + 1] ||
        golden.rgb[3 * p + 2] != actual.rgb[3 * p + 2]) {
      if (count++ == 0) {
        firstX = static_cast<int>(p % static_cast<std::size_t>(golden.width));
        firstY = static_cast<int>(p / static_cast<std::size_t>(golden.width));
      }
    }
  }
  return std::to_string(count) + " pixels differ, the first at (" + std::to_string(firstX) + ", " +
         std::to_string(firstY) + ")";
}

}  // namespace

std::optional<Image> ReadPng(const std::filesystem::path& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) return std::nullopt;
  // Set before the size is computed, because PNG_IMAGE_SIZE depends on the channels of the format:
  // three bytes a pixel here.
  png.format = PNG_FORMAT_RGB;
  Image image{static_cast<int>(png.width), static_cast<int>(png.height), {}};
  image.rgb.resize(PNG_IMAGE_SIZE(png));
  // A row stride of 0 means tightly packed rows, which the 3 * p indexing above relies on.
  if (png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) == 0) {
    png_image_free(&png);
    return std::nullopt;
  }
  return image;
}

void WritePng(const std::filesystem::path& path, const Image& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), 0, nullptr);
}

bool RecordingGolden() {
  const char* record = std::getenv("DRAWDOWN_RECORD_GOLDEN");
  // Only the exact value 1 turns recording on; unset, empty or "true" all mean comparing.
  return record != nullptr && std::string(record) == "1";
}

std::string MatchGolden(const std::filesystem::path& actual, const std::string& name) {
  const auto golden = GoldenPath(name);
  // A picture that must equal another example's golden one is compared
  // even when recording, so a difference between the two is not recorded.
  if (RecordingGolden() && actual.stem() == name) {
    std::filesystem::create_directories(golden.parent_path());
    std::filesystem::copy_file(actual, golden, std::filesystem::copy_options::overwrite_existing);
    return {};
  }
  const auto actualImage = ReadPng(actual);
  if (!actualImage) return actual.string() + " is missing or not a PNG";
  const auto goldenImage = ReadPng(golden);
  std::string what;
  if (!goldenImage) {
    what = "no golden picture " + golden.string();
  } else if (*goldenImage == *actualImage) {
    return {};
  } else {
    what = Describe(*goldenImage, *actualImage);
  }
  // Next to the program in the build folder, named after the picture made.
  const auto folder = std::filesystem::path(DRAWDOWN_BINARY).parent_path() / "golden-mismatch";
  const std::string stem = actual.stem().string();
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(actual, folder / (stem + "_actual.png"),
                             std::filesystem::copy_options::overwrite_existing);
  std::string diff;
  // Without a golden picture of equal size there is no diff file, and the message then names only
  // the actual picture.
  if (goldenImage && goldenImage->width == actualImage->width &&
      goldenImage->height == actualImage->height) {
    WritePng(folder / (stem + "_diff.png"), DiffImage(*goldenImage, *actualImage));
    diff = " and " + stem + "_diff.png";
  }
  return stem + " against golden " + name + ": " + what + "; see " + stem + "_actual.png" + diff +
         " in " + folder.string() + ". If the change is intended, re-record with `make golden`.";
}

}  // namespace drawdown::testing
