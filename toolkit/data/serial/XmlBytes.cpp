/*
 * Passes over an XML declaration byte by byte without changing or copying it, giving the place to
 * read on from, or nullptr as soon as something does not fit.
 */
#include "toolkit/data/serial/XmlBytes.h"

#include <cstddef>
#include <string_view>

namespace RQTools::XmlBytes {

const char* DeclarationEnd(const char* p) noexcept {
  p += 5;
  while (true) {
    // Noted before the skip: white space is optional before "?>" but required before a
    // pseudo-attribute, so version="1.0"encoding="UTF-8" is declined.
    const bool spaced = IsSpace(*p);
    p = SkipSpace(p);
    if (p[0] == '?' && p[1] == '>') return p + 2;
    if (!spaced) return nullptr;
    const char* const name = p;
    while (*p >= 'a' && *p <= 'z')
      ++p;
    const std::string_view key(name, static_cast<std::size_t>(p - name));
    if (key != "version" && key != "encoding" && key != "standalone") return nullptr;
    p = SkipSpace(p);
    if (*p != '=') return nullptr;
    p = SkipSpace(p + 1);
    const char quote = *p;
    if (quote != '"' && quote != '\'') return nullptr;
    const char* const value = ++p;
    // The NUL ending the text is no name byte, so an unclosed value stops there and fails the
    // quote test.
    while (IsNameChar(*p) && *p != ':')
      ++p;
    if (*p != quote) return nullptr;
    const std::string_view written(value, static_cast<std::size_t>(p - value));
    ++p;
    if (key == "encoding") {
      // Keeps the index below within `written`.
      if (written.size() != 5) return nullptr;
      for (std::size_t i = 0; i < 5; ++i) {
        const char c = written[i] >= 'A' && written[i] <= 'Z' ? static_cast<char>(written[i] | 0x20) : written[i];
        if (c != "utf-8"[i]) return nullptr;
      }
    }
  }
}

}  // namespace RQTools::XmlBytes
