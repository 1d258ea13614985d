/*
 * Runs the test server as a child Node process and controls it over HTTP. The constructor spawns
 * it, learns its port from its standard output and keeps its standard input open; the destructor
 * closes that pipe and ends the process. In between, get and post go through request(), and the
 * control calls are small JSON requests to /control paths. Calls such as push and drop return
 * nothing, so tests see their effect through the client or through clients() and sent().
 */
#include "tests/support/backend.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <stdexcept>

// POSIX leaves this declaration to the program; it passes the parent's environment on to the
// child.
extern char** environ;

namespace test_support {
namespace {

// libcurl may deliver one reply in several pieces, so this appends. Returning anything but the
// number of bytes received would make libcurl abort the transfer.
std::size_t collect(char* data, std::size_t size, std::size_t n, void* out) {
  static_cast<std::string*>(out)->append(data, size * n);
  return size * n;
}

// A null body makes a GET, any other a POST. The status is filled in only when the transfer
// succeeds, so after a failure it keeps its initial value.
HttpReply request(const std::string& url, const std::string* body) {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  HttpReply reply;
  CURL* c = curl_easy_init();
  if (!c) return reply;
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &reply.body);
  // Limits the whole transfer, so a wait_sent with a longer timeout ends here first and returns
  // false.
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, 15000L);
  // Keeps libcurl from using signals for its time-outs, which do not mix with a process that runs
  // several threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  if (body) {
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    // libcurl keeps only the pointer, so the body must stay alive until curl_easy_perform returns.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body->c_str());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(body->size()));
  }
  if (curl_easy_perform(c) == CURLE_OK) curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply.status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(c);
  return reply;
}

std::string escape(const std::string& s) {
  CURL* c = curl_easy_init();
  char* e = curl_easy_escape(c, s.c_str(), static_cast<int>(s.size()));
  std::string out = e ? e : "";
  curl_free(e);
  curl_easy_cleanup(c);
  return out;
}

}  // namespace

// Parses without exceptions: an empty or invalid body gives JSON null, which callers can test for.
nlohmann::json HttpReply::json() const {
  auto j = nlohmann::json::parse(body, nullptr, false);
  return j.is_discarded() ? nlohmann::json() : j;
}

Backend::Backend(std::vector<std::string> extra_args) {
  // The token handed to clients must be the one the server is started with. The bound i + 1 skips
  // a final --tkn that has no value after it.
  for (std::size_t i = 0; i + 1 < extra_args.size(); ++i)
    if (extra_args[i] == "--tkn") token_ = extra_args[i + 1];

  const std::string script = std::string(VANTOR_SOURCE_DIR) + "/tests/backend/server.js";
  // Port 0 asks for any free port, so the real one has to be read back below.
  std::vector<std::string> args = {"node", script, "--port", "0", "--exit-with-stdin", "--quiet"};
  args.insert(args.end(), extra_args.begin(), extra_args.end());
  std::vector<char*> argv;
  // These pointers refer to the strings in args, which must not change until the spawn is done.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int out[2], in[2];
  // Close-on-exec keeps the original pipe ends out of the child; the dup2 copies on 0 and 1 do not
  // inherit the flag. Otherwise the child would hold the write end of its own standard input and
  // never see it close.
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(in, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, "node", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The child has its own copies. With out[1] closed here, read returns 0 as soon as a failing
  // child exits, and the loop below ends early.
  close(in[0]);
  close(out[1]);
  stdin_fd_ = in[1];
  if (rc != 0) {
    close(out[0]);
    throw std::runtime_error(std::string("cannot start node: ") + std::strerror(rc));
  }
  pid_ = pid;

  // Read "LISTENING <port>" within 10 s.
  std::string line;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
    pollfd p{out[0], POLLIN, 0};
    // Waits in slices of 100 ms so that the 10 s limit is checked even if the server prints
    // nothing.
    if (::poll(&p, 1, 100) <= 0) continue;
    char buf[256];
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    line.append(buf, static_cast<std::size_t>(n));
  }
  close(out[0]);
  // Skips the 10 characters of "LISTENING ". atoi gives 0 for text that is no number, which counts
  // as a failed start below.
  if (line.rfind("LISTENING ", 0) == 0) port_ = std::atoi(line.c_str() + 10);
  if (port_ <= 0) {
    // A constructor that throws gets no destructor call, so the child has to be killed and reaped
    // here.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    throw std::runtime_error("test server did not start; it said: " + line);
  }
}

Backend::~Backend() {
  if (stdin_fd_ >= 0) close(stdin_fd_);
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // Allows 200 × 10 ms, about 2 s, for an orderly exit before SIGKILL. waitpid also reaps the
  // child, so no zombie is left.
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

std::string Backend::host() const { return "127.0.0.1:" + std::to_string(port_); }
std::string Backend::base_url() const { return "http://" + host(); }

HttpReply Backend::get(const std::string& path) const { return request(base_url() + path, nullptr); }

HttpReply Backend::post(const std::string& path, const nlohmann::json& body) const {
  const std::string text = body.dump();
  return request(base_url() + path, &text);
}

nlohmann::json Backend::clients() const { return get("/control/clients").json(); }

nlohmann::json Backend::sent(const std::string& client, const std::string& event) const {
  std::string path = "/control/sent?client=" + escape(client);
  if (!event.empty()) path += "&event=" + escape(event);
  return get(path).json();
}

// The count and the timeout travel in one request instead of a polling loop here. A failed request
// or a reply without a true "ok" gives false.
bool Backend::wait_sent(const std::string& client, const std::string& event, int count,
                        std::chrono::milliseconds timeout) const {
  std::string path = "/control/wait?client=" + escape(client) + "&count=" + std::to_string(count) +
                     "&timeout=" + std::to_string(timeout.count());
  if (!event.empty()) path += "&event=" + escape(event);
  auto j = get(path).json();
  return j.is_object() && j.value("ok", false);
}

void Backend::push(const std::string& client, const std::string& event, const nlohmann::json& data,
                   int count) const {
  nlohmann::json body = {{"client", client}, {"event", event}, {"count", count}};
  // Null data is left out of the body, which keeps an event without data apart from one that
  // carries some.
  if (!data.is_null()) body["data"] = data;
  post("/control/emit", body);
}

void Backend::raw(const std::string& client, const std::vector<std::string>& frames) const {
  post("/control/raw", {{"client", client}, {"frames", frames}});
}

void Backend::drop(const std::string& client, const std::string& how) const {
  post("/control/drop", {{"client", client}, {"how", how}});
}

void Backend::stall(std::chrono::milliseconds ms) const {
  post("/control/stall", {{"ms", ms.count()}});
}

void Backend::restart(std::chrono::milliseconds down, std::optional<double> balance) const {
  nlohmann::json body = {{"downMs", down.count()}};
  if (balance) body["balance"] = *balance;
  post("/control/restart", body);
}

void Backend::answer_pings(const std::string& client, bool answer) const {
  post("/control/pings", {{"client", client}, {"answer", answer}});
}

}  // namespace test_support
