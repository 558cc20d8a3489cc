#include "platform/resources/RectPacker.h"

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

#include <cstddef>

namespace Platform {

std::optional<std::vector<std::pair<int, int>>> RectPacker::Pack(std::span<const Size> sizes, int padding,
                                                                 int side) {
  // Each rectangle takes its padding on the right and above; the square grows by the same amount so
  // that the last row and column need none beyond the edge.
  const int area = side + padding;
  std::vector<stbrp_rect> rects(sizes.size());
  for (std::size_t k = 0; k < sizes.size(); ++k) {
    if (sizes[k].width < 0 || sizes[k].height < 0) return std::nullopt;
    rects[k].id = static_cast<int>(k);
    const bool empty = sizes[k].width == 0 || sizes[k].height == 0;
    rects[k].w = empty ? 0 : sizes[k].width + padding;
    rects[k].h = empty ? 0 : sizes[k].height + padding;
  }
  std::vector<stbrp_node> nodes(static_cast<std::size_t>(area));
  stbrp_context context;
  stbrp_init_target(&context, area, area, nodes.data(), static_cast<int>(nodes.size()));
  if (!rects.empty() && !stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())))
    return std::nullopt;
  std::vector<std::pair<int, int>> corners(sizes.size());
  for (const auto& rect : rects) corners[static_cast<std::size_t>(rect.id)] = {rect.x, rect.y};
  return corners;
}

}  // namespace Platform
