#pragma once
// EngineExtensions: small utility operations on engine and plain values.
//
// IsValid is the toolkit's validity check, used before touching an object: it returns true when
// the object is present (for engine objects: alive); otherwise it writes "<name> is invalid" as a
// red line in category "Error" with the context object attached, requests a debugger break when
// asked (an attached debugger pauses, otherwise nothing happens) and returns false, so that the
// caller can skip its work.

#include <memory>
#include <string_view>

#include "platform/Scene.h"

namespace RQTools {

class EngineExtensions {
 public:
  // Plain objects: missing means a null reference; the default name is "object".
  static bool IsValid(const void* obj, std::string_view objName = "object", bool debugBreak = true,
                      const Platform::ObjectRef& context = {});
  template <class T>
  static bool IsValid(const std::shared_ptr<T>& obj, std::string_view objName = "object",
                      bool debugBreak = true, const Platform::ObjectRef& context = {}) {
    return IsValid(static_cast<const void*>(obj.get()), objName, debugBreak, context);
  }

  // Engine objects: missing means absent or destroyed; the default name is "Object".
  template <class T>
  static bool IsValid(const Platform::Ref<T>& obj, std::string_view objName = "Object",
                      bool debugBreak = true, const Platform::ObjectRef& context = {}) {
    if (obj) return true;
    ReportInvalid(objName, debugBreak, context);
    return false;
  }

 private:
  static void ReportInvalid(std::string_view objName, bool debugBreak, const Platform::ObjectRef& context);
};

}  // namespace RQTools
