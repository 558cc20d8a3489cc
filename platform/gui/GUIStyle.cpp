/*
 * Gives text anchors their printable names and builds the skin that controls use unless a style is
 * passed in. GUISkin::Default runs one helper for each kind of control, so a change to the naming
 * rule there reaches all the styles together.
 */
#include "platform/gui/GUIStyle.h"

namespace Platform {

std::string_view TextAnchorName(ETextAnchor anchor) noexcept {
  switch (anchor) {
    case ETextAnchor::UpperLeft: return "UpperLeft";
    case ETextAnchor::UpperCenter: return "UpperCenter";
    case ETextAnchor::UpperRight: return "UpperRight";
    case ETextAnchor::MiddleLeft: return "MiddleLeft";
    case ETextAnchor::MiddleCenter: return "MiddleCenter";
    case ETextAnchor::MiddleRight: return "MiddleRight";
    case ETextAnchor::LowerLeft: return "LowerLeft";
    case ETextAnchor::LowerCenter: return "LowerCenter";
    case ETextAnchor::LowerRight: return "LowerRight";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "";
}

namespace {

GUIStyle MakeStyle(const std::string& name, bool backgrounds, ETextAnchor alignment) {
  GUIStyle style;
  style.name = name;
  // With "box" this gives "box normal" and "box on active"; without backgrounds both names stay
  // empty, which means none.
  if (backgrounds) {
    style.normal.background = name + " normal";
    style.onActive.background = name + " on active";
  }
  style.alignment = alignment;
  return style;
}

}  // namespace

GUISkin GUISkin::Default() {
  GUISkin skin;
  skin.box = MakeStyle("box", true, ETextAnchor::UpperCenter);
  skin.button = MakeStyle("button", true, ETextAnchor::MiddleCenter);
  skin.label = MakeStyle("label", false, ETextAnchor::UpperLeft);
  // Style names are lower case throughout, unlike the member: "textfield normal".
  skin.textField = MakeStyle("textfield", true, ETextAnchor::UpperLeft);
  skin.horizontalSlider = MakeStyle("horizontalslider", true, ETextAnchor::UpperLeft);
  skin.toggle = MakeStyle("toggle", true, ETextAnchor::UpperLeft);
  return skin;
}

}  // namespace Platform
