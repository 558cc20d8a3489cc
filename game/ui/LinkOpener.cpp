/*
 * Decides from the text of a link whether it becomes a mail, opens as it stands or is refused.
 * Open tests for "mailto:" first and for the allowed schemes second; both accepted routes end in
 * Application::OpenURL. MailLink builds the mail form, with Escape keeping its parts apart.
 */
#include "game/ui/LinkOpener.h"

#include <algorithm>
#include <array>
#include <cctype>

#include <fmt/format.h>

#include "platform/device/Application.h"
#include "platform/net/Http.h"
#include "toolkit/core/log/LogCategory.h"
#include "toolkit/core/log/RQLog.h"

namespace DEZuri {

namespace {

constexpr std::string_view c_Mailto = "mailto:";
constexpr std::array<std::string_view, 3> c_AllowedSchemes = {"http", "https", "market"};

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

bool AllowedScheme(std::string_view link) {
  const std::size_t colon = link.find(':');
  if (colon == std::string_view::npos) return false;
  // The whole part before the first colon is compared: "HTTPS:" passes as "https", while "httpx:"
  // or a link without a colon is refused.
  const std::string scheme = Lower(link.substr(0, colon));
  return std::find(c_AllowedSchemes.begin(), c_AllowedSchemes.end(), scheme) != c_AllowedSchemes.end();
}

}  // namespace

std::string LinkOpener::Escape(std::string_view text) {
  // libcurl's escaping already writes a space as "%20" and leaves only the unreserved characters.
  return Platform::Http::EscapeQuery(text);
}

std::string LinkOpener::MailLink(std::string_view address) {
  std::string escaped = Escape(address);
  // Only real at signs come back: a literal "%40" in the address was escaped to "%2540", which
  // does not contain "%40".
  for (std::size_t at = escaped.find("%40"); at != std::string::npos; at = escaped.find("%40", at + 1))
    escaped.replace(at, 3, "@");
  return fmt::format("mailto:{0}?subject={1}&body={2}", escaped, Escape(c_GameTitle), Escape(""));
}

bool LinkOpener::Open(std::string_view link) {
  // This must precede the scheme test, because "mailto" is not among c_AllowedSchemes and would be
  // refused.
  if (link.find(c_Mailto) != std::string_view::npos) {
    std::string address(link);
    for (std::size_t at = address.find(c_Mailto); at != std::string::npos; at = address.find(c_Mailto, at))
      address.erase(at, c_Mailto.size());
    Platform::Application::OpenURL(MailLink(address));
    return true;
  }
  if (!AllowedScheme(link)) {
    RQTools::RQLog::Log(RQTools::LogCategory::c_Error,
                        "LinkOpener.Open() failed - the link's scheme is not allowed: " + std::string(link));
    return false;
  }
  Platform::Application::OpenURL(std::string(link));
  return true;
}

}  // namespace DEZuri
