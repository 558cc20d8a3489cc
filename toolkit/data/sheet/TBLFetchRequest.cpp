/*
 * Builds the sheet server's URLs and runs the GET in one of two ways, chosen by Create from
 * whether a caller script is given. The synchronous request waits and calls the completion before
 * it returns. The asynchronous one hands the URL and completion to a TBLFetchTask on the caller's
 * object, which starts the transfer when it wakes, polls it in OnFrame and then reports. Both read
 * the shared settings when the GET starts, so settings must be in place before then.
 */
#include "toolkit/data/sheet/TBLFetchRequest.h"

#include <fmt/format.h>

#include <exception>
#include <utility>

#include "platform/device/Console.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "toolkit/core/base/ClassResets.h"

namespace RQTools {

namespace {

using Platform::ELogLevel;

struct FetchState {
  Platform::HttpSettings settings;
};

FetchState& State() {
  return ClassState<FetchState, &TBLFetchRequest::ResetState>();
}

}  // namespace

// --- Base ---------------------------------------------------------------------------------------

TBLFetchRequest::TBLFetchRequest(std::string serverURL, std::string spreadsheetId, std::string requestData)
    : _serverUrl(AddTrailingSlash(std::move(serverURL))),
      _spreadsheetId(std::move(spreadsheetId)),
      _requestData(std::move(requestData)) {}

std::unique_ptr<TBLFetchRequest> TBLFetchRequest::Create(std::string serverURL, std::string spreadsheetId,
                                                         std::string requestData,
                                                         Platform::ScriptRef caller) {
  // Tests the id, not whether the script is still there: a ref that has an id but no live script
  // still gets the asynchronous request, whose Start logs the error, and does not turn into a
  // blocking GET.
  if (caller.Id() != 0)
    return std::make_unique<TBLFetchRequestAsync>(std::move(serverURL), std::move(spreadsheetId),
                                                  std::move(requestData), std::move(caller));
  return std::make_unique<TBLFetchRequestSync>(std::move(serverURL), std::move(spreadsheetId),
                                               std::move(requestData));
}

std::unique_ptr<TBLFetchRequest> TBLFetchRequest::Create(std::string serverURL, std::string spreadsheetId,
                                                         Platform::ScriptRef caller) {
  // The empty request data matters only to Fetch, whose URL then ends in "requestData=";
  // FetchSheet does not use it.
  return Create(std::move(serverURL), std::move(spreadsheetId), std::string(), std::move(caller));
}

// SheetsUrl and SheetUrl put the endpoint name straight after this text, so they depend on the
// slash: "host/api" becomes "host/api/", and an empty URL becomes "/".
std::string TBLFetchRequest::AddTrailingSlash(std::string url) {
  if (url.empty() || url.back() != '/') url += '/';
  return url;
}

std::string TBLFetchRequest::SheetsUrl() const {
  return fmt::format("{0}getSheets?spreadsheetId={1}&requestData={2}", _serverUrl, _spreadsheetId,
                     Platform::Http::EscapeQuery(_requestData));
}

std::string TBLFetchRequest::SheetUrl(std::string_view sheetName) const {
  return fmt::format("{0}getData?spreadsheetId={1}&sheetName={2}", _serverUrl, _spreadsheetId,
                     Platform::Http::EscapeQuery(sheetName));
}

const Platform::HttpSettings& TBLFetchRequest::HttpSettings() {
  return State().settings;
}

// Replaces the settings as a whole. An asynchronous request reads them in the task's OnWake, not
// in Create or Fetch.
void TBLFetchRequest::SetHttpSettings(const Platform::HttpSettings& settings) {
  State().settings = settings;
}

void TBLFetchRequest::ResetState() {
  State() = FetchState();
}

// --- Synchronous --------------------------------------------------------------------------------

TBLFetchRequestSync::TBLFetchRequestSync(std::string serverURL, std::string spreadsheetId,
                                         std::string requestData)
    : TBLFetchRequest(std::move(serverURL), std::move(spreadsheetId), std::move(requestData)) {}

bool TBLFetchRequestSync::Fetch(OnCompleted onCompleted) {
  return Get(SheetsUrl(), onCompleted);
}

bool TBLFetchRequestSync::FetchSheet(const std::string& sheetName, OnCompleted onCompleted) {
  return Get(SheetUrl(sheetName), onCompleted);
}

// The result is the caller's only sign of a failure, since the completion is then not called. On
// success the completion has already run when true is returned.
bool TBLFetchRequestSync::Get(const std::string& url, const OnCompleted& onCompleted) {
  Platform::Console::Write(ELogLevel::Plain,
                           fmt::format("[TBLFetchRequestSync] FetchSheet : '{0}' ...", url));
  // The wait is bounded by the settings' timeouts; an expired one is an error text like any other.
  const Platform::HttpResult result = Platform::Http::Get(url, HttpSettings());
  if (!result.Succeeded()) {
    Platform::Console::Write(
        ELogLevel::Error,
        fmt::format("[TBLFetchRequestSync] FetchSheet : Server returned '{0}'", result.Error));
    return false;
  }
  // A completion may be left out; the GET still counts as a success.
  if (onCompleted) onCompleted(true, result.Body);
  return true;
}

// --- Asynchronous -------------------------------------------------------------------------------

TBLFetchRequestAsync::TBLFetchRequestAsync(std::string serverURL, std::string spreadsheetId,
                                           std::string requestData, Platform::ScriptRef caller)
    : TBLFetchRequest(std::move(serverURL), std::move(spreadsheetId), std::move(requestData)),
      _caller(std::move(caller)) {}

bool TBLFetchRequestAsync::Fetch(OnCompleted onCompleted) {
  return Start(SheetsUrl(), std::move(onCompleted));
}

bool TBLFetchRequestAsync::FetchSheet(const std::string& sheetName, OnCompleted onCompleted) {
  return Start(SheetUrl(sheetName), std::move(onCompleted));
}

// Gives false both when the request is refused and when it has started, so the result must not be
// read as a failure. Without a caller the completion is dropped uncalled.
bool TBLFetchRequestAsync::Start(std::string url, OnCompleted onCompleted) {
  if (!_caller) {
    Platform::Console::Write(
        ELogLevel::Error,
        "[TBLFetchRequestAsync] Fetch : Invalid caller passed, a valid script must be given");
    return false;
  }
  // The task takes over the URL and the completion, so the request object may be destroyed as soon
  // as this returns.
  _caller->GameObject()->AddScript<TBLFetchTask>(std::move(url), std::move(onCompleted));
  return false;
}

// --- Task ---------------------------------------------------------------------------------------

TBLFetchTask::TBLFetchTask(std::string url, TBLFetchRequest::OnCompleted onCompleted)
    : m_Url(std::move(url)), m_OnCompleted(std::move(onCompleted)) {}

void TBLFetchTask::OnWake() {
  Platform::Console::Write(ELogLevel::Plain,
                           fmt::format("[TBLFetchRequestAsync] RequestCoroutine : '{0}' ...", m_Url));
  m_Request = Platform::Http::Start(m_Url, TBLFetchRequest::HttpSettings());
}

void TBLFetchTask::OnFrame() {
  // The null test also makes later frames do nothing once the answer has been handled, because the
  // request is released below.
  if (m_Request == nullptr || !m_Request->Poll()) return;
  // Copied out before the request is released, as the completion needs the body afterwards.
  const Platform::HttpResult result = m_Request->Result();
  m_Request = nullptr;
  // Moved into a local because OnRemoved clears the member, which could otherwise empty the
  // function before or while it runs. The member is then set to null explicitly, since a
  // moved-from std::function has an unspecified state.
  const TBLFetchRequest::OnCompleted completion = std::move(m_OnCompleted);
  m_OnCompleted = nullptr;
  // Asked for before the completion runs, so the task goes away even if the completion raises.
  // From here on only the locals are used, not the task's members.
  Platform::Scene::Destroy(SelfRef<Platform::Script>());
  if (!result.Succeeded()) {
    Platform::Console::Write(
        ELogLevel::Error,
        fmt::format("[TBLFetchRequestAsync] RequestCoroutine : Server returned '{0}'", result.Error));
    if (completion) completion(false, "{}");
    return;
  }
  if (!completion) return;
  // An answer the completion refuses by raising (text that is not sheet data) ends as a failure does:
  // its error text once, then (false, "{}"). Raised on here, the completion would never hear again.
  try {
    // A completion that raises here is called a second time below, so it must cope with true
    // followed by false. Only this call is guarded: what it raises on a false goes up to the
    // caller of OnFrame.
    completion(true, result.Body);
  } catch (const std::exception& error) {
    Platform::Console::Write(
        ELogLevel::Error,
        fmt::format("[TBLFetchRequestAsync] RequestCoroutine : The answer was refused: '{0}'", error.what()));
    completion(false, "{}");
  }
}

// Covers the caller's object going away in the middle of a transfer. After a normal end both
// members are already null and this changes nothing. Clearing the completion also lets go of
// whatever it captured.
void TBLFetchTask::OnRemoved() {
  m_Request = nullptr;  // the transfer ends with its task; no completion comes
  m_OnCompleted = nullptr;
}

}  // namespace RQTools
