#pragma once
// The children of the component-tree benchmark. They are defined in their own source file so that
// the loops calling them make real virtual calls (no devirtualisation across files).

#include <memory>
#include <vector>

#include "toolkit/core/component/RQObject.h"

namespace Bench {

// A tree child that counts its updates.
class CountingChild : public RQTools::RQObject {
  RQ_DYNAMIC_TYPE_NAME(Bench, CountingChild)
 public:
  void Update() override;
  long m_Ticks = 0;
};

// The plain-loop counterpart: the same work, held in a vector of shared_ptr.
class PlainBase {
 public:
  virtual ~PlainBase() = default;
  virtual void Update() = 0;
};

std::shared_ptr<PlainBase> MakePlainChild();

}  // namespace Bench
