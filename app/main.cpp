// The vantor program: settings from flags and the environment, then the frame loop at
// 60 frames per second on the steady clock, with the console front end on stdin/stdout.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "Shared/AppSettings.h"
#include "engine/console.h"
#include "engine/data_folder.h"
#include "engine/file_writer.h"
#include "engine/log.h"
#include "engine/log_file.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/window.h"
#include "engine/window_module.h"
#include "engine/world.h"
#include "scenes/register_all.h"

namespace {

std::atomic<bool> g_interrupted{false};

void on_signal(int) { g_interrupted = true; }

void usage() {
  std::cout << "usage: vantor [--host URL] [--token N] [--data DIR] [--set NAME=VALUE] [--verbose]\n"
               "  --host URL   API host (env VANTOR_HOST), e.g. http://127.0.0.1:3000 or https://...\n"
               "  --token N    socket access token (env VANTOR_TOKEN)\n"
               "  --data DIR   private data folder (env VANTOR_DATA)\n"
               "  --verbose    also print the log on stderr (it always goes to DIR/vantor.log)\n"
               "  --scene NAME start in scene NAME instead of the splash (Game: the offline table roulette)\n"
               "  --window / --console  the window (the default where a display exists) or the console only\n"
               "  --screenshot FILE [--after-frames N]  write a PNG of the window after N frames (120), then quit\n"
               "  --set NAME=VALUE  one of: profile_url rank_url safe_url shop_url diamond_add_url\n"
               "               diamond_offer_url payment_url_prefix recovery_host tls_ca_file\n"
               "               (the panel addresses follow --host unless set)\n";
}

std::string env_or(const char* name, std::string fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : fallback;
}

// The address settings a deployment may point elsewhere than the API host.
bool set_named(Shared::AppSettings& s, std::string_view assignment) {
  const auto eq = assignment.find('=');
  if (eq == std::string_view::npos) return false;
  const std::string_view name = assignment.substr(0, eq);
  const std::string value(assignment.substr(eq + 1));
  const std::pair<std::string_view, std::string*> table[] = {
      {"profile_url", &s.profile_url},     {"rank_url", &s.rank_url},
      {"safe_url", &s.safe_url},           {"shop_url", &s.shop_url},
      {"diamond_add_url", &s.diamond_add_url}, {"diamond_offer_url", &s.diamond_offer_url},
      {"payment_url_prefix", &s.payment_url_prefix}, {"recovery_host", &s.recovery_host},
      {"tls_ca_file", &s.tls_ca_file}};
  for (const auto& [key, field] : table)
    if (key == name) {
      *field = value;
      return true;
    }
  return false;
}

struct Options {
  bool verbose = false;
  bool ok = true;
  std::string scene;  // first scene instead of the splash ("Game": the table roulette)
  enum class Front { Auto, Window, Console } front = Front::Auto;
  std::string screenshot;  // written after `after_frames` frames, then the program ends
  long after_frames = 120;
};

Options parse(int argc, char** argv, Shared::AppSettings& s) {
  Options o;
  s.host = env_or("VANTOR_HOST", s.host);
  s.access_token = env_or("VANTOR_TOKEN", s.access_token);
  s.data_folder = env_or("VANTOR_DATA", s.data_folder);
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    auto value = [&](std::string& out) {
      if (const auto eq = a.find('='); eq != std::string_view::npos) {
        out = std::string(a.substr(eq + 1));
      } else if (i + 1 < argc) {
        out = argv[++i];
      } else {
        std::cerr << "missing value for " << a << "\n";
        o.ok = false;
      }
    };
    // "--host URL" or "--host=URL"; "--hostX" is no flag of ours.
    auto is = [&](std::string_view flag) {
      return a == flag || (a.starts_with(flag) && a.size() > flag.size() && a[flag.size()] == '=');
    };
    if (is("--host")) value(s.host);
    else if (is("--token")) value(s.access_token);
    else if (is("--data")) value(s.data_folder);
    else if (a == "--verbose") o.verbose = true;
    else if (is("--scene")) value(o.scene);
    else if (a == "--window") o.front = Options::Front::Window;
    else if (a == "--console") o.front = Options::Front::Console;
    else if (is("--screenshot")) value(o.screenshot);
    else if (is("--after-frames")) {
      std::string n;
      value(n);
      char* end = nullptr;
      o.after_frames = std::strtol(n.c_str(), &end, 10);
      if (n.empty() || *end != '\0' || o.after_frames < 1) {
        std::cerr << "--after-frames needs a whole number above 0\n";
        o.ok = false;
      }
    }
    else if (is("--set")) {
      std::string assignment;
      value(assignment);
      if (o.ok && !set_named(s, assignment)) {
        std::cerr << "unknown setting in --set " << assignment << "\n";
        o.ok = false;
      }
    }
    else {
      if (a != "--help" && a != "-h") std::cerr << "unknown option " << a << "\n";
      o.ok = false;
    }
  }
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  auto& settings = Shared::AppSettings::Get();
  const Options opts = parse(argc, argv, settings);
  if (!opts.ok) {
    usage();
    return 2;
  }
  if (!settings.data_folder.empty()) engine::set_data_folder(settings.data_folder);

