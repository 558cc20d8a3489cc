/*
 * Forwards every GET to the one installed service, held in a static shared pointer that starts
 * with a null service and is never empty, so callers need no null test. The URL and status helpers
 * touch no service and work before one is installed.
 */
#include "platform/net/Http.h"

#include <utility>

namespace Platform {

namespace {

class NullHttp final : public HttpService {
 public:
  HttpResult Get(const std::string&, const HttpSettings&) override { return Refused(); }
  std::unique_ptr<HttpRequest> Start(const std::string& url, const HttpSettings&) override {
    // A refusal comes as a finished request, so a polling caller sees it done at the first Poll.
    return std::make_unique<FinishedHttpRequest>(url, Refused());
  }

 private:
  static HttpResult Refused() {
    HttpResult result;
    result.Error = std::string(Http::c_NoService);
    return result;
  }
};

std::shared_ptr<HttpService>& Installed() {
  // Never destroyed: requests may still reach the service from other statics at exit.
  static auto* const s_Service = new std::shared_ptr<HttpService>(std::make_shared<NullHttp>());
  return *s_Service;
}

}  // namespace

void Http::Install(std::shared_ptr<HttpService> service) {
  Installed() = service != nullptr ? std::move(service) : std::make_shared<NullHttp>();
}

HttpService& Http::Current() {
  // The reference holds no share: an Install can destroy the service behind it.
  return *Installed();
}

HttpResult Http::Get(const std::string& url, const HttpSettings& settings) {
  const std::shared_ptr<HttpService> service = Installed();  // kept while it runs
  return service->Get(url, settings);
}

std::unique_ptr<HttpRequest> Http::Start(const std::string& url, const HttpSettings& settings) {
  // The copy covers this call only, so the returned request can outlive the service once an
  // Install drops it.
  const std::shared_ptr<HttpService> service = Installed();
  return service->Start(url, settings);
}

std::string Http::EscapeQuery(std::string_view text) {
  // libcurl's curl_easy_escape, written here so that escaping a value loads no library.
  static constexpr char c_Hex[] = "0123456789ABCDEF";
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    // A char may be signed; as an unsigned byte, both halves index the hex table within 0..15.
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                            byte == '~';
    if (unreserved) {
      escaped.push_back(c);
    } else {
      escaped.push_back('%');
      // A space (0x20) becomes "%20"; a character of two UTF-8 bytes becomes two escapes.
      escaped.push_back(c_Hex[byte >> 4]);
      escaped.push_back(c_Hex[byte & 0x0F]);
    }
  }
  return escaped;
}

bool Http::IsAllowedUrl(std::string_view url) noexcept {
  const auto startsWith = [url](std::string_view scheme) {
    if (url.size() < scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
      char c = url[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != scheme[i]) return false;
    }
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

std::string Http::StatusError(long status) {
  // 404 gives "HTTP 404"; 399 and 0 (no response) give an empty text.
  return status >= 400 ? "HTTP " + std::to_string(status) : std::string();
}

}  // namespace Platform
