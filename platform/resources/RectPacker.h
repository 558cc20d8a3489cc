#pragma once
// RectPacker: places rectangles in a square on stb_rect_pack's skyline packer.
//
// Invariants: every placed rectangle lies inside the square; two rectangles are at least `padding`
// pixels apart on one axis; the answer keeps the input order. Empty sizes are placed at (0, 0).
// Ownership: stateless. Any thread.
// Failures: nullopt when not every rectangle fits (or a size is negative); nothing logs.

#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace Platform {

class RectPacker {
 public:
  struct Size {
    int width = 0;
    int height = 0;
  };

  // The bottom-left corner of each rectangle.
  static std::optional<std::vector<std::pair<int, int>>> Pack(std::span<const Size> sizes, int padding, int side);
};

}  // namespace Platform
