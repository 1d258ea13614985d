/*
 * Runs HTTP requests through libcurl in two ways: polled, where send() queues a transfer and later
 * poll() calls move it along and run its callback, and blocking, in post_form_now(). Both set up
 * the handle, judge redirects and sort the outcome with the same helpers. In the polled path a
 * transfer stays in transfers_ until it finishes, is cancelled or passes its deadline. Callbacks
 * run inside poll(), after the finished transfers have left that list, and may themselves send or
 * cancel.
 */
#include "net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <mutex>

#include "engine/log.h"

namespace net {
namespace {

// A reply this large is not one of ours; the transfer stops instead of filling memory.
constexpr std::size_t max_body_bytes = 16u << 20;

// Both the client's constructor and post_form_now() come through here; call_once makes a second
// thread wait until the first has finished curl's process-wide setup.
void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Collects the reply body; overflow lets make_result() name the real cause when on_write() has
// stopped the transfer.
struct Sink {
  std::string body;
  bool overflow = false;
};

size_t on_write(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t n = size * count;
  // Checked before the append, so the body never grows past the limit; a reply of exactly that
  // size still passes.
  if (sink->body.size() + n > max_body_bytes) {
    sink->overflow = true;
    return 0;  // curl ends the transfer with a write error
  }
  sink->body.append(data, n);
  return n;
}

// Options shared by the frame-polled and the blocking paths. The strings behind
// body must outlive the transfer.
void set_common(CURL* easy, const HttpRequest& r, curl_slist* headers, Sink* sink, char* error_buffer) {
  curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
  // Keeps curl from using signals for its timeouts, which would disturb a program with several
  // threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are followed here, not by curl, so each target can be checked first.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, on_write);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, sink);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error_buffer);
  // curl keeps the pointer and does not copy the list, so the headers must live until the handle
  // is done with them.
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  if (!r.tls_ca_file.empty()) {
    // OpenSSL reads the file and the system's folder both, so the system's roots stay trusted.
    curl_easy_setopt(easy, CURLOPT_CAINFO, r.tls_ca_file.c_str());
    curl_easy_setopt(easy, CURLOPT_CAPATH, "/etc/ssl/certs");
  }
  if (r.method == HttpMethod::Post) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
    // With the size given, curl does not measure the body with strlen, so a body may contain NUL
    // bytes.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
  } else {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  }
}

// The caller owns the list and frees it after the handle is cleaned up. curl_slist_append copies
// its text, so the temporary string may go at once.
curl_slist* make_headers(const HttpRequest& r) {
  curl_slist* h = nullptr;
  if (!r.content_type.empty()) h = curl_slist_append(h, ("Content-Type: " + r.content_type).c_str());
  // No "Expect: 100-continue" round trip before larger bodies.
  h = curl_slist_append(h, "Expect:");
  return h;
}

// Sorts curl's outcome into what a caller may do next. The request counts as never
// sent when curl says so or when not one byte of it went out.
HttpResult make_result(CURL* easy, CURLcode code, Sink& sink, const char* error_buffer) {
  HttpResult res;
  // A completed exchange lands here whatever its HTTP status: a 404 or 500 is a result with that
  // status and its body, not an HttpError.
  if (code == CURLE_OK) {
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &res.status);
    res.body = std::move(sink.body);
    return res;
  }
  long sent = 0;
  curl_easy_getinfo(easy, CURLINFO_REQUEST_SIZE, &sent);
  // Tested before the byte count, so a transfer that timed out with nothing sent is still reported
  // as Timeout, not NeverReached.
  if (code == CURLE_OPERATION_TIMEDOUT)
    res.error = HttpError::Timeout;
  else if (code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST ||
           code == CURLE_COULDNT_RESOLVE_PROXY || sent == 0)
    res.error = HttpError::NeverReached;
  else
    res.error = HttpError::FailedAfterSend;
  // Goes first because curl itself would only report a generic write error for the refused data.
  if (sink.overflow)
    res.error_text = "reply larger than " + std::to_string(max_body_bytes) + " bytes";
  else if (error_buffer != nullptr && error_buffer[0] != '\0')
    res.error_text = error_buffer;
  else
    res.error_text = curl_easy_strerror(code);
  return res;
}

constexpr int max_redirects = 8;

