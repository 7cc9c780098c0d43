#include "report/report_format.h"

namespace drawdown {

std::string_view ReportFormatName(ReportFormat format) {
  switch (format) {
    case ReportFormat::kPdf:
      return "pdf";
    case ReportFormat::kSvg:
      return "svg";
    case ReportFormat::kPng:
      return "png";
  }
  return "";
}

std::optional<ReportFormat> ReportFormatNamed(std::string_view name) {
  for (const ReportFormat format : {ReportFormat::kPdf, ReportFormat::kSvg, ReportFormat::kPng}) {
    if (name == ReportFormatName(format)) return format;
  }
  return std::nullopt;
}

}  // namespace drawdown
