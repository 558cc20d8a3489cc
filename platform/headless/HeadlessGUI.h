#pragma once
// HeadlessGUI: the recording GUI service of tests. It draws nothing; it keeps every pass's controls as
// they were drawn and answers them from a script the test sets beforehand.
//
// Invariants: each pass (the engine's, once a frame, or one a test opens by hand) is recorded as the
// list of its controls in drawing order (GUICall); while every pass is kept (SetKeepAllPasses, which
// Headless::KeepFrameRecords sets) every pass since the last Reset is, else only the latest. The script
// applies to the next pass opened and is used up when that pass ends, whether its controls came or not;
// every control it does not name answers that nothing happened.
// Ownership: Headless::Gui() holds the one instance, installed as the GUI service by Headless::Reset.
// Main thread only.
// Failures: none; a scripted answer that no control takes is dropped with its pass.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/gui/GUI.h"

namespace Platform::Headless {

struct GUIPass {
  std::vector<GUICall> calls;

  // The controls of one kind, in drawing order.
  std::vector<GUICall> Of(EGUIControl kind) const;
  // The first control with this text (of any kind), or null.
  const GUICall* Find(const std::string& text) const;
};

class HeadlessGUI final : public GUIService {
 public:
  // --- GUIService -------------------------------------------------------------------------------------
  void BeginPass() override;
  void EndPass() override;
  void Control(const GUICall& call, GUIAnswer& answer) override;

  // --- Script for the next pass -----------------------------------------------------------------------
  // Clicks the first button of the pass with that text.
  void ClickButton(std::string text);
  // Gives the index-th slider of the pass (0 the first) that value; GUI clamps it into the slider's range.
  void MoveSlider(std::size_t index, float value);
  // Gives the index-th text field of the pass that text.
  void TypeInto(std::size_t index, std::string text);
  // Flips the first toggle of the pass with that text.
  void FlipToggle(std::string text);

  // --- Record -----------------------------------------------------------------------------------------
  // Every pass since the last Reset, oldest first; the open one included. While passes are not all
  // kept, a pass that opens replaces the one before, so that a long run keeps one.
  const std::vector<GUIPass>& Passes() const noexcept { return m_Passes; }
  void SetKeepAllPasses(bool keep) noexcept { m_KeepAll = keep; }
  // The latest pass (an empty one when there was none).
  const GUIPass& LastPass() const noexcept;
  // No passes, no script.
  void Reset();

 private:
  struct Script {
    std::vector<std::string> clicks;
    std::vector<std::pair<std::size_t, float>> sliders;
    std::vector<std::pair<std::size_t, std::string>> fields;
    std::vector<std::string> toggles;
  };

  std::vector<GUIPass> m_Passes;
  Script m_Next;     // set by the test, for the next pass
  Script m_Current;  // the script of the open pass
  bool m_Open = false;
  bool m_KeepAll = false;
  std::size_t m_Sliders = 0;
  std::size_t m_Fields = 0;
};

}  // namespace Platform::Headless
