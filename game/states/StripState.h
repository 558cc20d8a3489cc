#pragma once
// StripState: a strip of illustrated pages of the game machine (the tutorial and the green and yellow
// bins; the gray bin is GrayBinStripState), screen "Game/" + the reference's name. Page idx shows the
// text id name + "_" + idx on at least two digits and sprite idx; Prev, Next and Ok page and close.
//
// Invariants: the number of pages is that of the current language: the strip ends at the first page
// whose text id the language lacks. While a strip stands, only the unloading state gets its consent:
// other requests that test the stack wait until Ok; pushes open over it.
// Ownership: that of GameState; the buttons, label and picture are handles into the screen. Main
// thread only.
// Failures: a missing button, label or picture is its validity line; the rest still pages.

#include <string>
#include <string_view>

#include "game/states/GameState.h"
#include "game/ui/SpriteSelector.h"
#include "platform/base/Ref.h"
#include "platform/ui/RichText.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/value/Value.h"

namespace DEZuri {

class StripState : public GameState {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, StripState)

 public:
  static constexpr std::string_view c_StripTextFormat = "_{0:00}";

  explicit StripState(RQTools::Value reference);

  // The base, the screen, then the "Partners" report naming the strip.
  void Enter() override;
  void Exit() override;
  // True only for the unloading state (or a state derived from it).
  bool CanMoveTo(RQTools::FSMState* nextState) override;

  // Whether the current language has the text of page idx (a missing one is not logged).
  bool ContainsStripIdx(int idx) const;
  // Shows page idx: Prev when idx > 0, Next when a next page exists, else Ok; its text and sprite
  // (the picture hidden without one); then OnSetStrip.
  void SetStrip(int idx);
  // The text id of page idx.
  std::string StripTextId(int idx) const;

  int StripIdx() const noexcept { return m_StripIdx; }
  const std::string& StripTextFormat() const noexcept { return m_StripTextFormat; }

 protected:
  // The base, the page's objects looked up (their activity kept), then page 0.
  void OnGuiLoaded(const std::string& name) override;
  // The base first; then names holding "Prev", "Next", "Ok", in that order. True when handled.
  bool OnUIButton(const Platform::Ref<Button>& button) override;
  virtual void OnSetStrip(int idx, bool hasNext) {
    (void)idx;
    (void)hasNext;
  }

  std::string m_StripTextFormat;
  ObjectRef m_Prev;
  ObjectRef m_Next;
  ObjectRef m_Ok;
  Platform::Ref<Platform::UI::RichText> m_Text;
  Platform::Ref<SpriteSelector> m_SpriteSelector;
  int m_StripIdx = -1;
};

}  // namespace DEZuri
