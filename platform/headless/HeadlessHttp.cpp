/*
 * Answers GETs from a queue that the test fills. Get and Start both go through Take, which records
 * the request and pops the front answer. Get returns that result at once and ignores its poll
 * count, while Start wraps it in a request that counts the polls down.
 */
#include "platform/headless/HeadlessHttp.h"

#include <algorithm>
#include <utility>

namespace Platform::Headless {

namespace {

class FakeRequest final : public HttpRequest {
 public:
  // A negative count is treated as 0. With 2, the first Poll leaves 1 and returns false; the
  // second reaches 0 and returns true.
  FakeRequest(std::string url, HttpResult result, int polls)
      : HttpRequest(std::move(url)), m_Answer(std::move(result)), m_PollsLeft(std::max(0, polls)) {
    if (m_PollsLeft == 0) m_Done = true;
  }
  bool Poll() override {
    if (!m_Done && --m_PollsLeft <= 0) m_Done = true;
    return m_Done;
  }
  bool IsDone() const noexcept override { return m_Done; }
  // Until the request is done the caller sees a default result, so the answer can't be read early.
  const HttpResult& Result() const noexcept override { return m_Done ? m_Answer : m_Empty; }

 private:
  HttpResult m_Answer;
  HttpResult m_Empty;
  int m_PollsLeft;
  bool m_Done = false;
};

}  // namespace

HeadlessHttp::Answer HeadlessHttp::Take(const std::string& url, const HttpSettings& settings) {
  m_Urls.push_back(url);
  m_LastSettings = settings;
  if (m_Answers.empty()) {
    Answer none;
    none.Result.Error = std::string(c_NoAnswer);
    // With 0 polls, a started request has already failed when Start returns it.
    none.Polls = 0;
    return none;
  }
  Answer answer = std::move(m_Answers.front());
  m_Answers.pop_front();
  return answer;
}

HttpResult HeadlessHttp::Get(const std::string& url, const HttpSettings& settings) {
  return Take(url, settings).Result;
}

std::unique_ptr<HttpRequest> HeadlessHttp::Start(const std::string& url, const HttpSettings& settings) {
  Answer answer = Take(url, settings);
  return std::make_unique<FakeRequest>(url, std::move(answer.Result), answer.Polls);
}

void HeadlessHttp::QueueAnswer(HttpResult result, int polls) {
  m_Answers.push_back(Answer{std::move(result), polls});
}

void HeadlessHttp::QueueBody(std::string body, int polls) {
  HttpResult result;
  result.Status = 200;
  result.Body = std::move(body);
  QueueAnswer(std::move(result), polls);
}

void HeadlessHttp::QueueError(std::string error, int polls) {
  HttpResult result;
  result.Error = std::move(error);
  QueueAnswer(std::move(result), polls);
}

// Requests already started own their answers and carry on unchanged.
void HeadlessHttp::Reset() {
  m_Answers.clear();
  m_Urls.clear();
  m_LastSettings = HttpSettings();
}

}  // namespace Platform::Headless
