#pragma once
// SimConf: the tuning values of a genetic search, with the debug panel that edits them.
//
// Invariants: every field keeps what was set (the pool reads them as they are, see GenomePool.h); the
// panel (OnGUI, drawn through GUIHelper in the GUI pass) switches the grid to 5 x 24 cells, draws each
// slider as a label box at (x, y), a value box at (x, y + 1) and the slider at (x, y + 2), and switches
// the grid back. The int sliders truncate toward zero.
// Ownership: a component of its simulator. Main thread only.
// Failures: none of its own.

#include "toolkit/core/component/RQObject.h"

namespace RQTools {

class GenomePool;

class SimConf final : public RQObject {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTools, SimConf)

  SimConf() = default;

  int StartPoolSize() const noexcept { return m_StartPoolSize; }
  void SetStartPoolSize(int value) noexcept { m_StartPoolSize = value; }
  int BestPoolSize() const noexcept { return m_BestPoolSize; }
  void SetBestPoolSize(int value) noexcept { m_BestPoolSize = value; }
  int AgentCount() const noexcept { return m_AgentCount; }
  void SetAgentCount(int value) noexcept { m_AgentCount = value; }
  int VisibleAgentCount() const noexcept { return m_VisibleAgentCount; }
  void SetVisibleAgentCount(int value) noexcept { m_VisibleAgentCount = value; }
  int NeededEvaluationCount() const noexcept { return m_NeededEvaluationCount; }
  void SetNeededEvaluationCount(int value) noexcept { m_NeededEvaluationCount = value; }
  int GenomePerMatch() const noexcept { return m_GenomePerMatch; }
  void SetGenomePerMatch(int value) noexcept { m_GenomePerMatch = value; }
  int MatchCount() const noexcept { return m_MatchCount; }
  void SetMatchCount(int value) noexcept { m_MatchCount = value; }
  int ChildPerMatch() const noexcept { return m_ChildPerMatch; }
  void SetChildPerMatch(int value) noexcept { m_ChildPerMatch = value; }
  int MinMatchRange() const noexcept { return m_MinMatchRange; }
  void SetMinMatchRange(int value) noexcept { m_MinMatchRange = value; }
  int MaxMatchRange() const noexcept { return m_MaxMatchRange; }
  void SetMaxMatchRange(int value) noexcept { m_MaxMatchRange = value; }
  float MutationRate() const noexcept { return m_MutationRate; }
  void SetMutationRate(float value) noexcept { m_MutationRate = value; }
  float ResearchAxisDif() const noexcept { return m_ResearchAxisDif; }
  void SetResearchAxisDif(float value) noexcept { m_ResearchAxisDif = value; }

  // The debug panel (GUI pass only); `pool` is not used. Drawn by the debug tools
  // (toolkit/graphics/debug/SimConfPanel.cpp), which hold the layout grid.
  void OnGUI(const GenomePool* pool);
  using RQObject::OnGUI;

 private:
  int m_StartPoolSize = 2000;
  int m_BestPoolSize = 20;
  int m_AgentCount = 1500;
  int m_VisibleAgentCount = 12;
  int m_NeededEvaluationCount = 5;
  int m_GenomePerMatch = 5;
  int m_MatchCount = 20;
  int m_ChildPerMatch = 100;
  int m_MinMatchRange = 0;
  int m_MaxMatchRange = 20;
  float m_MutationRate = 0.02f;
  float m_ResearchAxisDif = 0.1f;
};

}  // namespace RQTools
