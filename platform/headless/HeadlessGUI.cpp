/*
 * Records GUI controls pass by pass and answers them from a script. The script has two slots: the
 * test methods fill m_Next, BeginPass moves it to m_Current, Control answers from that, and
 * EndPass throws away what is left. A request made while a pass is open therefore waits for the
 * pass after it.
 */
#include "platform/headless/HeadlessGUI.h"

#include <algorithm>
#include <utility>

namespace Platform::Headless {

std::vector<GUICall> GUIPass::Of(EGUIControl kind) const {
  std::vector<GUICall> found;
  for (const GUICall& call : calls)
    if (call.kind == kind) found.push_back(call);
  return found;
}

// The pointer leads into calls, so it holds only until that list grows or its pass is dropped.
const GUICall* GUIPass::Find(const std::string& text) const {
  for (const GUICall& call : calls)
    if (call.text == text) return &call;
  return nullptr;
}

void HeadlessGUI::BeginPass() {
  if (!m_KeepAll) m_Passes.clear();
  m_Passes.emplace_back();
  m_Current = std::move(m_Next);
  m_Next = Script{};
  m_Open = true;
  m_Sliders = 0;
  m_Fields = 0;
}

void HeadlessGUI::EndPass() {
  m_Current = Script{};
  m_Open = false;
}

void HeadlessGUI::Control(const GUICall& call, GUIAnswer& answer) {
  // Outside a pass the call is still recorded, on the latest pass or a new one, but the answer
  // stays as the caller handed it in.
  if (m_Passes.empty()) m_Passes.emplace_back();
  m_Passes.back().calls.push_back(call);
  if (!m_Open) return;
  switch (call.kind) {
    case EGUIControl::Button: {
      auto click = std::find(m_Current.clicks.begin(), m_Current.clicks.end(), call.text);
      if (click != m_Current.clicks.end()) {
        // One scripted click serves one button, so two buttons with the same text need two
        // ClickButton calls.
        m_Current.clicks.erase(click);
        answer.clicked = true;
      }
      break;
    }
    case EGUIControl::HorizontalSlider: {
      // The index counts every slider drawn since BeginPass, scripted or not.
      const std::size_t index = m_Sliders++;
      // The loop does not stop at a match, so the later of two values for one index wins: (0, 0.2)
      // then (0, 0.7) answers 0.7.
      for (const auto& [which, value] : m_Current.sliders)
        if (which == index) answer.value = value;
      break;
    }
    case EGUIControl::TextField: {
      const std::size_t index = m_Fields++;
      for (const auto& [which, text] : m_Current.fields)
        if (which == index) answer.text = text;
      break;
    }
    case EGUIControl::Toggle: {
      auto flip = std::find(m_Current.toggles.begin(), m_Current.toggles.end(), call.text);
      if (flip != m_Current.toggles.end()) {
        m_Current.toggles.erase(flip);
        answer.on = !call.on;
      }
      break;
    }
    case EGUIControl::Label:
    case EGUIControl::Box:
      break;
  }
}

void HeadlessGUI::ClickButton(std::string text) {
  m_Next.clicks.push_back(std::move(text));
}

void HeadlessGUI::MoveSlider(std::size_t index, float value) {
  m_Next.sliders.emplace_back(index, value);
}

void HeadlessGUI::TypeInto(std::size_t index, std::string text) {
  m_Next.fields.emplace_back(index, std::move(text));
}

void HeadlessGUI::FlipToggle(std::string text) {
  m_Next.toggles.push_back(std::move(text));
}

const GUIPass& HeadlessGUI::LastPass() const noexcept {
  static const GUIPass s_None;
  return m_Passes.empty() ? s_None : m_Passes.back();
}

// Whether all passes are kept is left as it was set.
void HeadlessGUI::Reset() {
  m_Passes.clear();
  m_Next = Script{};
  m_Current = Script{};
  m_Open = false;
  m_Sliders = 0;
  m_Fields = 0;
}

}  // namespace Platform::Headless
