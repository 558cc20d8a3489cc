/*
 * Notices a changed screen size or backend by comparing with the last look whenever Layout or
 * Placement is read.
 */
#include "platform/scene/LayoutRevision.h"

#include "platform/device/Backend.h"
#include "platform/scene/GameObject.h"

namespace Platform {

namespace {

// What the last look saw.
struct Outside {
  const Backend* backend = nullptr;
  int width = 0;
  int height = 0;
};

Outside s_Seen;

}  // namespace

void LayoutRevision::LookAtTheScreen() noexcept {
  const Backend& backend = Backend::Current();
  const ScreenFacts screen = backend.CurrentScreen();
  if (&backend == s_Seen.backend && screen.Width == s_Seen.width && screen.Height == s_Seen.height) return;
  // Stored before marking, so the next read with the same screen returns early. The initial null
  // backend matches no real one, so the first look moves both counts.
  s_Seen = Outside{&backend, screen.Width, screen.Height};
  MarkLayout();
}

std::uint64_t LayoutRevision::Layout() noexcept {
  LookAtTheScreen();
  return s_Layout;
}

std::uint64_t LayoutRevision::Placement() noexcept {
  LookAtTheScreen();
  return s_Placement;
}

void LayoutRevision::Watch(GameObject& object) noexcept {
  object.m_PlacementWatched = true;
}

}  // namespace Platform
