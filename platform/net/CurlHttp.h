#pragma once
// CurlHttp: the HTTP service of the program, on libcurl's multi interface (no thread of its own).
//
// Invariants:
// - Every GET verifies the TLS peer and host, uses http or https only (redirects too), follows at most
//   HttpSettings::MaxRedirects redirects, ends at the connect and total timeouts, and stops reading a
//   body beyond MaxBodyBytes (announced or not) with an error.
// - A started request moves on only inside Poll (curl_multi_perform, which never waits); Get starts
//   one and waits on its sockets until it is done.
// - Error texts are libcurl's own messages ("Operation timed out after 500 milliseconds with 0 bytes
//   received", "Maximum (5) redirects followed", "SSL certificate problem: ...", ...), "the body is
//   larger than <n> bytes", "the URL is neither http nor https", or "HTTP <status>" for a status of
//   400 and above.
// Ownership: each request owns its libcurl handles; dropping it cancels the transfer. libcurl's global
// set-up runs once, at the first service made. Main thread only.
// Failures: results, never exceptions (except std::bad_alloc).

#include <memory>
#include <string>

#include "platform/net/Http.h"

namespace Platform {

class CurlHttp final : public HttpService {
 public:
  CurlHttp();
  HttpResult Get(const std::string& url, const HttpSettings& settings) override;
  std::unique_ptr<HttpRequest> Start(const std::string& url, const HttpSettings& settings) override;
};

}  // namespace Platform
