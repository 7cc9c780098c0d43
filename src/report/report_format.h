// The formats a report can be written in.
#pragma once

#include <optional>
#include <string_view>

namespace drawdown {

enum class ReportFormat { kPdf, kSvg, kPng };

// "pdf", "svg" or "png": the format's name and its files' extension.
std::string_view ReportFormatName(ReportFormat format);

// The format of that name (lower case), if there is one.
std::optional<ReportFormat> ReportFormatNamed(std::string_view name);

}  // namespace drawdown
