#pragma once
#include <string>
#include <string_view>
namespace drawdown {
std::string ScreenFileStem(std::string_view dataFileName);
std::string ScreenFileName(std::string_view stem, int screen);
}
