#pragma once
// CurlHttp: the HTTP service of the program, on libcurl's multi interface (no thread of its own).
//
// Invariants: every GET verifies the TLS peer (against HttpSettings::CaFile when one is named) and
// its host name, uses http or https only (redirects too), follows at most MaxRedirects redirects,
// ends at the connect and total timeouts, and stops reading a body beyond MaxBodyBytes with an error.
// A started request moves on only inside Poll (curl_multi_perform, which never waits); Get starts one
// and waits on its sockets until it is done. Error texts are libcurl's own messages, or the service's
// own for a body beyond the bound, a URL that is not http or https, and a status of 400 and above.
// Ownership: each request owns its libcurl handles; dropping it cancels the transfer. libcurl itself is
// loaded (LibraryName; never unloaded) and set up at the first request to an http or https URL, not
// when the program installs the service at start-up. Main thread only.
// Failures: results, never exceptions (except std::bad_alloc); without libcurl every GET fails.

#include <memory>
#include <string>

#include "platform/net/Http.h"

namespace Platform {

class CurlHttp final : public HttpService {
 public:
  CurlHttp();
  HttpResult Get(const std::string& url, const HttpSettings& settings) override;
  std::unique_ptr<HttpRequest> Start(const std::string& url, const HttpSettings& settings) override;

  // The name libcurl is loaded by at the first request ("libcurl.so.4").
  static const char* LibraryName() noexcept;
};

}  // namespace Platform
