/*
 * Checks the layer between the app and the device it runs on. One current object is handed out by
 * engine::platform() and swapped by set_platform or install_fake_platform; only the first test
 * touches it, the others build their own instance. DesktopPlatform passes calls on to listener
 * callbacks and, when set, to an opener and a clipboard sink, and keeps a bounded list of recent
 * calls. FakePlatform records calls and answers from fields the test sets. A WebView from either
 * one reports later navigation and closing through signals.
 */
#include "engine/platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/log.h"

namespace {

// Passing null selects the default DesktopPlatform. It is done first because an earlier test may
// have installed something else, and last so that the fake does not stay current for the tests
// that follow.
TEST(Platform, CurrentIsDesktopUntilReplaced) {
  engine::set_platform(nullptr);
  auto* desktop = dynamic_cast<engine::DesktopPlatform*>(&engine::platform());
  ASSERT_NE(desktop, nullptr);
  EXPECT_FALSE(desktop->device_model().empty());
  EXPECT_FALSE(desktop->device_name().empty());
  EXPECT_EQ(desktop->package_version_code(), 1);

  auto& fake = engine::install_fake_platform();
  EXPECT_EQ(&engine::platform(), &fake);
  engine::platform().toast("Guest Login");
  EXPECT_EQ(fake.toast_texts(), (std::vector<std::string>{"Guest Login"}));
  engine::set_platform(nullptr);
}

TEST(DesktopPlatform, ForwardsToTheFrontEndAndKeepsRecentCalls) {
  engine::DesktopPlatform p;
  std::vector<std::string> seen;
  // Designated initialisers leave unnamed callbacks empty, so a test lists just the ones it
  // watches. The callbacks capture locals by reference, so those locals must outlive every call
  // made on p.
  p.set_listener({
      .toast = [&](const std::string& t, engine::ToastDuration) { seen.push_back("toast:" + t); },
      .share = [&](const engine::ShareRequest& r) { seen.push_back("share:" + r.chooser_title + ":" + r.text); },
      .open_url = [&](const std::string& a) { seen.push_back("open:" + a); return a.starts_with("https:"); },
      .web_view_opened = [&](const std::shared_ptr<engine::WebView>& v) { seen.push_back("view:" + v->url()); },
  });
  p.toast("Press again to exit");
  p.share_text("join me", "Share via");
  EXPECT_TRUE(p.open_url("https://example.test"));
  EXPECT_FALSE(p.open_url("whatsapp://send?phone="));
  EXPECT_FALSE(p.open_url(""));  // refused before the front end sees it
  auto view = p.open_web_view("https://pay.test/?u=1");
  EXPECT_EQ(seen, (std::vector<std::string>{"toast:Press again to exit", "share:Share via:join me",
                                            "open:https://example.test", "open:whatsapp://send?phone=",
                                            "view:https://pay.test/?u=1"}));
  EXPECT_EQ(p.toasts().back().text, "Press again to exit");
  // Four addresses were passed in, three to open_url and one to open_web_view, and three are kept;
  // the size alone does not tell which one was left out.
  EXPECT_EQ(p.opened_urls().size(), 3u);

  // With the earlier toast this makes 101, enough to overflow the history. It is trimmed to kKept
  // by dropping old entries, so the newest stays at the back.
  for (int i = 0; i < 100; ++i) p.toast(std::to_string(i));
  EXPECT_EQ(p.toasts().size(), engine::DesktopPlatform::kKept);
  EXPECT_EQ(p.toasts().back().text, "99");
}

TEST(DesktopPlatform, TheOpenerTakesAddressesAndPagesAndTheFrontEndShowsThem) {
  engine::DesktopPlatform p;
  std::vector<std::string> opened, shown, clipboard;
  p.set_listener({
      .toast = [&](const std::string& t, engine::ToastDuration) { shown.push_back("toast:" + t); },
      .open_url = [&](const std::string& a) { shown.push_back("open:" + a); return true; },
      .clipboard = [&](const std::string& t) { shown.push_back("copy:" + t); },
  });
  // The opener refuses whatsapp: addresses while the front end's open_url accepts everything, so
  // the false result below can come from the opener alone.
  p.set_opener([&](const std::string& a) { opened.push_back(a); return !a.starts_with("whatsapp:"); });
  p.set_clipboard_sink([&](const std::string& t) { clipboard.push_back(t); });
  EXPECT_TRUE(p.open_url("https://example.test/a b;rm -rf"));
  EXPECT_FALSE(p.open_url("whatsapp://send?phone=1")) << "the opener's answer, not the front end's";
  // With an opener set, the page goes to it as a plain address, and the front end gets a toast
  // about the browser instead of an open call.
  p.open_web_view("https://pay.test/?u=1");
  p.set_clipboard("VQ123");
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.test/a b;rm -rf", "whatsapp://send?phone=1",
                                              "https://pay.test/?u=1"}));
  EXPECT_EQ(shown, (std::vector<std::string>{"open:https://example.test/a b;rm -rf", "open:whatsapp://send?phone=1",
                                             "toast:The page opened in your browser", "copy:VQ123"}));
  EXPECT_EQ(clipboard, (std::vector<std::string>{"VQ123"}));
}