// Scheme, host and port of an address, as curl reads it; empty when it does not parse.
std::string origin_of(const char* url) {
  CURLU* u = curl_url();
  std::string out;
  if (curl_url_set(u, CURLUPART_URL, url, 0) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    char* port = nullptr;
    // The default port is filled in, so an https address without a port equals one that spells out
    // 443. All three parts are needed; if one is missing, the result stays empty and redirect_of()
    // refuses the redirect.
    if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
      out = std::string(scheme) + "://";
      // Host names ignore case, so they are lowered before origins are compared as plain strings.
      for (const char* c = host; *c; ++c) out += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
      out += ":" + std::string(port);
    }
    curl_free(scheme);
    curl_free(host);
    curl_free(port);
  }
  curl_url_cleanup(u);
  return out;
}

// What a finished transfer asks next: nothing, another request to the same origin, or a
// refusal. A redirect elsewhere (another host, port or scheme, https down to http
// among them) would hand the body, a login's password say, to whoever sent it.
struct Redirect {
  // None also covers a 3xx reply that names no target; such a reply goes to the caller as an
  // ordinary result.
  enum class Kind { None, Follow, Refused } kind = Kind::None;
  std::string url;
  bool as_get = false;  // 301, 302 and 303 turn a POST into a GET, as browsers do
  std::string why;
};

// Judges one finished reply; followed is the number of redirects already taken for this request.
// curl hands out the target as an absolute address, so a relative Location needs no work here.
Redirect redirect_of(CURL* easy, long status, int followed) {
  Redirect r;
  char* target = nullptr;
  if (status < 300 || status > 399 || curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &target) != CURLE_OK ||
      target == nullptr) {
    return r;
  }
  char* current = nullptr;
  curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &current);
  const std::string from = current ? origin_of(current) : std::string();
  const std::string to = origin_of(target);
  // Refused is the starting point, and only a target that passes both checks below becomes Follow.
  r.kind = Redirect::Kind::Refused;
  // With a limit of 8, followed runs from 0 to 7 for the redirects that may pass; the ninth
  // arrives with 8 and is refused.
  if (followed >= max_redirects) {
    r.why = "more than " + std::to_string(max_redirects) + " redirects";
  } else if (from.empty() || to.empty() || from != to) {
    r.why = "redirect to another host or scheme refused (" + (to.empty() ? std::string("unreadable address") : to) + ")";
  } else {
    r.kind = Redirect::Kind::Follow;
    // Copied, because target points into memory of the curl handle, which is about to be given a
    // new address.
    r.url = target;
    // The other codes, 307 and 308 among them, repeat the request with its method and body.
    r.as_get = status == 301 || status == 302 || status == 303;
  }
  return r;
}

// Points the handle at the redirect's target; the body goes again unless the method turned.
void aim(CURL* easy, HttpRequest& request, Sink& sink, const Redirect& r) {
  request.url = r.url;
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  if (r.as_get && request.method == HttpMethod::Post) {
    request.method = HttpMethod::Get;
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  }
  // Drops the redirect reply's own body. The sink is reset in place because curl still holds its
  // address from set_common().
  sink = Sink{};
}

HttpResult refused(const Redirect& r) {
  HttpResult res;
  // The server did answer, so the request may have taken effect there and must not pass for one
  // that never arrived.
  res.error = HttpError::FailedAfterSend;
  res.error_text = r.why;
  return res;
}

HttpRequest form_request(std::string url, const FormFields& fields) {
  HttpRequest r;
  r.method = HttpMethod::Post;
  r.url = std::move(url);
  r.content_type = "application/x-www-form-urlencoded";
  r.body = form_encode(fields);
  return r;
}

}  // namespace

std::string_view to_string(HttpError e) {
  switch (e) {
    case HttpError::None: return "none";
    case HttpError::NeverReached: return "never reached";
    case HttpError::FailedAfterSend: return "failed after send";
    case HttpError::Timeout: return "timeout";
  }
  return "unknown";
}

// Escapes byte by byte, so a UTF-8 character becomes several %XX groups. For example "a b&c"
// becomes "a+b%26c": '&' is 0x26, giving hex[2] and hex[6].
std::string form_escape(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // Needed for the table lookups: where char is signed, a byte above 0x7F would give a negative
    // index.
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '*') {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0x0F];
    }
  }
  return out;
}

std::string form_encode(const FormFields& fields) {
  std::string out;
  for (const auto& [key, value] : fields) {
    // After the first pair out holds at least its '=', so the separator is right even when that
    // key and value are empty.
    if (!out.empty()) out += '&';
    out += form_escape(key);
    out += '=';
    out += form_escape(value);
  }
  return out;
}

