#pragma once
// TBLFetchRequest: the HTTP GET of the sheet server. TBLFetchRequestSync waits for the answer on the
// calling thread; TBLFetchRequestAsync starts it and lets a per-frame task (TBLFetchTask, a script it
// adds to the caller's object) poll it, which removes itself once done.
// Invariants: every GET has the class-wide HTTP settings (HttpSettings(): connect 10 s, total 30 s, 5
// redirects, 16 MiB by default), so no pull waits beyond its bound. The completion gets (true, body)
// for an answer and, asynchronous only, (false, "{}") for a failure and after it raised on the answer
// (having changed nothing); synchronous, no completion on a failure, and what it raises goes up.
// Ownership: a request is its creator's; the asynchronous task holds what it needs (URL, completion)
// and lives on the caller's object until it is done or the object goes (then no completion comes).
// The settings are class-wide state, reset through ClassResets. Main thread only.
// Failures are engine console lines with the server's error text (a timeout, an HTTP status) or
// the text a refused answer raised; a missing caller is logged and makes no request.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Ref.h"
#include "platform/net/Http.h"
#include "platform/scene/Script.h"
#include "toolkit/core/base/TypeName.h"

namespace RQTools {

class TBLFetchRequest {
  RQ_TYPE_NAME(RQTools, TBLFetchRequest)

 public:
  using OnCompleted = std::function<void(bool success, const std::string& text)>;

  virtual ~TBLFetchRequest() = default;

  // An asynchronous request run by `caller` when one is given, else a synchronous one.
  static std::unique_ptr<TBLFetchRequest> Create(std::string serverURL, std::string spreadsheetId,
                                                 std::string requestData, Platform::ScriptRef caller);
  static std::unique_ptr<TBLFetchRequest> Create(std::string serverURL, std::string spreadsheetId,
                                                 Platform::ScriptRef caller);

  // The getSheets request, "{server}getSheets?spreadsheetId={id}&requestData={escaped request data}";
  // FetchSheet the getData request of one sheet, "{server}getData?spreadsheetId={id}&sheetName=
  // {escaped sheet name}". The id goes in as it is, the rest through the HTTP query escaping.
  virtual bool Fetch(OnCompleted onCompleted) = 0;
  virtual bool FetchSheet(const std::string& sheetName, OnCompleted onCompleted) = 0;

  // The URL unchanged when it ends with "/", else with "/" appended.
  static std::string AddTrailingSlash(std::string url);

  std::string SheetsUrl() const;
  std::string SheetUrl(std::string_view sheetName) const;

  // --- Class-wide settings --------------------------------------------------------------------------
  static const Platform::HttpSettings& HttpSettings();
  static void SetHttpSettings(const Platform::HttpSettings& settings);
  static void ResetState();

 protected:
  TBLFetchRequest(std::string serverURL, std::string spreadsheetId, std::string requestData);

  std::string _serverUrl;
  std::string _spreadsheetId;
  std::string _requestData;
};

class TBLFetchRequestSync final : public TBLFetchRequest {
  RQ_TYPE_NAME(RQTools, TBLFetchRequestSync)

 public:
  TBLFetchRequestSync(std::string serverURL, std::string spreadsheetId, std::string requestData);
  bool Fetch(OnCompleted onCompleted) override;
  bool FetchSheet(const std::string& sheetName, OnCompleted onCompleted) override;

 private:
  static bool Get(const std::string& url, const OnCompleted& onCompleted);
};

class TBLFetchRequestAsync final : public TBLFetchRequest {
  RQ_TYPE_NAME(RQTools, TBLFetchRequestAsync)

 public:
  TBLFetchRequestAsync(std::string serverURL, std::string spreadsheetId, std::string requestData,
                       Platform::ScriptRef caller);
  // Start the task on the caller and give false at once (the answer comes later).
  bool Fetch(OnCompleted onCompleted) override;
  bool FetchSheet(const std::string& sheetName, OnCompleted onCompleted) override;

 private:
  bool Start(std::string url, OnCompleted onCompleted);

  Platform::ScriptRef _caller;
};

// The per-frame task of an asynchronous request: it starts the GET when it wakes, polls it once a
// frame, and once it is done removes itself and calls the completion.
class TBLFetchTask final : public Platform::Script {
 public:
  TBLFetchTask(std::string url, TBLFetchRequest::OnCompleted onCompleted);

 protected:
  void OnWake() override;
  void OnFrame() override;
  void OnRemoved() override;

 private:
  std::string m_Url;
  TBLFetchRequest::OnCompleted m_OnCompleted;
  std::unique_ptr<Platform::HttpRequest> m_Request;
};

}  // namespace RQTools
