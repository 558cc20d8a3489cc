#pragma once
// GUI: the engine's immediate-mode GUI. Scripts draw controls from OnGUI, once per frame, and read what
// the player did with them from the results; GUIService is the interface a backend fills (the
// recording HeadlessGUI in tests).
//
// Invariants: GUI space is pixel rectangles (x, y, width, height) from the top left of the screen, y
// growing downward (unlike screen points). Controls are drawn only inside a pass: the engine opens one
// around the OnGUI pass of each frame (frame step 5); tests may open one by hand (PassScope). Every
// control is handed to the service as a GUICall; until a service is installed a null one answers that
// nothing happened. The service, colours, skin and pass flag are statics; main thread only.
// Failures: a control drawn outside a pass, a pass opened inside a pass or one closed that is not open
// writes an error line and changes nothing; such a control answers that nothing happened.

#include <memory>
#include <string>
#include <string_view>

#include "platform/gui/GUIStyle.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"

namespace Platform {

enum class EGUIControl { Label, Box, Button, TextField, HorizontalSlider, Toggle };

std::string_view GUIControlName(EGUIControl control) noexcept;

// A control as drawn: the colours as they are when it is drawn, the style of its kind from the skin
// unless one is given, and for sliders and toggles the value passed in.
struct GUICall {
  EGUIControl kind = EGUIControl::Label;
  Rect rect;
  std::string text;
  Color backgroundColor;
  Color contentColor;
  Color color;
  GUIStyle style;
  float value = 0.0f;       // sliders: the value passed in
  float leftValue = 0.0f;   // sliders
  float rightValue = 0.0f;  // sliders
  bool on = false;          // toggles: the state passed in
};

// What the player did with a control this frame; GUI fills it with the values given first, so a
// service that does nothing answers that nothing happened.
struct GUIAnswer {
  bool clicked = false;  // buttons
  std::string text;      // text fields: the text as given, unless edited
  float value = 0.0f;    // sliders: the value as given, unless moved
  bool on = false;       // toggles: the state as given, unless flipped
};

class GUIService {
 public:
  virtual ~GUIService() = default;
  virtual void BeginPass() = 0;
  virtual void EndPass() = 0;
  // Draws `call` and writes what happened to it into `answer`.
  virtual void Control(const GUICall& call, GUIAnswer& answer) = 0;
};

class GUI {
 public:
  GUI() = delete;

  // --- Controls ---------------------------------------------------------------------------------------
  static void Label(const Rect& rect, std::string_view text);
  static void Label(const Rect& rect, std::string_view text, const GUIStyle& style);
  static void Box(const Rect& rect, std::string_view text);
  static void Box(const Rect& rect, std::string_view text, const GUIStyle& style);
  // True in the frame the button is clicked.
  static bool Button(const Rect& rect, std::string_view text);
  static bool Button(const Rect& rect, std::string_view text, const GUIStyle& style);
  // The text after this frame's editing.
  static std::string TextField(const Rect& rect, std::string_view text);
  static std::string TextField(const Rect& rect, std::string_view text, const GUIStyle& style);
  // The value after this frame's dragging, between the two ends (in either order).
  static float HorizontalSlider(const Rect& rect, float value, float leftValue, float rightValue);
  // The state after this frame's clicks.
  static bool Toggle(const Rect& rect, bool value, std::string_view text);

  // --- Colours and skin -------------------------------------------------------------------------------
  // The three colours are white at the start of every pass; the skin keeps its changes until Reset.
  static const Color& BackgroundColor() noexcept;
  static void SetBackgroundColor(const Color& color) noexcept;
  static const Color& ContentColor() noexcept;
  static void SetContentColor(const Color& color) noexcept;
  // The tint of everything drawn.
  static const Color& TintColor() noexcept;
  static void SetTintColor(const Color& color) noexcept;
  static GUISkin& Skin() noexcept;

  // --- Passes -----------------------------------------------------------------------------------------
  static void BeginPass();
  static void EndPass();
  static bool InPass() noexcept;
  // Opens a pass for its lifetime.
  class PassScope {
   public:
    PassScope() { GUI::BeginPass(); }
    ~PassScope() { GUI::EndPass(); }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;
  };

  // --- Service ----------------------------------------------------------------------------------------
  // nullptr puts the null service back.
  static void Install(std::shared_ptr<GUIService> service);
  // White colours, the default skin, no pass open (Engine::Reset); the service is kept.
  static void Reset();

 private:
  static void Draw(GUICall& call, GUIAnswer& answer);
};

}  // namespace Platform
