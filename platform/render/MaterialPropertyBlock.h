#pragma once
// MaterialPropertyBlock: colours, floats and integers by property name that a renderer applies on top
// of its materials without copying them.
//
// Invariants: plain values; a name holds one value per kind; Clear empties the block.
// Ownership: a value; a renderer keeps its own copy (Renderer::SetPropertyBlock). Any thread.
// Failures: a getter of a name not set gives the type's zero; HasX says whether it was set.

#include <map>
#include <string>
#include <string_view>

#include "platform/math/Color.h"

namespace Platform {

class MaterialPropertyBlock {
 public:
  void SetColor(std::string_view name, const Color& color) { m_Colors.insert_or_assign(std::string(name), color); }
  void SetFloat(std::string_view name, float value) { m_Floats.insert_or_assign(std::string(name), value); }
  void SetInt(std::string_view name, int value) { m_Ints.insert_or_assign(std::string(name), value); }

  Color GetColor(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  int GetInt(std::string_view name) const;
  bool HasColor(std::string_view name) const { return m_Colors.find(name) != m_Colors.end(); }
  bool HasFloat(std::string_view name) const { return m_Floats.find(name) != m_Floats.end(); }
  bool HasInt(std::string_view name) const { return m_Ints.find(name) != m_Ints.end(); }
  bool IsEmpty() const noexcept { return m_Colors.empty() && m_Floats.empty() && m_Ints.empty(); }
  void Clear() noexcept;

 private:
  std::map<std::string, Color, std::less<>> m_Colors;
  std::map<std::string, float, std::less<>> m_Floats;
  std::map<std::string, int, std::less<>> m_Ints;
};

}  // namespace Platform
