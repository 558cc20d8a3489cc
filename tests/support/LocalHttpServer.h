#pragma once
// A real HTTP (or HTTPS) server on 127.0.0.1 for tests of the HTTP client, on cpp-httplib, with the
// handlers a hostile server needs: one that stalls, one that drips, one that breaks its length.
//
// The server listens on a free port of its own on a thread of its own from the constructor until the
// destructor, which wakes every handler that waits (Stopping()) before it stops, so no test waits for
// a handler to finish on its own. Handlers never sleep longer than a short step without looking at
// Stopping(), so tests stay bounded in time; none of them measures time. A client that gives up early
// (its timeout) may do so before the server's thread has read its request: WaitForRequests() waits
// for the server's side, so that a test counts the requests made, not the ones read so far.

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace RQTest {

class LocalHttpServer {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  // A plain HTTP server.
  LocalHttpServer() : m_Server(std::make_unique<httplib::Server>()) { Begin(); }
  // An HTTPS server with the certificate and key in these PEM files.
  LocalHttpServer(const std::string& certificate, const std::string& key)
      : m_Server(std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str())) {
    if (!m_Server->is_valid())
      throw std::runtime_error("the HTTPS test server could not load its certificate");
    Begin();
  }
  ~LocalHttpServer() {
    {
      const std::lock_guard lock(m_Mutex);
      m_Stopping = true;
    }
    m_Wake.notify_all();
    m_Server->stop();
    if (m_Thread.joinable()) m_Thread.join();
  }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  httplib::Server& Server() { return *m_Server; }
  int Port() const { return m_Port; }
  std::string Url(const std::string& path = "/") const {
    return std::string(m_Secure ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_Port) + path;
  }
  int Requests() const { return m_Requests.load(); }
  // Waits until the server has taken `count` requests in all, or `limit` has passed; true when it has.
  bool WaitForRequests(int count, std::chrono::milliseconds limit) {
    std::unique_lock lock(m_Mutex);
    return m_Heard.wait_for(lock, limit, [this, count] { return m_Requests.load() >= count; });
  }

  void Get(const std::string& pattern, Handler handler) {
    m_Server->Get(pattern, [this, handler = std::move(handler)](const httplib::Request& request,
                                                                httplib::Response& response) {
      {
        const std::lock_guard lock(m_Mutex);
        ++m_Requests;
      }
      m_Heard.notify_all();
      handler(request, response);
    });
  }

  // True once the server is being torn down.
  bool Stopping() {
    const std::lock_guard lock(m_Mutex);
    return m_Stopping;
  }
  // Waits until the server is torn down or `step` has passed; true when it is being torn down.
  bool WaitForStop(std::chrono::milliseconds step) {
    std::unique_lock lock(m_Mutex);
    return m_Wake.wait_for(lock, step, [this] { return m_Stopping; });
  }

  // --- Hostile handlers -------------------------------------------------------------------------------
  // Answers nothing until the server stops.
  Handler Stall() {
    return [this](const httplib::Request&, httplib::Response& response) {
      while (!WaitForStop(std::chrono::milliseconds(20))) {
      }
      response.status = 503;
    };
  }
  // A chunked body of one byte every `step`, without end until the client goes or the server stops.
  Handler Drip(std::chrono::milliseconds step) {
    return [this, step](const httplib::Request&, httplib::Response& response) {
      response.set_chunked_content_provider("application/json",
                                            [this, step](size_t, httplib::DataSink& sink) {
                                              if (WaitForStop(step)) return false;
                                              return sink.write("{", 1);
                                            });
    };
  }
  // Announces `announced` bytes, sends `body` (fewer) and closes the connection.
  Handler ShortBody(std::string body, std::size_t announced) {
    return [body = std::move(body), announced](const httplib::Request&, httplib::Response& response) {
      response.set_content_provider(announced, "application/json",
                                    [body](size_t offset, size_t, httplib::DataSink& sink) {
                                      if (offset != 0) return false;  // the rest never comes
                                      sink.write(body.data(), body.size());
                                      return true;
                                    });
    };
  }
  // `size` bytes, announced (Content-Length) or chunked.
  static Handler Large(std::size_t size, bool announced) {
    return [size, announced](const httplib::Request&, httplib::Response& response) {
      if (announced) {
        response.set_content(std::string(size, ' '), "application/json");
        return;
      }
      auto sent = std::make_shared<std::size_t>(0);
      response.set_chunked_content_provider(
          "application/json", [size, sent](size_t, httplib::DataSink& sink) {
            if (*sent >= size) {
              sink.done();
              return true;
            }
            const std::size_t piece = std::min<std::size_t>(4096, size - *sent);
            *sent += piece;
            return sink.write(std::string(piece, ' ').data(), piece);
          });
    };
  }

  // Writes a new self-signed certificate for 127.0.0.1 and its key as PEM files.
  static void MakeSelfSignedCertificate(const std::string& certificate, const std::string& key) {
    EVP_PKEY* pkey = EVP_EC_gen("P-256");
    X509* x509 = X509_new();
    if (pkey == nullptr || x509 == nullptr) throw std::runtime_error("cannot make a test certificate");
    ASN1_INTEGER_set(X509_get_serialNumber(x509), 1);
    X509_gmtime_adj(X509_getm_notBefore(x509), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x509), 3600);
    X509_set_pubkey(x509, pkey);
    X509_NAME* name = X509_get_subject_name(x509);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(x509, name);
    const bool signedOk = X509_sign(x509, pkey, EVP_sha256()) > 0;
    FILE* certFile = std::fopen(certificate.c_str(), "wb");
    FILE* keyFile = std::fopen(key.c_str(), "wb");
    const bool written = certFile != nullptr && keyFile != nullptr && PEM_write_X509(certFile, x509) == 1 &&
                         PEM_write_PrivateKey(keyFile, pkey, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    if (certFile != nullptr) std::fclose(certFile);
    if (keyFile != nullptr) std::fclose(keyFile);
    X509_free(x509);
    EVP_PKEY_free(pkey);
    if (!signedOk || !written) throw std::runtime_error("cannot write the test certificate");
  }

 private:
  void Begin() {
    m_Secure = dynamic_cast<httplib::SSLServer*>(m_Server.get()) != nullptr;
    m_Port = m_Server->bind_to_any_port("127.0.0.1");
    if (m_Port <= 0) throw std::runtime_error("the test server could not bind to 127.0.0.1");
    m_Thread = std::thread([this] { m_Server->listen_after_bind(); });
    // The socket listens already; wait until the loop runs, so that stop() reaches it.
    while (!m_Server->is_running())
      std::this_thread::yield();
  }

  std::unique_ptr<httplib::Server> m_Server;
  std::thread m_Thread;
  int m_Port = 0;
  bool m_Secure = false;
  std::atomic<int> m_Requests{0};
  std::mutex m_Mutex;
  std::condition_variable m_Wake;   // Stopping() turned true
  std::condition_variable m_Heard;  // a request was taken
  bool m_Stopping = false;
};

}  // namespace RQTest
