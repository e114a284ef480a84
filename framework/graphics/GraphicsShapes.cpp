// Untextured drawing of the context: lines, rectangle outlines and fills, polygons.
#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

#include "engine/graphics/KGraphic.h"
#include "framework/graphics/Graphics.h"

namespace Plumo {

namespace {

// Upper limit of spans for one PolyFill; further ones are dropped. The array is a local of 8192
// spans of 12 bytes, about 96 KB of stack.
constexpr std::size_t kMaxSpans = 8192;

// A run of pixels on one row, in destination pixels and already inside the clip; the length is at
// least 1.
struct Span {
  std::int32_t row;
  std::int32_t left;
  std::int32_t length;
};

// An edge crossing the current row: x at the row's centre, its step per row, its index.
struct ActiveEdge {
  double x;
  double step;
  std::int32_t index;
};

// Cuts the segment to [low, high) along its first coordinate a, moving b along the line; the
// far end stops at high - 1. False when nothing is left. The endpoints come out ordered by a.
bool clipAxis(float& a1, float& b1, float& a2, float& b2, float low, float high, bool roundUp) {
  if (a1 > a2) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  // Here a2 is at least low and a1 below it, so the divisor is positive. From (-10, 0) to (10, 20)
  // with low 0, b1 becomes 10 * 20 / 20 = 10.
  if (a1 < low) {
    if (a2 < low) return false;
    b1 += (low - a1) * (b2 - b1) / (a2 - a1);
    a1 = low;
  }
  if (a2 >= high) {
    // With roundUp a start in the last fraction before the limit counts as outside: 9.5 against 10
    // is dropped, but kept without it.
    if ((roundUp ? std::ceil(a1) : a1) >= high) return false;
    b2 = b1 + (high - 1.0f - a1) * (b2 - b1) / (a2 - a1);
    a2 = high - 1.0f;
  }
  return true;
}

}  // namespace

// Clips along x and then along y, where the coordinates are passed swapped so that one helper
// serves both. The ends may come out in the opposite order. The right and bottom limits are summed
// as floats, which cannot overflow as integers could.
void Graphics::DrawClippedLine(KGraphic* picture, float x1, float y1, float x2, float y2) {
  const float left = static_cast<float>(mClipRect.x);
  const float right = static_cast<float>(mClipRect.x) + static_cast<float>(mClipRect.width);
  const float top = static_cast<float>(mClipRect.y);
  const float bottom = static_cast<float>(mClipRect.y) + static_cast<float>(mClipRect.height);
  if (!clipAxis(x1, y1, x2, y2, left, right, false)) return;
  if (!clipAxis(y1, x1, y2, x2, top, bottom, true)) return;
  picture->setTextureFiltering(false);
  picture->drawLine(x1, y1, x2, y2, mColor.mRed / 255.0f, mColor.mGreen / 255.0f,
                    mColor.mBlue / 255.0f, mColor.mAlpha / 255.0f);
}

void Graphics::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  KGraphic* picture = DrawPicture();
  if (!picture || mColor.mAlpha <= 0) return;
  PrepareDraw();
  // The translation is added here with its fraction kept, so callers pass untranslated points.
  DrawClippedLine(picture, static_cast<float>(x1) + mTransX, static_cast<float>(y1) + mTransY,
                  static_cast<float>(x2) + mTransX, static_cast<float>(y2) + mTransY);
}

void Graphics::DrawRect(const Rect& rect) { DrawRect(rect.x, rect.y, rect.width, rect.height); }

// The far sides lie on x + width and y + height: a width of 10 at x 0 puts the sides at 0 and 10.
// Translation and clipping are left to DrawLine.
void Graphics::DrawRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  if (!DrawPicture() || mColor.mAlpha < 1) return;
  PrepareDraw();
  DrawLine(x, y, x + width, y);
  DrawLine(x + width, y, x + width, y + height);
  DrawLine(x + width, y + height, x, y + height);
  DrawLine(x, y + height, x, y);
}

void Graphics::FillRect(const Rect& rect) { FillRect(rect.x, rect.y, rect.width, rect.height); }

void Graphics::FillRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  KGraphic* picture = DrawPicture();
  if (!picture || mColor.mAlpha <= 0) return;
  PrepareDraw();
  // Clipped as whole pixels, with the translation truncated, unlike DrawLine, which keeps its
  // fraction.
  const Rect r = Rect::Intersection(TranslatedRect(x, y, width, height), mClipRect);
  const float left = static_cast<float>(r.x);
  const float top = static_cast<float>(r.y);
  picture->fillRect(left, top, left + static_cast<float>(r.width),
                    top + static_cast<float>(r.height), mColor.mRed / 255.0f,
                    mColor.mGreen / 255.0f, mColor.mBlue / 255.0f, mColor.mAlpha / 255.0f);
}

void Graphics::ClearRect(const Rect& rect) { ClearRect(rect.x, rect.y, rect.width, rect.height); }

