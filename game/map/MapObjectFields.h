#pragma once
// MapObjectFields: the content fields that every interactive object type takes (m_ApplyPostAnimation,
// m_ApplyOnRestore) and, for a sprite, m_Sprite (a "Platform.UI.Sprite" resource path; a path without
// one is refused), with the copies their clones make.

#include <memory>
#include <string>

#include "game/map/InteractiveObject.h"
#include "platform/content/ScriptTypes.h"
#include "platform/resources/Resources.h"

namespace DEZuri::MapObjectFields {

template <class T>
void Object(Platform::ScriptTypeOptions<T>& options) {
  options.Fields.push_back({"m_ApplyPostAnimation", Platform::ScriptTypes::Member<T, bool>(&T::m_ApplyPostAnimation)});
  options.Fields.push_back({"m_ApplyOnRestore", Platform::ScriptTypes::Member<T, bool>(&T::m_ApplyOnRestore)});
}

template <class T>
void Sprite(Platform::ScriptTypeOptions<T>& options) {
  Object(options);
  options.Fields.push_back({"m_Sprite", [](T& script, const Platform::FieldValue& value) {
                              std::string path;
                              if (!Platform::ScriptTypes::Read(value, path)) return false;
                              auto sprite = Platform::Resources::Load<Platform::UI::Sprite>(path);
                              if (!sprite) return false;
                              script.SetSprite(std::move(sprite));
                              return true;
                            }});
}

inline void CopyObject(const InteractiveObject& from, InteractiveObject& to) {
  to.m_ApplyPostAnimation = from.m_ApplyPostAnimation;
  to.m_ApplyOnRestore = from.m_ApplyOnRestore;
}

inline void CopySprite(const InteractiveSprite& from, InteractiveSprite& to) {
  CopyObject(from, to);
  to.m_Sprite = from.m_Sprite;
}

}  // namespace DEZuri::MapObjectFields
