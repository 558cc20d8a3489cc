#pragma once
// Gadget: a test script with fields of several kinds, registered as a script type, that notes what it
// sees when it wakes: which object it is on, how many children that object has by then and the
// values of its fields. Tests of cloning, prefabs and the script type registry share it.

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/content/ScriptTypes.h"
#include "platform/math/Vector.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Script.h"

namespace PlatformTests {

struct WakeNote {
  std::string Object;
  std::size_t Children = 0;
  int Code = 0;
  std::string Label;
  bool Enabled = true;

  friend bool operator==(const WakeNote&, const WakeNote&) = default;
  friend void PrintTo(const WakeNote& n, std::ostream* out) {
    *out << "{" << n.Object << ", children " << n.Children << ", code " << n.Code << ", label '" << n.Label
         << "', " << (n.Enabled ? "enabled" : "disabled") << "}";
  }
};

class Gadget : public Platform::Script {
 public:
  static constexpr std::string_view c_TypeName = "Tests.Gadget";

  // Every wake of any Gadget, in order; a test fixture clears it.
  static std::vector<WakeNote>& Wakes() {
    static std::vector<WakeNote> s_Wakes;
    return s_Wakes;
  }

  // Registers the type with the fields m_Open, m_Code (through SetCode), m_Label and m_Offset, and a
  // clone function unless `clonable` is false.
  static void Register(bool clonable = true) {
    Platform::ScriptTypeOptions<Gadget> options;
    options.Fields = {{"m_Open", Platform::ScriptTypes::Member(&Gadget::m_Open)},
                      {"m_Code", Platform::ScriptTypes::Property(&Gadget::SetCode)},
                      {"m_Label", Platform::ScriptTypes::Member(&Gadget::m_Label)},
                      {"m_Offset", Platform::ScriptTypes::Member(&Gadget::m_Offset)}};
    if (clonable) {
      options.Clone = [](const Gadget& from, Gadget& to) {
        to.m_Open = from.m_Open;
        to.m_Code = from.m_Code;
        to.m_Label = from.m_Label;
        to.m_Offset = from.m_Offset;
      };
    }
    Platform::ScriptTypes::Register<Gadget>(std::string(c_TypeName), std::move(options));
  }

  void SetCode(int code) { m_Code = code; }

  bool m_Open = false;
  int m_Code = 0;
  std::string m_Label;
  Platform::Vector3 m_Offset;

 protected:
  void OnWake() override {
    Wakes().push_back({Name(), GameObject()->ChildCount(), m_Code, m_Label, Enabled()});
  }
};

}  // namespace PlatformTests