// Runs a real child process to see exactly which arguments open_with_desktop passes. PATH is
// changed for the whole process, so it is put back before any assertion can leave the test early.
TEST(DesktopPlatform, TheDesktopOpenerRunsItsProgramWithTheAddressAsOneArgument) {
  // A stand-in xdg-open on PATH records its arguments.
  const std::string dir = ::testing::TempDir() + "opener_test";
  std::filesystem::create_directories(dir);
  const std::string out = dir + "/args";
  // A result left by an earlier run would satisfy the polling loop below before the new process
  // has written anything.
  std::filesystem::remove(out);
  {
    std::ofstream f(dir + "/xdg-open");
    // Writes the argument count and then each argument, every one followed by a bar, because
    // printf reuses its format. One argument gives "1|address|"; an address split at its space
    // would give a count of 2.
    f << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > " << out << "\n";
  }
  std::filesystem::permissions(dir + "/xdg-open", std::filesystem::perms::owner_all);
  // The old value is copied into a string because setenv may invalidate the pointer that getenv
  // returned.
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (dir + ":" + path).c_str(), 1);
  // The address holds &, $(id), a space and quotes, all of which a shell would act on. They arrive
  // unchanged only if no shell parses the address.
  const bool started = engine::open_with_desktop("https://x.test/?a=1&b=$(id) 'q'");
  ::setenv("PATH", path.c_str(), 1);
  ASSERT_TRUE(started);
  std::string args;
  // The program runs on its own, so its output is polled for at most 200 x 10 ms, or 2 seconds,
  // and the loop ends at the first non-empty line.
  for (int i = 0; i < 200 && args.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::getline(in, args);
  }
  EXPECT_EQ(args, "1|https://x.test/?a=1&b=$(id) 'q'|");
}

TEST(DesktopPlatform, SettingsOverrideDeviceFactsAndLogWhenNoListener) {
  engine::DesktopPlatform p;
  p.set_device_model("SM-G960F");
  p.set_device_name("Galaxy");
  p.set_package_version_code(7);
  p.set_thermal_status(engine::ThermalStatus::Severe);
  p.set_internet_reachable(false);
  p.set_sleep_timeout(engine::SleepTimeout::NeverSleep);
  p.set_clipboard("hello");
  EXPECT_EQ(p.device_model(), "SM-G960F");
  EXPECT_EQ(p.device_name(), "Galaxy");
  EXPECT_EQ(p.package_version_code(), 7);
  EXPECT_EQ(p.thermal_status(), engine::ThermalStatus::Severe);
  EXPECT_FALSE(p.internet_reachable());
  EXPECT_EQ(p.sleep_timeout(), engine::SleepTimeout::NeverSleep);
  EXPECT_EQ(p.clipboard(), "hello");

  // Capture starts after the setters, so the text found in the log comes from the toast, which has
  // no listener to go to.
  engine::LogCapture log;
  p.toast("check internet connection");
  EXPECT_TRUE(log.contains("check internet connection"));
}

