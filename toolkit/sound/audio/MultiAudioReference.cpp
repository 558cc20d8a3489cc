/*
 * Picks one of several clips for each new element. The constructor wraps each path in its own
 * AudioReference and fills m_IndexBuffer with their indices; NextAudioReference draws an index and
 * makes that sub-reference current. Path, volume and clip are then answered by the current one, so
 * a draw has to come before they are read.
 */
#include "toolkit/sound/audio/MultiAudioReference.h"

#include <cstddef>
#include <string>
#include <utility>

#include "platform/math/Random.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/sound/audio/AudioElement.h"

namespace RQTools {

namespace {

void LogNoCurrent() {
  RQLog::Log(LogCategory::c_Error, "Current reference is null");
}

}  // namespace

MultiAudioReference::MultiAudioReference(std::vector<std::string> clipPaths, float volume, bool recorded)
    : AudioReference(std::string(), volume, recorded) {
  // Logged but not refused: the object is still built, with an empty bag, so draws give -1 and
  // LoadClip gives null.
  if (clipPaths.empty()) RQLog::Log(LogCategory::c_Error, "clipPaths argument must have 1 element at least");
  m_ClipReferences.reserve(clipPaths.size());
  for (std::string& path : clipPaths)
    m_ClipReferences.push_back(std::make_shared<AudioReference>(std::move(path), volume, recorded));
  FillBuffer();
}

MultiAudioReference::ClipPtr MultiAudioReference::LoadClip() {
  // Clips already cached cost a lookup here; the others are loaded now, so a later draw finds its
  // clip ready.
  for (const auto& reference : m_ClipReferences)
    reference->LoadClip();
  if (m_CurrentReference) return m_CurrentReference->LoadClip();
  return m_ClipReferences.empty() ? nullptr : m_ClipReferences.front()->LoadClip();
}

std::string MultiAudioReference::ClipPath() const {
  if (!m_CurrentReference) {
    LogNoCurrent();
    return {};
  }
  return m_CurrentReference->ClipPath();
}

float MultiAudioReference::Volume() const {
  if (!m_CurrentReference) {
    LogNoCurrent();
    return 1.0f;
  }
  return m_CurrentReference->Volume();
}

void MultiAudioReference::SetVolume(float volume) {
  if (!m_CurrentReference) {
    LogNoCurrent();
    return;
  }
  m_CurrentReference->SetVolume(volume);
}

void MultiAudioReference::SetVolume(int index, float volume) {
  if (index < 0 || static_cast<std::size_t>(index) >= m_ClipReferences.size()) {
    RQLog::Log(LogCategory::c_Error, "Argument index is out of range " + std::to_string(index) +
                                            " m_ClipReferences.Count == " + std::to_string(m_ClipReferences.size()));
    return;
  }
  m_ClipReferences[static_cast<std::size_t>(index)]->SetVolume(volume);
}

std::shared_ptr<AudioReference> MultiAudioReference::NextAudioReference() {
  const int index = GetNextIndex();
  if (index < 0) return nullptr;
  m_CurrentReference = m_ClipReferences[static_cast<std::size_t>(index)];
  return m_CurrentReference;
}

// With three paths the bag starts as 0, 1, 2. Drawing 1 and then 0 leaves only 2; that call
// returns 2 and refills the bag without it, to 0, 1, so 2 cannot come twice in a row. Two paths
// therefore alternate after the first draw.
int MultiAudioReference::GetNextIndex() {
  if (m_IndexBuffer.empty()) return -1;
  if (m_IndexBuffer.size() == 1) {
    const int last = m_IndexBuffer.front();
    FillBuffer();
    // Erasing by position works because a fresh bag holds each index at its own position. With a
    // single path the bag stays at one entry, and 0 is returned on each draw.
    if (m_IndexBuffer.size() > 1) m_IndexBuffer.erase(m_IndexBuffer.begin() + last);
    return last;
  }
  const int position = Platform::Random::Range(0, static_cast<int>(m_IndexBuffer.size()));
  const auto at = m_IndexBuffer.begin() + position;
  const int index = *at;
  m_IndexBuffer.erase(at);
  return index;
}

void MultiAudioReference::FillBuffer() {
  m_IndexBuffer.clear();
  for (std::size_t i = 0; i < m_ClipReferences.size(); ++i)
    m_IndexBuffer.push_back(static_cast<int>(i));
}

bool MultiAudioReference::IsFirst() const noexcept {
  return !m_CurrentReference || m_ClipReferences.size() <= 1 || m_IndexBuffer.size() + 1 == m_ClipReferences.size();
}

bool MultiAudioReference::IsLast() const noexcept {
  return m_IndexBuffer.size() == m_ClipReferences.size();
}

bool MultiAudioReference::IsSecondToLast() const noexcept {
  return m_IndexBuffer.size() == 1;
}

void RandomizedAudioReference::InitializeAudioElement(AudioElement& audioElement) {
  MultiAudioReference::InitializeAudioElement(audioElement);
  audioElement.SetUnloadClipOnStop(false);
  audioElement.SetDestroySourceOnStop(false);
}

int RandomizedAudioReference::GetNextIndexFromIndexBuffer() {
  const int count = static_cast<int>(IndexBuffer().size());
  return count > 0 ? Platform::Random::Range(0, count) : 0;
}

}  // namespace RQTools
