// Pulls against a real server on 127.0.0.1 (cpp-httplib) through libcurl: a good answer is taken whole;
// a stalling, dripping, failing, lying or looping server, an answer that is not sheet data or lacks a
// sheet, a body beyond the bound and a self-signed HTTPS server leave the rows and the cache as they
// were. Outcomes are asserted, never elapsed times; each case is bounded by the client's timeouts and
// makes a known number of requests. A server that answers has timeouts far above what it takes on a
// loaded machine; only the two that never finish get a short total, which is then the case's length.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/CurlHttp.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/toolkit/data/sheet/SheetClientFixture.h"
#include "toolkit/core/value/JsonHelper.h"
#include "toolkit/data/sheet/TBLFetchRequest.h"

namespace {

using Platform::ELogLevel;
using RQTest::c_Baked;
using RQTest::c_Pulled;
using RQTest::LocalHttpServer;
using RQTools::TBL;
using SheetTest::SettingsTBL;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr std::size_t c_BodyBound = 256 * 1024;
constexpr double c_Bounded = 10.0;  // seconds, for a server that answers
constexpr double c_Short = 2.0;     // seconds, the whole wait for a server that never finishes
// How long a test waits for the server's thread to have read a request that the client gave up on.
constexpr std::chrono::seconds c_ServerSide{10};

class TBLHostileServerTest : public RQTest::SheetClientFixture {
 protected:
  void SetUp() override {
    SheetClientFixture::SetUp();
    Platform::Http::Install(std::make_shared<Platform::CurlHttp>());
    SetTotalTimeout(c_Bounded);
  }

  static void SetTotalTimeout(double seconds) {
    Platform::HttpSettings settings;
    settings.ConnectTimeout = c_Bounded;
    settings.TotalTimeout = seconds;
    settings.MaxBodyBytes = c_BodyBound;
    RQTools::TBLFetchRequest::SetHttpSettings(settings);
  }

