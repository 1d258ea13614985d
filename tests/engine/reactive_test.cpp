/*
 * Checks the observer types that carry changes to listeners. A Subject forwards each push to the
 * observers it has at that moment, while a ReactiveValue also holds a current value, tells a new
 * observer about it at once and ignores a set to an equal value. A Subscription keeps its observer
 * attached until it is disposed, reassigned or destroyed. Pushes made from inside an observer wait
 * until the round in progress is finished, which the later tests rely on.
 */
#include "engine/reactive.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>

#include "engine/log.h"

namespace {

TEST(ReactiveValue, NewObserverHearsCurrentThenOnlyChanges) {
  engine::ReactiveValue<int> balance(100);
  std::vector<int> heard;
  auto sub = balance.subscribe([&](int v) { heard.push_back(v); });
  balance.set(100);  // same value: nobody told
  balance.set(250);
  balance = 250;
  balance = 0;
  EXPECT_EQ(heard, (std::vector<int>{100, 250, 0}));
  EXPECT_EQ(balance.value(), 0);

  sub.dispose();
  EXPECT_FALSE(sub.active());
  balance.set(1);
  EXPECT_EQ(heard.size(), 3u);
  EXPECT_EQ(balance.observer_count(), 0u);
}

TEST(Subject, ForwardsOnlyLaterPushesInSubscriptionOrder) {
  engine::Subject<std::string> events;
  events.push("before");
  std::vector<std::string> heard;
  auto a = events.subscribe([&](const std::string& s) { heard.push_back("a:" + s); });
  auto b = events.subscribe([&](const std::string& s) { heard.push_back("b:" + s); });
  events.push("x");
  events.push("x");  // a stream repeats what it is given
  EXPECT_EQ(heard, (std::vector<std::string>{"a:x", "b:x", "a:x", "b:x"}));
}

// Lifetimes are independent both ways: a subscription that ends detaches its observer, and one
// that outlives its source can still be disposed.
TEST(Subscription, EndsWhenDestroyedOrReassignedAndOutlivesItsSource) {
  std::vector<int> heard;
  auto source = std::make_unique<engine::Subject<int>>();
  {
    auto sub = source->subscribe([&](int v) { heard.push_back(v); });
    source->push(1);
  }
  source->push(2);
  EXPECT_EQ(heard, (std::vector<int>{1}));

  auto sub = source->subscribe([&](int v) { heard.push_back(10 + v); });
  sub = source->subscribe([&](int v) { heard.push_back(20 + v); });  // the first one ends
  source->push(3);
  // 23 is 20 + 3 from the second observer. A 13 would mean that the replaced one was still
  // attached.
  EXPECT_EQ(heard, (std::vector<int>{1, 23}));
  EXPECT_EQ(source->observer_count(), 1u);

  source.reset();
  sub.dispose();  // the source is gone: nothing to do, nothing breaks

  engine::SubscriptionSet set;
  engine::Subject<int> other;
  set += other.subscribe([&](int v) { heard.push_back(v); });
  set += other.subscribe([&](int v) { heard.push_back(v); });
  set.dispose_all();
  other.push(9);
  EXPECT_EQ(heard.back(), 23);
}

// In the first round a runs and removes itself and c, so b is heard but c is not. In the second
// round only b is left, which gives a, b, b.
TEST(Subject, ObserversMayUnsubscribeAnyoneWhileNotified) {
  engine::Subject<int> s;
  std::vector<std::string> heard;
  engine::Subscription a, b, c;
  a = s.subscribe([&](int) {
    heard.push_back("a");
    a.dispose();  // itself
    c.dispose();  // a later one: skipped in this round already
  });
  b = s.subscribe([&](int) { heard.push_back("b"); });
  c = s.subscribe([&](int) { heard.push_back("c"); });
  s.push(1);
  s.push(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "b"}));
}

