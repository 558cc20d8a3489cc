/*
 * Turns each immediate-mode control into a GUICall, passes it to the installed service and gives
 * the service's answer back to the caller. The colours, the skin and the open-pass flag are shared
 * state that MakeCall and Draw read, so a colour set between two controls affects only the later
 * one. Controls reach the service only between BeginPass and EndPass; outside a pass Draw logs an
 * error and the caller's own values come back.
 */
#include "platform/gui/GUI.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/device/Console.h"

namespace Platform {

namespace {

constexpr Color c_White{1.0f, 1.0f, 1.0f, 1.0f};

// Leaves the answer as Draw prepared it, so without a real service text, sliders and toggles keep
// the values passed in.
class NullGUI final : public GUIService {
 public:
  void BeginPass() override {}
  void EndPass() override {}
  void Control(const GUICall&, GUIAnswer&) override {}
};

struct GUIState {
  Color background = c_White;
  Color content = c_White;
  Color tint = c_White;
  GUISkin skin = GUISkin::Default();
  bool inPass = false;
};

GUIState& State() {
  static GUIState s_State;
  return s_State;
}

std::shared_ptr<GUIService>& Service() {
  // Never destroyed: a service may be installed by another static.
  static auto* const s_Service = new std::shared_ptr<GUIService>(std::make_shared<NullGUI>());
  return *s_Service;
}

// Copies the text, style and current colours into the call, so it does not depend on the caller's
// string or on later changes of the state.
GUICall MakeCall(EGUIControl kind, const Rect& rect, std::string_view text, const GUIStyle& style) {
  const GUIState& state = State();
  GUICall call;
  call.kind = kind;
  call.rect = rect;
  call.text = std::string(text);
  call.backgroundColor = state.background;
  call.contentColor = state.content;
  call.color = state.tint;
  call.style = style;
  return call;
}

}  // namespace

std::string_view GUIControlName(EGUIControl control) noexcept {
  switch (control) {
    case EGUIControl::Label: return "Label";
    case EGUIControl::Box: return "Box";
    case EGUIControl::Button: return "Button";
    case EGUIControl::TextField: return "TextField";
    case EGUIControl::HorizontalSlider: return "HorizontalSlider";
    case EGUIControl::Toggle: return "Toggle";
  }
  return "";
}

// The answer is filled from the call before the pass is checked: a refused control, or a service
// that changes nothing, then gives a toggle its old state and a text field its old text.
void GUI::Draw(GUICall& call, GUIAnswer& answer) {
  answer.text = call.text;
  answer.value = call.value;
  answer.on = call.on;
  if (!State().inPass) {
    Console::Write(ELogLevel::Error, "GUI: controls are drawn only in the GUI pass; " +
                                         std::string(GUIControlName(call.kind)) + " ignored");
    return;
  }
  Service()->Control(call, answer);
}

void GUI::Label(const Rect& rect, std::string_view text) {
  Label(rect, text, State().skin.label);
}

void GUI::Label(const Rect& rect, std::string_view text, const GUIStyle& style) {
  GUICall call = MakeCall(EGUIControl::Label, rect, text, style);
  GUIAnswer answer;
  Draw(call, answer);
}

void GUI::Box(const Rect& rect, std::string_view text) {
  Box(rect, text, State().skin.box);
}

void GUI::Box(const Rect& rect, std::string_view text, const GUIStyle& style) {
  GUICall call = MakeCall(EGUIControl::Box, rect, text, style);
  GUIAnswer answer;
  Draw(call, answer);
}

bool GUI::Button(const Rect& rect, std::string_view text) {
  return Button(rect, text, State().skin.button);
}

bool GUI::Button(const Rect& rect, std::string_view text, const GUIStyle& style) {
  GUICall call = MakeCall(EGUIControl::Button, rect, text, style);
  GUIAnswer answer;
  Draw(call, answer);
  return answer.clicked;
}

std::string GUI::TextField(const Rect& rect, std::string_view text) {
  return TextField(rect, text, State().skin.textField);
}

std::string GUI::TextField(const Rect& rect, std::string_view text, const GUIStyle& style) {
  GUICall call = MakeCall(EGUIControl::TextField, rect, text, style);
  GUIAnswer answer;
  Draw(call, answer);
  return std::move(answer.text);
}

float GUI::HorizontalSlider(const Rect& rect, float value, float leftValue, float rightValue) {
  GUICall call = MakeCall(EGUIControl::HorizontalSlider, rect, "", State().skin.horizontalSlider);
  call.value = value;
  call.leftValue = leftValue;
  call.rightValue = rightValue;
  GUIAnswer answer;
  Draw(call, answer);
  // The ends may be given in either order, while clamp needs the lower bound first: with left 10
  // and right 0 the range is 0 to 10, and an answer of 12 becomes 10.
  const float lower = std::min(leftValue, rightValue);
  const float upper = std::max(leftValue, rightValue);
  // clamp would let a NaN answer through, so the left value is given instead.
  if (std::isnan(answer.value) || std::isnan(lower) || std::isnan(upper)) return leftValue;
  return std::clamp(answer.value, lower, upper);
}

bool GUI::Toggle(const Rect& rect, bool value, std::string_view text) {
  GUICall call = MakeCall(EGUIControl::Toggle, rect, text, State().skin.toggle);
  call.on = value;
  GUIAnswer answer;
  Draw(call, answer);
  return answer.on;
}

// Refers to the live state, as the other two colour getters do: a caller that wants to restore the
// colour later must copy it before setting a new one.
const Color& GUI::BackgroundColor() noexcept {
  return State().background;
}

void GUI::SetBackgroundColor(const Color& color) noexcept {
  State().background = color;
}

const Color& GUI::ContentColor() noexcept {
  return State().content;
}

void GUI::SetContentColor(const Color& color) noexcept {
  State().content = color;
}

const Color& GUI::TintColor() noexcept {
  return State().tint;
}

void GUI::SetTintColor(const Color& color) noexcept {
  State().tint = color;
}

// Changes made through this reference outlast the pass, unlike the colours, which BeginPass sets
// back to white; Reset restores the default skin.
GUISkin& GUI::Skin() noexcept {
  return State().skin;
}

void GUI::BeginPass() {
  GUIState& state = State();
  if (state.inPass) {
    Console::Write(ELogLevel::Error, "GUI: a pass is already open; ignored");
    return;
  }
  // Set before the service is told, so controls it draws while opening the pass are accepted.
  // EndPass clears the flag first in the same way, so controls drawn while closing are refused.
  state.inPass = true;
  state.background = c_White;
  state.content = c_White;
  state.tint = c_White;
  Service()->BeginPass();
}

void GUI::EndPass() {
  GUIState& state = State();
  if (!state.inPass) {
    Console::Write(ELogLevel::Error, "GUI: no pass is open; ignored");
    return;
  }
  state.inPass = false;
  Service()->EndPass();
}

bool GUI::InPass() noexcept {
  return State().inPass;
}

// A null service brings back the one that does nothing, so Service() always holds an object and
// its callers need no null check.
void GUI::Install(std::shared_ptr<GUIService> service) {
  Service() = service ? std::move(service) : std::make_shared<NullGUI>();
}

// Also clears the open-pass flag, without calling the service's EndPass; the installed service
// stays.
void GUI::Reset() {
  State() = GUIState{};
}

}  // namespace Platform
