// The server's figures at the table, through its real replies: hostile balances and wins are
// refused and the last good figure stays; figures at the edges show exactly as sent.

#include "Shared/savebinary.h"
#include "engine/file_writer.h"
#include "engine/files.h"
#include "tests/AndarBahar/table_fixture.h"

namespace andar_test {
namespace {

// A value the server sent, or none where the reply leaves the field out.
struct Hostile {
  const char* what;
  std::optional<nlohmann::json> value;
};
const Hostile kHostile[] = {
    {"-1", -1},
    {"\"-1\"", "-1"},
    {"-2147483648", -2147483648LL},
    {"\"9.223372e+18\"", "9.223372e+18"},
    {"2^63", 9223372036854775808ULL},
    {"\"2^64\"", "18446744073709551616.00"},
    {"1e308", 1e308},
    {"\"abc\"", "abc"},
    {"missing", std::nullopt},
};

nlohmann::json with(nlohmann::json record, const std::string& key, const std::optional<nlohmann::json>& v) {
  if (v) record[key] = *v;
  return record;
}

class FiguresTest : public TableTest {
 protected:
  // The event, handled once the room's console line for it (`line`) is written.
  void push(const std::string& event, const nlohmann::json& data, const std::string& line = "") {
    const std::string seen = (line.empty() ? event : line) + ":";
    const auto before = log_.lines().size();
    backend_.push(sid(), event, data);
    ASSERT_TRUE(run_until([&] {
      const auto lines = log_.lines();
      for (auto i = before; i < lines.size(); ++i)
        if (lines[i].find(seen) != std::string::npos) return true;
      return false;
    })) << event;
    frames(2);
  }
  void bet_reply(const std::optional<nlohmann::json>& balance) {
    push("OnBetsPlaced", {{"status", 200}, {"message", "Bet Placed Successfully"},
                          {"data", with(nlohmann::json::object(), "balance", balance)}});
  }
};

TEST_F(FiguresTest, HostileFiguresLeaveTheLastGoodOne) {
  for (const auto& c : kHostile) {
    SCOPED_TRACE(c.what);
    if (&c != &kHostile[0]) fresh();
    open_table(40);
    // Every later win request is answered with the value.
    control("config", {{"winRaw", c.value ? *c.value : nlohmann::json("missing")}});

    bet_reply(4321);  // the last good figure
    ASSERT_EQ(text("BalanceText"), "4321");
    log_.clear();
    bet_reply(c.value);
    EXPECT_EQ(text("BalanceText"), "4321");
    push("OnWinAmount", with(with(nlohmann::json::object(), "win_point", c.value), "balance", c.value));
    EXPECT_EQ(text("BalanceText"), "4321");
    EXPECT_EQ(text("WinAmountText"), "0");
    if (c.value) {
      EXPECT_TRUE(log_.contains("refused")) << "no line for the refused figure";
    }

    // A result whose unused figures are hostile is still dealt; its win request gets the
    // value too and leaves the win line empty.
    push("OnWinNo", with(with({{"winNo", 27}, {"win_andhar_bahar", 0}, {"previousWin_single", {1}},
                               {"Andar_Card_List", {1}}, {"Bahar_Card_List", nlohmann::json::array()}},
                              "winPoint", c.value),
                         "Balance", c.value),
         "OnWin");
    EXPECT_EQ(text("WinnerCard"), "2 of Hearts");
    ASSERT_TRUE(run_until([&] { return results()->dealt().size() == 1 && !results()->dealing(); },
                          std::chrono::seconds(15)));
    EXPECT_EQ(text("WinAmountText"), "0");
    EXPECT_EQ(text("BalanceText"), "4321");
  }
}

// Figures past a float's 24 bits and an int's 31, as the server's balance and as a win, are
// shown whole and counted in whole by the take.
TEST_F(FiguresTest, EdgeFiguresShowExactly) {
  const struct {
    double figure;
    const char* shown;
    const char* after_take;  // the shown 5000 with the win taken
  } cases[] = {
      {100000, "100000", "105000"},
      {5000000, "5000000", "5005000"},
      {123456789, "123456789", "123461789"},
      {2147483647, "2147483647", "2147488647"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    if (&c != &cases[0]) fresh();
    control("config", {{"winRaw", c.figure}});
    // What the server holds once the win is taken: the delete's credit is the route's own.
    ASSERT_EQ(backend_.post("/api/lobbytest/balance", {{"email", kDemo}, {"balance", 5000 + c.figure}}).status, 200);
    open_table(40);
    EXPECT_EQ(text("WinAmountText"), c.shown);
    tap("TakeBtn");
    ASSERT_TRUE(run_until([&] { return text("WinAmountText") == "0"; }));
    EXPECT_EQ(text("BalanceText"), c.after_take);
    frames(30);
    EXPECT_EQ(text("BalanceText"), c.after_take);

    bet_reply(c.figure);
    EXPECT_EQ(text("BalanceText"), c.shown);
  }
}

TEST_F(FiguresTest, FailedSaveOfASentBetKeepsTheOldFile) {
  open_table(40);
  bet_accepted();  // the round's file: 100 on A
  ASSERT_TRUE(savebinary::LoadPlayerAndar());
  start_round();
  tap("Left_100");
  tap("Spot_K");
  engine::flush_file_writes();  // the round's file on disk before the disk turns bad
  // The disk fails the new copy part way, as a full one does.
  engine::set_write_hook([](engine::WriteStep step, const std::filesystem::path&) { return step != engine::WriteStep::Write; });
  tap("BetOkBtn");
  ASSERT_TRUE(server_got("OnBetsPlaced", 2));
  engine::flush_file_writes();
  engine::set_write_hook({});
  auto saved = savebinary::LoadPlayerAndar();
  ASSERT_TRUE(saved) << "the last-round file was lost";
  EXPECT_EQ(saved->A_binary, 100);
  EXPECT_EQ(saved->kb_binary, 0);
}

}  // namespace
}  // namespace andar_test
