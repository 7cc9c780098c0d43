#include "platform/browser/browser_page.h"

#include <emscripten.h>

#include <cstddef>
#include <cstdint>

#include "gfx/raster.h"
#include "model/failure.h"
#include "text/output_stem.h"

namespace drawdown {
namespace {

// The page script's functions, members of the module object (web/page.js).
// clang-format off
EM_JS(void, PageShowScreen, (const void* pixels, int size, const char* fileName), {
  Module.showScreen(HEAPU8.subarray(pixels, pixels + size), UTF8ToString(fileName));
});

// Resolves with the next key the page has queued: one byte, 0 then the scan
// code for a key without a character.
EM_ASYNC_JS(int, PageNextKey, (), {
  return await Module.nextKey();
});

EM_JS(void, PageShowFailure, (const char* message, const char* detail), {
  Module.showFailure(UTF8ToString(message), UTF8ToString(detail));
});

EM_JS(void, PageShowProblem, (const char* problem), {
  Module.showProblem(UTF8ToString(problem));
});

EM_JS(void, PageShowWarnings, (const char* warnings), {
  Module.showWarnings(UTF8ToString(warnings));
});

EM_JS(void, PageSaveFile, (const char* fileName, const char* text, int size), {
  Module.saveFile(UTF8ToString(fileName), HEAPU8.slice(text, text + size));
});

EM_JS(void, PageClearScreen, (), {
  Module.clearScreen();
});
// clang-format on

}  // namespace

BrowserPage::BrowserPage(std::string_view dataFileName)
    : stem_(OutputStem(dataFileName)),
      pixels_(static_cast<std::size_t>(Raster::kWidth) * Raster::kHeight) {}

void BrowserPage::Require() const {
  if (!open_) throw Failure(kGraphicsNotInitialized, {}, "the graphics surface is not open");
}

// Screens are numbered as they open, as the PNG files of a run are.
void BrowserPage::InitGraph() {
  if (open_) CloseGraph();
  canvas_.InitGraph();
  open_ = true;
  shown_ = false;
  fileName_ = ScreenFileName(stem_, opened_++);
}

Integer BrowserPage::GetMaxX() {
  Require();
  return Raster::kWidth - 1;
}

Integer BrowserPage::GetMaxY() {
  Require();
  return Raster::kHeight - 1;
}

void BrowserPage::MoveTo(Integer x, Integer y) {
  Require();
  canvas_.MoveTo(x, y);
}

void BrowserPage::LineTo(Integer x, Integer y) {
  Require();
  canvas_.LineTo(x, y);
  shown_ = false;
}

void BrowserPage::SetTextStyle(Integer font, Integer direction, Integer size) {
  Require();
  canvas_.SetTextStyle(font, direction, size);
}

void BrowserPage::SetTextJustify(Integer horizontal, Integer vertical) {
  Require();
  canvas_.SetTextJustify(horizontal, vertical);
}

void BrowserPage::OutTextXY(Integer x, Integer y, std::string_view text) {
  Require();
  canvas_.OutTextXY(x, y, text);
  shown_ = false;
}

// The window goes back to text mode: the page's canvas goes blank, as a
// picture no longer shown would be misleading.
void BrowserPage::CloseGraph() {
  if (!open_) return;
  open_ = false;
  PageClearScreen();
}

// A screen goes to the page only when its key wait starts, complete.
void BrowserPage::ShowPicture() {
  if (!open_ || shown_) return;
  shown_ = true;
  UnpackPixels();
  PageShowScreen(pixels_.data(), static_cast<int>(pixels_.size()), fileName_.c_str());
}

void BrowserPage::UnpackPixels() {
  const Raster& raster = canvas_.raster();
  std::uint8_t* out = pixels_.data();
  for (int y = 0; y < Raster::kHeight; ++y) {
    const std::uint8_t* row = raster.Row(y);
    for (int x = 0; x < Raster::kWidth; ++x) *out++ = (row[x >> 3] >> (7 - (x & 7))) & 1;
  }
}

bool BrowserPage::KeyPressed() {
  ShowPicture();
  if (!keyWaiting_) {
    key_ = static_cast<char>(PageNextKey());
    keyWaiting_ = true;
  }
  return true;
}

char BrowserPage::ReadKey() {
  KeyPressed();
  keyWaiting_ = false;
  return key_;
}

void ShowFailureOnPage(std::string_view message, std::string_view detail) {
  const std::string messageText(message);
  const std::string detailText(detail);
  PageShowFailure(messageText.c_str(), detailText.c_str());
}

void ShowProblemOnPage(std::string_view problem) {
  const std::string text(problem);
  PageShowProblem(text.c_str());
}

void ShowWarningsOnPage(std::string_view warnings) {
  const std::string text(warnings);
  PageShowWarnings(text.c_str());
}

void SaveFileFromPage(std::string_view fileName, std::string_view text) {
  const std::string name(fileName);
  PageSaveFile(name.c_str(), text.data(), static_cast<int>(text.size()));
}

}  // namespace drawdown
