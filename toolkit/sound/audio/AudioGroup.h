#pragma once
// AudioGroup: a named set of audio elements with one volume, and a scene object (named after the key's
// text, "AudioGroup" without a key) whose four roots "Playing", "Loaded", "Empty" and "Paused" sort the
// elements' objects by state.
//
// Invariants: the roots exist from construction, children of the group's object at world position zero,
// in that order. The volume is stored as given (no clamping); default 0.5.
// Ownership: the manager's table holds the group and the group its elements; an element refers back to
// its group weakly. The scene objects are the engine's. Main thread only.
// Failures: none of its own.

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQObject.h"
#include "toolkit/core/value/Value.h"

namespace RQTools {

class AudioElement;

class AudioGroup : public RQObject {
  RQ_DYNAMIC_TYPE_NAME(RQTools, AudioGroup)

 public:
  using ElementList = std::vector<std::shared_ptr<AudioElement>>;

  AudioGroup();
  explicit AudioGroup(Platform::ObjectRef root);
  explicit AudioGroup(Value reference);
  AudioGroup(Value reference, Platform::ObjectRef root);

  const Value& GroupReference() const noexcept { return m_Ref; }
  const ElementList& GetElements() const noexcept { return m_Elements; }
  const Platform::ObjectRef& Root() const noexcept { return m_Root; }
  const Platform::ObjectRef& PlayingRoot() const noexcept { return m_Playing; }
  const Platform::ObjectRef& LoadedRoot() const noexcept { return m_Loaded; }
  const Platform::ObjectRef& EmptyRoot() const noexcept { return m_Empty; }
  const Platform::ObjectRef& PausedRoot() const noexcept { return m_Paused; }
  float Volume() const noexcept { return m_Volume; }
  void SetVolume(float volume) noexcept { m_Volume = volume; }

  void AddElement(std::shared_ptr<AudioElement> element);
  void RemoveElement(const AudioElement* element);
  // Parents the group's object under `root`, keeping its world placement.
  void SetRoot(const Platform::ObjectRef& root);
  void SetName(std::string name);

 private:
  void Build(const Platform::ObjectRef& root);

  Value m_Ref;
  ElementList m_Elements;
  Platform::ObjectRef m_Root;
  Platform::ObjectRef m_Playing;
  Platform::ObjectRef m_Loaded;
  Platform::ObjectRef m_Empty;
  Platform::ObjectRef m_Paused;
  float m_Volume = 0.5f;
};

}  // namespace RQTools
