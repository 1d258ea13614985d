// The socket link against the local test server: burst throughput through the frame
// step, emit -> echo -> handler round trip at 60 frames a second, and the cost of idling.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "net/socket_client.h"
#include "tests/support/backend.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kFrame = std::chrono::microseconds(16667);

struct Link {
  test_support::Backend backend;
  std::unique_ptr<net::SocketClient> client;
  Link() {
    net::SocketSettings s;
    s.host = backend.host();
    s.access_token = backend.token();
    client = std::make_unique<net::SocketClient>(s);
    int opens = 0;
    client->on("open", {this, "bench"}, [&](auto&, auto&) { ++opens; });
    client->connect();
    test_support::run_until([&] { client->poll(); }, [&] { return opens >= 2; }, std::chrono::seconds(10));
    client->off_all("open");
  }
};

Link& link() {
  static Link l;
  return l;
}

double cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double rss_mb() {
  std::ifstream f("/proc/self/status");
  std::string key;
  while (f >> key) {
    if (key == "VmRSS:") {
      double kb = 0;
      f >> kb;
      return kb / 1024.0;
    }
  }
  return 0;
}

// A connected client in a 60 Hz frame loop doing nothing else, for 10 s.
void BM_SocketIdle(benchmark::State& state) {
  auto& l = link();
  for (auto _ : state) {
    const double cpu0 = cpu_seconds();
    const auto t0 = Clock::now();
    auto next = t0;
    while (Clock::now() - t0 < std::chrono::seconds(10)) {
      l.client->poll();
      next += kFrame;
      std::this_thread::sleep_until(next);
    }
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(wall);
    state.counters["cpu_percent_of_core"] = 100.0 * (cpu_seconds() - cpu0) / wall;
    state.counters["rss_mb"] = rss_mb();
    state.counters["link_up"] = l.client->is_link_up();
  }
}
BENCHMARK(BM_SocketIdle)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// A client whose server cannot be reached, in a 60 Hz frame loop for 10 s: the spaced
// attempts and the waits cost next to nothing.
void BM_SocketUnreachable(benchmark::State& state) {
  net::SocketSettings s;
  s.host = "127.0.0.1:1";
  s.access_token = "1234";
  engine::LogCapture quiet;  // one line per failed attempt
  for (auto _ : state) {
    net::SocketClient client(s);
    int attempts = 0;
    client.on("error", {&attempts, "bench"}, [&](auto&, auto&) { ++attempts; });
    const double cpu0 = cpu_seconds();
    const auto t0 = Clock::now();
    client.connect();
    for (auto next = t0; Clock::now() - t0 < std::chrono::seconds(10);) {
      client.poll();
      next += kFrame;
      std::this_thread::sleep_until(next);
    }
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(wall);
    state.counters["cpu_percent_of_core"] = 100.0 * (cpu_seconds() - cpu0) / wall;
    state.counters["attempts"] = attempts;
  }
}
BENCHMARK(BM_SocketUnreachable)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// 100 000 server events: from the server's send to the last handler call, with the main
// thread polling once per 60 Hz frame (the figure), or flat out; and the dispatch alone.
void BM_SocketBurst(benchmark::State& state) {
  auto& l = link();
  constexpr int kEvents = 100000;
  long handled = 0;
  l.client->on("OnBotsData", {&handled, "bench"}, [&](auto&, const nlohmann::json& d) {
    handled += d.is_object();
  });
  double dispatch_rate = 0, receive_rate = 0, server_ms = 0, spin_rate = 0;
  for (auto _ : state) {
    // As the app runs it: one poll per 60 Hz frame.
    handled = 0;
    const auto t0 = Clock::now();
    l.backend.push("latest", "OnBotsData", {{"chip", 10}, {"spot", "andar"}, {"playerId", "VQ1234567890"}},
                   kEvents);
    for (auto next = t0; handled < kEvents && Clock::now() - t0 < std::chrono::seconds(30);) {
      l.client->poll();
      next += kFrame;
      std::this_thread::sleep_until(next);
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());

    // The main thread polling flat out instead (it then competes for the inbox's lock).
    handled = 0;
    const auto s0 = Clock::now();
    l.backend.push("latest", "OnBotsData", {{"chip", 10}, {"spot", "andar"}, {"playerId", "VQ1234567890"}},
                   kEvents);
    while (handled < kEvents && Clock::now() - s0 < std::chrono::seconds(30)) l.client->poll();
    spin_rate = kEvents / std::chrono::duration<double>(Clock::now() - s0).count();

    // Dispatch alone: let the whole burst queue up first, then one frame hands it over.
    handled = 0;
    const auto q0 = Clock::now();
    l.backend.push("latest", "OnBotsData", {{"chip", 10}, {"spot", "andar"}, {"playerId", "VQ1234567890"}},
                   kEvents);
    server_ms = std::chrono::duration<double, std::milli>(Clock::now() - q0).count();
    while (l.client->queued() < static_cast<std::size_t>(kEvents) && Clock::now() - q0 < std::chrono::seconds(30))
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    const auto d0 = Clock::now();
    receive_rate = kEvents / std::chrono::duration<double>(d0 - q0).count();
    l.client->poll();
    dispatch_rate = kEvents / std::chrono::duration<double>(Clock::now() - d0).count();
  }
  l.client->off_all("OnBotsData");
  state.SetItemsProcessed(state.iterations() * kEvents);
  state.counters["spinning_poll_events_per_s"] = spin_rate;
  state.counters["framed_events_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kEvents), benchmark::Counter::kIsRate);
  state.counters["dispatch_only_events_per_s"] = dispatch_rate;
  state.counters["received_and_parsed_per_s"] = receive_rate;  // server send included
  state.counters["server_queue_ms"] = server_ms;                // the server's own encode time
  state.counters["handled_last"] = static_cast<double>(handled);
}
BENCHMARK(BM_SocketBurst)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// Emit right after the frame's poll (the worst place in a frame), the server echoes, the
// handler runs at a later poll. Frames at 60 Hz; 300 round trips.
void BM_SocketEchoRoundTrip(benchmark::State& state) {
  auto& l = link();
  Clock::time_point sent_at;
  std::vector<double> rtt_ms;
  bool waiting = false;
  l.client->on("echo", {&rtt_ms, "bench"}, [&](auto&, auto&) {
    rtt_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent_at).count());
    waiting = false;
  });
  for (auto _ : state) {
    rtt_ms.clear();
    auto next = Clock::now();
    for (int frame = 0; rtt_ms.size() < 300 && frame < 3000; ++frame) {
      l.client->poll();
      if (!waiting) {
        waiting = true;
        sent_at = Clock::now();
        l.client->emit("echo", {{"frame", frame}});
      }
      next += kFrame;
      std::this_thread::sleep_until(next);
    }
    std::sort(rtt_ms.begin(), rtt_ms.end());
    const auto at = [&](double q) { return rtt_ms.empty() ? 0 : rtt_ms[static_cast<std::size_t>(q * (rtt_ms.size() - 1))]; };
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = rtt_ms.empty() ? 0 : rtt_ms.back();
    state.counters["samples"] = static_cast<double>(rtt_ms.size());
    state.SetIterationTime(1);
  }

  // The link itself, without the frame wait: poll in a tight loop.
  std::vector<double> tight;
  for (int i = 0; i < 300; ++i) {
    const std::size_t before = rtt_ms.size();
    sent_at = Clock::now();
    l.client->emit("echo", {{"i", i}});
    while (rtt_ms.size() == before && Clock::now() - sent_at < std::chrono::seconds(2)) l.client->poll();
    if (rtt_ms.size() > before) tight.push_back(rtt_ms.back());
  }
  std::sort(tight.begin(), tight.end());
  if (!tight.empty()) {
    state.counters["tight_median_ms"] = tight[tight.size() / 2];
    state.counters["tight_p99_ms"] = tight[static_cast<std::size_t>(0.99 * (tight.size() - 1))];
  }
  l.client->off_all("echo");
}
BENCHMARK(BM_SocketEchoRoundTrip)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
