#include "report/contour_labels.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace drawdown {
namespace {

// A line needs twice a label's width to carry it; labels along one line
// stand at least this far apart.
constexpr double kMinimumLengthFactor = 2.0;
constexpr double kRepeatDistance = 250.0;
// A stretch is straight enough when its chord is this part of its length.
constexpr double kStraightness = 0.9;

// Lengths along the line from its first point.
std::vector<double> ArcLengths(const std::vector<MapPoint>& points) {
  std::vector<double> lengths{0.0};
  for (std::size_t i = 1; i < points.size(); ++i) {
    lengths.push_back(lengths.back() +
                      std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y));
  }
  return lengths;
}

MapPoint PointAt(const std::vector<MapPoint>& points, const std::vector<double>& lengths,
                 double s) {
  std::size_t i = 1;
  while (i + 1 < points.size() && lengths[i] < s) ++i;
  const double span = lengths[i] - lengths[i - 1];
  const double f = span > 0 ? (s - lengths[i - 1]) / span : 0.0;
  return MapPoint{points[i - 1].x + (points[i].x - points[i - 1].x) * f,
                  points[i - 1].y + (points[i].y - points[i - 1].y) * f};
}

// Turned by half a turn where needed so the text never reads upside down.
double Upright(double angle) {
  if (angle > std::numbers::pi / 2) return angle - std::numbers::pi;
  if (angle <= -std::numbers::pi / 2) return angle + std::numbers::pi;
  return angle;
}

PageBox RotatedBox(MapPoint centre, double angle, double width, double height) {
  const double c = std::fabs(std::cos(angle));
  const double s = std::fabs(std::sin(angle));
  const double w = width * c + height * s;
  const double h = width * s + height * c;
  return PageBox{centre.x - w / 2, centre.y - h / 2, w, h};
}

// Arc positions to try, from the middle of the line outwards, at most a few
// hundred however long the line.
std::vector<double> Candidates(double length, double width) {
  constexpr double kMostCandidates = 400;
  std::vector<double> positions;
  const double half = length / 2;
  const double step = std::max(width / 2, length / kMostCandidates);
  for (double offset = 0; half - offset >= width / 2; offset += step) {
    positions.push_back(half - offset);
    if (offset > 0 && half + offset <= length - width / 2) positions.push_back(half + offset);
  }
  return positions;
}

}  // namespace

LabelPlacer::LabelPlacer(const PageBox& area, std::vector<PageBox> obstacles,
                         std::function<bool(MapPoint)> allowed)
    : area_(area), obstacles_(std::move(obstacles)), allowed_(std::move(allowed)) {}

bool LabelPlacer::Fits(const PageBox& box, MapPoint centre) const {
  if (box.left < area_.left || box.right() > area_.right() || box.top < area_.top ||
      box.bottom() > area_.bottom() || !allowed_(centre)) {
    return false;
  }
  for (const PageBox& obstacle : obstacles_) {
    if (box.Overlaps(obstacle)) return false;
  }
  for (const ContourLabel& label : labels_) {
    if (box.Overlaps(label.box)) return false;
  }
  return true;
}

void LabelPlacer::PlaceAlong(const std::vector<MapPoint>& points, int level, double width,
                             double height) {
  if (points.size() < 2 || !(width > 0)) return;
  const std::vector<double> lengths = ArcLengths(points);
  const double length = lengths.back();
  if (!(length >= kMinimumLengthFactor * width)) return;
  std::vector<double> placed;
  for (const double s : Candidates(length, width)) {
    bool farEnough = true;
    for (const double other : placed)
      farEnough = farEnough && std::fabs(s - other) >= kRepeatDistance;
    if (!farEnough) continue;
    const MapPoint from = PointAt(points, lengths, s - width / 2);
    const MapPoint to = PointAt(points, lengths, s + width / 2);
    if (std::hypot(to.x - from.x, to.y - from.y) < kStraightness * width) continue;
    const double angle = Upright(std::atan2(to.y - from.y, to.x - from.x));
    const MapPoint centre = PointAt(points, lengths, s);
    const PageBox box = RotatedBox(centre, angle, width, height);
    if (!Fits(box, centre)) continue;
    labels_.push_back(ContourLabel{level, centre, angle, box});
    placed.push_back(s);
  }
}

}  // namespace drawdown
