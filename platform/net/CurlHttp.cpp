/*
 * Runs HTTP GETs through a libcurl that is loaded on demand. Start answers with an already
 * finished request when the URL is refused or the library is unusable; otherwise it builds a
 * CurlRequest, which has an easy and a multi handle to itself. Each Poll drives the transfer:
 * libcurl hands body bytes to Write, and its closing message goes to Complete, which settles the
 * result through Finish. Get is the blocking form, alternating Poll and Wait on the same kind of
 * request.
 */
#include "platform/net/CurlHttp.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <utility>

namespace Platform {

namespace {

// libcurl, loaded at the first request rather than at start-up: a launch that makes no request maps
// neither it nor its TLS, compression and directory libraries. Only its types and constants come from
// the header; every call goes through these pointers, looked up once.
struct Curl {
  CURLcode (*GlobalInit)(long flags) = nullptr;
  CURL* (*EasyInit)() = nullptr;
  CURLcode (*EasySetopt)(CURL* easy, CURLoption option, ...) = nullptr;
  CURLcode (*EasyGetinfo)(CURL* easy, CURLINFO info, ...) = nullptr;
  const char* (*EasyStrerror)(CURLcode code) = nullptr;
  void (*EasyCleanup)(CURL* easy) = nullptr;
  CURLM* (*MultiInit)() = nullptr;
  CURLMcode (*MultiAddHandle)(CURLM* multi, CURL* easy) = nullptr;
  CURLMcode (*MultiRemoveHandle)(CURLM* multi, CURL* easy) = nullptr;
  CURLMcode (*MultiPerform)(CURLM* multi, int* running) = nullptr;
  CURLMsg* (*MultiInfoRead)(CURLM* multi, int* queued) = nullptr;
  CURLMcode (*MultiPoll)(CURLM* multi, curl_waitfd* extra, unsigned int count, int milliseconds,
                         int* ready) = nullptr;
  CURLMcode (*MultiCleanup)(CURLM* multi) = nullptr;

