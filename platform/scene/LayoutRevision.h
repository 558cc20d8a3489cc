#pragma once
// LayoutRevision: the counts that tell whether what the interface computed from the scene graph (its
// rectangles, its layout pass) is still current; while they stay, it answers from what it computed.
//
// Invariants: Layout() moves on every change of the graph's shape (objects made, destroyed, reparented
// or reordered, active flags; scripts attached, destroyed, enabled or disabled), of a watched object's
// local position, of the screen's size or the backend (which measures texts), and on MarkLayout, which
// every interface setter of a rectangle's or a size's input calls when its value changes. Placement()
// moves with it and on a change of a watched object's local scale. Graph() moves on the graph's changes
// only (MarkGraph, which moves the others too). Watch marks an object (the interface's RectTransform
// does). The counts only grow; World::Reset moves them.
// Ownership: class-wide counts. Main thread only. Failures: none.

#include <cstdint>
#include <utility>

namespace Platform {

class GameObject;

class LayoutRevision {
 public:
  LayoutRevision() = delete;

  // The layout count, the screen's size and the backend looked at first.
  static std::uint64_t Layout() noexcept;
  // The placement count, after the same look.
  static std::uint64_t Placement() noexcept;

  static void MarkLayout() noexcept {
    ++s_Layout;
    ++s_Placement;
  }
  static void MarkPlacement() noexcept { ++s_Placement; }
  // The graph count: what is computed from the graph's shape alone (Scene::ActiveScripts) is current
  // while it stays. Unlike the others it does not look at the screen.
  static std::uint64_t Graph() noexcept { return s_Graph; }
  // A change of the graph's shape (World calls it).
  static void MarkGraph() noexcept {
    ++s_Graph;
    MarkLayout();
  }
  // Gives `field` `value`, moving the layout count when they differ (NaN always differs).
  template <class T>
  static void Set(T& field, T value) noexcept {
    if (!(field == value)) MarkLayout();
    field = std::move(value);
  }

  // From now on, changes of `object`'s local position and scale move the counts.
  static void Watch(GameObject& object) noexcept;

 private:
  static void LookAtTheScreen() noexcept;

  static inline std::uint64_t s_Layout = 1;
  static inline std::uint64_t s_Placement = 1;
  static inline std::uint64_t s_Graph = 1;
};

}  // namespace Platform
