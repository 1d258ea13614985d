// Every table as a person sees it in the console of the running program: the player's
// status first, rows of like controls as one line, the whole room on one screen.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/temp_folder.h"
#include "tests/app/program.h"
#include "tests/support/backend.h"

namespace {

using namespace std::chrono_literals;
using test_program::Program;

// A final newline adds no empty line, and an empty block gives no lines, which is how a timeout in
// screen() reaches expect_compact.
std::vector<std::string> lines_of(const std::string& block) {
  std::vector<std::string> out;
  std::istringstream in(block);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// One table's expectations. The texts in status and rows are prefixes, so "text Balance:" matches
// whatever amount follows it.
struct Table {
  std::string open;
  std::string scene;
  std::vector<std::string> status;  // the first lines under the header, in this order
  std::vector<std::string> rows;    // lines that stand for a whole row of controls
  // A whole console command, unlike open, which is a bare control name that the test puts "tap "
  // in front of.
  std::string leave;
};

// Server and data folder are new for each test. A test's Program is a local, so it is gone before
// either of them is torn down.
class ConsoleTablesTest : public ::testing::Test {
 protected:
  std::vector<std::string> args() const {
    return {"--console", "--host", backend_.base_url(), "--token", backend_.token(), "--data", data_.path().string()};
  }
  // The screen `show` prints now, from its scene's header on.
  static std::vector<std::string> screen(Program& p, const std::string& scene) {
    p.send("show");
    // Help is sent only for its "commands:" heading, which marks where the output of show ends.
    p.send("help");
    auto lines = lines_of(p.between("----\n== " + scene, "commands:"));
    if (!lines.empty()) lines.front() = "== " + scene + lines.front();
    return lines;
  }
  static void expect_compact(const std::vector<std::string>& lines, const Table& t) {
    SCOPED_TRACE(t.scene);
    ASSERT_FALSE(lines.empty());
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    for (std::size_t i = 0; i < t.status.size(); ++i)
      EXPECT_TRUE(i + 1 < lines.size() && lines[i + 1].starts_with(t.status[i])) << t.status[i] << " at " << i + 1 << "\n" << all;
    // Exactly one line may start with the row's prefix: none means the controls were not grouped
    // under that range, two means the row was printed twice.
    for (const auto& row : t.rows)
      EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(row); }), 1)
          << row << "\n" << all;
    EXPECT_LT(lines.size(), 60u) << "one screenful\n" << all;
  }

  test_support::Backend backend_;
  engine::TempFolder data_;
};

