// The HTTP service: the null service, the recording fake the headless backend installs, query
// escaping (byte for byte libcurl's), and libcurl's client against a real local server (started
// requests polled, the bounds), libcurl loaded at its first request and not before.

#include "platform/net/Http.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/device/Application.h"
#include "platform/files/Files.h"
#include "platform/headless/Headless.h"
#include "platform/net/CurlHttp.h"
#include "tests/platform/PlatformTest.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestCertificates.h"

namespace {

using Platform::CurlHttp;
using Platform::Http;
using Platform::HttpResult;
using Platform::HttpSettings;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace Headless = Platform::Headless;

// Every test starts from a fresh engine, with the recording fake installed.
class HttpTest : public PlatformTests::PlatformTest {
 protected:
  // For a server that answers: bounds far above what the local server takes even on a loaded machine,
  // so that only a fault reaches them.
  static HttpSettings Bounded() {
    HttpSettings settings;
    settings.ConnectTimeout = 10.0;
    settings.TotalTimeout = 10.0;
    return settings;
  }
  // For the server that never answers: the transfer ends at this total whatever the machine's speed.
  static HttpSettings Short() {
    HttpSettings settings = Bounded();
    settings.TotalTimeout = 0.5;
    return settings;
  }
};

TEST_F(HttpTest, EscapingIsLibcurlsQueryEscaping) {
  EXPECT_EQ(Http::EscapeQuery("Settings:Rows,Camera:Columns"), "Settings%3ARows%2CCamera%3AColumns");
  EXPECT_EQ(Http::EscapeQuery("a b&c=d/é~-._"), "a%20b%26c%3Dd%2F%C3%A9~-._");
  EXPECT_EQ(Http::EscapeQuery(""), "");
}

TEST_F(HttpTest, EscapingGivesLibcurlsOwnTextForEveryByte) {
  // libcurl's own escaping as the reference, loaded here as the service loads it.
  void* library = dlopen(CurlHttp::LibraryName(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  using Escape = char* (*)(void* handle, const char* text, int length);
  using Free = void (*)(void* memory);
  const auto escape = reinterpret_cast<Escape>(dlsym(library, "curl_easy_escape"));
  const auto release = reinterpret_cast<Free>(dlsym(library, "curl_free"));
  ASSERT_NE(escape, nullptr);
  ASSERT_NE(release, nullptr);
  const auto reference = [&](const std::string& text) {
    char* escaped = escape(nullptr, text.data(), static_cast<int>(text.size()));
    std::string result = escaped != nullptr ? escaped : "<none>";
    release(escaped);
    return result;
  };
  std::string every;
  for (int byte = 0; byte < 256; ++byte) {
    const std::string one(1, static_cast<char>(byte));
    EXPECT_EQ(Http::EscapeQuery(one), reference(one)) << byte;
    every += one;
  }
  EXPECT_EQ(Http::EscapeQuery(every), reference(every));
  EXPECT_EQ(Http::EscapeQuery("DEZuri.SettingsTBL:Rows,Camera:Columns"),
            reference("DEZuri.SettingsTBL:Rows,Camera:Columns"));
}

// Whether libcurl is mapped in this process, without loading it.
bool LibcurlLoaded() {
  void* library = dlopen(CurlHttp::LibraryName(), RTLD_NOW | RTLD_NOLOAD);
  if (library == nullptr) return false;
  dlclose(library);  // only the reference RTLD_NOLOAD took
  return true;
}

TEST(CurlHttpLoadTest, LibcurlIsLoadedAtTheFirstRequestAndNotBefore) {
  // In a fresh run of this executable, so that no earlier test has loaded it.
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        int step = 1;
        if (LibcurlLoaded()) std::_Exit(step);  // linked in: the executable maps it at start-up
        ++step;
        Http::Install(std::make_shared<CurlHttp>());
        if (LibcurlLoaded()) std::_Exit(step);
        ++step;
        // A refused URL never reaches libcurl.
        if (Http::Start("ftp://example.invalid/")->Result().Error != "the URL is neither http nor https" ||
            LibcurlLoaded())
          std::_Exit(step);
        ++step;
        // Dropped at once: the transfer is cancelled before it connects anywhere.
        Http::Start("http://127.0.0.1:9/");
        if (!LibcurlLoaded()) std::_Exit(step);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
}

TEST_F(HttpTest, OnlyHttpAndHttpsAreAllowed) {
  EXPECT_TRUE(Http::IsAllowedUrl("http://a"));
  EXPECT_TRUE(Http::IsAllowedUrl("HTTPS://a/b"));
  EXPECT_FALSE(Http::IsAllowedUrl("file:///etc/passwd"));
  EXPECT_FALSE(Http::IsAllowedUrl("ftp://a"));
  EXPECT_FALSE(Http::IsAllowedUrl("http:/a"));
  EXPECT_EQ(Http::StatusError(500), "HTTP 500");
  EXPECT_EQ(Http::StatusError(400), "HTTP 400");
  EXPECT_EQ(Http::StatusError(399), "");
}

TEST_F(HttpTest, WithoutAServiceEveryGetFails) {
  Http::Install(nullptr);
  EXPECT_EQ(Http::Get("http://a").Error, Http::c_NoService);
  const auto request = Http::Start("http://a");
  EXPECT_TRUE(request->IsDone());
  EXPECT_EQ(request->Result().Error, Http::c_NoService);
}

TEST_F(HttpTest, TheFakeRecordsUrlsAndGivesQueuedAnswersAfterItsPolls) {
  const auto& web = Headless::Web();
  web->QueueBody("one", 0);
  web->QueueError("down", 2);
  EXPECT_EQ(Http::Get("http://a/1").Body, "one");
  const auto request = Http::Start("http://a/2");
  EXPECT_FALSE(request->IsDone());
  EXPECT_TRUE(request->Result().Error.empty());
  EXPECT_FALSE(request->Poll());
  EXPECT_TRUE(request->Poll());
  EXPECT_EQ(request->Result().Error, "down");
  EXPECT_EQ(Http::Get("http://a/3").Error, Headless::HeadlessHttp::c_NoAnswer);
  EXPECT_THAT(web->Urls(), ElementsAre("http://a/1", "http://a/2", "http://a/3"));
  Headless::Reset();
  EXPECT_TRUE(web->Urls().empty());
}

class CurlHttpTest : public HttpTest {
 protected:
  CurlHttp m_Curl;
  RQTest::LocalHttpServer m_Server;
};

TEST_F(CurlHttpTest, AStartedGetMovesOnlyWhenPolled) {
  m_Server.Get("/data", [](const httplib::Request& request, httplib::Response& response) {
    response.set_content("q=" + request.get_param_value("q"), "text/plain");
  });
  const auto request = m_Curl.Start(m_Server.Url("/data?q=") + Http::EscapeQuery("a:b,c"), Bounded());
  int polls = 0;
  while (!request->Poll())
    ++polls;  // each poll returns at once; the count is not asserted
  EXPECT_EQ(request->Result().Status, 200);
  EXPECT_EQ(request->Result().Body, "q=a:b,c");
  EXPECT_TRUE(request->Result().Succeeded());
}

TEST_F(CurlHttpTest, FailuresAreErrorTexts) {
  m_Server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
    response.status = 404;
    response.set_content("nothing", "text/plain");
  });
  m_Server.Get("/bad", [](const httplib::Request&, httplib::Response& response) {
    response.status = 400;
    response.set_content("bad request", "text/plain");
  });
  m_Server.Get("/fine", [](const httplib::Request&, httplib::Response& response) {
    response.status = 399;
    response.set_content("odd but fine", "text/plain");
  });
  m_Server.Get("/stall", m_Server.Stall());
  m_Server.Get("/loop",
               [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/loop"); });
  m_Server.Get("/big", RQTest::LocalHttpServer::Large(5000, true));
  m_Server.Get("/bigchunks", RQTest::LocalHttpServer::Large(50000, false));
  HttpSettings small = Bounded();
  small.MaxBodyBytes = 4096;

  const HttpResult missing = m_Curl.Get(m_Server.Url("/missing"), Bounded());
  EXPECT_EQ(missing.Error, "HTTP 404");
  EXPECT_EQ(missing.Body, "nothing");
  const HttpResult bad = m_Curl.Get(m_Server.Url("/bad"), Bounded());
  EXPECT_EQ(bad.Error, "HTTP 400");
  EXPECT_EQ(bad.Status, 400);
  EXPECT_EQ(bad.Body, "bad request");
  EXPECT_EQ(m_Curl.Get(m_Server.Url("/fine"), Bounded()).Error, "");  // 399 is no error
  // Timed out while connecting or while waiting for the answer: either way the text says so.
  EXPECT_THAT(m_Curl.Get(m_Server.Url("/stall"), Short()).Error, HasSubstr("timed out"));
  EXPECT_THAT(m_Curl.Get(m_Server.Url("/loop"), Bounded()).Error, HasSubstr("redirects"));
  EXPECT_EQ(m_Curl.Get(m_Server.Url("/big"), small).Error, "the body is larger than 4096 bytes");
  EXPECT_EQ(m_Curl.Get(m_Server.Url("/bigchunks"), small).Error, "the body is larger than 4096 bytes");
  EXPECT_EQ(m_Curl.Get("file:///etc/hostname", Bounded()).Error, "the URL is neither http nor https");
}

// TLS checks the host name: a certificate that the trusted authority issued for another name is
// refused; one it issued for the address asked for is taken.
TEST_F(HttpTest, TlsChecksTheHostNameAgainstTheTrustedAuthoritysCertificate) {
  const std::string folder = Platform::Application::TemporaryCachePath() + "/tls";
  Platform::Files::CreateDirectories(folder);
  RQTest::TestCertificateAuthority authority("Bright Quarter Test Authority", folder + "/ca.pem");
  authority.Issue("127.0.0.1", folder + "/right.pem", folder + "/right.key");
  authority.Issue("sheets.other.test", folder + "/other.pem", folder + "/other.key");
  RQTest::LocalHttpServer right(folder + "/right.pem", folder + "/right.key");
  RQTest::LocalHttpServer other(folder + "/other.pem", folder + "/other.key");
  for (RQTest::LocalHttpServer* server : {&right, &other}) {
    server->Get("/data", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("secret", "text/plain");
    });
  }
  CurlHttp curl;
  HttpSettings trusting = Bounded();
  trusting.CaFile = folder + "/ca.pem";

  const HttpResult taken = curl.Get(right.Url("/data"), trusting);
  EXPECT_EQ(taken.Error, "");
  EXPECT_EQ(taken.Body, "secret");
  const HttpResult refused = curl.Get(other.Url("/data"), trusting);
  EXPECT_THAT(refused.Error,
              HasSubstr("SSL: no alternative certificate subject name matches target host name"));
  EXPECT_EQ(refused.Body, "");
  EXPECT_EQ(other.Requests(), 0);  // no request gets past the handshake
  // Without the authority (the system's list) neither is trusted.
  EXPECT_THAT(curl.Get(right.Url("/data"), Bounded()).Error, HasSubstr("SSL certificate problem"));
  EXPECT_EQ(right.Requests(), 1);
}

}  // namespace
