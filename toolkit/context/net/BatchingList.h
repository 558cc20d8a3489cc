#pragma once
// BatchingList: the int and float buffers into which a message body is packed in the non-typed
// message format, with a read position for each.
//
// Invariants: Add takes exactly the Int values into the int buffer and Float values, 2-vectors and
// 3-vectors (component by component) into the float buffer; any other value is handed back to the
// caller. Reads advance their buffer's position by the number of values taken; a vector read that
// runs short does not move it.
// Ownership: the buffers are the list's own; IntBuffer and FloatBuffer give copies. Main thread only.
// Failures: a read past the end logs on "Error" (the lines at the reads), sets `error` and gives a
// neutral value: 0, NaN or the zero vector.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/Vector.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/value/Value.h"

namespace RQTools::Data {

class BatchingList {
  RQ_TYPE_NAME(RQTools.Data, BatchingList)

 public:
  BatchingList() = default;

  // Null when the value went into a buffer (or was Null); otherwise the value itself.
  Value Add(const Value& obj);
  // Empties both buffers; both positions back to 0.
  void Clear() noexcept;

  std::vector<std::int32_t> IntBuffer() const { return m_IntBuffer; }
  std::vector<float> FloatBuffer() const { return m_FloatBuffer; }
  // The buffer becomes a copy of the array; its position 0.
  void SetIntBuffer(std::span<const std::int32_t> buffer);
  void SetFloatBuffer(std::span<const float> buffer);

  std::size_t IntCount() const noexcept { return m_IntBuffer.size(); }
  std::size_t FloatCount() const noexcept { return m_FloatBuffer.size(); }
  std::size_t IntIndex() const noexcept { return m_IntIndex; }
  std::size_t FloatIndex() const noexcept { return m_FloatIndex; }

  // --- Reads ---
  std::int32_t GetInteger(bool& error);
  float GetFloat(bool& error);
  Platform::Vector2 GetVector2(bool& error);
  Platform::Vector3 GetVector3(bool& error);

 private:
  std::vector<std::int32_t> m_IntBuffer;
  std::vector<float> m_FloatBuffer;
  std::size_t m_IntIndex = 0;
  std::size_t m_FloatIndex = 0;
};

}  // namespace RQTools::Data