TEST_F(ConsoleTablesTest, EveryTableOpensOnOneScreenWithTheStatusFirstAndRowsAsOneLine) {
  const Table tables[] = {
      {"TriplefunBtn", "TripleFun2", {"text RoundCount:", "text Balance:", "text TotalBets:", "text Win:", "text Timer:"},
       {"buttons Single0..Single9", "buttons Double00..Double99", "buttons Triple00..Triple99",
        "buttons Section000..Section900", "toggles Chip1"}, "back"},
      {"RouletteBtn", "New_RouletteGame",
       {"text Balance:", "text TotalBet:", "text Win:", "text Timer:", "text Round:", "text Message:"},
       {"spots 1..36, 0, 37, ", "toggles chipNo1Btn"}, "back"},
      {"FunTargetBtn", "Fun Target",
       {"text Balance:", "text TotalBet:", "text WinText:", "text Timer:", "text RoundCount:", "text Message:"},
       {"buttons 0..9", "texts History0..History9: ", "buttons Chip10..Chip5000"}, "back"},
      {"DragonBtn", "DragonScene", {"text Balance:", "text SelectedChip:"}, {"buttons Chip10..Chip10000"}, "tap ExitBtn"},
      {"AndarBahar", "AndarBahar 1",
       {"text BalanceText:", "text TotalBetsText:", "text WinAmountText:", "text CountdownText:", "text RoundCount:"},
       {"texts Spot_A, Spot_2..Spot_10, Spot_J", "buttons Left_10 [selected], Left_25..Left_100",
        "buttons Right_500..Right_10000"}, "tap BackBtn"},
      {"Bingo", "Bingo", {"text Balance:", "text Win:", "text DoubleUps:"}, {"texts Number1..Number5: "}, "tap CloseBtn"},
      {"JokerBonus", "JokerBonusGameScene", {"text Balance:", "text BetValue:"}, {}, "tap CloseBtn"},
  };
  // One program visits all the tables in turn, so each leave command must bring it back to the
  // lobby or the next tap has no table button to hit.
  Program p(args());
  ASSERT_TRUE(p.wait_for("button LoginBtn")) << p.output();
  p.send("type PlayerID 1234567890");
  p.send("type Password demo1234");
  p.send("tap LoginBtn");
  ASSERT_TRUE(p.wait_for("== MainScene ==")) << p.output();
  for (const auto& t : tables) {
    p.send("tap " + t.open);
    // Matching resumes after the last text found, so an earlier visit's header cannot satisfy this
    // wait.
    ASSERT_TRUE(p.wait_for("== " + t.scene + " ==")) << p.output();
    expect_compact(screen(p, t.scene), t);
    p.send(t.leave);
    ASSERT_TRUE(p.wait_for("== MainScene ==")) << p.output();
  }
}

// A countdown's tick is one line with its new state, and a tap the table ignores says so.
TEST_F(ConsoleTablesTest, ATickIsOneLineAndARefusedTapSaysSo) {
  Program p(args());
  ASSERT_TRUE(p.wait_for("button LoginBtn")) << p.output();
  p.send("type PlayerID 1234567890");
  p.send("type Password demo1234");
  p.send("tap LoginBtn");
  ASSERT_TRUE(p.wait_for("== MainScene ==")) << p.output();
  p.send("tap AndarBahar");  // the table's own clock runs from the start
  ASSERT_TRUE(p.wait_for("== AndarBahar 1 ==")) << p.output();
  // Waits for the clock to change the countdown and takes the rest of that line; a timeout also
  // gives an empty string, so the check below covers both.
  const std::string tick = p.between("~ text CountdownText: ", "\n");
  EXPECT_FALSE(tick.empty()) << p.output();
  // output() holds everything printed since the start, so a removed or added countdown line
  // anywhere in the run so far fails here.
  EXPECT_EQ(p.output().find("- text CountdownText"), std::string::npos) << p.output();
  EXPECT_EQ(p.output().find("+ text CountdownText"), std::string::npos) << p.output();
  p.send("tap BackBtn");
  ASSERT_TRUE(p.wait_for("== MainScene ==")) << p.output();
  p.send("tap TriplefunBtn");
  ASSERT_TRUE(p.wait_for("== TripleFun2 ==")) << p.output();
  p.send("tap Take");  // nothing won, nothing to take
  EXPECT_TRUE(p.wait_for("'Take' changed nothing")) << p.output();
}

TEST_F(ConsoleTablesTest, TheTableRouletteOpensOnOneScreen) {
  // Starting directly in the scene skips login and lobby, hence no typing or tapping before the
  // header is awaited.
  auto a = args();
  a.push_back("--scene");
  a.push_back("Game");
  Program p(a);
  ASSERT_TRUE(p.wait_for("== Game ==")) << p.output();
  // The open and leave fields stay empty because expect_compact reads only the scene, status and
  // rows.
  expect_compact(screen(p, "Game"),
                 {"", "Game", {"text MoneyTxt:", "text BetTxt:", "text BalanceTxt:", "text PlacedBetsTxt:", "text TimerTxt:"},
                  {"buttons Number_0..Number_36", "buttons Chip1..Chip5000"}, ""});
  p.send("quit");
  EXPECT_TRUE(p.ended_within(10s));
}

}  // namespace
