// The phone's services (toasts, share sheet, URL opener, clipboard, device facts, screen
// sleep, thermal state, web view) behind one interface, with the app's quit and pause state.
// One current platform for the process (desktop by default, a fake in tests). Main thread.
#pragma once
#include <cstdint>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/signal.h"

namespace engine {

enum class ToastDuration { Short, Long };
enum class SleepTimeout { SystemSetting, NeverSleep };
enum class ThermalStatus { None, Light, Moderate, Severe, Critical, Emergency, Shutdown };

// An embedded browser page. The stand-in shows nothing: it keeps its address and frame and
// reports navigation and closing to its listeners (a front end or a test drives load_url).
class WebView {
 public:
  struct Frame {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Frame&, const Frame&) = default;
  };

  explicit WebView(std::string url) : url_(std::move(url)), history_{url_} {}

  const std::string& url() const { return url_; }
  const std::vector<std::string>& history() const { return history_; }  // every address, in order
  bool is_open() const { return open_; }
  bool visible() const { return visible_; }
  const Frame& frame() const { return frame_; }

  void set_frame(Frame f) { frame_ = f; }
  void show() { visible_ = open_; }
  void hide() { visible_ = false; }
  // The page moved to another address; a closed view ignores it.
  void load_url(std::string url);
  // Ends the view once; a second close does nothing.
  void close();

  Signal<const std::string&> url_changed;
  Signal<> closed;

 private:
  std::string url_;
  std::vector<std::string> history_;
  Frame frame_;
  bool open_ = true;
  bool visible_ = false;
};

// What a share sheet is handed: a text with its subject and content type, for one app (an
// Android package name; empty lets the user pick any) under the chooser's title.
struct ShareRequest {
  std::string text;
  std::string subject;
  std::string type = "text/plain";
  std::string package;
  std::string chooser_title;
  friend bool operator==(const ShareRequest&, const ShareRequest&) = default;
};

class Platform {
 public:
  Platform() = default;
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;
  virtual ~Platform() = default;

  virtual void toast(std::string_view text, ToastDuration duration = ToastDuration::Short) = 0;
  virtual void share(const ShareRequest& request) = 0;
  // A plain text for any app.
  void share_text(std::string_view text, std::string_view chooser_title) {
    share({std::string(text), {}, "text/plain", {}, std::string(chooser_title)});
  }
  // False when nothing could open the address.
  virtual bool open_url(std::string_view address) = 0;
  virtual void set_clipboard(std::string_view text) = 0;
  virtual std::string clipboard() const = 0;
  virtual std::string device_model() const = 0;
  virtual std::string device_name() const = 0;
  virtual int package_version_code() const = 0;
  virtual void set_sleep_timeout(SleepTimeout timeout) = 0;
  virtual SleepTimeout sleep_timeout() const = 0;
  virtual ThermalStatus thermal_status() const = 0;
  virtual bool internet_reachable() const = 0;
  // A new page at the address, open and not yet shown.
  virtual std::shared_ptr<WebView> open_web_view(std::string_view address) = 0;

  // The app loop ends its run at the end of the frame in which this was asked.
  void request_quit();
  bool quit_requested() const { return quit_requested_; }
  Signal<> quit_asked;

  // The front end reports the app going into the background (true) and back (false);
  // listeners hear only real changes.
  void set_paused(bool paused);
  bool paused() const { return paused_; }
  Signal<bool> pause_changed;

 private:
  bool quit_requested_ = false;
  bool paused_ = false;
};

// Opens an address with the desktop's own opener (xdg-open), started without a shell so the
// address is one argument whatever it holds; false when it could not be started.
bool open_with_desktop(const std::string& address);
// True when a graphical session is there to open anything in.
bool desktop_session();

// The console client's platform: device facts from uname and the host name unless set,
// an in-process clipboard, and every visible service forwarded to the front end's listener
// (or logged when none is set). The last calls are kept for inspection.
class DesktopPlatform : public Platform {
 public:
  struct Listener {
    std::function<void(const std::string& text, ToastDuration)> toast;
    std::function<void(const ShareRequest&)> share;
    std::function<bool(const std::string& address)> open_url;  // its result is open_url's
    std::function<void(const std::shared_ptr<WebView>&)> web_view_opened;
    std::function<void(const std::string& text)> clipboard;  // text put on the clipboard
  };
  struct Toast {
    std::string text;
    ToastDuration duration;
  };
  static constexpr std::size_t kKept = 64;

