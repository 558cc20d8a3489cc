#pragma once
// Extensions: a for-each over any sequence (static only).
//
// ForEach walks the sequence once, in its own order, handing each element to the action as the
// sequence gives it (a reference into a container, so the action may change the element). Nothing is
// copied or kept: the sequence and the action need only outlive the call. An exception thrown by the
// action stops the walk and goes on to the caller.

#include <functional>
#include <ranges>
#include <utility>

namespace RQTools {

class Extensions {
 public:
  Extensions() = delete;

  // Calls `action` on each element of `ie` in the sequence's order. An exception thrown by the
  // action stops the walk and goes on to the caller; the iteration holds nothing that outlives it.
  template <std::ranges::input_range R, class F>
  requires std::invocable<F&, std::ranges::range_reference_t<R>>
  static void ForEach(R&& ie, F&& action) {
    for (auto&& element : ie)
      std::invoke(action, std::forward<decltype(element)>(element));
  }
};

}  // namespace RQTools
