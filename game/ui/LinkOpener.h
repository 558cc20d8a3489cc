#pragma once
// LinkOpener: the one way the game's texts open links (pop-ups, credits).
//
// Invariants:
// - A link containing "mailto:" sends a mail: the address is the link without "mailto:", and the
//   platform opens "mailto:<address>?subject=<title>&body=" where the address gets the subject's
//   escaping with "@" kept, so "?", "&", "#" and "%" in it cannot change the subject or the body. The
//   subject is the game's title "Bright Quarter", escaped ("Bright%20Quarter").
// - Escaping is the standard URL escaping of the UTF-8 text (every byte but letters, digits and
//   "-._~" as "%" and two hexadecimal digits), spaces as "%20".
// - Any other link opens only with the scheme http, https or market (in any letter case).
// Ownership: nothing is held. Main thread only.
// Failures: a link with another scheme (file, javascript, none) is not opened:
// "LinkOpener.Open() failed - the link's scheme is not allowed: <link>" on "Error".

#include <string>
#include <string_view>

#include "toolkit/core/base/TypeName.h"

namespace DEZuri {

class LinkOpener {
  RQ_TYPE_NAME(DEZuri, LinkOpener)

 public:
  static constexpr std::string_view c_GameTitle = "Bright Quarter";

  LinkOpener() = delete;

  // Opens the link as above; false when it was refused.
  static bool Open(std::string_view link);
  // The mail link of an address.
  static std::string MailLink(std::string_view address);
  // The URL escaping of a text, spaces as "%20".
  static std::string Escape(std::string_view text);
};

}  // namespace DEZuri
