/*
 * Draws debug controls in the cells of a grid laid over the screen. The grid's cell counts, area
 * and spacing live in one shared state, and the indexed controls turn their indices into a
 * rectangle through CellRect, which reads that state at the moment of the call. A layout chosen
 * with SetItemCount therefore applies to whatever is drawn after it, by any caller, until it is
 * changed or reverted. Values go in and come out in the same call, so a caller repeats the call
 * with its current value each time the GUI is drawn.
 */
#include "toolkit/graphics/debug/GUIHelper.h"

#include <cmath>

#include "platform/gui/GUI.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/engine/ScreenDevice.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/value/NumberText.h"
#include "toolkit/frame/text/Localization.h"

namespace RQTools {

namespace {

using Platform::GUI;
using EItemCount = GUIHelper::EItemCount;

constexpr Platform::Color c_White{1.0f, 1.0f, 1.0f, 1.0f};

// The defaults agree with each other: W03_H05 stands beside cell counts of 3 and 5. Change one and
// the other has to follow.
struct GridState {
  EItemCount itemCount = EItemCount::W03_H05;
  EItemCount previousItemCount = EItemCount::W03_H05;
  Platform::Vector2 guiItemCount{3.0f, 5.0f};
  Platform::Vector2 guiAreaOffset{0.0f, 0.0f};
  Platform::Vector2 guiAreaSize{1.0f, 1.0f};
  Platform::Vector2 guiSpaceBetweenButtons{0.0035f, 0.0035f};
};

// Every access to the grid goes through here, so all callers share one layout.
GridState& State() {
  return ClassState<GridState, &GUIHelper::ResetState>();
}

Platform::Rect Cell(float i, float j) {
  return GUIHelper::CellRect(i, j);
}

// Cell (1, idx) of the single-index forms.
Platform::Rect Cell(int idx) {
  return Cell(1.0f, static_cast<float>(idx));
}

// The background colour is GUI-wide, so it is put back after the button. It goes back to white,
// not to its former value: a tint set by the caller is gone after this call.
bool ColouredButton(const Platform::Rect& rect, std::string_view text, const Platform::Color& color) {
  GUI::SetBackgroundColor(color);
  const bool clicked = GUI::Button(rect, text);
  GUI::SetBackgroundColor(c_White);
  return clicked;
}

void ColouredBox(const Platform::Rect& rect, std::string_view text, const Platform::Color& color) {
  GUI::SetBackgroundColor(color);
  // A copy of the skin's box style, so the borrowed button background stays out of other boxes.
  Platform::GUIStyle style = GUI::Skin().box;
  style.normal.background = GUI::Skin().button.onActive.background;
  GUI::Box(rect, text, style);
  GUI::SetBackgroundColor(c_White);
}

}  // namespace

void GUIHelper::ResetState() {
  State() = GridState{};
}

GUIHelper::Vector2 GUIHelper::ItemCount() {
  return State().guiItemCount;
}

// Changes the cell counts alone. The named layouts stay as they were, so CurrentItemCount still
// reports the last named one, and RevertItemCount goes to the named one before that.
void GUIHelper::SetItemCount(const Vector2& itemCount) {
  State().guiItemCount = itemCount;
}

void GUIHelper::SetItemCount(EItemCount itemCount) {
  GridState& state = State();
  // Has to come before the new value is stored. Setting the same layout twice makes previous and
  // current equal, after which a revert stays where it is.
  state.previousItemCount = state.itemCount;
  state.itemCount = itemCount;
  switch (itemCount) {
    case EItemCount::W03_H05: state.guiItemCount = {3.0f, 5.0f}; break;
    case EItemCount::W05_H24: state.guiItemCount = {5.0f, 24.0f}; break;
    case EItemCount::W06_H15: state.guiItemCount = {6.0f, 15.0f}; break;
    case EItemCount::W06_H24: state.guiItemCount = {6.0f, 24.0f}; break;
    case EItemCount::W07_H12: state.guiItemCount = {7.0f, 12.0f}; break;
    case EItemCount::W07_H24: state.guiItemCount = {7.0f, 24.0f}; break;
    case EItemCount::W15_H12: state.guiItemCount = {15.0f, 12.0f}; break;
    case EItemCount::W15_H24: state.guiItemCount = {15.0f, 24.0f}; break;
    default:
      // The cell counts keep their former values here, so drawing continues on the old grid.
      RQLog::Log(LogCategory::c_Error, "SetItemCount - Unhandled parameter " + EnumName(itemCount));
      break;
  }
}

// Goes through SetItemCount, which swaps the two layouts: after W03_H05 then W15_H24, one revert
// gives W03_H05 and a second gives W15_H24 again. There is one step of history, not a stack.
void GUIHelper::RevertItemCount() {
  SetItemCount(State().previousItemCount);
}

GUIHelper::EItemCount GUIHelper::CurrentItemCount() {
  return State().itemCount;
}

GUIHelper::EItemCount GUIHelper::PreviousItemCount() {
  return State().previousItemCount;
}

// The scale belongs to this one rectangle and is not stored, so neighbouring cells keep their
// size.
GUIHelper::Rect GUIHelper::CellRect(float i, float j, const Vector2& scale) {
  const GridState& state = State();
  return EngineGUI::ScreenDevice::CreateRect({i, j}, state.guiItemCount, state.guiAreaOffset, state.guiAreaSize,
                                             state.guiSpaceBetweenButtons, scale);
}

std::string GUIHelper::TextField(int idx, std::string_view text) {
  return GUI::TextField(Cell(idx), text);
}

std::string GUIHelper::TextField(int i, int j, std::string_view text) {
  return GUI::TextField(Cell(static_cast<float>(i), static_cast<float>(j)), text);
}

// Text that does not parse leaves the value as it was, and the next call shows that value again.
// Half-typed input is therefore not kept between calls.
float GUIHelper::FloatField(int i, int j, float value) {
  const std::string text = TextField(i, j, FloatToText(value));
  return ParseFloatInvariant(text).value_or(value);
}

// Falls back to the given value as FloatField does, so a caller cannot tell rejected text from an
// unchanged number.
int GUIHelper::IntField(int i, int j, int value) {
  const std::string text = TextField(i, j, IntToText(value));
  return ParseInt32Invariant(text).value_or(value);
}

// The result is both written to value and returned; the two are the same.
float GUIHelper::Slider(int i, int j, float& value, float leftValue, float rightValue) {
  value = GUI::HorizontalSlider(Cell(static_cast<float>(i), static_cast<float>(j)), value, leftValue, rightValue);
  return value;
}

// The position passes through a float, which holds every int exactly only up to 16777216 in size;
// larger values may come back changed even when the slider is not moved. Truncation goes towards
// zero, so 3.9 gives 3 and -3.9 gives -3.
int GUIHelper::Slider(int i, int j, int& value, int leftValue, int rightValue) {
  const float moved = GUI::HorizontalSlider(Cell(static_cast<float>(i), static_cast<float>(j)),
                                            static_cast<float>(value), static_cast<float>(leftValue),
                                            static_cast<float>(rightValue));
  // The slider stays between two ints, so the truncated value is one too.
  value = static_cast<int>(std::trunc(moved));
  return value;
}

bool GUIHelper::Button(int idx, std::string_view text) {
  return ColouredButton(Cell(idx), text, c_White);
}

// The id has no effect: this draws the same button as the form without it.
bool GUIHelper::Button(int idx, std::string_view text, int /*id*/) {
  return ColouredButton(Cell(idx), text, c_White);
}

bool GUIHelper::Button(int idx, std::string_view text, int /*id*/, const Color& color) {
  return ColouredButton(Cell(idx), text, color);
}

bool GUIHelper::Button(int i, int j, std::string_view text) {
  return ColouredButton(Cell(static_cast<float>(i), static_cast<float>(j)), text, c_White);
}

bool GUIHelper::Button(int i, int j, std::string_view text, int /*id*/) {
  return ColouredButton(Cell(static_cast<float>(i), static_cast<float>(j)), text, c_White);
}

bool GUIHelper::Button(int i, int j, std::string_view text, int /*id*/, const Color& color) {
  return ColouredButton(Cell(static_cast<float>(i), static_cast<float>(j)), text, color);
}

// Bypasses both the grid and the tint, so it appears in whatever background colour is set at the
// time, unlike the indexed forms, which force white.
bool GUIHelper::Button(const Rect& rect, std::string_view text) {
  return GUI::Button(rect, text);
}

// The text is looked up on each call and handed to the plain form, so both behave alike on a
// click.
bool GUIHelper::TranslatedButton(int idx, std::string_view textId) {
  return Button(idx, Localization::GetLocalizedText(textId));
}

bool GUIHelper::TranslatedButton(int i, int j, std::string_view textId) {
  return Button(i, j, Localization::GetLocalizedText(textId));
}

bool GUIHelper::TranslatedButton(const Rect& rect, std::string_view textId) {
  return Button(rect, Localization::GetLocalizedText(textId));
}

void GUIHelper::TranslatedLabel(int idx, std::string_view textId) {
  Label(idx, Localization::GetLocalizedText(textId));
}

void GUIHelper::Label(int idx, std::string_view text) {
  GUI::Label(Cell(idx), text);
}

void GUIHelper::Label(int i, int j, std::string_view text) {
  GUI::Label(Cell(static_cast<float>(i), static_cast<float>(j)), text);
}

// Uses the skin's box and the current background colour untouched; the forms with a colour swap
// the background and leave the colour white.
void GUIHelper::Box(int idx, std::string_view text) {
  GUI::Box(Cell(idx), text);
}

void GUIHelper::Box(int i, int j, std::string_view text) {
  GUI::Box(Cell(static_cast<float>(i), static_cast<float>(j)), text);
}

void GUIHelper::Box(int idx, std::string_view text, const Color& color) {
  ColouredBox(Cell(idx), text, color);
}

void GUIHelper::Box(int i, int j, std::string_view text, const Color& color) {
  ColouredBox(Cell(static_cast<float>(i), static_cast<float>(j)), text, color);
}

bool GUIHelper::Toggle(float i, float j, std::string_view text, bool& value) {
  return Toggle(i, j, Vector2{1.0f, 1.0f}, text, value);
}

// Returns whether the state changed, not the state itself: with value true, a click sets value to
// false and returns true. The comparison must come before value is overwritten, or no change would
// ever be seen.
bool GUIHelper::Toggle(float i, float j, const Vector2& btnScale, std::string_view text, bool& value) {
  const bool state = GUI::Toggle(CellRect(i, j, btnScale), value, text);
  const bool changed = state != value;
  value = state;
  return changed;
}

}  // namespace RQTools