// The first observer deletes the value in the middle of a round. The second must still hear "end",
// so the round cannot depend on the ReactiveValue object staying alive.
TEST(Subject, ObserverMayDestroyTheSourceWhileNotified) {
  auto value = std::make_unique<engine::ReactiveValue<std::string>>("start");
  std::vector<std::string> heard;
  engine::Subscription first = value->subscribe([&](const std::string& v) {
    heard.push_back("1:" + v);
    if (v == "end") value.reset();
  });
  engine::Subscription second = value->subscribe([&](const std::string& v) { heard.push_back("2:" + v); });
  value->set("end");
  EXPECT_EQ(value, nullptr);
  EXPECT_EQ(heard, (std::vector<std::string>{"1:start", "2:start", "1:end", "2:end"}));
}

TEST(ReactiveValue, ChangesMadeWhileNotifyingArriveInOrderForEveryone) {
  engine::ReactiveValue<int> v(0);
  std::vector<std::string> heard;
  auto a = v.subscribe([&](int x) {
    heard.push_back("a" + std::to_string(x));
    if (x == 1) v.set(2);  // a correction made by the first observer
  });
  auto b = v.subscribe([&](int x) { heard.push_back("b" + std::to_string(x)); });
  // Drops the 0 that each observer heard on subscribing, leaving just the rounds under test.
  heard.clear();
  v.set(1);
  // b hears 1 before 2, never 2 before 1.
  EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "a2", "b2"}));
  EXPECT_EQ(v.value(), 2);
}

// An exception from one observer must not reach the code that pushed or stop the observers behind
// it.
TEST(Subject, ThrowingObserverIsLoggedAndTheNextRuns) {
  engine::Subject<int> s;
  int later = 0;
  auto a = s.subscribe([](int) { throw std::runtime_error("boom"); });
  auto b = s.subscribe([&](int v) { later = v; });
  engine::LogCapture log;
  s.push(7);
  EXPECT_EQ(later, 7);
  EXPECT_TRUE(log.contains("boom"));
}

// The new observer joins between two queued pushes: 2 was queued before it subscribed and 3 after,
// so it hears only 3. The test for x == 1 keeps the later rounds from subscribing again.
TEST(Subject, ObserverAddedDuringNotifyHearsOnlyLaterPushes) {
  engine::Subject<int> s;
  std::vector<int> late_heard;
  std::optional<engine::Subscription> late;
  auto a = s.subscribe([&](int x) {
    if (x == 1) {
      s.push(2);  // queued behind the round in progress
      late = s.subscribe([&](int y) { late_heard.push_back(y); });
      s.push(3);
    }
  });
  s.push(1);
  EXPECT_EQ(late_heard, (std::vector<int>{3}));
}

// When the observer joins, the current value is already 3 while the rounds for 2 and 3 still wait.
// It hears 3 on subscribing, and those older rounds must then pass it by, or it would go back to 2
// and repeat 3.
TEST(ReactiveValue, ObserverAddedDuringNotifyHearsTheLatestValueOnceThenChanges) {
  engine::ReactiveValue<int> v(0);
  std::vector<int> late_heard;
  std::optional<engine::Subscription> late;
  auto a = v.subscribe([&](int x) {
    if (x == 1) {
      v.set(2);
      v.set(3);
      late = v.subscribe([&](int y) { late_heard.push_back(y); });
    }
  });
  v.set(1);
  EXPECT_EQ(late_heard, (std::vector<int>{3})) << "not 3, 2, 3";
  v.set(4);
  EXPECT_EQ(late_heard, (std::vector<int>{3, 4}));
}

TEST(ReactiveValue, ObserverAddedDuringNotifyHearsCurrentValueOnce) {
  engine::ReactiveValue<int> v(0);
  std::vector<int> late_heard;
  std::optional<engine::Subscription> late;
  auto a = v.subscribe([&](int x) {
    // Here the observer joins in the middle of the round for 5. It gets 5 from subscribing, and
    // that same round must not deliver it a second time.
    if (x == 5 && !late) late = v.subscribe([&](int y) { late_heard.push_back(y); });
  });
  v.set(5);
  EXPECT_EQ(late_heard, (std::vector<int>{5}));
  v.set(6);
  EXPECT_EQ(late_heard, (std::vector<int>{5, 6}));
}

}  // namespace
