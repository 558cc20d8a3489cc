/*
 * Packs values into two flat arrays, one of ints and one of floats, and hands them back from the
 * front. Neither the order between ints and floats nor the borders of a vector are stored, so a
 * reader must ask for the same types in the same order as they were added.
 */
#include "toolkit/context/net/BatchingList.h"

#include <limits>
#include <string>

#include "toolkit/core/log/LogCategory.h"
#include "toolkit/core/log/RQLog.h"

namespace RQTools::Data {
namespace {

void ReportShort(const char* head, std::size_t count, std::size_t index) {
  RQLog::Log(LogCategory::c_Error, std::string(head) + std::to_string(count) + " - " + std::to_string(index));
}

}  // namespace

Value BatchingList::Add(const Value& obj) {
  switch (obj.Kind()) {
    // Null leaves no trace in the buffers, and the caller gets the same Null result as for a
    // stored value.
    case EValueKind::Null:
      return {};
    case EValueKind::Int:
      m_IntBuffer.push_back(obj.As<std::int32_t>());
      return {};
    case EValueKind::Float:
      m_FloatBuffer.push_back(obj.As<float>());
      return {};
    case EValueKind::Vector2: {
      const auto v = obj.As<Platform::Vector2>();
      // Adding the float 5 and then the vector (1, 2) leaves 5, 1, 2, which three GetFloat calls
      // would read just as well.
      m_FloatBuffer.insert(m_FloatBuffer.end(), {v.x, v.y});
      return {};
    }
    case EValueKind::Vector3: {
      const auto v = obj.As<Platform::Vector3>();
      m_FloatBuffer.insert(m_FloatBuffer.end(), {v.x, v.y, v.z});
      return {};
    }
    default:
      return obj;
  }
}

void BatchingList::Clear() noexcept {
  m_IntBuffer.clear();
  m_FloatBuffer.clear();
  m_IntIndex = 0;
  m_FloatIndex = 0;
}

void BatchingList::SetIntBuffer(std::span<const std::int32_t> buffer) {
  m_IntBuffer.assign(buffer.begin(), buffer.end());
  m_IntIndex = 0;
}

void BatchingList::SetFloatBuffer(std::span<const float> buffer) {
  m_FloatBuffer.assign(buffer.begin(), buffer.end());
  m_FloatIndex = 0;
}

std::int32_t BatchingList::GetInteger(bool& error) {
  if (m_IntIndex >= m_IntBuffer.size()) {
    ReportShort("BatchingList.GetInteger: no more ints in buffer - ", m_IntBuffer.size(), m_IntIndex);
    error = true;
    return 0;
  }
  // Success clears the flag, so a caller that reuses one variable must test it after each read or
  // lose an earlier failure.
  error = false;
  return m_IntBuffer[m_IntIndex++];
}

float BatchingList::GetFloat(bool& error) {
  if (m_FloatIndex >= m_FloatBuffer.size()) {
    ReportShort("BatchingList.GetFloat: no more floats in buffer - ", m_FloatBuffer.size(), m_FloatIndex);
    error = true;
    // NaN compares unequal even to itself, so callers have to test the flag, not the value.
    return std::numeric_limits<float>::quiet_NaN();
  }
  error = false;
  return m_FloatBuffer[m_FloatIndex++];
}

Platform::Vector2 BatchingList::GetVector2(bool& error) {
  // The first test keeps the unsigned subtraction from wrapping round. With 5 floats and position
  // 4, 5 - 4 = 1 is below 2: the read fails, and GetFloat can still take the last float.
  if (m_FloatIndex > m_FloatBuffer.size() || m_FloatBuffer.size() - m_FloatIndex < 2) {
    ReportShort("BatchingList.GetVector2: not enough floats in buffer - ", m_FloatBuffer.size(), m_FloatIndex);
    error = true;
    return {};
  }
  error = false;
  const Platform::Vector2 v{m_FloatBuffer[m_FloatIndex], m_FloatBuffer[m_FloatIndex + 1]};
  m_FloatIndex += 2;
  return v;
}

Platform::Vector3 BatchingList::GetVector3(bool& error) {
  if (m_FloatIndex > m_FloatBuffer.size() || m_FloatBuffer.size() - m_FloatIndex < 3) {
    ReportShort("BatchingList.GetVector3: not enough floats in buffer - ", m_FloatBuffer.size(), m_FloatIndex);
    error = true;
    return {};
  }
  error = false;
  const Platform::Vector3 v{m_FloatBuffer[m_FloatIndex], m_FloatBuffer[m_FloatIndex + 1],
                            m_FloatBuffer[m_FloatIndex + 2]};
  m_FloatIndex += 3;
  return v;
}

}  // namespace RQTools::Data
