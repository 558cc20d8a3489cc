/*
 * Shows a strip whose last page carries store buttons and turns presses on link buttons into
 * opened addresses. OnGuiLoaded finds the buttons, OnSetStrip then shows or hides their parent
 * object page by page, and OnUIButton handles the presses that the base class did not take.
 */
#include "game/states/GrayBinStripState.h"

#include "game/data/SettingsTBL.h"
#include "game/services/RQAnalytics.h"
#include "game/ui/LinkOpener.h"
#include "platform/device/Application.h"

namespace DEZuri {

void GrayBinStripState::Exit() {
  StripState::Exit();
  m_StoreButtons = {};
  m_GooglePlay = {};
  m_AppStore = {};
}

void GrayBinStripState::OnGuiLoaded(const std::string& name) {
  // Emptied before the base call, which already shows a page: OnSetStrip then finds no handle and
  // returns, instead of touching an object of an earlier screen.
  m_StoreButtons = {};
  m_GooglePlay = {};
  m_AppStore = {};
  StripState::OnGuiLoaded(name);
  if (!FindObject(m_StoreButtons, "StoreButtons")) return;
  using Platform::ERuntimePlatform;
  const ERuntimePlatform platform = Platform::Application::Platform();
  // A platform that is neither Android nor one of the two Apple players passes both tests and
  // shows both buttons.
  if (FindObject(m_GooglePlay, "GooglePlay", std::nullopt, m_StoreButtons))
    m_GooglePlay->SetActive(platform != ERuntimePlatform::IPhone && platform != ERuntimePlatform::OSXPlayer);
  if (FindObject(m_AppStore, "AppStore", std::nullopt, m_StoreButtons))
    m_AppStore->SetActive(platform != ERuntimePlatform::Android);
}

void GrayBinStripState::OnSetStrip(int idx, bool hasNext) {
  StripState::OnSetStrip(idx, hasNext);
  if (!m_StoreButtons) return;
  m_StoreButtons->SetActive(!hasNext);
  // The template hides them, so the screen's load left their buttons unwired.
  if (!hasNext) RegisterUICallback(m_StoreButtons, false);
}

bool GrayBinStripState::OnUIButton(const Platform::Ref<Button>& button) {
  if (StripState::OnUIButton(button)) return true;
  const std::string name = button->Name();
  const std::shared_ptr<const SettingsTBL> settings = SettingsTBL::Instance();
  // Only a link that opened is reported as opened.
  if (name.find("GooglePlay") != std::string::npos) {
    if (LinkOpener::Open(settings->VeloraUrl_GooglePlay)) RQAnalytics::Custom("Partners", "OpenURL", "GooglePlay");
    // The press counts as handled even when the link was refused.
    return true;
  }
  if (name.find("AppStore") != std::string::npos) {
    if (LinkOpener::Open(settings->VeloraUrl_AppStore)) RQAnalytics::Custom("Partners", "OpenURL", "AppStore");
    return true;
  }
  if (name.find("Youtube") != std::string::npos) {
    LinkOpener::Open(settings->VeloraUrl_Youtube);
    return true;
  }
  return false;
}

}  // namespace DEZuri
