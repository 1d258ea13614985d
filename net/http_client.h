// HTTP requests (form POST, JSON POST, GET) on libcurl's multi interface.
// One client per program, owned by the app; main thread only: requests are added
// there and their completions run inside poll(), called once per frame.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

// How a request ended below HTTP. An HTTP status of 500 is still HttpError::None.
enum class HttpError {
  None,             // a reply arrived; see status
  NeverReached,     // refused, host not resolved, TLS refused: no byte of the request went out
  FailedAfterSend,  // the link broke once the request may have gone out
  Timeout,          // no complete reply within the request's time-out
};

std::string_view to_string(HttpError e);

struct HttpResult {
  HttpError error = HttpError::None;
  long status = 0;         // HTTP status; 0 when no reply arrived
  std::string body;        // the reply body as received
  std::string error_text;  // what failed, when error != None
  bool ok() const { return error == HttpError::None; }
};

using FormFields = std::vector<std::pair<std::string, std::string>>;
using HttpCallback = std::function<void(const HttpResult&)>;
using RequestId = std::uint64_t;

enum class HttpMethod { Get, Post };

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  std::string content_type;  // sent as "Content-Type" when not empty
  std::string body;
  std::chrono::milliseconds timeout{0};  // 0: the client's default
  std::string tls_ca_file;  // extra trusted CA (PEM) for https, besides the system's
};

// Percent-encoding of one form key or value (space as '+').
std::string form_escape(std::string_view text);
// "a=1&b=x+y": the application/x-www-form-urlencoded body of the fields, in order.
std::string form_encode(const FormFields& fields);

class HttpClient {
 public:
  // The clock that times requests out; the default is the steady clock. Tests
  // pass a driven one so a time-out is reached by stepping frames.
  using Now = std::function<std::chrono::nanoseconds()>;

  static constexpr std::chrono::milliseconds default_timeout{30000};

  explicit HttpClient(Now now = {});
  ~HttpClient();  // drops requests in flight without calling their callbacks
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  RequestId send(HttpRequest request, HttpCallback done);
  RequestId get(std::string url, HttpCallback done);
  RequestId post_form(std::string url, const FormFields& fields, HttpCallback done);
  RequestId post_json(std::string url, std::string json_utf8, HttpCallback done);

  // Drops a request without calling its callback; unknown ids are ignored.
  void cancel(RequestId id);
  void cancel_all();

  // Moves transfers on without blocking and runs the callbacks of finished ones.
  // A callback may start or cancel requests.
  void poll();

  // Blocks until a transfer has socket activity or max_wait passes; for tests and
  // tools that have no frame loop. Does not run callbacks.
  void wait(std::chrono::milliseconds max_wait);

  std::size_t in_flight() const;
  void set_timeout(std::chrono::milliseconds t) { timeout_ = t; }
  std::chrono::milliseconds timeout() const { return timeout_; }

 private:
  struct Transfer;
  std::chrono::nanoseconds now() const;
  void finish(Transfer& t, HttpResult result);

  Now now_;
  std::chrono::milliseconds timeout_ = default_timeout;
  void* multi_ = nullptr;  // CURLM*
  RequestId next_id_ = 1;
  std::vector<std::unique_ptr<Transfer>> transfers_;
  std::vector<RequestId> finishing_;  // finished in this poll, callback not yet run
};

// A blocking form POST bounded by timeout, for the moment the program quits and no
// frame will poll again.
HttpResult post_form_now(const std::string& url, const FormFields& fields,
                         std::chrono::milliseconds timeout = std::chrono::milliseconds{2000},
                         const std::string& tls_ca_file = {});

}  // namespace net
