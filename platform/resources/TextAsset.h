#pragma once
// TextAsset: a data file as a resource, read as text or as bytes.
//
// Invariants: holds one byte sequence; Text() is those bytes as a string (UTF-8 by convention, not
// checked) and Bytes() the same bytes, so both views always agree, whichever way the asset was made.
// Immutable once made; Bytes() views the asset's own storage, valid while the asset lives.
// Failures: none; any bytes are taken as they are, nothing is checked or logged.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/resources/Resources.h"

namespace Platform {

class TextAsset : public Resource {
 public:
  explicit TextAsset(std::string text, std::string name = {});
  // The bytes as they are, any values, zeros included.
  static TextAsset FromBytes(std::span<const std::uint8_t> bytes, std::string name = {});

  const std::string& Text() const noexcept { return m_Text; }
  std::span<const std::uint8_t> Bytes() const noexcept;

 private:
  std::string m_Text;
};

}  // namespace Platform
