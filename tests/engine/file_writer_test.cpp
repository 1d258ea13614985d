/*
 * Checks the queued file writer: callers hand over a whole file and go on, while the disk work
 * happens later. A write hook, called before each step, stands in for a failing or slow disk, and
 * flush_file_writes waits for the queue to empty. Reads, existence checks and removals made
 * meanwhile must answer as if the queued work were already done. The hook is shared by the
 * process, so it is installed through a guard whose scope also marks when the writes have
 * finished.
 */
#include "engine/file_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Counts hidden names too, so a leftover temporary file shows up as one entry too many.
std::size_t entries_in(const fs::path& folder) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
  return n;
}

// The hook is the disk of every write in the process: each test puts it back.
struct HookGuard {
  // The hook is asked at each step of a write: true lets the step go on, false makes it fail.
  explicit HookGuard(engine::WriteHook h) { engine::set_write_hook(std::move(h)); }
  ~HookGuard() {
    // The flush must come first. Writes still in the queue would otherwise run without the hook,
    // or call it after the locals it refers to are gone.
    engine::flush_file_writes();
    engine::set_write_hook({});
  }
};

std::string on_disk(const fs::path& p) {
  engine::flush_file_writes();
  return engine::read_file(p).value_or("<none>");
}

TEST(FileWriter, ASaveInterruptedAtAnyStepLeavesTheOldFileWholeAndNoTemporary) {
  const engine::WriteStep steps[] = {engine::WriteStep::Write, engine::WriteStep::Sync, engine::WriteStep::Rename};
  const char* names[] = {"write failed", "fsync failed", "rename failed"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    engine::TempFolder tmp;
    const auto file = tmp / "record.json";
    ASSERT_TRUE(engine::write_file_atomic(file, "the old record, whole"));
    engine::LogCapture log;
    {
      // Only step i fails. With i = 1 the Write step passes, Sync is refused, and the log must say
      // "fsync failed".
      HookGuard fail([&](engine::WriteStep s, const fs::path&) { return s != steps[i]; });
      engine::write_file_queued(file, "the new record, longer than the old one");
    }
    EXPECT_EQ(on_disk(file), "the old record, whole");
    EXPECT_EQ(entries_in(tmp.path()), 1u) << "the temporary file was removed";
    EXPECT_TRUE(log.contains(names[i]));
    // The disk is back: the next save goes through whole.
    engine::write_file_queued(file, "the new record");
    EXPECT_EQ(on_disk(file), "the new record");
    EXPECT_EQ(entries_in(tmp.path()), 1u);
  }
}

TEST(FileWriter, ManyQueuedWritesLandInOrderAndReadsSeeTheNewest) {
  engine::TempFolder tmp;
  std::mutex m;
  std::vector<std::pair<int, int>> landed;  // (file, write) in the order they reached the disk
  {
    // A slow disk, so that the queue fills up while the writer works.
    HookGuard slow([](engine::WriteStep s, const fs::path&) {
      // Sleeping in one step only gives each write a single 2 ms delay, slower than the loop below
      // queues new ones.
      if (s == engine::WriteStep::Sync) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      return true;
    });
    for (int w = 0; w < 120; ++w) {
      const int f = w % 4;
      const auto file = tmp / ("f" + std::to_string(f));
      // The callback can run on the writer's thread, hence the lock; f and w are copied because
      // the loop has moved on by then.
      engine::write_file_queued(file, std::to_string(w), engine::owner_read_write, [&, f, w](bool ok) {
        ASSERT_TRUE(ok);
        std::lock_guard lock(m);
        landed.emplace_back(f, w);
      });
      ASSERT_EQ(engine::read_file(file), std::to_string(w)) << "a read sees the newest copy, queued or not";
      ASSERT_TRUE(engine::file_exists(file));
    }
  }
  // The last write to file f is number 116 + f: of the final four, 116 % 4 is 0 and 119 % 4 is 3.
  for (int f = 0; f < 4; ++f) EXPECT_EQ(on_disk(tmp / ("f" + std::to_string(f))), std::to_string(116 + f));
  // Writes that were still waiting gave way to newer ones; what went out kept the asked order.
  ASSERT_FALSE(landed.empty());
  // The numbers must rise across the four files together, so order is kept between files and not
  // just within one.
  for (std::size_t i = 1; i < landed.size(); ++i) EXPECT_LT(landed[i - 1].second, landed[i].second);
  EXPECT_EQ(landed.back().second, 119);
  EXPECT_EQ(entries_in(tmp.path()), 4u);
}

// The frame hands a save over and goes on; the disk's slowness is the writer thread's.
TEST(FileWriter, ASaveOnASlowDiskDoesNotHoldTheCaller) {
  engine::TempFolder tmp;
  engine::Preferences::reset_for_tests(tmp.path());
  constexpr auto kSlowSync = std::chrono::milliseconds(300);
  {
    HookGuard slow([&](engine::WriteStep s, const fs::path&) {
      if (s == engine::WriteStep::Sync) std::this_thread::sleep_for(kSlowSync);
      return true;
    });
    engine::Preferences::instance().set_int("a", 1);
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(engine::Preferences::instance().save());
    engine::write_file_queued(tmp / "round.nms", "bets");
    // One sync in the calling thread would take 300 ms and break the 150 ms limit. The time is
    // taken inside the scope because the guard's destructor waits for the slow writes.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, kSlowSync / 2);
  }
  engine::Preferences::reset_for_tests(tmp.path());  // the next run reads what reached the disk
  EXPECT_EQ(engine::Preferences::instance().get_int("a"), 1);
  EXPECT_EQ(on_disk(tmp / "round.nms"), "bets");
}

TEST(FileWriter, ARemovalFollowsTheWritesQueuedBeforeIt) {
  engine::TempFolder tmp;
  const auto file = tmp / "andar.nms";
  {
    HookGuard slow([](engine::WriteStep, const fs::path&) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      return true;
    });
    engine::write_file_queued(file, "one");
    engine::write_file_queued(tmp / "other", "x");
    engine::write_file_queued(file, "two");
    // At 5 ms a step the earlier writes are probably still waiting here, yet the file must already
    // look gone; neither "one" nor "two" may bring it back.
    EXPECT_TRUE(engine::remove_file(file));
    EXPECT_FALSE(engine::file_exists(file));
    EXPECT_EQ(engine::read_file(file), std::nullopt);
    engine::write_file_queued(file, "three");
    EXPECT_EQ(engine::read_file(file), "three");
  }
  EXPECT_EQ(on_disk(file), "three");
  EXPECT_TRUE(engine::remove_file(file));
  EXPECT_FALSE(engine::file_exists(file));
  // Removing one file leaves the write queued for its neighbour alone.
  EXPECT_EQ(on_disk(tmp / "other"), "x");
}

}  // namespace
