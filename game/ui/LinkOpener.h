#pragma once
// LinkOpener: the one way the game's texts open links (pop-ups, credits). A link containing "mailto:"
// sends a mail (MailLink); any other link opens only with the scheme http, https or market (in any
// letter case).
// Ownership: nothing is held. Main thread only.
// Failures: a link with another scheme (file, javascript, none) is not opened; the refusal is logged
// on Error.

#include <string>
#include <string_view>

#include "toolkit/core/base/TypeName.h"

namespace DEZuri {

class LinkOpener {
  RQ_TYPE_NAME(DEZuri, LinkOpener)

 public:
  // The subject of the mails, escaped in the link.
  static constexpr std::string_view c_GameTitle = "Bright Quarter";

  LinkOpener() = delete;

  // Opens the link as above; false when it was refused.
  static bool Open(std::string_view link);
  // The mail link of an address (the link without "mailto:" when Open sends it):
  // "mailto:<address>?subject=<title>&body=", the address escaped as the subject but with "@" kept, so
  // "?", "&", "#" and "%" in it cannot change the subject or the body.
  static std::string MailLink(std::string_view address);
  // The standard URL escaping of the UTF-8 text: every byte but letters, digits and "-._~" as "%" and
  // two hexadecimal digits, so spaces as "%20".
  static std::string Escape(std::string_view text);
};

}  // namespace DEZuri