  // Starts the access point on the baked text (a first run), with the server URL given.
  void Start(const std::string& serverUrl) {
    RQTools::TBLAsset::ClearSaves();
    RQTools::TBLAssetFields fields = Fields();
    fields.ServerURL = serverUrl;
    Restart(fields);
    ASSERT_TRUE(TBL::Initialized());
    Platform::Headless::ClearConsole();
  }
  void ExpectUnharmed() const {
    EXPECT_THAT(SettingIds(TBL::GetSheet<SettingsTBL>("Settings")), ElementsAre("speed=15", "café=30"));
    EXPECT_EQ(CacheText(), c_Baked);
    EXPECT_EQ(FileBytes("Version.bin"), (std::vector<std::uint8_t>{'v', '1'}));
  }
};

TEST_F(TBLHostileServerTest, EveryBadServerLeavesTheDataAndTheCache) {
  enum class EOutcome { Taken, ServerError, Refused, Raises };
  struct Case {
    std::string name;
    LocalHttpServer::Handler handler;
    EOutcome outcome;
    std::string error;  // a part of the error line
    int requests;
    double totalTimeout = c_Bounded;
  };
  LocalHttpServer server;
  std::mutex heardMutex;
  std::optional<std::string> heardData;
  std::optional<std::string> heardId;
  const auto answer = [](std::string body, int status = 200) {
    return [body, status](const httplib::Request&, httplib::Response& response) {
      response.status = status;
      response.set_content(body, "application/json");
    };
  };
  const std::vector<Case> cases = {
      {"good",
       [&](const httplib::Request& request, httplib::Response& response) {
         const std::lock_guard lock(heardMutex);
         heardData = request.get_param_value("requestData");
         heardId = request.get_param_value("spreadsheetId");
         response.set_content(std::string(c_Pulled), "application/json");
       },
       EOutcome::Taken, "", 1},
      {"stall", server.Stall(), EOutcome::ServerError, "timed out", 1, c_Short},
      {"drip", server.Drip(std::chrono::milliseconds(50)), EOutcome::ServerError, "timed out", 1, c_Short},
      {"500", answer(std::string(c_Pulled), 500), EOutcome::ServerError, "Server returned 'HTTP 500'", 1},
      {"404", answer("missing", 404), EOutcome::ServerError, "Server returned 'HTTP 404'", 1},
      {"400", answer(std::string(c_Pulled), 400), EOutcome::ServerError, "Server returned 'HTTP 400'", 1},
      {"garbage", answer("<html>garbage</html>"), EOutcome::Raises, "", 1},
      {"empty object", answer("{}"), EOutcome::Refused, "lacks the sheet 'Settings'", 1},
      {"one sheet missing", answer(R"({"Settings":[{"Id":"a"}]})"), EOutcome::Refused,
       "lacks the sheet 'Camera'", 1},
      {"short body", server.ShortBody(std::string(c_Pulled).substr(0, 30), c_Pulled.size()),
       EOutcome::ServerError, "transfer closed with", 1},
      {"redirect loop",
       [](const httplib::Request& request, httplib::Response& response) {
         response.set_redirect(request.path);
       },
       EOutcome::ServerError, "redirects", 6},
      {"body over the bound, announced", LocalHttpServer::Large(c_BodyBound + 1, true), EOutcome::ServerError,
       "the body is larger than 262144 bytes", 1},
      {"body over the bound, chunked", LocalHttpServer::Large(4 * c_BodyBound, false), EOutcome::ServerError,
       "the body is larger than 262144 bytes", 1},
  };
  for (const Case& c : cases) {
    const std::string prefix = "/" + std::to_string(&c - cases.data());
    server.Get(prefix + "/getSheets", c.handler);
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string prefix = "/" + std::to_string(&c - cases.data());
    SetTotalTimeout(c.totalTimeout);
    Start(server.Url(prefix));  // no trailing slash: the request adds it
    int listened = 0;
    TBL::RegisterOnPullSuccess(
        &listened, [&] { ++listened; }, true);
    const int before = server.Requests();
    if (c.outcome == EOutcome::Raises) {
      EXPECT_THROW(TBL::PullData(), RQTools::TBLFormatError);
    } else {
      TBL::PullData();
    }
    server.WaitForRequests(before + c.requests, c_ServerSide);
    EXPECT_EQ(server.Requests() - before, c.requests);
    const std::vector<std::string> errors = Lines(ELogLevel::Error);
    switch (c.outcome) {
      case EOutcome::Taken:
        EXPECT_THAT(SettingIds(TBL::GetSheet<SettingsTBL>("Settings")), ElementsAre("speed=95", "new=80"));
        EXPECT_EQ(CacheText(), RQTools::JsonHelper::FormatJson(c_Pulled));
        EXPECT_EQ(listened, 1);
        EXPECT_TRUE(errors.empty());
        break;
      case EOutcome::ServerError:
        ExpectUnharmed();
        EXPECT_EQ(listened, 0);
        ASSERT_EQ(errors.size(), 1u);  // no completion, so no "TBLManager.PullData() failed"
        EXPECT_THAT(errors[0], HasSubstr("[TBLFetchRequestSync] FetchSheet : Server returned '"));
        EXPECT_THAT(errors[0], HasSubstr(c.error));
        break;
      case EOutcome::Refused:
        ExpectUnharmed();
        EXPECT_EQ(listened, 0);
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_THAT(errors[0], HasSubstr(c.error));
        EXPECT_EQ(errors[1], "TBLManager.PullData() failed");
        break;
      case EOutcome::Raises:
        ExpectUnharmed();
        EXPECT_EQ(listened, 0);
        break;
    }
    TBL::UnregisterOnPullSuccess(&listened);
  }
  // The server read the request data back unchanged after the escaping.
  const std::lock_guard lock(heardMutex);
  EXPECT_EQ(heardData, "Settings:Rows,Camera:Columns");
  EXPECT_EQ(heardId, "sheet-42");
}

TEST_F(TBLHostileServerTest, AServerWithASelfSignedCertificateIsRefused) {
  const std::string folder = Platform::Application::TemporaryCachePath();
  Platform::Files::CreateDirectories(folder);
  LocalHttpServer::MakeSelfSignedCertificate(folder + "/cert.pem", folder + "/key.pem");
  LocalHttpServer server(folder + "/cert.pem", folder + "/key.pem");
  server.Get("/getSheets", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(std::string(c_Pulled), "application/json");
  });
  Start(server.Url("/"));
  TBL::PullData();
  ExpectUnharmed();
  EXPECT_EQ(server.Requests(), 0);  // no request gets past the handshake
  const std::vector<std::string> errors = Lines(ELogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0],
              HasSubstr("[TBLFetchRequestSync] FetchSheet : Server returned 'SSL certificate problem"));
}

}  // namespace
