#include "bench/ComponentTreeBench.h"

namespace Bench {
namespace {

class PlainChild : public PlainBase {
 public:
  void Update() override {
    ++m_Ticks;
    for (const auto& child : m_Children)
      child->Update();  // the same empty child walk the tree makes
  }
  long m_Ticks = 0;
  std::vector<std::shared_ptr<PlainBase>> m_Children;
};

}  // namespace

void CountingChild::Update() {
  ++m_Ticks;
  RQObject::Update();
}

std::shared_ptr<PlainBase> MakePlainChild() {
  return std::make_shared<PlainChild>();
}

}  // namespace Bench
