#include "platform/net/CurlHttp.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <utility>

namespace Platform {

namespace {

void GlobalInit() {
  static std::once_flag s_Once;
  std::call_once(s_Once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

long Milliseconds(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0) return 1;  // 0 would mean "no timeout" to libcurl
  return static_cast<long>(std::min(seconds * 1000.0, 2147483647.0));
}

class CurlRequest final : public HttpRequest {
 public:
  CurlRequest(std::string url, const HttpSettings& settings)
      : HttpRequest(std::move(url)), m_Limit(settings.MaxBodyBytes) {
    m_Easy = curl_easy_init();
    m_Multi = curl_multi_init();
    if (m_Easy == nullptr || m_Multi == nullptr) {
      Finish("cannot start an HTTP transfer");
      return;
    }
    const std::string& target = Url();
    const long redirects = std::max(0, settings.MaxRedirects);
    bool ok = curl_easy_setopt(m_Easy, CURLOPT_URL, target.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(m_Easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok = ok && curl_easy_setopt(m_Easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok = ok && curl_easy_setopt(m_Easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(m_Easy, CURLOPT_MAXREDIRS, redirects) == CURLE_OK;
    ok = ok && curl_easy_setopt(m_Easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(settings.ConnectTimeout)) ==
                   CURLE_OK;
    ok = ok && curl_easy_setopt(m_Easy, CURLOPT_TIMEOUT_MS, Milliseconds(settings.TotalTimeout)) == CURLE_OK;
    ok = ok && curl_easy_setopt(m_Easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(m_Easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
    if (!settings.CaFile.empty())
      ok = ok && curl_easy_setopt(m_Easy, CURLOPT_CAINFO, settings.CaFile.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(m_Easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(m_Easy, CURLOPT_ERRORBUFFER, m_ErrorBuffer) == CURLE_OK;
    ok = ok && curl_easy_setopt(m_Easy, CURLOPT_WRITEFUNCTION, &CurlRequest::Write) == CURLE_OK;
    ok = ok && curl_easy_setopt(m_Easy, CURLOPT_WRITEDATA, this) == CURLE_OK;
    if (m_Limit <= static_cast<std::size_t>(std::numeric_limits<curl_off_t>::max()))
      ok = ok &&
           curl_easy_setopt(m_Easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_Limit)) == CURLE_OK;
    ok = ok && curl_multi_add_handle(m_Multi, m_Easy) == CURLM_OK;
    if (!ok) {
      Finish("cannot set up the HTTP transfer");
      return;
    }
    m_Added = true;
  }

  ~CurlRequest() override {
    if (m_Added) curl_multi_remove_handle(m_Multi, m_Easy);
    if (m_Easy != nullptr) curl_easy_cleanup(m_Easy);
    if (m_Multi != nullptr) curl_multi_cleanup(m_Multi);
  }

  bool Poll() override {
    if (m_Done) return true;
    int running = 0;
    if (curl_multi_perform(m_Multi, &running) != CURLM_OK) {
      Finish("the HTTP transfer failed");
      return true;
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(m_Multi, &queued)) {
      if (message->msg == CURLMSG_DONE && message->easy_handle == m_Easy) Complete(message->data.result);
    }
    return m_Done;
  }

  // Waits on the transfer's sockets for at most `milliseconds`.
  void Wait(int milliseconds) {
    if (!m_Done) curl_multi_poll(m_Multi, nullptr, 0, milliseconds, nullptr);
  }

  bool IsDone() const noexcept override { return m_Done; }
  const HttpResult& Result() const noexcept override { return m_Result; }

 private:
  static std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
    auto* self = static_cast<CurlRequest*>(user);
    const std::size_t bytes = size * count;  // libcurl gives size 1
    if (bytes > self->m_Limit - std::min(self->m_Limit, self->m_Result.Body.size())) {
      self->m_TooLarge = true;
      return 0;  // ends the transfer with a write error
    }
    self->m_Result.Body.append(data, bytes);
    return bytes;
  }

  void Complete(CURLcode code) {
    long status = 0;
    curl_easy_getinfo(m_Easy, CURLINFO_RESPONSE_CODE, &status);
    m_Result.Status = status;
    if (m_TooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      Finish("the body is larger than " + std::to_string(m_Limit) + " bytes");
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL && !Http::IsAllowedUrl(Url())) {
      Finish("the URL is neither http nor https");
    } else if (code != CURLE_OK) {
      Finish(m_ErrorBuffer[0] != '\0' ? std::string(m_ErrorBuffer) : std::string(curl_easy_strerror(code)));
    } else {
      Finish(Http::StatusError(status));
    }
  }

  void Finish(std::string error) {
    m_Result.Error = std::move(error);
    m_Done = true;
  }

  CURL* m_Easy = nullptr;
  CURLM* m_Multi = nullptr;
  bool m_Added = false;
  bool m_Done = false;
  bool m_TooLarge = false;
  std::size_t m_Limit;
  HttpResult m_Result;
  char m_ErrorBuffer[CURL_ERROR_SIZE] = {};
};

}  // namespace

CurlHttp::CurlHttp() {
  GlobalInit();
}

std::unique_ptr<HttpRequest> CurlHttp::Start(const std::string& url, const HttpSettings& settings) {
  if (!Http::IsAllowedUrl(url)) {
    HttpResult refused;
    refused.Error = "the URL is neither http nor https";
    return std::make_unique<FinishedHttpRequest>(url, std::move(refused));
  }
  auto request = std::make_unique<CurlRequest>(url, settings);
  request->Poll();
  return request;
}

HttpResult CurlHttp::Get(const std::string& url, const HttpSettings& settings) {
  std::unique_ptr<HttpRequest> started = Start(url, settings);
  auto* request = dynamic_cast<CurlRequest*>(started.get());
  if (request == nullptr) return started->Result();
  // libcurl's own timeouts end the transfer; the wait only sleeps until a socket or a timer is due.
  while (!request->Poll())
    request->Wait(100);
  return request->Result();
}

}  // namespace Platform
