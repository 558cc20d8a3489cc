#pragma once
// SpriteData: where a sprite lies in its atlas, in fractions of the atlas side; and AtlasDescriptor, the
// records of one atlas by sprite name, which the generated descriptor sources register by class name.
//
// Invariants: a descriptor is registered once per class name (a second registration of the name
// replaces the first); sprite names are keys as written into the source. A registered descriptor's
// full name is "RQTools.AtlasDescriptors.<class name>"; its short name is the text after the last '.'.
// Ownership: the registry is process-wide and filled during static initialisation of the executable
// that compiles a descriptor source in; records are shared. Main thread only after start-up.
// Failures: Find answers nothing for an unknown class or sprite; nothing logs.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/math/Vector.h"
#include "toolkit/core/component/RQObject.h"

namespace RQTools {

class SpriteData : public RQObject {
 public:
  static constexpr std::string_view c_TypeName = "SpriteData";
  static constexpr std::string_view c_FullTypeName = "RQTools.Graphics.SpriteData";
  std::string_view DynamicTypeName() const noexcept override { return c_TypeName; }
  std::string_view DynamicFullTypeName() const noexcept override { return c_FullTypeName; }

  SpriteData() = default;
  SpriteData(float xp, float yp, float xs, float ys) : m_UVPos{xp, yp}, m_UVSize{xs, ys} {}

  Platform::Vector2 UVPos() const noexcept { return m_UVPos; }
  Platform::Vector2 UVSize() const noexcept { return m_UVSize; }

 private:
  Platform::Vector2 m_UVPos{0.0f, 0.0f};
  Platform::Vector2 m_UVSize{1.0f, 1.0f};
};

class AtlasDescriptor {
 public:
  using Fill = void (*)(AtlasDescriptor&);

  static constexpr std::string_view c_Namespace = "RQTools.AtlasDescriptors";

  explicit AtlasDescriptor(std::string fullName = {}) : m_FullName(std::move(fullName)) {}

  const std::string& FullName() const noexcept { return m_FullName; }
  // The text after the last '.' of the full name (the whole name when it has none).
  std::string ShortName() const;

  template <class Record, class... Args>
  void Add(std::string name, Args... values) {
    m_Sprites[std::move(name)] = std::make_shared<Record>(values...);
  }
  std::shared_ptr<const RQObject> Find(std::string_view sprite) const;
  std::size_t Count() const noexcept { return m_Sprites.size(); }

  // Builds the class's descriptor with `fill` and keeps it; answers true (for a static flag).
  static bool Register(std::string className, Fill fill);
  static const AtlasDescriptor* Get(std::string_view className);
  // The same descriptor as a shared handle (registered descriptors live for the whole run).
  static std::shared_ptr<const AtlasDescriptor> Shared(std::string_view className);
  // The record of `sprite` in the descriptor of `className`, when it is a SpriteData.
  static std::shared_ptr<const SpriteData> FindSprite(std::string_view className, std::string_view sprite);

 private:
  std::string m_FullName;
  std::map<std::string, std::shared_ptr<const RQObject>, std::less<>> m_Sprites;
};

}  // namespace RQTools

// Opens a generated descriptor: the body that follows adds the sprites to `descriptor`.
#define RQ_ATLAS_DESCRIPTOR(ClassName)                                                               \
  namespace RQTools::AtlasDescriptors {                                                              \
  void ClassName(RQTools::AtlasDescriptor& descriptor);                                              \
  static const bool ClassName##_registered = RQTools::AtlasDescriptor::Register(#ClassName, &ClassName); \
  }                                                                                                  \
  void RQTools::AtlasDescriptors::ClassName(RQTools::AtlasDescriptor& descriptor)
