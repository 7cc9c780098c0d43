// Golden pictures for the end-to-end tests: PNG files read with libpng and
// compared pixel by pixel with the ones committed under tests/golden/.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace drawdown::testing {

// 8-bit RGB, rows from the top.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;

  bool operator==(const Image&) const = default;
};

// Any PNG, converted to 8-bit RGB; nothing when the file is missing or not a PNG.
std::optional<Image> ReadPng(const std::filesystem::path& path);
void WritePng(const std::filesystem::path& path, const Image& image);

// Whether the tests should record the pictures they make as the new golden
// ones (DRAWDOWN_RECORD_GOLDEN=1) instead of comparing.
bool RecordingGolden();

// Compares the picture at `actual` with tests/golden/<name>.png. On a
// mismatch writes <stem>_actual.png and <stem>_diff.png (differing pixels in
// red over a faded golden picture), <stem> being the picture's own name,
// into golden-mismatch/ of the build folder and returns what differs and how
// to re-record; returns an empty text when the pictures are equal. When
// recording, a picture named <name>.png is copied over the golden one.
std::string MatchGolden(const std::filesystem::path& actual, const std::string& name);

}  // namespace drawdown::testing
