#pragma once
// GUIHelper: lays the widgets of debug panels out on one grid of equal cells over the screen, so that
// a panel names cells instead of pixels: a button at cell (2, 3), a slider at cell (2, 4).
// Invariants: one grid for the whole application (static state, reset through ClassResets): 3 x 5
// cells at first, over the whole screen, with a gap of 0.0035 of the screen between the cells and
// along the edges. Every widget draws one control of the engine's immediate-mode GUI (Platform::GUI)
// in its cell and must be called from the GUI pass; widgets keep no state: the caller passes its
// values in every pass.
// Ownership: nothing is kept but the grid. Main thread only.
// Failures: a preset outside the table is logged on Error and keeps the grid size (the preset fields
// are updated already); a cell outside the grid gets ScreenDevice's Error line and an empty
// rectangle; a text that does not parse leaves FloatField and IntField at their value.

#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/TypeName.h"

namespace RQTools {

class GUIHelper {
  RQ_TYPE_NAME(RQTools, GUIHelper)

 public:
  // W columns by H rows.
  RQ_NESTED_ENUM(RQTools.GUIHelper, EItemCount, int, W03_H05 = 0, W05_H24 = 1, W06_H15 = 2, W06_H24 = 3,
                 W07_H12 = 4, W07_H24 = 5, W15_H12 = 6, W15_H24 = 7)

  using Rect = Platform::Rect;
  using Vector2 = Platform::Vector2;
  using Color = Platform::Color;

  GUIHelper() = delete;

  // --- Grid ---------------------------------------------------------------------------------------------
  // The columns and rows, set directly without touching the presets.
  static Vector2 ItemCount();
  static void SetItemCount(const Vector2& itemCount);
  // Keeps the current preset as the previous one, then takes `itemCount` and its size.
  static void SetItemCount(EItemCount itemCount);
  // SetItemCount(the previous preset): two reverts in a row swap back and forth.
  static void RevertItemCount();
  static EItemCount CurrentItemCount();
  static EItemCount PreviousItemCount();
  // The pixel rectangle of cell (i, j), scaled from its top-left corner: column i from the left, row j
  // from the top, both from 0; ScreenDevice::CreateRect's grid cell in GUI pixels (from the top left,
  // y down).
  static Rect CellRect(float i, float j, const Vector2& scale = Vector2{1.0f, 1.0f});

  // --- Widgets ------------------------------------------------------------------------------------------
  // The single-index forms take cell (1, idx), the second column. The coloured forms draw with the
  // given background colour and set the GUI's background colour back to white afterwards.
  static std::string TextField(int idx, std::string_view text);
  static std::string TextField(int i, int j, std::string_view text);
  static float FloatField(int i, int j, float value);
  static int IntField(int i, int j, int value);
  // Stores the new value in `value` and returns it; the int form truncates the slider's float toward 0.
  static float Slider(int i, int j, float& value, float leftValue, float rightValue);
  static int Slider(int i, int j, int& value, int leftValue, int rightValue);

  // True in the frame the button is clicked. `id` is accepted and not used.
  static bool Button(int idx, std::string_view text);
  static bool Button(int idx, std::string_view text, int id);
  static bool Button(int idx, std::string_view text, int id, const Color& color);
  static bool Button(int i, int j, std::string_view text);
  static bool Button(int i, int j, std::string_view text, int id);
  static bool Button(int i, int j, std::string_view text, int id, const Color& color);
  static bool Button(const Rect& rect, std::string_view text);
  // Buttons and labels showing Localization::GetLocalizedText(textId).
  static bool TranslatedButton(int idx, std::string_view textId);
  static bool TranslatedButton(int i, int j, std::string_view textId);
  static bool TranslatedButton(const Rect& rect, std::string_view textId);
  static void TranslatedLabel(int idx, std::string_view textId);

  static void Label(int idx, std::string_view text);
  static void Label(int i, int j, std::string_view text);
  static void Box(int idx, std::string_view text);
  static void Box(int i, int j, std::string_view text);
  // A box on `color`, in a copy of the skin's box style whose normal background is the one the skin's
  // button shows when pressed in its on state.
  static void Box(int idx, std::string_view text, const Color& color);
  static void Box(int i, int j, std::string_view text, const Color& color);

  // Stores the new state in `value`; true when it changed in this frame. `btnScale` scales the cell
  // from its top-left corner.
  static bool Toggle(float i, float j, std::string_view text, bool& value);
  static bool Toggle(float i, float j, const Vector2& btnScale, std::string_view text, bool& value);

  // The initial grid (ClassResets).
  static void ResetState();
};

}  // namespace RQTools
