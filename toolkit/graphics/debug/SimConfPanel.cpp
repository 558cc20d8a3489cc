// The genetic search's configuration panel (SimConf::OnGUI). It is drawn through the layout grid, which
// stands above the learning folder, so the panel lives here with the other debug panels.

#include <algorithm>
#include <string>
#include <string_view>

#include "toolkit/core/value/NumberText.h"
#include "toolkit/graphics/debug/GUIHelper.h"
#include "toolkit/graphics/learning/SimConf.h"

namespace RQTools {

namespace {

// A labelled slider: the label box at (x, y), the value box at (x, y + 1), the slider at (x, y + 2).
template <class T>
void LabelledSlider(int x, int y, std::string_view label, T& value, T left, T right) {
  GUIHelper::Box(x, y, label);
  if constexpr (std::is_same_v<T, int>) {
    GUIHelper::Box(x, y + 1, IntToText(value));
  } else {
    GUIHelper::Box(x, y + 1, FloatToText(value));
  }
  GUIHelper::Slider(x, y + 2, value, left, right);
}

}  // namespace

void SimConf::OnGUI(const GenomePool* /*pool*/) {
  GUIHelper::SetItemCount(GUIHelper::EItemCount::W05_H24);
  LabelledSlider(1, 18, "GenomePerMatch", m_GenomePerMatch, 1, 10);
  LabelledSlider(1, 21, "MutationRate", m_MutationRate, 0.0f, 0.5f);
  GUIHelper::Box(2, 17, "FinalChildCount: ");
  GUIHelper::Box(3, 17, IntToText(static_cast<long long>(m_MatchCount) * m_ChildPerMatch));
  LabelledSlider(2, 18, "MatchCount", m_MatchCount, 1, 500);
  LabelledSlider(2, 21, "ChildPerMatch", m_ChildPerMatch, 1, 1000);
  LabelledSlider(3, 18, "MinMatchRange", m_MinMatchRange, 0, std::min(m_BestPoolSize, m_MaxMatchRange));
  LabelledSlider(3, 21, "MaxMatchRange", m_MaxMatchRange, m_MinMatchRange + 1, m_BestPoolSize);
  LabelledSlider(4, 18, "ResearchAxisDif", m_ResearchAxisDif, 0.0f, 1.0f);
  LabelledSlider(4, 21, "AgentCount", m_AgentCount, 0, 2000);
  GUIHelper::RevertItemCount();
}

}  // namespace RQTools
