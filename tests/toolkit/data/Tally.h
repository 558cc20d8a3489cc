#pragma once
// A test item with a text form of its own: "#" and its count as an integer token. Named
// "CollectionTests.Tally", so that the XML form can tag it.

#include <string>
#include <string_view>

#include "toolkit/core/base/TypeName.h"
#include "toolkit/data/serial/StringSerializer.h"

namespace CollectionTests {

class Tally : public RQTools::IStringSerializer {
  RQ_TYPE_NAME(CollectionTests, Tally)

 public:
  Tally() = default;
  explicit Tally(int count) : m_Count(count) {}
  std::string SerializeS() const override { return "#" + std::to_string(m_Count); }
  void UnSerializeS(std::string_view buffer, int& idx) override {
    ++idx;  // the "#"
    RQTools::StringSerializer::UnSerialize(buffer, idx, m_Count);
  }
  int Count() const { return m_Count; }
  friend bool operator==(const Tally& a, const Tally& b) { return a.m_Count == b.m_Count; }

 private:
  int m_Count = 0;
};

}  // namespace CollectionTests
