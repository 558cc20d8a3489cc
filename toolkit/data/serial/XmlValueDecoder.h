#pragma once
// XmlValueDecoder: an attribute value, a text or a CDATA section as written in an XML text turned into
// its value, in place: line ends ("\r\n", "\r") read as "\n"; outside CDATA the five named entities and
// character references resolved (U+0000 and numbers past U+10FFFF as U+FFFD; anything else after "&"
// kept as written); in an attribute, each tab or line end then one space.
// Invariants: a value is never longer than its text as written (a reference is at least as long as the
// UTF-8 of what it stands for), so the decoding writes over the text it reads, from its start. The runs
// between the bytes that need something are moved whole; a text with none is left untouched after one
// search of sixteen bytes at a time.
// Ownership: pure functions on the caller's bytes. Failures: none.

#include <cstddef>
#include <string_view>

namespace RQTools {

class XmlValueDecoder {
 public:
  enum class EPlace { Attribute, Text, CData };

  XmlValueDecoder() = delete;

  // Whether `text` holds a byte that its decoding changes (a carriage return; outside CDATA a '&'; in
  // an attribute a tab or line feed): false when it is its own value.
  static bool NeedsDecoding(std::string_view text, EPlace place);
  // Decodes the `size` bytes at `value` over themselves; the size of the value.
  static std::size_t DecodeInPlace(char* value, std::size_t size, EPlace place);
};

}  // namespace RQTools