  DesktopPlatform();

  void set_listener(Listener listener) { listener_ = std::move(listener); }
  // What opens an address on this desktop (open_with_desktop where a display exists):
  // addresses and web views go to it; without one the front end only shows them.
  using Opener = std::function<bool(const std::string& address)>;
  void set_opener(Opener opener) { opener_ = std::move(opener); }
  // The window's system clipboard, which takes what set_clipboard is given.
  void set_clipboard_sink(std::function<void(const std::string&)> sink) { clipboard_sink_ = std::move(sink); }
  void set_device_model(std::string model) { model_ = std::move(model); }
  void set_device_name(std::string name) { name_ = std::move(name); }
  void set_package_version_code(int code) { version_code_ = code; }
  void set_thermal_status(ThermalStatus status) { thermal_ = status; }
  void set_internet_reachable(bool reachable) { reachable_ = reachable; }

  // The most recent calls, oldest first (at most kKept of each).
  const std::deque<Toast>& toasts() const { return toasts_; }
  std::uint64_t toast_count() const { return toast_count_; }  // every toast ever shown
  const std::deque<std::string>& opened_urls() const { return opened_urls_; }

  void toast(std::string_view text, ToastDuration duration = ToastDuration::Short) override;
  void share(const ShareRequest& request) override;
  bool open_url(std::string_view address) override;
  void set_clipboard(std::string_view text) override;
  std::string clipboard() const override { return clipboard_; }
  std::string device_model() const override { return model_; }
  std::string device_name() const override { return name_; }
  int package_version_code() const override { return version_code_; }
  void set_sleep_timeout(SleepTimeout timeout) override { sleep_ = timeout; }
  SleepTimeout sleep_timeout() const override { return sleep_; }
  ThermalStatus thermal_status() const override { return thermal_; }
  bool internet_reachable() const override { return reachable_; }
  std::shared_ptr<WebView> open_web_view(std::string_view address) override;

 private:
  Listener listener_;
  Opener opener_;
  std::function<void(const std::string&)> clipboard_sink_;
  std::string model_, name_, clipboard_;
  int version_code_ = 1;
  SleepTimeout sleep_ = SleepTimeout::SystemSetting;
  ThermalStatus thermal_ = ThermalStatus::None;
  bool reachable_ = true;
  std::deque<Toast> toasts_;
  std::uint64_t toast_count_ = 0;
  std::deque<std::string> opened_urls_;
};

// Records every call for tests; its answers are plain fields a test sets.
class FakePlatform : public Platform {
 public:
  struct Toast {
    std::string text;
    ToastDuration duration;
    friend bool operator==(const Toast&, const Toast&) = default;
  };
  using Share = ShareRequest;

  // Answers.
  std::string model = "TestModel";
  std::string name = "TestDevice";
  int version_code = 1;
  ThermalStatus thermal = ThermalStatus::None;
  bool reachable = true;
  bool open_url_fails = false;

  // Records.
  std::vector<Toast> toasts;
  std::vector<Share> shares;
  std::vector<std::string> opened_urls;  // failed attempts included
  std::vector<std::string> clipboard_writes;
  std::vector<SleepTimeout> sleep_timeout_calls;
  std::vector<std::shared_ptr<WebView>> web_views;

  FakePlatform();

  // The texts of the toasts shown, in order.
  std::vector<std::string> toast_texts() const;

  void toast(std::string_view text, ToastDuration duration = ToastDuration::Short) override;
  void share(const ShareRequest& request) override;
  bool open_url(std::string_view address) override;
  void set_clipboard(std::string_view text) override;
  std::string clipboard() const override { return clipboard_; }
  std::string device_model() const override { return model; }
  std::string device_name() const override { return name; }
  int package_version_code() const override { return version_code; }
  void set_sleep_timeout(SleepTimeout timeout) override;
  SleepTimeout sleep_timeout() const override { return sleep_; }
  ThermalStatus thermal_status() const override { return thermal; }
  bool internet_reachable() const override { return reachable; }
  std::shared_ptr<WebView> open_web_view(std::string_view address) override;

 private:
  std::string clipboard_;
  SleepTimeout sleep_ = SleepTimeout::SystemSetting;
};

// The current platform; a DesktopPlatform is made on first use when none was set.
Platform& platform();
void set_platform(std::unique_ptr<Platform> p);
// Installs a fresh FakePlatform as the current one and returns it (tests).
FakePlatform& install_fake_platform();

}  // namespace engine
