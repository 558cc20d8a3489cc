#include "app/BuiltInCreators.h"

#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/managers/SingletonConstructor.h"
#include "toolkit/frame/input/Durazad.h"
#include "toolkit/frame/ui/UIScriptTypes.h"

namespace DEZuri {

void SetBuiltInCreators() {
  using RQTools::Type;
  // One entry per manager, in the registry's order.
  RQTools::SingletonConstructor::SetBuiltInCreators({
      {Type::Of<RQTools::Durazad>(), &RQTools::Durazad::CreateInstance},
  });
}

void RegisterScriptTypes() {
  RQTools::UIScriptTypes::Register();
}

}  // namespace DEZuri
