#include "export/field_csv.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "export/shortest_number.h"
#include "parallel/concurrent_steps.h"

namespace drawdown {
namespace {

void AppendRow(std::string& out, const Problem& problem, const Field& field, int t, int n) {
  out += std::to_string(t);
  out += ',';
  AppendShortest(out, problem.times[t].value());
  out += ',';
  out += std::to_string(n);
  const Point& node = problem.nodes[n];
  for (const Real number : {node.x, node.y, field.wellSum(n, t), field.drawdown(n, t)}) {
    out += ',';
    AppendShortest(out, number.value());
  }
  out += '\n';
}

constexpr const char* kHeader = "time_index,time,node,x,y,drawdown,value\n";

// What a row takes at most but for the rarest numbers (a row of short
// coordinates takes some 70 bytes, of 17-digit ones up to 120): the rows of
// a share, and the room reserved for them.
constexpr std::size_t kRowBytes = 96;

// The rows from `first` to before `last`, counted over every time's every
// node in order (those beyond a boundary have no row).
void AppendRows(std::string& out, const Problem& problem, const Field& field, std::int64_t first,
                std::int64_t last) {
  const int nodes = problem.nodes.count();
  for (std::int64_t row = first; row < last; ++row) {
    const auto t = static_cast<int>(row / nodes) + 1;
    const auto n = static_cast<int>(row % nodes) + 1;
    if (field.InAquifer(n)) AppendRow(out, problem, field, t, n);
  }
}

// `text` to `write` in pieces of about kFieldCsvPiece bytes, each ending on
// a row's end.
void WriteInPieces(std::string_view text, const std::function<void(std::string_view)>& write) {
  while (text.size() > kFieldCsvPiece) {
    const std::size_t rowEnd = text.find('\n', kFieldCsvPiece - 1);
    if (rowEnd == std::string_view::npos) break;
    write(text.substr(0, rowEnd + 1));
    text.remove_prefix(rowEnd + 1);
  }
  if (!text.empty()) write(text);
}

// The rows in rounds of `threads` shares. Each round's shares are made on
// threads while the caller writes the round before, so the writing, on one
// thread, overlaps the making; the shares are written in order.
class RoundsOnCores {
 public:
  RoundsOnCores(const Problem& problem, const Field& field, int threads)
      : problem_(problem),
        field_(field),
        threads_(threads),
        rows_(static_cast<std::int64_t>(problem.times.count()) * problem.nodes.count()),
        share_(static_cast<std::int64_t>(kFieldCsvRoundBytes / kRowBytes) / threads + 1),
        making_(Shares()),
        made_(Shares()) {}

  void Write(const std::function<void(std::string_view)>& write) {
    write(kHeader);
    int madeCount = 0;
    for (std::int64_t round = 0;; round += share_ * threads_) {
      const int count = SharesOf(round);
      const auto make = [&](int b) { MakeShare(round, b); };
      {
        // The caller's thread writes, then makes what no other took.
        ConcurrentSteps steps(count, make, ConcurrentSteps::Possible(), threads_ - 1);
        for (int b = 0; b < madeCount; ++b) WriteInPieces(made_[Index(b)], write);
        for (int b = 0; b < count; ++b) steps.Finish(b);
      }
      if (count == 0) return;
      std::swap(making_, made_);
      madeCount = count;
    }
  }

 private:
  std::vector<std::string> Shares() const {
    std::vector<std::string> shares(Index(threads_));
    for (std::string& share : shares) share.reserve(static_cast<std::size_t>(share_) * kRowBytes);
    return shares;
  }

  // The shares of the round from row `round` on: none past the last row.
  int SharesOf(std::int64_t round) const {
    if (round >= rows_) return 0;
    return static_cast<int>(
        std::min<std::int64_t>(threads_, (rows_ - round + share_ - 1) / share_));
  }

  void MakeShare(std::int64_t round, int b) {
    std::string& out = making_[Index(b)];
    out.clear();
    const std::int64_t first = round + share_ * b;
    AppendRows(out, problem_, field_, first, std::min(rows_, first + share_));
  }

  static std::size_t Index(int b) { return static_cast<std::size_t>(b); }

  const Problem& problem_;
  const Field& field_;
  int threads_;
  std::int64_t rows_;
  std::int64_t share_;  // rows a share
  std::vector<std::string> making_;
  std::vector<std::string> made_;
};

}  // namespace

std::string FieldCsv(const Problem& problem, const Field& field) {
  std::string out;
  WriteFieldCsv(problem, field, [&out](std::string_view piece) { out += piece; });
  return out;
}

void WriteFieldCsv(const Problem& problem, const Field& field,
                   const std::function<void(std::string_view)>& write, int threads) {
  const std::int64_t rows =
      static_cast<std::int64_t>(problem.times.count()) * problem.nodes.count();
  if (threads > 1 && rows >= kFieldCsvRowsOnCores) {
    RoundsOnCores(problem, field, threads).Write(write);
    return;
  }
  std::string piece;
  piece.reserve(kFieldCsvPieceRoom);
  piece = kHeader;
  for (int t = 1; t <= problem.times.count(); ++t) {
    for (int n = 1; n <= problem.nodes.count(); ++n) {
      if (!field.InAquifer(n)) continue;
      AppendRow(piece, problem, field, t, n);
      if (piece.size() >= kFieldCsvPiece) {
        write(piece);
        piece.clear();
      }
    }
  }
  write(piece);
}

}  // namespace drawdown
