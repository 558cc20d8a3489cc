#pragma once
// GameScriptTypes: registers the game's scene scripts with the engine's script types, so that scenes
// and interface templates can name them ("DEZuri.MainSave", "DEZuri.DC_Launcher", ...) with their
// fields, and clones copy those fields; and EnumField, the setter of an enumeration field.
//
// Invariants: the platform's reset keeps only its own types, so the program calls Register at
// start-up (after the toolkit's registrations) and tests after each reset; registering again replaces
// the entries. The fields of each type are listed at its own registration (its header says which).
// An enumeration field takes the member's name as a text ({"string": "MapMenu"}) or the member's
// number ({"int": 0}); anything else, an unknown name or a number that is no member, is refused.
// Ownership: nothing is held here. Main thread only.
// Failures: a refused field value is the script registry's error line; the field keeps its value.

#include <cstdint>
#include <functional>
#include <string>
#include <variant>

#include "platform/base/Ref.h"
#include "platform/content/ScriptTypes.h"
#include "platform/scene/Script.h"
#include "toolkit/core/base/Enum.h"

namespace DEZuri {

class GameScriptTypes {
 public:
  GameScriptTypes() = delete;

  static void Register();
};

// A field setter for an RQ_ENUM member `member` of T, reading a member's name or number.
template <class T, RQTools::IsRQEnum E>
std::function<bool(T&, const Platform::FieldValue&)> EnumField(E T::*member) {
  return [member](T& script, const Platform::FieldValue& value) {
    if (const std::string* name = std::get_if<std::string>(&value)) {
      const auto parsed = RQTools::EnumParse<E>(*name);
      if (!parsed) return false;
      script.*member = *parsed;
      return true;
    }
    if (const std::int64_t* number = std::get_if<std::int64_t>(&value)) {
      for (const E candidate : RQTools::EnumMembers<E>()) {
        if (static_cast<std::int64_t>(RQTools::EnumToUnderlying(candidate)) == *number) {
          script.*member = candidate;
          return true;
        }
      }
    }
    return false;
  };
}

}  // namespace DEZuri
