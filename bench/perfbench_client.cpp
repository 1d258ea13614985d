// The socket client against the side-by-side bench server (shared/perfbench): connect,
// burst, echo round trips, idle; prints one JSON line of figures. The main thread runs
// frames at 60 Hz and polls once per frame, as the program does; VANTOR_BENCH_POLL=spin
// polls flat out instead, which shows the net layer alone.
//   perfbench_client ws://127.0.0.1:PORT [burst_n] [echo_n] [idle_s] [settle_ms]
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/socket_client.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kFrame = std::chrono::microseconds(16667);

double cpu_ms() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e6 +
          static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec)) / 1e3;
}

// CPU of every thread but the main one (the client's own threads), in nanoseconds: each
// thread's own CPU clock, named by its id as the kernel encodes it (scheduler clock, per
// thread). The clock-tick figures of /proc/.../stat are too coarse for an idle link.
double other_threads_cpu_ms() {
  const std::string self = std::to_string(getpid());
  double ms = 0;
  DIR* dir = opendir("/proc/self/task");
  if (!dir) return 0;
  while (const dirent* e = readdir(dir)) {
    const std::string tid = e->d_name;
    if (tid == "." || tid == ".." || tid == self) continue;
    const auto clock = static_cast<clockid_t>((~static_cast<unsigned>(std::stoi(tid)) << 3) | 6u);
    timespec t{};
    if (clock_gettime(clock, &t) == 0)
      ms += static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
  }
  closedir(dir);
  return ms;
}

long status_kb(const std::string& key) {
  std::ifstream f("/proc/self/status");
  std::string k;
  while (f >> k) {
    if (k == key + ":") {
      long kb = 0;
      f >> kb;
      return kb;
    }
    f.ignore(1 << 12, '\n');
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: perfbench_client ws://127.0.0.1:PORT [burst_n] [echo_n] [idle_s] [settle_ms]\n";
    return 2;
  }
  const std::string url = argv[1];
  const int burst_n = argc > 2 ? std::atoi(argv[2]) : 100000;
  const int echo_n = argc > 3 ? std::atoi(argv[3]) : 1000;
  const int idle_s = argc > 4 ? std::atoi(argv[4]) : 10;
  const int settle_ms = argc > 5 ? std::atoi(argv[5]) : 500;
  const char* mode = std::getenv("VANTOR_BENCH_POLL");
  const bool spin = mode && std::string(mode) == "spin";

  net::SocketSettings settings;
  settings.host = url;
  settings.access_token = "1234";
  net::SocketClient client(settings);

  // One frame: a poll, then (framed) sleep to the next 60 Hz tick.
  auto next = Clock::now();
  const auto frame = [&] {
    client.poll();
    if (spin) return;
    next += kFrame;
    const auto now = Clock::now();
    if (next < now) next = now;  // a long frame does not make the next ones short
    std::this_thread::sleep_until(next);
  };
  const auto run_until = [&](const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto until = Clock::now() + limit;
    while (!done() && Clock::now() < until) frame();
    return done();
  };

  bool hello = false;
  client.on("hello", {&hello, "bench"}, [&](auto&, auto&) { hello = true; });
  long ticks = 0;
  bool order_ok = true;
  bool burst_done = false;
  Clock::time_point burst_end;
  client.on("tick", {&ticks, "bench"}, [&](auto&, const nlohmann::json& d) {
    const auto i = d.find("i");
    if (i == d.end() || !i->is_number_integer() || i->get<long>() != ticks) order_ok = false;
    ++ticks;
  });
  client.on("burst_done", {&burst_done, "bench"}, [&](auto&, auto&) {
    burst_end = Clock::now();
    burst_done = true;
  });
  Clock::time_point echo_sent;
  std::vector<double> echo_us;
  bool echo_back = false;
  client.on("echo", {&echo_us, "bench"}, [&](auto&, auto&) {
    echo_us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - echo_sent).count());
    echo_back = true;
  });

  client.connect();
  if (!run_until([&] { return hello; }, std::chrono::seconds(10))) {
    std::cerr << "no hello from " << url << "\n";
    return 1;
  }

  // Burst.
  const double burst_cpu0 = cpu_ms();
  const auto t0 = Clock::now();
  client.emit("burst", {{"n", burst_n}});
  run_until([&] { return burst_done; }, std::chrono::seconds(120));
  const double burst_cpu = cpu_ms() - burst_cpu0;
  const double burst_ms = std::chrono::duration<double, std::milli>(burst_end - t0).count();

  const auto settle_until = Clock::now() + std::chrono::milliseconds(settle_ms);
  while (Clock::now() < settle_until) frame();

  // Echo: one round trip at a time, each sent right after a frame's poll.
  const std::string pad(100, 'p');
  for (int i = 0; i < echo_n; ++i) {
    echo_back = false;
    echo_sent = Clock::now();
    client.emit("echo", {{"i", i}, {"pad", pad}});
    if (!run_until([&] { return echo_back; }, std::chrono::seconds(5))) break;
  }
  std::sort(echo_us.begin(), echo_us.end());
  const auto rank = [&](double q) {
    if (echo_us.empty()) return 0.0;
    const auto at = static_cast<std::size_t>(q * static_cast<double>(echo_us.size()));
    return echo_us[std::min(echo_us.size() - 1, at == 0 ? 0 : at - 1)];
  };

  // Idle.
  const double idle_cpu0 = cpu_ms();
  const double idle_threads0 = other_threads_cpu_ms();
  const auto idle_until = Clock::now() + std::chrono::seconds(idle_s);
  while (Clock::now() < idle_until) frame();
  const double idle_cpu = cpu_ms() - idle_cpu0;
  const double idle_threads = other_threads_cpu_ms() - idle_threads0;
  const long rss = status_kb("VmRSS");
  const long hwm = status_kb("VmHWM");
  const bool link_up = client.is_link_up();
  client.close();

  nlohmann::json out = {
      {"client", spin ? "vantor-spin" : "vantor-60hz"},
      {"burst_n", burst_n},
      {"ticks_received", ticks},
      {"order_ok", order_ok && ticks == burst_n},
      {"burst_ms", burst_ms},
      {"burst_events_per_s", burst_ms > 0 ? 1000.0 * ticks / burst_ms : 0},
      {"burst_cpu_ms", burst_cpu},
      {"burst_cpu_us_per_event", ticks > 0 ? 1000.0 * burst_cpu / static_cast<double>(ticks) : 0},
      {"echo_n", static_cast<long>(echo_us.size())},
      {"echo_p50_us", rank(0.5)},
      {"echo_p99_us", rank(0.99)},
      {"idle_cpu_ms", idle_cpu},
      {"idle_threads_cpu_ms", idle_threads},  // the client's own threads, not the main one
      {"link_up_after_idle", link_up},
      {"vmrss_kb", rss},
      {"vmhwm_kb", hwm},
  };
  std::cout << out.dump() << std::endl;
  return 0;
}
