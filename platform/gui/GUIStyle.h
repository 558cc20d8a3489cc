#pragma once
// GUIStyle and GUISkin: how the immediate-mode GUI's controls look. A style names its backgrounds (the
// normal one, and the one a pressed control in its on state shows), its text colour and its text
// alignment; the skin holds the style of each kind of control.
//
// Invariants: plain values; a copy of a skin's style is a new style that may be changed freely (a
// control drawn with it is recorded with the copy). Backgrounds are texture names; the empty name is no
// background. Equality is exact, field by field. Any thread.
// Failures: none.

#include <string>
#include <string_view>

#include "platform/math/Color.h"

namespace Platform {

enum class ETextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

std::string_view TextAnchorName(ETextAnchor anchor) noexcept;

struct GUIStyleState {
  std::string background;  // a texture name; empty: none
  Color textColor{0.9f, 0.9f, 0.9f, 1.0f};

  friend bool operator==(const GUIStyleState&, const GUIStyleState&) = default;
};

struct GUIStyle {
  std::string name;
  GUIStyleState normal;    // the control at rest
  GUIStyleState onActive;  // the control pressed while in its on state
  ETextAnchor alignment = ETextAnchor::UpperLeft;

  friend bool operator==(const GUIStyle&, const GUIStyle&) = default;
};

struct GUISkin {
  GUIStyle box;
  GUIStyle button;
  GUIStyle label;
  GUIStyle textField;
  GUIStyle horizontalSlider;
  GUIStyle toggle;

  // The engine's own skin: each style named after its control ("box", "button", ...), its backgrounds
  // "<name> normal" and "<name> on active" (the label has none), text centred on boxes and buttons.
  static GUISkin Default();

  friend bool operator==(const GUISkin&, const GUISkin&) = default;
};

}  // namespace Platform
