#pragma once
// DC_Modifier: free tuning values for experiments, a debug-settings script set on the scene.
//
// Invariants: the one instance is DebugComponent<DC_Modifier>::Inst() (found, or added with the
// defaults on "CoreSystems" with one line on Warning). Defaults: Float1, Float2, Float3 0, Vector3
// zero, Strings empty; each has a static getter and setter. Nothing in the game reads them.
// Content fields: "m_Float1", "m_Float2", "m_Float3" (number), "m_Vector3" (vector3). The list of
// texts has no content field yet: the content format has no lists.
// Ownership: the engine owns the script; the getters give copies. Main thread only.
// Failures: none of its own.

#include <string>
#include <vector>

#include "platform/math/Vector.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/managers/DebugComponent.h"

namespace DEZuri {

class DC_Modifier : public RQTools::DebugComponent<DC_Modifier> {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, DC_Modifier)

 public:
  DC_Modifier() = default;

  static float Float1();
  static void SetFloat1(float value);
  static float Float2();
  static void SetFloat2(float value);
  static float Float3();
  static void SetFloat3(float value);
  static Platform::Vector3 Vector3();
  static void SetVector3(const Platform::Vector3& value);
  static std::vector<std::string> Strings();
  static void SetStrings(std::vector<std::string> value);

  // Registers the script type with its fields (GameScriptTypes).
  static void RegisterScriptType();

 private:
  float m_Float1 = 0.0f;
  float m_Float2 = 0.0f;
  float m_Float3 = 0.0f;
  Platform::Vector3 m_Vector3{};
  std::vector<std::string> m_Strings;
};

}  // namespace DEZuri
