#include "gfx/platform.h"

namespace drawdown {
// Placeholder until the drivers land.
struct Platform::Impl {};
Platform::Platform(std::string_view) {}
Platform::~Platform() = default;
void Platform::InitGraph() {}
Integer Platform::GetMaxX() { return 639; }
Integer Platform::GetMaxY() { return 479; }
void Platform::MoveTo(Integer, Integer) {}
void Platform::LineTo(Integer, Integer) {}
void Platform::SetTextStyle(Integer, Integer, Integer) {}
void Platform::SetTextJustify(Integer, Integer) {}
void Platform::OutTextXY(Integer, Integer, std::string_view) {}
void Platform::CloseGraph() {}
bool Platform::KeyPressed() { return true; }
char Platform::ReadKey() { return 27; }
void InstallBreakHandler() {}
}  // namespace drawdown