// One polled request with all that curl points into: body, headers, sink and error buffer. It
// lives on the heap and is handed on by unique_ptr, so these addresses hold while transfers_ grows
// or the transfer moves to the finished list.
struct HttpClient::Transfer {
  RequestId id = 0;
  HttpRequest request;
  HttpCallback done;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  Sink sink;
  char error_buffer[CURL_ERROR_SIZE] = {};
  std::chrono::nanoseconds deadline{};
  int redirects = 0;

  ~Transfer() {
    // The handle goes before the header list it refers to. It must already be out of the multi
    // handle; cancel(), cancel_all() and poll() each remove it first.
    if (easy != nullptr) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }
};

HttpClient::HttpClient(Now now) : now_(std::move(now)) {
  global_init();
  multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
  // Takes the easy handles out and frees them before the multi handle goes. Callbacks of cancelled
  // requests do not run.
  cancel_all();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// Deadlines follow the clock passed in, if there is one; wait() and post_form_now() run on real
// time regardless.
std::chrono::nanoseconds HttpClient::now() const {
  if (now_) return now_();
  return std::chrono::steady_clock::now().time_since_epoch();
}

// Only queues the request; bytes move and the callback runs in later poll() calls.
RequestId HttpClient::send(HttpRequest request, HttpCallback done) {
  auto t = std::make_unique<Transfer>();
  t->id = next_id_++;
  t->request = std::move(request);
  t->done = std::move(done);
  const auto limit = t->request.timeout.count() > 0 ? t->request.timeout : timeout_;
  // Set once, so the limit covers the whole request with its redirects, not each hop.
  t->deadline = now() + limit;
  t->easy = curl_easy_init();
  t->headers = make_headers(t->request);
  set_common(t->easy, t->request, t->headers, &t->sink, t->error_buffer);
  // Lets poll() get from a curl message back to its transfer.
  curl_easy_setopt(t->easy, CURLOPT_PRIVATE, t.get());
  curl_multi_add_handle(static_cast<CURLM*>(multi_), t->easy);
  const RequestId id = t->id;
  transfers_.push_back(std::move(t));
  return id;
}

RequestId HttpClient::get(std::string url, HttpCallback done) {
  HttpRequest r;
  r.url = std::move(url);
  return send(std::move(r), std::move(done));
}

RequestId HttpClient::post_form(std::string url, const FormFields& fields, HttpCallback done) {
  return send(form_request(std::move(url), fields), std::move(done));
}

RequestId HttpClient::post_json(std::string url, std::string json_utf8, HttpCallback done) {
  HttpRequest r;
  r.method = HttpMethod::Post;
  r.url = std::move(url);
  r.content_type = "application/json";
  r.body = std::move(json_utf8);
  return send(std::move(r), std::move(done));
}

// Drops the request without running its callback; an unknown or already finished id does nothing.
void HttpClient::cancel(RequestId id) {
  std::erase(finishing_, id);  // a callback may cancel a request that finished beside it
  auto it = std::find_if(transfers_.begin(), transfers_.end(), [id](const auto& t) { return t->id == id; });
  if (it == transfers_.end()) return;
  curl_multi_remove_handle(static_cast<CURLM*>(multi_), (*it)->easy);
  transfers_.erase(it);
}

void HttpClient::cancel_all() {
  finishing_.clear();
  auto* multi = static_cast<CURLM*>(multi_);
  for (auto& t : transfers_) curl_multi_remove_handle(multi, t->easy);
  transfers_.clear();
}

// Within a callback this no longer counts requests that finished in the same poll(), even those
// whose callbacks are still to come.
std::size_t HttpClient::in_flight() const { return transfers_.size(); }

// Works in stages: move data, sort the finished transfers, expire the late ones, then run
// callbacks. It does not wait for the network.
void HttpClient::poll() {
  if (transfers_.empty()) return;
  auto* multi = static_cast<CURLM*>(multi_);
  int running = 0;
  curl_multi_perform(multi, &running);

  // Finished transfers leave the list before any callback runs, so a callback
  // that starts or cancels requests finds it consistent.
  std::vector<std::pair<std::unique_ptr<Transfer>, HttpResult>> finished;
  // Moves a transfer with its result to finished. The object itself stays where it is, so raw
  // remains valid afterwards.
  auto take = [&](Transfer* raw, HttpResult result) {
    auto it = std::find_if(transfers_.begin(), transfers_.end(), [raw](const auto& t) { return t.get() == raw; });
    if (it == transfers_.end()) return;
    curl_multi_remove_handle(multi, raw->easy);
    finished.emplace_back(std::move(*it), std::move(result));
    transfers_.erase(it);
  };

  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* raw = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
    if (raw == nullptr) continue;
    if (msg->data.result == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(raw->easy, CURLINFO_RESPONSE_CODE, &status);
      const Redirect r = redirect_of(raw->easy, status, raw->redirects);
      if (r.kind == Redirect::Kind::Follow) {
        // The handle leaves the multi handle and joins it again to start a new transfer, which
        // moves on at the next poll(). Id and deadline stay the same.
        curl_multi_remove_handle(multi, raw->easy);
        aim(raw->easy, raw->request, raw->sink, r);
        ++raw->redirects;
        curl_multi_add_handle(multi, raw->easy);
        continue;
      }
      if (r.kind == Redirect::Kind::Refused) {
        engine::log_error("http: " + raw->request.url + ": " + r.why + "; the request fails");
        take(raw, refused(r));
        continue;
      }
    }
    // The result is built before take() runs, since msg is no longer valid once its handle is
    // removed.
    take(raw, make_result(raw->easy, msg->data.result, raw->sink, raw->error_buffer));
  }

  // Comes after the finished transfers are taken, so a reply completed in this poll() wins over a
  // deadline that has just passed.
  const auto t_now = now();
  std::vector<Transfer*> late;
  for (auto& t : transfers_)
    if (t_now >= t->deadline) late.push_back(t.get());
  // Late transfers are gathered first because take() erases from transfers_, which would upset a
  // loop over it.
  for (Transfer* raw : late) {
    HttpResult res;
    res.error = HttpError::Timeout;
    const auto limit = raw->request.timeout.count() > 0 ? raw->request.timeout : timeout_;
    res.error_text = "no reply within " + std::to_string(limit.count()) + " ms";
    take(raw, std::move(res));
  }

  // Holds the ids still owed a callback. If A and B finish together and A's callback cancels B,
  // cancel() erases B's id here and the loop below skips B.
  finishing_.clear();
  for (auto& f : finished) finishing_.push_back(f.first->id);
  for (auto& [t, result] : finished) {
    if (std::find(finishing_.begin(), finishing_.end(), t->id) == finishing_.end()) continue;
    std::erase(finishing_, t->id);
    finish(*t, std::move(result));
  }
}

