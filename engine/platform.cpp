/*
 * Carries out the app's requests to its surroundings and holds the single current platform.
 * DesktopPlatform passes requests on to callbacks set by the front end, falling back to the log
 * for several of them, while FakePlatform records calls and answers from its fields. The base
 * class keeps the quit and pause state, and WebView the state of one page; both update their state
 * before emitting a signal, so listeners see the new values. platform() is the way in and creates
 * a desktop platform when none is set.
 */
#include "engine/platform.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "engine/log.h"

namespace engine {
namespace {

// A function-local static is built on first use, so callers do not depend on the initialisation
// order of globals.
std::unique_ptr<Platform>& current() {
  static std::unique_ptr<Platform> p;
  return p;
}

// Appends first and trims from the front, so with kKept at 64 the 65th item pushes out the oldest.
template <class T>
void keep_last(std::deque<T>& list, T item) {
  list.push_back(std::move(item));
  while (list.size() > DesktopPlatform::kKept) list.pop_front();
}

}  // namespace

void WebView::load_url(std::string url) {
  if (!open_) return;
  url_ = std::move(url);
  history_.push_back(url_);
  url_changed.emit(url_);
}

void WebView::close() {
  if (!open_) return;
  // Cleared before the signal, so a listener that calls close() again returns at once.
  open_ = false;
  visible_ = false;
  closed.emit();
}

void Platform::request_quit() {
  const bool first = !quit_requested_;
  // Never reset, so quit_asked is emitted at most once per platform object.
  quit_requested_ = true;
  if (first) quit_asked.emit();
}

void Platform::set_paused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  pause_changed.emit(paused);
}

DesktopPlatform::DesktopPlatform() {
  utsname u{};
  if (::uname(&u) == 0) {
    // Gives for example "Linux x86_64". The joining space keeps this from being empty, so
    // "Desktop" appears only when uname fails.
    model_ = std::string(u.sysname) + " " + u.machine;
    name_ = u.nodename;
  }
  if (model_.empty()) model_ = "Desktop";
  if (name_.empty()) name_ = "localhost";
}

void DesktopPlatform::toast(std::string_view text, ToastDuration duration) {
  keep_last(toasts_, Toast{std::string(text), duration});
  // Keeps counting when the list is trimmed: after 100 toasts the count is 100 and the list holds
  // 64.
  ++toast_count_;
  if (listener_.toast) listener_.toast(std::string(text), duration);
  else log_info("toast: " + std::string(text));
}

// Without a front end listening, the log shows what a phone's share sheet would get.
void DesktopPlatform::share(const ShareRequest& r) {
  if (listener_.share) return listener_.share(r);
  log_info("share \"" + r.chooser_title + "\" to " + (r.package.empty() ? std::string("any app") : r.package) +
           " (" + r.type + "), subject \"" + r.subject + "\": " + r.text);
}

// A variable that is set but empty counts as no session.
bool desktop_session() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// True means only that the opener was started; whether it succeeded is known later and goes to the
// log. Its standard streams point to /dev/null, so it neither reads the console's input nor writes
// over its output.
bool open_with_desktop(const std::string& address) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // argv takes pointers to writable chars, so the arguments live in local strings that last
  // through the spawn call.
  std::string program = "xdg-open";
  std::string arg = address;
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  // Finds the program through PATH and returns the error number itself, 0 for success.
  const int rc = posix_spawnp(&pid, program.c_str(), &files, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&files);
  if (rc != 0) {
    log_error("open url: xdg-open could not be started; nothing opened");
    return false;
  }
  // Reaped off the frame: the opener may take a moment to hand the address on.
  std::thread([pid] {
    int status = 0;
    // Waiting also collects the finished child, which would otherwise stay a zombie. Anything but
    // a normal exit with status 0 is logged.
    if (::waitpid(pid, &status, 0) == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
      log_error("open url: the desktop's opener failed");
  }).detach();
  return true;
}

// The address is recorded before any check, so empty and failed ones are listed too. An opener's
// result decides the return value even when a listener is also told; with neither set, the address
// is logged and counts as opened.
bool DesktopPlatform::open_url(std::string_view address) {
  keep_last(opened_urls_, std::string(address));
  if (address.empty()) {
    log_error("open url: empty address; nothing opened");
    return false;
  }
  const std::string a(address);
  if (opener_) {
    const bool opened = opener_(a);
    if (listener_.open_url) listener_.open_url(a);
    return opened;
  }
  if (listener_.open_url) return listener_.open_url(a);
  log_info("open url: " + a);
  return true;
}

// The view is returned whether or not the browser opened; that outcome shows only in the toast.
// The opener is called directly, so the address does not enter opened_urls_.
std::shared_ptr<WebView> DesktopPlatform::open_web_view(std::string_view address) {
  auto view = std::make_shared<WebView>(std::string(address));
  if (listener_.web_view_opened) listener_.web_view_opened(view);
  else log_info("web view: " + std::string(address));
  // A desktop has no page inside the app: the page opens in the user's browser.
  if (opener_) toast(opener_(std::string(address)) ? "The page opened in your browser" : "The page could not be opened");
  return view;
}

void DesktopPlatform::set_clipboard(std::string_view text) {
  // Stored first, so a sink or listener that reads clipboard() gets the new text.
  clipboard_ = text;
  if (clipboard_sink_) clipboard_sink_(clipboard_);
  if (listener_.clipboard) listener_.clipboard(clipboard_);
}

FakePlatform::FakePlatform() = default;

std::vector<std::string> FakePlatform::toast_texts() const {
  std::vector<std::string> out;
  out.reserve(toasts.size());
  for (const auto& t : toasts) out.push_back(t.text);
  return out;
}

void FakePlatform::toast(std::string_view text, ToastDuration duration) {
  toasts.push_back({std::string(text), duration});
}

void FakePlatform::share(const ShareRequest& request) { shares.push_back(request); }

bool FakePlatform::open_url(std::string_view address) {
  opened_urls.emplace_back(address);
  return !open_url_fails;
}

void FakePlatform::set_clipboard(std::string_view text) {
  clipboard_ = text;
  clipboard_writes.push_back(clipboard_);
}

void FakePlatform::set_sleep_timeout(SleepTimeout timeout) {
  sleep_ = timeout;
  sleep_timeout_calls.push_back(timeout);
}

std::shared_ptr<WebView> FakePlatform::open_web_view(std::string_view address) {
  auto view = std::make_shared<WebView>(std::string(address));
  // The shared pointer kept here lets a test drive the page even after the caller has dropped its
  // own.
  web_views.push_back(view);
  return view;
}

// Also builds a new desktop platform after set_platform was given null.
Platform& platform() {
  auto& p = current();
  if (!p) p = std::make_unique<DesktopPlatform>();
  return *p;
}

// Destroys the previous platform, so references obtained earlier from platform() must not be used
// afterwards.
void set_platform(std::unique_ptr<Platform> p) { current() = std::move(p); }

FakePlatform& install_fake_platform() {
  auto fake = std::make_unique<FakePlatform>();
  // Taken before the move; handing over the unique_ptr does not move the object, so the reference
  // holds until the platform is replaced.
  auto& ref = *fake;
  set_platform(std::move(fake));
  return ref;
}

}  // namespace engine