// Paints opaque black through FillRect. The temporary colour is needed because FillRect returns at
// alpha 0, and the caller's colour is put back afterwards.
void Graphics::ClearRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  const Color saved = mColor;
  mColor = Color(0, 0, 0, Color::kOpaque);
  FillRect(x, y, width, height);
  mColor = saved;
}

// Scans the rows from top to bottom, keeps a list of the edges that cross the current row's
// centre, and stores the pixels between pairs of crossings as spans. They are drawn as horizontal
// lines at the end.
void Graphics::PolyFill(const Point* vertices, std::int32_t count) {
  KGraphic* picture = DrawPicture();
  if (!picture) return;
  PrepareDraw();
  if (!vertices || count <= 0) return;

  const std::size_t n = static_cast<std::size_t>(count);
  // Vertex indices by height, so that the scan takes up each vertex once, while the array's own
  // order still tells which vertices are neighbours.
  std::vector<std::int32_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [vertices](std::int32_t a, std::int32_t b) {
    return vertices[a].y < vertices[b].y;
  });
  const double tx = mTransX;
  const double ty = mTransY;
  const auto vy = [&](std::int32_t i) { return static_cast<double>(vertices[i].y) + ty; };

  // Rows are clamped to the clip in floating point before they become integers.
  const double clipLeft = mClipRect.x;
  const double clipRight = static_cast<double>(mClipRect.x) + mClipRect.width - 1.0;
  // A row belongs to the polygon when its centre does. A shape from y 10 to y 20 fills rows 10 to
  // 19: ceil(9.5) and floor(19.5).
  const double firstRow =
      std::max(std::ceil(vy(order.front()) - 0.5), static_cast<double>(mClipRect.y));
  const double lastRow =
      std::min(std::floor(vy(order.back()) - 0.5),
               static_cast<double>(mClipRect.y) + static_cast<double>(mClipRect.height) - 1.0);

  std::array<Span, kMaxSpans> spans;
  std::size_t spanCount = 0;
  std::vector<ActiveEdge> active;
  active.reserve(n);
  std::size_t next = 0;
  for (double row = firstRow; row <= lastRow; row += 1.0) {
    const double centre = row + 0.5;
    // Takes up the vertices the scan has reached since the last row; on a clipped first row that
    // includes those above the clip.
    for (; next < n && vy(order[next]) <= centre; ++next) {
      const std::int32_t v = order[next];
      const std::int32_t previous = v == 0 ? count - 1 : v - 1;
      const std::int32_t following = v == count - 1 ? 0 : v + 1;
      // Edge i joins vertex i and vertex i + 1.
      const std::pair<std::int32_t, std::int32_t> edges[2] = {{previous, previous}, {following, v}};
      for (const auto& [other, edge] : edges) {
        const double otherY = vy(other);
        // The other end was passed by an earlier row, so the edge ends at this vertex. It may be
        // missing from the list when the clip skipped the rows it crossed, hence the test before
        // erasing.
        if (otherY <= row - 0.5) {
          const auto it =
              std::find_if(active.begin(), active.end(),
                           [index = edge](const ActiveEdge& e) { return e.index == index; });
          if (it != active.end()) active.erase(it);
        } else if (otherY > centre) {
          const double xLow = vertices[v].x;
          const double yLow = vertices[v].y;
          const double slope = (vertices[other].x - xLow) / (vertices[other].y - yLow);
          active.push_back({(centre - yLow - ty) * slope + xLow + tx, slope, edge});
        }
      }
    }
    // Sorted again on each row, because edges of a self-crossing polygon change places. Pairs in
    // this order give the even-odd fill.
    std::sort(active.begin(), active.end(),
              [](const ActiveEdge& a, const ActiveEdge& b) { return a.x < b.x; });
    for (std::size_t i = 0; i + 1 < active.size(); i += 2) {
      // Keeps pixels whose centres lie between the crossings: 2.3 and 7.6 give 2 to 7, a length of
      // 6. Clipping before the conversion keeps the values within the integer range.
      const double left = std::max(std::ceil(active[i].x - 0.5), clipLeft);
      const double right = std::min(std::floor(active[i + 1].x - 0.5), clipRight);
      if (left <= right && spanCount < kMaxSpans) {
        const auto l = static_cast<std::int32_t>(left);
        spans[spanCount++] = {static_cast<std::int32_t>(row), l,
                              static_cast<std::int32_t>(right) - l + 1};
      }
    }
    // Moves each crossing to the next row's centre, so it must follow the span loop.
    for (ActiveEdge& e : active) e.x += e.step;
  }

  SetPictureState(picture, false);
  if (mColor.mAlpha <= 0) return;
  for (std::size_t i = 0; i < spanCount; ++i) {
    const Span& s = spans[i];
    const float y = static_cast<float>(s.row);
    // The line's end is one past the last pixel: left 2 and length 6 run from 2 to 8. At the
    // clip's right edge DrawClippedLine pulls the end back.
    DrawClippedLine(picture, static_cast<float>(s.left), y,
                    static_cast<float>(s.left) + static_cast<float>(s.length), y);
  }
}

}  // namespace Plumo
