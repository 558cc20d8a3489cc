#pragma once
// HeadlessHttp: the recording fake of the HTTP service, installed by Headless::Reset for tests and the
// command-line run.
//
// Invariants: every GET, waiting or started, is recorded by its URL in order and takes the next
// queued answer; with none queued it fails with c_NoAnswer. A started request is done after the number
// of polls its answer names (0: done when started), so a test steps frames to move it on. No socket is
// ever opened.
// Ownership: Headless::Web() holds the one instance; Reset drops the record and the queue. Main thread
// only.
// Failures: none of its own; answers are given as queued.

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/Http.h"

namespace Platform::Headless {

class HeadlessHttp final : public HttpService {
 public:
  static constexpr std::string_view c_NoAnswer = "HeadlessHttp: no answer is queued";

  HttpResult Get(const std::string& url, const HttpSettings& settings) override;
  std::unique_ptr<HttpRequest> Start(const std::string& url, const HttpSettings& settings) override;

  // --- Test side ------------------------------------------------------------------------------------
  // The next answer; a started request that takes it is done at its `polls`-th poll.
  void QueueAnswer(HttpResult result, int polls = 1);
  // Status 200 with this body.
  void QueueBody(std::string body, int polls = 1);
  // A failed GET with this error text (status 0).
  void QueueError(std::string error, int polls = 1);
  // Every URL asked for, in order.
  const std::vector<std::string>& Urls() const noexcept { return m_Urls; }
  // The settings of the last GET.
  const HttpSettings& LastSettings() const noexcept { return m_LastSettings; }
  std::size_t QueuedAnswers() const noexcept { return m_Answers.size(); }
  void Reset();

 private:
  struct Answer {
    HttpResult Result;
    int Polls = 1;
  };
  Answer Take(const std::string& url, const HttpSettings& settings);

  std::deque<Answer> m_Answers;
  std::vector<std::string> m_Urls;
  HttpSettings m_LastSettings;
};

}  // namespace Platform::Headless