TEST(FakePlatform, RecordsCallsAndAnswersWhatTheTestSets) {
  engine::FakePlatform p;
  // Even a call told to fail is recorded, so a test can check both the answer and the attempted
  // address.
  p.open_url_fails = true;
  EXPECT_FALSE(p.open_url("whatsapp://send?phone=1"));
  p.share_text("t", "Share via");
  p.set_clipboard("hello");
  p.set_sleep_timeout(engine::SleepTimeout::NeverSleep);
  p.toast("a", engine::ToastDuration::Long);
  EXPECT_EQ(p.opened_urls, (std::vector<std::string>{"whatsapp://send?phone=1"}));
  EXPECT_EQ(p.shares, (std::vector<engine::ShareRequest>{{.text = "t", .chooser_title = "Share via"}}));
  EXPECT_EQ(p.clipboard(), "hello");
  EXPECT_EQ(p.sleep_timeout_calls, (std::vector<engine::SleepTimeout>{engine::SleepTimeout::NeverSleep}));
  EXPECT_EQ(p.toasts, (std::vector<engine::FakePlatform::Toast>{{"a", engine::ToastDuration::Long}}));
  p.model = "M";
  p.name = "N";
  EXPECT_EQ(p.device_model() + "_" + p.device_name(), "M_N");
}

TEST(Platform, QuitAndPauseStateWithListeners) {
  engine::FakePlatform p;
  int quits = 0;
  std::vector<bool> pauses;
  p.quit_asked.connect([&] { ++quits; });
  p.pause_changed.connect([&](bool paused) { pauses.push_back(paused); });

  // pause_changed reports transitions, not calls: starting from not paused, the four calls false,
  // true, true, false give just {true, false}.
  p.set_paused(false);  // no change
  p.set_paused(true);
  p.set_paused(true);
  EXPECT_TRUE(p.paused());
  p.set_paused(false);
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));

  EXPECT_FALSE(p.quit_requested());
  // The request is a latch: the second call finds it already set and quit_asked does not fire
  // again.
  p.request_quit();
  p.request_quit();
  EXPECT_TRUE(p.quit_requested());
  EXPECT_EQ(quits, 1);
}

TEST(WebView, ReportsNavigationAndCloseOnce) {
  engine::FakePlatform p;
  auto view = p.open_web_view("https://pay.test/?id=5&amount=100&order_id=77");
  ASSERT_EQ(p.web_views.size(), 1u);
  EXPECT_TRUE(view->is_open());
  EXPECT_FALSE(view->visible());
  view->set_frame({0, 0, 1920, 1080});
  view->show();
  EXPECT_TRUE(view->visible());

  // The handlers are connected after the view opened, so the first address is missing from urls
  // but still counts in history(): the opening page plus /done makes 2.
  std::vector<std::string> urls;
  int closes = 0;
  view->url_changed.connect([&](const std::string& u) { urls.push_back(u); });
  view->closed.connect([&] { ++closes; });
  view->load_url("https://pay.test/done");
  view->close();
  view->close();
  view->load_url("https://pay.test/after");  // closed: ignored
  // A closed view cannot be shown again, which the visible() check below confirms. Its frame and
  // history can still be read.
  view->show();
  EXPECT_EQ(urls, (std::vector<std::string>{"https://pay.test/done"}));
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(view->visible());
  EXPECT_EQ(view->history().size(), 2u);
  EXPECT_EQ(view->frame(), (engine::WebView::Frame{0, 0, 1920, 1080}));
}

}  // namespace
