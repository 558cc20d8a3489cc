#pragma once
// Http: the engine's HTTP GET service. HttpService is the interface a backend fills (CurlHttp.h in the
// program, the recording fake HeadlessHttp in tests); HttpRequest is a GET started and then polled
// once a frame; HttpSettings bound every transfer; HttpResult is what came back.
//
// Invariants: one service answers at a time, Current(); until one is installed (and after
// Install(nullptr)) a null service does: every GET ends at once with c_NoService as its error. A result
// has an error text exactly when the GET failed: a transport error, a timeout, a body beyond the bound,
// a URL that is not http or https, or a status of 400 and above; status and body are kept as they came,
// also on a failure. A started request never blocks.
// Ownership: the installed service is shared (std::shared_ptr); requests are the caller's own. Main
// thread only.
// Failures: nothing is thrown or logged here; failures are results.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace Platform {

// The bounds of one GET.
struct HttpSettings {
  double ConnectTimeout = 10.0;  // seconds to connect (TLS handshake included)
  double TotalTimeout = 30.0;    // seconds for the whole transfer, redirects included
  int MaxRedirects = 5;
  std::size_t MaxBodyBytes = std::size_t{16} << 20;  // 16 MiB
  // A PEM file of the certificate authorities that TLS peers are checked against, in place of the
  // system's; empty: the system's.
  std::string CaFile;
};

struct HttpResult {
  long Status = 0;    // the last response's status; 0 when none came
  std::string Body;   // the last response's body as it came (cut at the bound)
  std::string Error;  // empty on success

  bool Succeeded() const noexcept { return Error.empty(); }
};

// A GET started by HttpService::Start. Once done it stays done with the same result; dropping it
// cancels its transfer.
class HttpRequest {
 public:
  virtual ~HttpRequest() = default;
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  const std::string& Url() const noexcept { return m_Url; }
  // Moves the transfer on without waiting; true once it is done.
  virtual bool Poll() = 0;
  virtual bool IsDone() const noexcept = 0;
  // The result once done; before that, an empty result.
  virtual const HttpResult& Result() const noexcept = 0;

 protected:
  explicit HttpRequest(std::string url) : m_Url(std::move(url)) {}

 private:
  std::string m_Url;
};

class HttpService {
 public:
  virtual ~HttpService() = default;
  // A GET that waits until it is done (within the settings' bounds).
  virtual HttpResult Get(const std::string& url, const HttpSettings& settings) = 0;
  // A GET started now and moved on by its Poll.
  virtual std::unique_ptr<HttpRequest> Start(const std::string& url, const HttpSettings& settings) = 0;
};

class Http {
 public:
  static constexpr std::string_view c_NoService = "no HTTP service is installed";

  // nullptr puts the null service back.
  static void Install(std::shared_ptr<HttpService> service);
  static HttpService& Current();

  static HttpResult Get(const std::string& url, const HttpSettings& settings = {});
  static std::unique_ptr<HttpRequest> Start(const std::string& url, const HttpSettings& settings = {});

  // libcurl's escaping of a query value (curl_easy_escape), whatever service is installed: every byte
  // but A-Z a-z 0-9 - . _ ~ as %XX, in capitals.
  static std::string EscapeQuery(std::string_view text);
  // True for a URL whose scheme is http or https (any letter case), the only ones a GET may use.
  static bool IsAllowedUrl(std::string_view url) noexcept;
  // The error text of a status of 400 and above, which names the status; empty below.
  static std::string StatusError(long status);
};

// A request that is done from the start, with a given result (refusals, the null service, fakes).
class FinishedHttpRequest final : public HttpRequest {
 public:
  FinishedHttpRequest(std::string url, HttpResult result)
      : HttpRequest(std::move(url)), m_Result(std::move(result)) {}
  bool Poll() override { return true; }
  bool IsDone() const noexcept override { return true; }
  const HttpResult& Result() const noexcept override { return m_Result; }

 private:
  HttpResult m_Result;
};

}  // namespace Platform