// Exceptions stop here, so one failing callback does not keep the others of the same poll() from
// running. A request without a callback drops its result.
void HttpClient::finish(Transfer& t, HttpResult result) {
  if (!t.done) return;
  try {
    t.done(result);
  } catch (const std::exception& e) {
    engine::log_error("http: callback of " + t.request.url + " threw: " + e.what());
  } catch (...) {
    engine::log_error("http: callback of " + t.request.url + " threw");
  }
}

// Sleeps until a socket is ready or the time is up, and returns at once with nothing in flight. It
// delivers nothing itself; poll() must follow.
void HttpClient::wait(std::chrono::milliseconds max_wait) {
  if (transfers_.empty()) return;
  curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, static_cast<int>(max_wait.count()), nullptr);
}

// Blocks the calling thread until the reply, an error or the timeout, and needs no HttpClient.
HttpResult post_form_now(const std::string& url, const FormFields& fields, std::chrono::milliseconds timeout,
                         const std::string& tls_ca_file) {
  global_init();
  HttpRequest r = form_request(url, fields);
  r.tls_ca_file = tls_ca_file;
  CURL* easy = curl_easy_init();
  curl_slist* headers = make_headers(r);
  Sink sink;
  char error_buffer[CURL_ERROR_SIZE] = {};
  set_common(easy, r, headers, &sink, error_buffer);
  const auto until = std::chrono::steady_clock::now() + timeout;
  HttpResult res;
  for (int followed = 0;; ++followed) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    // curl's limit applies to each perform, so every hop gets what is left: of 5000 ms, a first
    // hop of 1200 ms leaves 3800. The floor of 1 matters because curl reads 0 as no limit.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<long long>(1, left.count())));
    const CURLcode code = curl_easy_perform(easy);
    long status = 0;
    if (code == CURLE_OK) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    const Redirect next = code == CURLE_OK ? redirect_of(easy, status, followed) : Redirect{};
    if (next.kind == Redirect::Kind::Follow) {
      aim(easy, r, sink, next);
      continue;
    }
    if (next.kind == Redirect::Kind::Refused) {
      engine::log_error("http: " + r.url + ": " + next.why + "; the request fails");
      res = refused(next);
    } else {
      res = make_result(easy, code, sink, error_buffer);
    }
    break;
  }
  curl_easy_cleanup(easy);
  curl_slist_free_all(headers);
  return res;
}

}  // namespace net
