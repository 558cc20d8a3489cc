#pragma once
// TextSizer: a scene script that sizes its own rectangle (and, when asked, the text's) to the
// preferred size of a rich text, within bounds, on the chosen axes.
//
// Invariants: inert until Refresh is called (the text counts as absent until then, whatever the
// content set). Each frame, nothing happens unless the text's content, the own size, the axes or a
// forced refresh changed since the last sizing.
// Content fields: "Text" (object carrying the rich text), "ResizeTextObject" (bool), "Padding",
// "MaxSize", "MinSize" (vector2), "ControlAxes" (Mode, name or number).
// Ownership: the engine owns the script; the text and rectangles are handles. Main thread only.
// Failures: none of its own: a missing text, or a text or own object without a rectangle, sizes
// nothing.

#include <limits>
#include <string>

#include "platform/base/Ref.h"
#include "platform/math/Vector.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQBehaviour.h"

namespace DEZuri {

class TextSizer : public RQTools::RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, TextSizer)

 public:
  // The axes resized: bit 1 horizontal, bit 2 vertical.
  RQ_NESTED_ENUM(DEZuri.TextSizer, Mode, int, None = 0, Horizontal = 1, Vertical = 2, Both = 3)

  TextSizer() = default;

  // --- Settings (set in the scene) ------------------------------------------------------------------
  // The text whose preferred size is used: the rich text of this object.
  Platform::Ref<Platform::UI::RichText> Text() const;
  void SetText(Platform::ObjectRef textObject) { m_TextObject = std::move(textObject); }
  const Platform::ObjectRef& TextObject() const noexcept { return m_TextObject; }

  // Also resize the text's own rectangle.
  bool ResizeTextObject = true;
  // Added to the limited size on each axis.
  Platform::Vector2 Padding;
  // Upper and lower bounds on the controlled axes; MaxSize's height is unbounded by default (JSON
  // cannot write it back).
  Platform::Vector2 MaxSize{1000.0f, std::numeric_limits<float>::infinity()};
  Platform::Vector2 MinSize;
  Mode ControlAxes = Mode::Both;

  // --- Bounds ---------------------------------------------------------------------------------------
  // On a controlled axis MinSize / MaxSize; otherwise the own size less Padding on that axis, so the
  // text wraps at the width it has.
  virtual float MinX() const;
  virtual float MinY() const;
  virtual float MaxX() const;
  virtual float MaxY() const;

  // Takes the text and the rectangles again and sizes at the next frame, or now with `immediate`,
  // even when nothing changed.
  virtual void Refresh(bool immediate);

  static bool ControlsHorizontal(Mode mode) noexcept { return (RQTools::EnumToUnderlying(mode) & 1) != 0; }
  static bool ControlsVertical(Mode mode) noexcept { return (RQTools::EnumToUnderlying(mode) & 2) != 0; }

  // Registers the script type with its fields (GameScriptTypes).
  static void RegisterScriptType();

 protected:
  void OnFrame() override;

 private:
  // The sizing pass (each frame, and at once for Refresh(true)): the text's preferred size wrapped at
  // MaxX (within MaxY), limited to [MinX, MaxX] x [MinY, MaxY] (a lower bound above the upper one wins
  // below it, the upper one above), plus Padding, set as width and/or height, anchors kept.
  void RefreshInternal();
  Platform::Vector2 OwnSize() const;

  Platform::ObjectRef m_TextObject;
  bool m_ForceRefresh = false;
  std::string m_LastText;
  Mode m_LastControlAxes = Mode::None;
  Platform::Vector2 m_LastSize;
  bool m_IsTextNull = true;
  Platform::Ref<Platform::UI::RichText> m_Text;
  Platform::Ref<Platform::UI::RectTransform> m_TextRectTransform;
  Platform::Ref<Platform::UI::RectTransform> m_SelfRectTransform;
};

}  // namespace DEZuri
