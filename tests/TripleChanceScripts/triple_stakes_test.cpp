#include "TripleFun/TripleStakes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using TripleChance::GamePlay::TripleStakes;
using Phase = TripleStakes::Phase;

TEST(TripleStakes, SpotsReadBack) {
  const struct {
    int kind, number;
    std::string spot;
  } cases[] = {{1, 3, "s3"}, {2, 45, "d45"}, {3, 123, "t123"}, {3, 0, "t0"}};
  for (const auto& c : cases) {
    EXPECT_EQ(TripleStakes::Spot(c.kind, c.number), c.spot);
    EXPECT_EQ(TripleStakes::Parse(c.spot), std::make_pair(c.kind, c.number));
  }
  for (const char* bad : {"", "s", "x3", "s-1", "s3x", "d 4"}) EXPECT_EQ(TripleStakes::Parse(bad).first, 0) << bad;
}

// A send's reply that comes after its round's result settles it: the next round opens with
// nothing confirmed. A send made after the result goes for the next round and stays confirmed.
TEST(TripleStakes, LateReplyAfterTheResultSettles) {
  const struct {
    bool sentAfterResult;
    bool confirmedInNext;
  } cases[] = {{false, false}, {true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sentAfterResult);
    TripleStakes t;
    t.Report(1000);
    t.Open(41, true);
    if (c.sentAfterResult) t.Result();
    ASSERT_TRUE(t.Place(1, 3, 100));
    t.Send();
    if (!c.sentAfterResult) t.Result();  // the reply is still to come
    EXPECT_TRUE(t.Sending());
    ASSERT_TRUE(t.Place(2, 7, 50));  // a chip of the next round meanwhile
    t.Accept(900);
    EXPECT_DOUBLE_EQ(t.Shown(), 850);
    EXPECT_TRUE(t.HasPlaced());  // kept, not given back by the settling
    t.Open(42, true);
    EXPECT_EQ(t.Confirmed(), c.confirmedInNext);
    EXPECT_DOUBLE_EQ(t.RoundTotal(), c.confirmedInNext ? 150 : 50);
  }
}

// Phases: the cut-off gives back what was never sent; the result settles what was taken.
TEST(TripleStakes, CutOffAndResult) {
  TripleStakes t;
  t.Report(500);
  t.Open(41, true);
  EXPECT_EQ(t.phase(), Phase::Betting);
  ASSERT_TRUE(t.Place(1, 1, 100));
  t.Send();
  t.Accept(400);
  ASSERT_TRUE(t.Place(1, 2, 50));
  EXPECT_DOUBLE_EQ(t.CloseBetting(), 50);
  EXPECT_EQ(t.phase(), Phase::Closed);
  EXPECT_DOUBLE_EQ(t.Shown(), 400);
  EXPECT_TRUE(t.Confirmed());
  t.Result();
  EXPECT_EQ(t.phase(), Phase::Between);
  EXPECT_FALSE(t.Confirmed());
  EXPECT_DOUBLE_EQ(t.RoundTotal(), 0);
  t.Open(42, false);  // opened past its cut-off
  EXPECT_EQ(t.phase(), Phase::Closed);
}

// A round whose result never reached the table (the link was down): its taken stakes go with
// it when the next round opens, so that round's board is open. Placed chips and a send for the
// new round stay.
TEST(TripleStakes, MissedResultSettlesAtTheNextRound) {
  TripleStakes t;
  t.Report(1000);
  t.Open(41, true);
  ASSERT_TRUE(t.Place(1, 3, 100));
  t.Send();
  t.Accept(900);
  ASSERT_TRUE(t.Place(2, 7, 50));
  t.Open(42, true);
  EXPECT_FALSE(t.Confirmed());
  EXPECT_TRUE(t.HasPlaced());
  EXPECT_DOUBLE_EQ(t.RoundTotal(), 50);
  EXPECT_DOUBLE_EQ(t.Shown(), 850);
}

// Clear-specific's entry: every placed stake on the number, whichever board; sent and held
// stakes stay.
TEST(TripleStakes, GiveBackANumber) {
  TripleStakes t;
  t.Report(1000);
  t.Open(41, true);
  t.Restore(1, 5, 40);
  ASSERT_TRUE(t.Place(1, 5, 10));
  ASSERT_TRUE(t.Place(2, 5, 20));
  ASSERT_TRUE(t.Place(3, 5, 30));
  ASSERT_TRUE(t.Place(3, 6, 5));
  EXPECT_DOUBLE_EQ(t.GiveBackNumber(5), 60);
  EXPECT_DOUBLE_EQ(t.Shown(), 995);
  EXPECT_DOUBLE_EQ(t.RoundTotal(), 45);
  EXPECT_DOUBLE_EQ(t.GiveBackAll(), 5);
  EXPECT_TRUE(t.Confirmed());  // the restored stake is the server's
}

}  // namespace