  std::string Error;  // why libcurl cannot be used; empty once it is loaded
};

// Keeps the first error: once one is set, later lookups do nothing, so the caller can list them
// all without checking each.
template <class Function>
bool Look(void* library, const char* name, Function& function, std::string& error) {
  if (!error.empty()) return false;
  void* symbol = dlsym(library, name);
  if (symbol == nullptr) {
    error = std::string("libcurl has no ") + name;
    return false;
  }
  function = reinterpret_cast<Function>(symbol);
  return true;
}

// Loads libcurl and runs its global set-up, once, at the first call; never unloaded (its global state
// lives until exit).
const Curl& LoadedCurl() {
  // A failure is kept as well: call_once does not run again after a normal return, so later
  // requests see the same Error without another attempt.
  static Curl s_Curl;
  static std::once_flag s_Once;
  std::call_once(s_Once, [] {
    Curl& curl = s_Curl;
    // RTLD_NOW makes unresolved symbols fail here rather than in the middle of a transfer;
    // RTLD_LOCAL keeps the library's symbols out of later lookups by other libraries.
    void* library = dlopen(RQ_LIBCURL_NAME, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      const char* error = dlerror();
      curl.Error = std::string("libcurl cannot be loaded: ") + (error != nullptr ? error : RQ_LIBCURL_NAME);
      return;
    }
    std::string& error = curl.Error;
    Look(library, "curl_global_init", curl.GlobalInit, error);
    Look(library, "curl_easy_init", curl.EasyInit, error);
    Look(library, "curl_easy_setopt", curl.EasySetopt, error);
    Look(library, "curl_easy_getinfo", curl.EasyGetinfo, error);
    Look(library, "curl_easy_strerror", curl.EasyStrerror, error);
    Look(library, "curl_easy_cleanup", curl.EasyCleanup, error);
    Look(library, "curl_multi_init", curl.MultiInit, error);
    Look(library, "curl_multi_add_handle", curl.MultiAddHandle, error);
    Look(library, "curl_multi_remove_handle", curl.MultiRemoveHandle, error);
    Look(library, "curl_multi_perform", curl.MultiPerform, error);
    Look(library, "curl_multi_info_read", curl.MultiInfoRead, error);
    Look(library, "curl_multi_poll", curl.MultiPoll, error);
    Look(library, "curl_multi_cleanup", curl.MultiCleanup, error);
    // The error test comes first because GlobalInit may still be null after a failed lookup.
    if (error.empty() && curl.GlobalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) error = "libcurl cannot be set up";
  });
  return s_Curl;
}

long Milliseconds(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0) return 1;  // 0 would mean "no timeout" to libcurl
  // The cap is applied before the cast so that the value fits even a 32-bit long: 2.5 seconds
  // gives 2500, 3000000 seconds gives 2147483647.
  return static_cast<long>(std::min(seconds * 1000.0, 2147483647.0));
}

// One GET. libcurl holds raw pointers to this object and to m_ErrorBuffer, so it must stay at one
// address for as long as the easy handle lives. A failed set-up leaves the request finished with
// an error, possibly with a null handle, which is why Poll and Wait test m_Done before they touch
// libcurl.
class CurlRequest final : public HttpRequest {
 public:
  CurlRequest(const Curl& curl, std::string url, const HttpSettings& settings)
      : HttpRequest(std::move(url)), m_Curl(curl), m_Limit(settings.MaxBodyBytes) {
    m_Easy = curl.EasyInit();
    m_Multi = curl.MultiInit();
    if (m_Easy == nullptr || m_Multi == nullptr) {
      Finish("cannot start an HTTP transfer");
      return;
    }
    // The url parameter has been moved into the base class, so the text is read back from there.
    const std::string& target = Url();
    // libcurl takes -1 as unlimited redirects, so negative settings become 0. The option is read
    // as a variadic long, hence the type.
    const long redirects = std::max(0, settings.MaxRedirects);
    // From here on the first failing option short-circuits the rest, and one check at the end
    // covers them all.
    bool ok = curl.EasySetopt(m_Easy, CURLOPT_URL, target.c_str()) == CURLE_OK;
    // This list covers the first URL, the next one the targets of redirects.
    ok = ok && curl.EasySetopt(m_Easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok = ok && curl.EasySetopt(m_Easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok = ok && curl.EasySetopt(m_Easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
    ok = ok && curl.EasySetopt(m_Easy, CURLOPT_MAXREDIRS, redirects) == CURLE_OK;
    ok = ok && curl.EasySetopt(m_Easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(settings.ConnectTimeout)) ==
                   CURLE_OK;
    ok = ok && curl.EasySetopt(m_Easy, CURLOPT_TIMEOUT_MS, Milliseconds(settings.TotalTimeout)) == CURLE_OK;
    ok = ok && curl.EasySetopt(m_Easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
    ok = ok && curl.EasySetopt(m_Easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
    if (!settings.CaFile.empty())
      ok = ok && curl.EasySetopt(m_Easy, CURLOPT_CAINFO, settings.CaFile.c_str()) == CURLE_OK;
    // Stops libcurl from using signals for its timeouts, which would affect the whole process.
    ok = ok && curl.EasySetopt(m_Easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok = ok && curl.EasySetopt(m_Easy, CURLOPT_ERRORBUFFER, m_ErrorBuffer) == CURLE_OK;
    ok = ok && curl.EasySetopt(m_Easy, CURLOPT_WRITEFUNCTION, &CurlRequest::Write) == CURLE_OK;
    ok = ok && curl.EasySetopt(m_Easy, CURLOPT_WRITEDATA, this) == CURLE_OK;
    // Lets libcurl refuse a body whose announced length is too large. Write still enforces the
    // bound when no length is announced, when the limit is 0 (no limit to libcurl) or when it does
    // not fit curl_off_t.
    if (m_Limit <= static_cast<std::size_t>(std::numeric_limits<curl_off_t>::max()))
      ok = ok &&
           curl.EasySetopt(m_Easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_Limit)) == CURLE_OK;
    ok = ok && curl.MultiAddHandle(m_Multi, m_Easy) == CURLM_OK;
    if (!ok) {
      Finish("cannot set up the HTTP transfer");
      return;
    }
    m_Added = true;
  }

  ~CurlRequest() override {
    // The easy handle has to leave the multi handle before either is cleaned up.
    if (m_Added) m_Curl.MultiRemoveHandle(m_Multi, m_Easy);
    if (m_Easy != nullptr) m_Curl.EasyCleanup(m_Easy);
    if (m_Multi != nullptr) m_Curl.MultiCleanup(m_Multi);
  }

  bool Poll() override {
    if (m_Done) return true;
    int running = 0;
    if (m_Curl.MultiPerform(m_Multi, &running) != CURLM_OK) {
      Finish("the HTTP transfer failed");
      return true;
    }
    int queued = 0;
    // Messages are read only after MultiPerform, which queues them; Complete then sets m_Done.
    while (CURLMsg* message = m_Curl.MultiInfoRead(m_Multi, &queued)) {
      if (message->msg == CURLMSG_DONE && message->easy_handle == m_Easy) Complete(message->data.result);
    }
    return m_Done;
  }

  // Waits on the transfer's sockets for at most `milliseconds`.
  void Wait(int milliseconds) {
    if (!m_Done) m_Curl.MultiPoll(m_Multi, nullptr, 0, milliseconds, nullptr);
  }

  bool IsDone() const noexcept override { return m_Done; }
  const HttpResult& Result() const noexcept override { return m_Result; }

 private:
  static std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
    auto* self = static_cast<CurlRequest*>(user);
    const std::size_t bytes = size * count;  // libcurl gives size 1
    // The min keeps the unsigned subtraction from wrapping. With a limit of 100 and 90 bytes
    // stored, a block of 10 is taken and one of 20 is refused whole.
    if (bytes > self->m_Limit - std::min(self->m_Limit, self->m_Result.Body.size())) {
      self->m_TooLarge = true;
      return 0;  // ends the transfer with a write error
    }
    self->m_Result.Body.append(data, bytes);
    return bytes;
  }

  void Complete(CURLcode code) {
    long status = 0;
    m_Curl.EasyGetinfo(m_Easy, CURLINFO_RESPONSE_CODE, &status);
    m_Result.Status = status;
    // Tested first because a refusal in Write reaches this point as a plain write error, which
    // would hide the real cause.
    if (m_TooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      Finish("the body is larger than " + std::to_string(m_Limit) + " bytes");
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL && !Http::IsAllowedUrl(Url())) {
      Finish("the URL is neither http nor https");
    } else if (code != CURLE_OK) {
      // The buffer holds the more detailed text but may be empty, so the general text for the code
      // is the fallback.
      Finish(m_ErrorBuffer[0] != '\0' ? std::string(m_ErrorBuffer) : std::string(m_Curl.EasyStrerror(code)));
    } else {
      // A transfer that libcurl counts as successful can still fail by its HTTP status.
      Finish(Http::StatusError(status));
    }
  }

  void Finish(std::string error) {
    m_Result.Error = std::move(error);
    m_Done = true;
  }

  const Curl& m_Curl;
  CURL* m_Easy = nullptr;
  CURLM* m_Multi = nullptr;
  // Set once the easy handle is attached, so the destructor detaches only what was added.
  bool m_Added = false;
  bool m_Done = false;
  bool m_TooLarge = false;
  std::size_t m_Limit;
  HttpResult m_Result;
  char m_ErrorBuffer[CURL_ERROR_SIZE] = {};
};

}  // namespace

CurlHttp::CurlHttp() = default;

const char* CurlHttp::LibraryName() noexcept {
  return RQ_LIBCURL_NAME;
}

std::unique_ptr<HttpRequest> CurlHttp::Start(const std::string& url, const HttpSettings& settings) {
  // Checked before LoadedCurl, so a refused URL does not load the library.
  if (!Http::IsAllowedUrl(url)) {
    HttpResult refused;
    refused.Error = "the URL is neither http nor https";
    return std::make_unique<FinishedHttpRequest>(url, std::move(refused));
  }
  const Curl& curl = LoadedCurl();
  if (!curl.Error.empty()) {
    HttpResult failed;
    failed.Error = curl.Error;
    return std::make_unique<FinishedHttpRequest>(url, std::move(failed));
  }
  auto request = std::make_unique<CurlRequest>(curl, url, settings);
  // Gets the transfer going at once instead of at the caller's first Poll; the request may already
  // be done when it is returned.
  request->Poll();
  return request;
}

HttpResult CurlHttp::Get(const std::string& url, const HttpSettings& settings) {
  std::unique_ptr<HttpRequest> started = Start(url, settings);
  auto* request = dynamic_cast<CurlRequest*>(started.get());
  // Start gave a FinishedHttpRequest, so there is nothing to wait for.
  if (request == nullptr) return started->Result();
  // libcurl's own timeouts end the transfer; the wait only sleeps until a socket or a timer is due.
  while (!request->Poll())
    request->Wait(100);
  // Copied into the return value before the request and its handles are destroyed.
  return request->Result();
}

}  // namespace Platform
