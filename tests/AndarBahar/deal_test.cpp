// The deal from the server's card lists: the order, the stop after the winning card, the
// last five of long lists, and lists the deal must survive (short, out of the deck).
#include "AndarBahar/Gameplay/AndarBahar_RoundWinnerHandlercs.h"
#include "AndarBahar/Utility/Fuction.h"
#include "tests/AndarBahar/offline_fixture.h"

namespace andar_test {
namespace {

// The last card of the winning side's list decides the round. The 0 sent as winNo is only filler:
// with side 1 and Bahar {5, 18, 31} the table reports 31.
std::string winning(int side, const std::vector<int>& andar, const std::vector<int>& bahar) {
  nlohmann::json j = {{"winNo", 0},           {"win_andhar_bahar", side},  {"winPoint", 0},
                      {"previousWin_single", {1, 2, 3}}, {"Andar_Card_List", andar}, {"Bahar_Card_List", bahar},
                      {"Balance", 0}};
  return j.dump();
}

TEST_F(OfflineTable, DealFromCardLists) {
  // The winning side is dealt first, then the sides alternate until its last card. In the first
  // case Andar's 4 ends the deal, so Bahar's 9 stays undealt. Lists over five keep their tail: 20
  // to 26 starts at 22. A side that runs out, or a card outside 0 to 51, is skipped without ending
  // the deal.
  const struct {
    const char* what;
    int side;
    std::vector<int> andar, bahar, dealt;
  } cases[] = {
      {"Andar, five each", 0, {0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}, {0, 5, 1, 6, 2, 7, 3, 8, 4}},
      {"Bahar, one each", 1, {10}, {23}, {23}},
      {"Andar, three each", 0, {14, 15, 13}, {16, 17, 18}, {14, 16, 15, 17, 13}},
      {"Bahar, two each", 1, {30, 31}, {40, 44}, {40, 30, 44}},
      {"the last five of long lists", 0, {20, 21, 22, 23, 24, 25, 26}, {27, 28, 29, 30, 31, 32}, {22, 28, 23, 29, 24, 30, 25, 31, 26}},
      {"a losing list too short", 0, {1, 2, 3}, {4}, {1, 4, 2, 3}},
      {"cards outside the deck", 0, {60, 5}, {-1}, {5}},
  };
  for (const auto& c : cases) {
    // Comparing addresses finds the first case, so c must stay a reference; a copy would never
    // match.
    if (&c != &cases[0]) fresh();
    results()->OnWin(winning(c.side, c.andar, c.bahar));
    ASSERT_TRUE(run_until([&] { return !results()->dealing(); }, 20)) << c.what;
    EXPECT_EQ(results()->dealt(), c.dealt) << c.what;
    EXPECT_EQ(results()->winner, c.side) << c.what;
  }
}

TEST_F(OfflineTable, WinningCardAndItsRankRing) {
  results()->OnWin(winning(1, {2, 3}, {5, 18, 31}));
  EXPECT_EQ(results()->winNo, 31);
  EXPECT_EQ(text("WinnerCard"), "6 of Clubs");
  ASSERT_TRUE(run_until([&] { return visible("Ring_6"); }, 10));
  // Card 31 is 2 * 13 + 5, so its rank index is 5, the spot named 6. The other twelve rings must
  // stay dark.
  for (std::size_t r = 0; r < 13; ++r) {
    if (r == 5) continue;
    EXPECT_FALSE(visible("Ring_" + std::string(AndarBahar::Utility::kSpotNames[r])));
  }
  EXPECT_EQ(text("History0"), "2 of Hearts");
}

TEST_F(OfflineTable, ResultIgnoredWhileAWinWaitsOrItsListIsEmpty) {
  find("WinAmountText")->GetComponent<engine::Text>()->set_text("40");
  results()->OnWin(winning(0, {1, 2}, {3}));
  // An ignored result gives nothing to wait for, so these frames let a wrongly started deal show
  // itself.
  frames(30);
  EXPECT_TRUE(results()->dealt().empty());
  EXPECT_FALSE(visible("WinnerCard"));

  // With the win line back at 0, only the empty Bahar list can stop this result, though Andar's
  // has cards.
  find("WinAmountText")->GetComponent<engine::Text>()->set_text("0");
  results()->OnWin(winning(1, {1, 2}, {}));
  frames(30);
  EXPECT_TRUE(results()->dealt().empty());
  EXPECT_FALSE(visible("WinnerCard"));
}

TEST_F(OfflineTable, StripShowsTheLastFive) {
  // Of eight wins the strip keeps 3 to 7, oldest first.
  results()->Start_Previouswin(R"({"gametimer":20,"previous_Wins":[0,1,2,3,4,5,6,7]})");
  EXPECT_EQ(text("History0"), "4 of Hearts");
  EXPECT_EQ(text("History4"), "8 of Hearts");
}

struct Named {
  std::string name;
  int gametimer = 0;
  ENGINE_RECORD(Named, name, gametimer)
};

// The join payload's texts lose their NUL characters; a field of the wrong kind is no record.
TEST(JoinReader, NulCharactersAndWrongKinds) {
  // The raw string leaves the escapes to the JSON parser, which makes the NULs. The unknown null
  // field x does no harm.
  auto ok = AndarBahar::Utility::ReadWithoutNul<Named>(R"({"name":"a\u0000b\u0000","gametimer":12,"x":null})");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->name, "ab");
  EXPECT_EQ(ok->gametimer, 12);
  // Here the whole record is itself a JSON string, which the reader unwraps first.
  auto stringified = AndarBahar::Utility::ReadWithoutNul<InitialData>(R"("{\"gametimer\":9,\"RoundCount\":4}")");
  ASSERT_TRUE(stringified);
  EXPECT_EQ(stringified->RoundCount, 4);
  EXPECT_FALSE(AndarBahar::Utility::ReadWithoutNul<Named>(R"({"name":5})"));
  EXPECT_FALSE(AndarBahar::Utility::ReadWithoutNul<InitialData>(R"({"gametimer":"soon"})"));
  // Cut-off JSON gives an empty result, not an exception.
  EXPECT_FALSE(AndarBahar::Utility::ReadWithoutNul<InitialData>("{"));
}

}  // namespace
}  // namespace andar_test