  // The log goes to a file beside the preferences; the console stays for the screens.
  auto log_file = std::make_shared<engine::LogFile>(engine::data_folder() / "vantor.log");
  engine::set_log_sink([log_file](engine::LogLevel level, const std::string& line) {
    log_file->write((level == engine::LogLevel::Error ? "[error] " : "[info] ") + line);
  });
  engine::set_log_to_stderr(opts.verbose);

  std::signal(SIGINT, on_signal);
  std::signal(SIGTERM, on_signal);

  {
    auto desktop = std::make_unique<engine::DesktopPlatform>();
    // Pages and chat addresses open in the desktop's browser where there is a desktop.
    if (engine::desktop_session()) desktop->set_opener(engine::open_with_desktop);
    engine::set_platform(std::move(desktop));
  }
  engine::Preferences::instance().load();

  auto& world = engine::world();
  world.reset(std::make_unique<engine::SteadyClock>());
  scenes::register_all();
  if (!opts.scene.empty() && !world.has_scene(opts.scene)) {
    std::cerr << "no scene named " << opts.scene << "\n";
    return 2;
  }
  world.load_scene(!opts.scene.empty()                      ? std::string_view(opts.scene)
                   : world.has_scene(scenes::kFirstScene) ? scenes::kFirstScene
                                                          : std::string_view("Login"));

  // The window where a display exists; the console's commands work beside it from stdin.
  std::unique_ptr<engine::ProgramWindow> window;
  const bool want_window = opts.front == Options::Front::Window || !opts.screenshot.empty() ||
                           (opts.front == Options::Front::Auto && engine::WindowFrontEnd::display_available());
  if (want_window) {
    std::string why;
    window = engine::ProgramWindow::open(why);
    if (!window) {
      std::cerr << "vantor: no window (" << why << "); the console goes on alone\n";
      engine::log_error("window: " + why);
      if (!opts.screenshot.empty()) return 1;
    }
  }

  engine::ConsoleFrontEnd console(std::cout);
  std::cout << "vantor: connecting to " << settings.host << " (type help for commands)\n" << std::flush;

  // stdin is read on a thread of its own; lines reach the frame loop through the console.
  // Its end quits the console program; a window stays until it is closed.
  const bool quit_at_eof = !window;
  std::thread reader([&console, quit_at_eof] {
    std::string line;
    while (std::getline(std::cin, line)) console.submit(line);
    if (quit_at_eof) console.submit("quit");
  });
  reader.detach();

  using clock = std::chrono::steady_clock;
  constexpr auto frame = std::chrono::microseconds(16667);
  auto next = clock::now();
  long frames = 0;
  while (!world.quitting()) {
    if (g_interrupted || engine::platform().quit_requested()) world.application_quit();
    world.tick();
    if (window && !opts.screenshot.empty() && ++frames == opts.after_frames) {
      if (!window->save_png(opts.screenshot)) std::cerr << "vantor: the screenshot was not written\n";
      engine::platform().request_quit();
    }
    next += frame;
    const auto now = clock::now();
    if (now > next + frame) next = now;  // fell behind: do not try to catch up
    std::this_thread::sleep_until(next);
  }
  engine::Preferences::instance().save_if_dirty();
  engine::flush_file_writes();  // _Exit below runs no destructor: the queue is emptied here
  std::cout << "vantor: bye\n" << std::flush;
  // The reader thread may still sit in getline, holding stdin's lock: flushing every
  // stream (fflush(nullptr), exit()) would wait for that lock forever. Only the output
  // streams are flushed, and the program leaves without waiting for the reader.
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(0);
}
