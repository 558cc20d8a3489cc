/*
 * Splits a text at newlines and combines the current backend's line measures: the largest for the
 * width, a multiple of the line height for the height.
 */
#include "platform/render/TextMetric.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/device/Backend.h"

namespace Platform {

namespace {

bool Measurable(const TextStyle& style) noexcept {
  return std::isfinite(style.Size) && style.Size > 0.0f;
}

}  // namespace

float TextMetric::Width(std::string_view text, const TextStyle& style) {
  if (!Measurable(style)) return 0.0f;
  const Backend& backend = Backend::Current();
  float widest = 0.0f;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    const std::string_view line =
        text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
    widest = std::max(widest, backend.MeasureLineWidth(line, style.Font, style.Size));
    if (end == std::string_view::npos) break;
    // For "ab\n" this gives 3, the text's size, where substr is still valid and yields the empty
    // last line.
    start = end + 1;
  }
  return widest;
}

float TextMetric::Height(std::string_view text, const TextStyle& style) {
  if (!Measurable(style)) return 0.0f;
  // One more than the newlines: "a\nb" counts 2 lines, an empty text 1.
  const auto lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
  return lines * Backend::Current().LineHeight(style.Font, style.Size);
}

}  // namespace Platform
