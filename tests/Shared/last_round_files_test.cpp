/*
 * Pins down the save files byte by byte and what a load puts back into the static holders. A
 * typical test fills the holders, saves through savebinary, compares the file with hand-built
 * bytes, clears the holders and loads again. Other tests place cut, foreign or specially built
 * records where the client looks and check what reaches the holders and the log. The stored email
 * decides whose round is restored, so the fixture sets it before a test begins. The byte helpers
 * assemble the expected files from a header, a library record and class, list and array records.
 */
#include "Shared/savebinary.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/file_writer.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/nrbf.h"
#include "engine/prefs.h"
#include "engine/temp_folder.h"
#include "Shared/last_round_holders.h"
#include "Shared/readfrombinary.h"
#include "tests/Shared/last_round_reset.h"

namespace {

namespace fs = std::filesystem;
namespace nrbf = engine::nrbf;

// The stored email and the id in the files. Its ten digits also name the Triple Chance file, so
// the literal 0123456789 in the paths below must match it.
constexpr std::string_view login = "0123456789";

// ---- byte helpers: every length below is counted by hand and checked here

std::string hex(std::string_view text) {
  // Digits are paired in reading order and other characters are skipped, so spaces are free: "2c
  // 01" gives two bytes, 0x2c and 0x01. Capital letters are skipped too, and a lone last digit is
  // dropped.
  std::string out;
  int high = -1;
  for (char c : text) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    if (v < 0) continue;
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<char>(high * 16 + v));
      high = -1;
    }
  }
  return out;
}

// One length byte and the text.
std::string lp(int length, std::string_view text) {
  // A wrong hand count fails here with its text instead of showing up as an unclear difference of
  // whole files.
  EXPECT_EQ(static_cast<std::size_t>(length), text.size()) << text;
  // The length fits one byte up to 127; the longest name here, string_list, has just that many
  // characters.
  return std::string(1, static_cast<char>(length)) + std::string(text);
}

std::string i32(std::int32_t v) {
  std::string out;
  // Lowest byte first: 300 gives 2c 01 00 00. The cast to unsigned makes the shift work on the
  // plain bits of a negative number, so -1 gives four ff bytes.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xff));
  return out;
}

std::string ints(const std::vector<std::int32_t>& v) {
  std::string out;
  for (auto x : v) out += i32(x);
  return out;
}

// The header and the library record open the expected files, 17 and 76 bytes long. The games' own
// classes belong to the library with id 2, which is why hex("02000000") follows their member types
// below.
const std::string header = hex("00 01000000 ffffffff 01000000 00000000");
const std::string library =
    hex("0c 02000000") + lp(0x46, "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
// The class names as the file spells them, with the full name of the element type. They differ
// just in Int32 and String, so one is a character longer: 126 and 127.
const std::string int_list = lp(0x7e,
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, "
    "Culture=neutral, PublicKeyToken=b77a5c561934e089]]");
const std::string string_list = lp(0x7f,
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, "
    "Culture=neutral, PublicKeyToken=b77a5c561934e089]]");

// A List<T> record: id, class, the three members, the reference to its items.
std::string list_record(std::int32_t id, const std::string& cls, bool strings,
                        std::int32_t items_id, std::int32_t size) {
  // For id 5, items 8 and one entry this gives the class with its three members, then a reference
  // to 8, the size 1 and the version 1. The version equals the size because it goes up with each
  // entry added. A string list marks its items as a string array and so needs one type byte less
  // at the end than a list of numbers.
  return hex("04") + i32(id) + cls + i32(3) + lp(6, "_items") + lp(5, "_size") +
         lp(8, "_version") + (strings ? hex("06 00 00 08 08") : hex("07 00 00 08 08 08")) +
         hex("09") + i32(items_id) + i32(size) + i32(size);
}

// A later List<T> of a class already described: its id, the first list's id, its items.
std::string list_with_id(std::int32_t id, std::int32_t first, std::int32_t items_id, std::int32_t size) {
  // The class description isn't repeated; first names the list that has it. list_with_id(6, 5, 9,
  // 1) is list 6, described at list 5, with its items in array 9.
  return hex("01") + i32(id) + i32(first) + hex("09") + i32(items_id) + i32(size) + i32(size);
}

std::string int_array(std::int32_t id, const std::vector<std::int32_t>& v) {
  // The count is taken from the vector, so a list's unused slots must be given as zeros: one entry
  // of 123 is passed as {123, 0, 0, 0}, since the first entry makes room for four.
  return hex("0f") + i32(id) + i32(static_cast<std::int32_t>(v.size())) + hex("08") + ints(v);
}

// at must be below n. zeros_with(10, 3, 5) is ten slots of zero but for a 5 in the fourth.
std::vector<std::int32_t> zeros_with(std::size_t n, std::size_t at, std::int32_t v) {
  std::vector<std::int32_t> out(n, 0);
  out[at] = v;
  return out;
}

std::string file_bytes(const fs::path& p) { return engine::read_file(p).value_or(""); }

// Gives a test its own preferences folder, where the save files go too, a stored login and cleared
// holders. The holders are static, so they are cleared after the test as well, for tests of other
// fixtures in the same process.
class LastRoundFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Preferences::reset_for_tests(tmp_.path());
    engine::Preferences::instance().set_string("email", login);
    reset_holders();
  }
  void TearDown() override { reset_holders(); }
  engine::TempFolder tmp_;
};

// ---- fixtures: the exact bytes of each record

TEST_F(LastRoundFiles, SevenUpFileBytes) {
  // 300 is 0x012c, which stands in the file as 2c 01 00 00.
  Sevenuplast::winbalance = 300;
  ASSERT_TRUE(savebinary::savefunctionseven());
  EXPECT_EQ(file_bytes(tmp_ / "seven.nms"),
            header + library + hex("05 01000000") + lp(7, "sevenup") + hex("01000000") +
                lp(8, "winvalue") + hex("00 08 02000000") + hex("2c010000") + hex("0b"));
  Sevenuplast::winbalance = 0;
  auto back = savebinary::LoadPlayerSeven();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->winvalue, 300);
  EXPECT_EQ(Sevenuplast::winbalance, 300);
}

TEST_F(LastRoundFiles, FunTargetFileBytesAndRestore) {
  // The file has a reference to array 3 in the member's place and the array itself after the
  // record's values, with 0a as its count of ten. The winnings of 120 come in between as 0x78.
  Funtargetlast::funtargetvalue[3] = 5;
  Funtargetlast::winningAmount = 120;
  ASSERT_TRUE(savebinary::savefunctionfuntarget());
  EXPECT_EQ(file_bytes(tmp_ / "funtarget.nms"),
            header + library + hex("05 01000000") + lp(10, "PlayerData") + hex("02000000") +
                lp(0x12, "funtarget_previous") + lp(0x10, "funtargetwinning") + hex("07 00") +
                hex("08 08") + hex("02000000") + hex("09 03000000") + hex("78000000") +
                hex("0f 03000000 0a000000 08") + ints(zeros_with(10, 3, 5)) + hex("0b"));
  reset_holders();
  auto back = savebinary::LoadPlayerfuntarget();
  ASSERT_TRUE(back);
  EXPECT_EQ(Funtargetlast::funtargetvalue[3], 5);
  EXPECT_EQ(Funtargetlast::winningAmount, 120);
}

TEST_F(LastRoundFiles, TripleChanceFileBytesAndRestore) {
  // The single and double bets sit at slots other than the first, so a shift shows. The triple bet
  // is a key and a stake at the same index of two lists.
  Triplelast::winamount = 50;
  Triplelast::singlebet[1] = 10;
  Triplelast::doublebet[23] = 20;
  Triplelast::triplebet = {123};
  Triplelast::tripleval = {30};
  Triplelast::playerid = login;
  ASSERT_TRUE(savebinary::savefunctiontriple());
  // Arrays and lists are queued as 3 to 6, the id string is 7, the lists' items 8 and 9.
  const std::string expected =
      header + library + hex("05 01000000") + lp(13, "TriplefunData") + hex("06000000") +
      lp(9, "winamount") + lp(13, "singlebetdata") + lp(13, "doublebetdata") +
      lp(13, "triplebetdata") + lp(13, "triplevaldata") + lp(8, "deviceid") +
      hex("00 07 07 03 03 01") + hex("08 08 08") + int_list + int_list + hex("02000000") +
      i32(50) + hex("09 03000000 09 04000000 09 05000000 09 06000000") + hex("06 07000000") +
      lp(10, "0123456789") +
      int_array(3, zeros_with(10, 1, 10)) + int_array(4, zeros_with(100, 23, 20)) +
      list_record(5, int_list, false, 8, 1) + list_with_id(6, 5, 9, 1) +
      int_array(8, {123, 0, 0, 0}) + int_array(9, {30, 0, 0, 0}) + hex("0b");
  EXPECT_EQ(file_bytes(tmp_ / "0123456789Triplefun.nms"), expected);

  reset_holders();
  auto back = savebinary::LoadPlayertriple();
  ASSERT_TRUE(back);
  EXPECT_EQ(Triplelast::winamount, 50);
  EXPECT_EQ(Triplelast::singlebet[1], 10);
  EXPECT_EQ(Triplelast::doublebet[23], 20);
  EXPECT_EQ(Triplelast::triplebet, std::vector<std::int32_t>{123});
  EXPECT_EQ(Triplelast::tripleval, std::vector<std::int32_t>{30});
  EXPECT_EQ(Triplelast::playerid, login);
}

void fill_roulette() {
  using R = Roulettelast;
  // The street and line bets stay empty so that the file also has empty lists, and the outside
  // bets get different amounts so that a swap shows.
  R::winnervalue = 500;
  R::Straightbetlast = {37};
  R::StraightValuelast = {10};
  R::Splittbetlast = {"1_2"};
  R::SplitValuelast = {20};
  R::CornerBetlast = {"1_2_4_5"};
  R::CornerValuelast = {40};
  R::dozen01betlast = 1, R::dozen02betlast = 2, R::dozen03betlast = 3;
  R::onetoeighteen = 4, R::nineteentothirtysix = 5;
  R::column01 = 6, R::column02 = 7, R::column03 = 8;
  R::red = 9, R::black = 10, R::even = 11, R::odd = 12;
  R::totalbets = 99;
  R::deviceid = login;
  R::addedinfile = 3;
  R::round = 77;
}

TEST_F(LastRoundFiles, RouletteFileBytes) {
  fill_roulette();
  // 0x1b is the 27 members: the win, ten lists, twelve outside bets, the total, the id and two
  // counters. A list with one entry has four slots; in a string array the three unused ones are
  // one run of nulls, 0d 03.
  ASSERT_TRUE(savebinary::savefunctionroulette());
  // Lists 3 to 12 in member order (each list after the first of its type refers to that
  // one's description), the id string 13, the lists' items 14 to 21 (the empty lists of one
  // type share the runtime's empty array, 18 and 19; looking them up again takes ids 22 and
  // 23, left unused) and the two bet keys 24 and 25 inside their item arrays.
  const std::string expected =
      header + library + hex("05 01000000") + lp(12, "RouletteData") + hex("1b000000") +
      lp(8, "winvalue") + lp(13, "Straightstore") + lp(18, "Straightvaluestore") +
      lp(10, "Splitstore") + lp(15, "Splitvaluestore") + lp(11, "Streetstore") +
      lp(16, "Streetvaluestore") + lp(11, "Cornerstore") + lp(16, "Cornervaluestore") +
      lp(9, "Linestore") + lp(14, "LineValuestore") + lp(15, "dozen01betstore") +
      lp(15, "dozen02betstore") + lp(15, "dozen03betstore") + lp(18, "onetoeighteenstore") +
      lp(24, "nineteentothirtysixstore") + lp(13, "column01store") + lp(13, "column02store") +
      lp(13, "column03store") + lp(8, "redstore") + lp(10, "blackstore") + lp(9, "evenstore") +
      lp(8, "oddstore") + lp(10, "totalstore") + lp(9, "iddetails") + lp(11, "addedinfile") +
      lp(10, "roundstore") +
      hex("00 03 03 03 03 03 03 03 03 03 03 00 00 00 00 00 00 00 00 00 00 00 00 00 01 00 00") +
      hex("08") + int_list + int_list + string_list + int_list + string_list + int_list +
      string_list + int_list + string_list + int_list + hex("08 08 08 08 08 08 08 08 08 08 08 08") +
      hex("08 08 08") + hex("02000000") +
      i32(500) + hex("09 03000000 09 04000000 09 05000000 09 06000000 09 07000000") +
      hex("09 08000000 09 09000000 09 0a000000 09 0b000000 09 0c000000") +
      ints({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 99}) + hex("06 0d000000") +
      lp(10, "0123456789") + i32(3) + i32(77) +
      list_record(3, int_list, false, 14, 1) + list_with_id(4, 3, 15, 1) +
      list_record(5, string_list, true, 16, 1) + list_with_id(6, 3, 17, 1) +
      list_with_id(7, 5, 18, 0) + list_with_id(8, 3, 19, 0) + list_with_id(9, 5, 20, 1) +
      list_with_id(10, 3, 21, 1) + list_with_id(11, 5, 18, 0) + list_with_id(12, 3, 19, 0) +
      int_array(14, {37, 0, 0, 0}) + int_array(15, {10, 0, 0, 0}) +
      hex("11 10000000 04000000 06 18000000") + lp(3, "1_2") + hex("0d 03") +
      int_array(17, {20, 0, 0, 0}) + hex("11 12000000 00000000") + int_array(19, {}) +
      hex("11 14000000 04000000 06 19000000") + lp(7, "1_2_4_5") + hex("0d 03") +
      int_array(21, {40, 0, 0, 0}) + hex("0b");
  EXPECT_EQ(file_bytes(tmp_ / "roulette.nms"), expected);
}

TEST_F(LastRoundFiles, RouletteRestoresItsOwnRoundAndAppendsOnEachLoad) {
  fill_roulette();
  ASSERT_TRUE(savebinary::savefunctionroulette());
  reset_holders();
  ASSERT_TRUE(savebinary::LoadPlayerroulette());
  using R = Roulettelast;
  EXPECT_EQ(R::winnervalue, 500);
  EXPECT_EQ(R::Straightbetlast, std::vector<std::int32_t>{37});
  EXPECT_EQ(R::Splittbetlast, Shared::NullableTextList{"1_2"});
  EXPECT_EQ(R::CornerValuelast, std::vector<std::int32_t>{40});
  EXPECT_TRUE(R::Streetbetlast.empty());
  EXPECT_EQ(R::odd, 12);
  EXPECT_EQ(R::round, 77);
  // Written from the holder but never read back.
  EXPECT_EQ(R::totalbets, 0);
  EXPECT_EQ(R::addedinfile, 0);
  EXPECT_EQ(R::deviceid, "");

  // The lists grow by the file's entries on a load, so a game that wants just the stored round
  // must clear the holders first.
  ASSERT_TRUE(savebinary::LoadPlayerroulette());
  EXPECT_EQ(R::Straightbetlast, (std::vector<std::int32_t>{37, 37}));
  EXPECT_EQ(R::StraightValuelast, (std::vector<std::int32_t>{10, 10}));
}

TEST_F(LastRoundFiles, RouletteRoundOfAnotherLoginIsNotRestored) {
  fill_roulette();
  ASSERT_TRUE(savebinary::savefunctionroulette());
  reset_holders();
  // The file says 0123456789 and the store now says otherwise, so the load stops before the round
  // reaches the holders.
  engine::Preferences::instance().set_string("email", "9876543210");
  engine::LogCapture log;
  EXPECT_FALSE(savebinary::LoadPlayerroulette());
  EXPECT_TRUE(log.contains("belongs to another login id; nothing restored"));
  EXPECT_EQ(Roulettelast::winnervalue, 0);
  EXPECT_TRUE(Roulettelast::Straightbetlast.empty());
  EXPECT_EQ(Roulettelast::round, 0);
}

// The arguments run diamond, spade, clover, heart, with 14 to 17. The file has heart first, so the
// same stakes appear there as 17, 14, 15, 16. The id the file is written with is that of
// Andarwithin, so it is set as well.
void fill_andar_distinct() {
  // A stake per spot, each one different, so a swapped pair shows.
  readfrombinary::andarsave(std::string(login), 900, /*A*/ 1, 2, 3, 4, 5, 6, /*seven*/ 7, 8, 9,
                            10, 11, 12, 13, /*dianmond*/ 14, /*spade*/ 15, /*clover*/ 16,
                            /*heart*/ 17, /*red*/ 18, /*black*/ 19, /*atosix*/ 20,
                            /*sevenonly*/ 21, /*eighttok*/ 22, /*andar*/ 23, /*bahar*/ 24);
  Andarwithin::deviceid = login;
}

void expect_andar_distinct() {
  using L = AndarBaharlast;
  // Listed in the argument order of the fill, so the wanted values are just 1 to 24.
  const std::vector<std::int32_t> got{L::A,      L::twob,   L::threeb,   L::fourb,   L::fiveb,
                                      L::sixb,   L::sevenb, L::eightb,   L::nineb,   L::tenb,
                                      L::jb,     L::qb,     L::kb,       L::diamondb, L::spadeb,
                                      L::cloverb, L::heartb, L::redb,    L::blackb,  L::atosix,
                                      L::seven,  L::eighttok, L::andar,  L::bahar};
  std::vector<std::int32_t> want(24);
  for (int i = 0; i < 24; ++i) want[static_cast<std::size_t>(i)] = i + 1;
  EXPECT_EQ(got, want);
  EXPECT_EQ(L::winamount, 900);
}

TEST_F(LastRoundFiles, AndarBaharFileBytesMapEverySpotByName) {
  fill_andar_distinct();
  expect_andar_distinct();  // the constructor-order copy lands each stake on its own spot
  // 26 members, 0x1a: the id, the win and 24 spots. The id is the single string, hence one type
  // byte 01 and then 25 zeros for the numbers, with 25 bytes 08 for their kind.
  ASSERT_TRUE(savebinary::savefunctionandar());
  // File order: ranks, then heart, diamond, spade, clover, colours, ranges, sides.
  const std::string expected =
      header + library + hex("05 01000000") + lp(9, "Andarbets") + hex("1a000000") +
      lp(13, "devicedetails") + lp(9, "winamount") + lp(8, "A_binary") + lp(11, "twob_binary") +
      lp(13, "threeb_binary") + lp(12, "fourb_binary") + lp(12, "fiveb_binary") +
      lp(11, "sixb_binary") + lp(13, "sevenb_binary") + lp(13, "eightb_binary") +
      lp(12, "nineb_binary") + lp(11, "tenb_binary") + lp(9, "jb_binary") + lp(9, "qb_binary") +
      lp(9, "kb_binary") + lp(13, "heartb_binary") + lp(15, "diamondb_binary") +
      lp(13, "spadeb_binary") + lp(14, "cloverb_binary") + lp(11, "redb_binary") +
      lp(13, "blackb_binary") + lp(13, "atosix_binary") + lp(12, "seven_binary") +
      lp(15, "eighttok_binary") + lp(12, "andar_binary") + lp(12, "bahar_binary") + hex("01") +
      std::string(25, '\0') + std::string(25, '\x08') + hex("02000000") + hex("06 03000000") +
      lp(10, "0123456789") + i32(900) +
      ints({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 17, 14, 15, 16, 18, 19, 20, 21, 22, 23, 24}) +
      hex("0b");
  EXPECT_EQ(file_bytes(tmp_ / "andar.nms"), expected);

  reset_holders();
  auto back = savebinary::LoadPlayerAndar();
  ASSERT_TRUE(back);
  expect_andar_distinct();
  EXPECT_EQ(AndarBaharlast::deviceid, login);
  // sevenb and seven are different spots with near names; the fill gives them 7 and 21, so a
  // mix-up shows.
  EXPECT_EQ(back->sevenb_binary, 7);
  EXPECT_EQ(back->seven_binary, 21);
  EXPECT_EQ(back->heartb_binary, 17);
}

// ---- null and empty texts

// A file's null text and its "" stay what they are through the holders: read, handed on as
// a game hands it on, and written again, the file keeps its bytes.
TEST_F(LastRoundFiles, NullAndEmptyTextsKeepTheirBytesThroughTheHolders) {
  using Shared::NullableText;
  const std::string lib(savebinary::library);
  // The arrays have the fixed size of their holders, since a save writes all the slots. Keys and
  // stakes are kept equal in number: two for the splits, three for the lines.
  const std::vector<std::int32_t> ten(10, 0), hundred(100, 0), none, two{5, 6}, three{1, 2, 3};
  const std::vector<std::optional<std::string>> split{std::nullopt, "1_2"},
      line{"", std::nullopt, "4_5_6_7_8_9"}, no_keys;
  auto triple = [&](std::optional<std::string_view> id) {
    // Members are added in the order the client writes them; in another order the saved file could
    // not equal this one byte for byte.
    return nrbf::ClassBuilder("TriplefunData", lib)
        .int32("winamount", 0)
        .int32_array("singlebetdata", ten)
        .int32_array("doublebetdata", hundred)
        .int32_list("triplebetdata", none)
        .int32_list("triplevaldata", none)
        .string("deviceid", id)
        .build();
  };
  auto andar = [&](std::optional<std::string_view> id) {
    nrbf::ClassBuilder b("Andarbets", lib);
    b.string("devicedetails", id).int32("winamount", 0);
    for (const char* spot : {"A", "twob", "threeb", "fourb", "fiveb", "sixb", "sevenb", "eightb", "nineb", "tenb",
                             "jb", "qb", "kb", "heartb", "diamondb", "spadeb", "cloverb", "redb", "blackb",
                             "atosix", "seven", "eighttok", "andar", "bahar"})
      b.int32(std::string(spot) + "_binary", 0);
    return b.build();
  };
  // The load leaves the id, the total and the count to the game, which stores them anew.
  auto roulette = [&] {
    nrbf::ClassBuilder b("RouletteData", lib);
    b.int32("winvalue", 7).int32_list("Straightstore", none).int32_list("Straightvaluestore", none);
    b.string_list("Splitstore", split).int32_list("Splitvaluestore", two);
    b.string_list("Streetstore", no_keys).int32_list("Streetvaluestore", none);
    b.string_list("Cornerstore", no_keys).int32_list("Cornervaluestore", none);
    b.string_list("Linestore", line).int32_list("LineValuestore", three);
    for (const char* m : {"dozen01betstore", "dozen02betstore", "dozen03betstore", "onetoeighteenstore",
                          "nineteentothirtysixstore", "column01store", "column02store", "column03store",
                          "redstore", "blackstore", "evenstore", "oddstore", "totalstore"})
      b.int32(m, 0);
    return b.string("iddetails", login).int32("addedinfile", 0).int32("roundstore", 3).build();
  };
  const fs::path triple_file = tmp_ / "0123456789Triplefun.nms";
  const struct {
    std::string name;
    fs::path file;
    nrbf::ObjectPtr record;
    std::function<bool()> load;
    // For andar and roulette this also stores the id as a game would, so it has to run between
    // load and save.
    std::function<bool()> held;  // the holder has the file's text
    std::function<bool()> save;
  } cases[] = {
      {"triple, null id", triple_file, triple(std::nullopt), [] { return savebinary::LoadPlayertriple().has_value(); },
       [] { return Triplelast::playerid.is_null(); }, [] { return savebinary::savefunctiontriple(); }},
      {"triple, empty id", triple_file, triple(""), [] { return savebinary::LoadPlayertriple().has_value(); },
       [] { return Triplelast::playerid == NullableText("") && !Triplelast::playerid.is_null(); },
       [] { return savebinary::savefunctiontriple(); }},
      {"andar, null id", tmp_ / "andar.nms", andar(std::nullopt),
       [] { return savebinary::LoadPlayerAndar().has_value(); },
       [] {
         Andarwithin::deviceid = AndarBaharlast::deviceid;  // the id the file is written with
         return AndarBaharlast::deviceid.is_null();
       },
       [] { return savebinary::savefunctionandar(); }},
      {"andar, empty id", tmp_ / "andar.nms", andar(""), [] { return savebinary::LoadPlayerAndar().has_value(); },
       [] {
         Andarwithin::deviceid = AndarBaharlast::deviceid;
         return AndarBaharlast::deviceid == NullableText("");
       },
       [] { return savebinary::savefunctionandar(); }},
      {"roulette, null and empty keys", tmp_ / "roulette.nms", roulette(),
       [] { return savebinary::LoadPlayerroulette(); },
       [] {
         Roulettelast::deviceid = login;
         return Roulettelast::Splittbetlast == Shared::NullableTextList{NullableText::null(), "1_2"} &&
                Roulettelast::Linebetlast ==
                    Shared::NullableTextList{"", NullableText::null(), "4_5_6_7_8_9"};
       },
       [] { return savebinary::savefunctionroulette(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the texts of the case before could pass for ones read from the file.
    reset_holders();
    const nrbf::WriteResult original = nrbf::write(c.record);
    ASSERT_TRUE(original.ok()) << original.error;
    ASSERT_TRUE(engine::write_file_atomic(c.file, original.bytes));
    ASSERT_TRUE(c.load());
    EXPECT_TRUE(c.held());
    ASSERT_TRUE(c.save());
    EXPECT_TRUE(file_bytes(c.file) == original.bytes) << "the file changed on its way through the holders";
  }
}

// A null equals only a null; a game's std::string assigns and compares as before.
TEST(NullableText, NullIsApartFromEveryText) {
  using Shared::NullableText;
  const NullableText null = NullableText::null();
  EXPECT_NE(null, NullableText(""));
  EXPECT_NE(null, std::string());
  EXPECT_EQ(null, NullableText::null());
  // str() can't tell a null from "", so code that must keep them apart has to ask is_null().
  EXPECT_EQ(null.str(), "");
  NullableText t = null;
  t = std::string("0123456789");
  EXPECT_FALSE(t.is_null());
  EXPECT_EQ(t, std::string("0123456789"));
  t = null;
  // Clearing a null gives a text, so it is no way to make or keep a null.
  t.clear();
  EXPECT_FALSE(t.is_null()) << "a cleared text is the holders' starting \"\"";
  EXPECT_FALSE(NullableText().is_null());
  const std::vector<std::string> keys{"1_2", ""};
  Shared::NullableTextList list{NullableText::null()};
  list = keys;
  EXPECT_EQ(list, (Shared::NullableTextList{"1_2", ""}));
  EXPECT_FALSE(list[1].is_null());
}

// ---- identity checks

TEST_F(LastRoundFiles, AnotherLoginGetsTheIdButNoStakes) {
  fill_andar_distinct();
  ASSERT_TRUE(savebinary::savefunctionandar());
  Triplelast::winamount = 50;
  Triplelast::singlebet[1] = 10;
  Triplelast::doublebet[23] = 20;
  Triplelast::triplebet = {123};
  Triplelast::tripleval = {30};
  Triplelast::playerid = "1111111111";  // played by another id, saved under this login's file
  ASSERT_TRUE(savebinary::savefunctiontriple());
  reset_holders();
  // The Andar file has one name for all logins, so the second login finds the first one's file. It
  // gets the id from it but no amounts.
  engine::Preferences::instance().set_string("email", "1111111111");
  ASSERT_TRUE(savebinary::LoadPlayerAndar());
  EXPECT_EQ(AndarBaharlast::deviceid, login);
  EXPECT_EQ(AndarBaharlast::winamount, 0);
  // Restored stakes would give 17 + 21 + 7 = 45 here.
  EXPECT_EQ(AndarBaharlast::heartb + AndarBaharlast::seven + AndarBaharlast::sevenb, 0);

  // The triple file is named by the id, so look at this login's file from another id.
  engine::Preferences::instance().set_string("email", login);
  // Entries already in the holder have to stay as they are, since a round of another id neither
  // adds to the lists nor clears them.
  Triplelast::triplebet = {5};
  Triplelast::tripleval = {6};
  auto back = savebinary::LoadPlayertriple();
  ASSERT_TRUE(back) << "the record is still returned";
  EXPECT_EQ(Triplelast::winamount, 0);
  EXPECT_EQ(Triplelast::singlebet[1], 0);
  EXPECT_EQ(Triplelast::doublebet[23], 0);
  EXPECT_EQ(Triplelast::triplebet, std::vector<std::int32_t>{5}) << "no new three-digit entries";
  EXPECT_EQ(Triplelast::playerid, "1111111111");
}

TEST_F(LastRoundFiles, TripleChanceNeedsATenDigitLoginId) {
  // Too short, too long, path characters and letters. Length alone isn't enough: 01234abcde and
  // 012345678/ have ten characters but not ten digits. The id becomes part of a file name, so a
  // slash in it would lead to another folder.
  const char* ids[] = {"", "123456789", "01234567890", "../../x/0123", "01234abcde", "012345678/"};
  for (const char* id : ids) {
    engine::Preferences::instance().set_string("email", id);
    engine::LogCapture log;
    EXPECT_FALSE(savebinary::savefunctiontriple()) << id;
    EXPECT_FALSE(savebinary::LoadPlayertriple()) << id;
    EXPECT_TRUE(log.contains("the stored login id is not ten digits")) << id;
  }
  for (const auto& e : fs::directory_iterator(tmp_.path()))
    EXPECT_NE(e.path().extension(), ".nms") << e.path();
}

// Games call these directly too, so they never write past a holder nor pair a key with
// a value it does not have.
TEST_F(LastRoundFiles, CopiesStayInsideTheHolders) {
  // Twelve stakes for ten slots, and three keys for one value: the copies take ten and one.
  const std::vector<std::int32_t> twelve(12, 4), keys{1, 2, 3}, values{9};
  readfrombinary::funtarget(twelve, 1);
  EXPECT_EQ(Funtargetlast::funtargetvalue[9], 4);
  readfrombinary::triplefun(1, twelve, twelve, keys, values, "x");
  EXPECT_EQ(Triplelast::singlebet[9], 4);
  EXPECT_EQ(Triplelast::doublebet[11], 4);
  EXPECT_EQ(Triplelast::doublebet[12], 0);
  EXPECT_EQ(Triplelast::triplebet, std::vector<std::int32_t>{1});
  EXPECT_EQ(Triplelast::tripleval, std::vector<std::int32_t>{9});
}

// ---- bad files

TEST_F(LastRoundFiles, MissingFilesLogThePathAndReturnNone) {
  // The login is set, so the Triple Chance load gets as far as looking for its file; with a bad id
  // it would log something else.
  engine::LogCapture log;
  EXPECT_FALSE(savebinary::LoadPlayerfuntarget());
  EXPECT_FALSE(savebinary::LoadPlayertriple());
  EXPECT_FALSE(savebinary::LoadPlayerroulette());
  EXPECT_FALSE(savebinary::LoadPlayerAndar());
  EXPECT_FALSE(savebinary::LoadPlayerSeven());
  for (const char* name : {"funtarget.nms", "0123456789Triplefun.nms", "roulette.nms", "andar.nms",
                           "seven.nms"})
    EXPECT_TRUE(log.contains("SaveFileNOtFOund in " + (tmp_ / name).string())) << name;
}

// Only a file that was read back marks its game; a missing or bad one leaves the mark alone.
TEST_F(LastRoundFiles, LoadsMarkTheFunTargetAndTripleRecords) {
  EXPECT_FALSE(savebinary::LoadPlayerfuntarget());
  EXPECT_FALSE(savebinary::LoadPlayertriple());
  EXPECT_FALSE(lastrecord::funtargetlas);
  EXPECT_FALSE(lastrecord::Triplelas);
  // A file with just the opening 93 bytes exists but has no record, which tests the bad file apart
  // from the missing one.
  ASSERT_TRUE(engine::write_file_atomic(tmp_ / "funtarget.nms", header + library));
  EXPECT_FALSE(savebinary::LoadPlayerfuntarget());
  EXPECT_FALSE(lastrecord::funtargetlas);
  // A valid record without stakes is enough; the mark tells that a file was read, not that it has
  // bets to restore.
  ASSERT_TRUE(savebinary::savefunctionfuntarget());
  ASSERT_TRUE(savebinary::savefunctiontriple());
  ASSERT_TRUE(savebinary::LoadPlayerfuntarget());
  ASSERT_TRUE(savebinary::LoadPlayertriple());
  EXPECT_TRUE(lastrecord::funtargetlas);
  EXPECT_TRUE(lastrecord::Triplelas);
  // Another login's Triple Chance file is still a record read back.
  lastrecord::Triplelas = false;
  // The id in the record differs from the login but the file name does not, so the load finds it
  // and gives it back without restoring the stakes.
  Triplelast::playerid = "9999999999";
  ASSERT_TRUE(savebinary::savefunctiontriple());
  ASSERT_TRUE(savebinary::LoadPlayertriple());
  EXPECT_TRUE(lastrecord::Triplelas);
}

TEST(PlayerDataRecord, TakesUpToTenStakesAndTheWin) {
  const std::vector<std::int32_t> three{1, 2, 3}, twelve(12, 9);
  const struct {
    std::span<const std::int32_t> stakes;
    std::vector<std::int32_t> kept;
  } cases[] = {
      {three, {1, 2, 3, 0, 0, 0, 0, 0, 0, 0}},
      {twelve, std::vector<std::int32_t>(10, 9)},
      {{}, std::vector<std::int32_t>(10, 0)},
  };
  for (const auto& c : cases) {
    // Missing stakes are filled up with zeros and those past the tenth are left out.
    const PlayerData d(c.stakes, 40);
    EXPECT_EQ(d.funtarget_previous, c.kept);
    EXPECT_EQ(d.funtargetwinning, 40);
  }
}

TEST_F(LastRoundFiles, FileOfAnotherGameRestoresNothing) {
  Funtargetlast::winningAmount = 120;
  ASSERT_TRUE(savebinary::savefunctionfuntarget());
  // A save is only queued at first, and the copies below read the disk directly, so the file must
  // be there before them.
  engine::flush_file_writes();
  // One game's complete file under another's name: the load has to check the class name in the
  // record, not just whether it can be read.
  fs::copy_file(tmp_ / "funtarget.nms", tmp_ / "roulette.nms");
  fs::copy_file(tmp_ / "funtarget.nms", tmp_ / "andar.nms");
  engine::LogCapture log;
  EXPECT_FALSE(savebinary::LoadPlayerroulette());
  EXPECT_FALSE(savebinary::LoadPlayerAndar());
  EXPECT_TRUE(log.contains("///////////////////////////////////holds a PlayerData, not a RouletteData"));
  EXPECT_TRUE(log.contains("holds a PlayerData, not a Andarbets"));
  EXPECT_EQ(Roulettelast::winnervalue, 0);
  EXPECT_EQ(AndarBaharlast::deviceid, "");
}

TEST_F(LastRoundFiles, TruncatedFileRestoresNothing) {
  fill_roulette();
  ASSERT_TRUE(savebinary::savefunctionroulette());
  const std::string whole = file_bytes(tmp_ / "roulette.nms");
  reset_holders();
  // 40 ends inside the library record, as header and library take 93 bytes. The last cut takes
  // away just the closing 0b byte, so a complete record without its end is refused too.
  for (std::size_t cut : {std::size_t{0}, std::size_t{40}, whole.size() / 2, whole.size() - 1}) {
    ASSERT_TRUE(engine::write_file_atomic(tmp_ / "roulette.nms", whole.substr(0, cut)));
    engine::LogCapture log;
    EXPECT_FALSE(savebinary::LoadPlayerroulette()) << cut;
    EXPECT_TRUE(log.contains("///////////////////////////////////")) << cut;
    EXPECT_EQ(Roulettelast::winnervalue, 0);
    EXPECT_TRUE(Roulettelast::Straightbetlast.empty());
  }
}

// A hostile file may claim anything; none of these may reach a holder, not even in part.
TEST_F(LastRoundFiles, RecordsThatDoNotFitTheirHoldersRestoreNothing) {
  // Some of these break a limit: eleven stakes for ten slots, key 40 where the roulette ends at 37
  // and key 1000 where the triple bets end at 999. Passing two with one gives lists of different
  // length.
  const std::vector<std::int32_t> eleven(11, 7), ten(10, 7), hundred(100, 0), one{1}, two{1, 2};
  const std::vector<std::int32_t> straight_far{40};
  const std::vector<std::int32_t> triple_far{1000};
  auto write = [&](const fs::path& p, const nrbf::ObjectPtr& root) {
    // ASSERT leaves the lambda only, so a failed write is reported and the test goes on.
    ASSERT_TRUE(engine::write_file_atomic(p, nrbf::write(root).bytes));
  };
  const std::string lib(savebinary::library);
  // Valid apart from what a caller passes in. The win of 9 would reach the holder if a load copied
  // members before it had checked them all.
  auto triple = [&](const std::vector<std::int32_t>& single, const std::vector<std::int32_t>& keys,
                    const std::vector<std::int32_t>& values) {
    return nrbf::ClassBuilder("TriplefunData", lib)
        .int32("winamount", 9)
        .int32_array("singlebetdata", single)
        .int32_array("doublebetdata", hundred)
        .int32_list("triplebetdata", keys)
        .int32_list("triplevaldata", values)
        .string("deviceid", login)
        .build();
  };
  const fs::path triple_file = tmp_ / "0123456789Triplefun.nms";

  engine::LogCapture log;
  write(tmp_ / "funtarget.nms", nrbf::ClassBuilder("PlayerData", lib)
                                    .int32_array("funtarget_previous", eleven)
                                    .int32("funtargetwinning", 9)
                                    .build());
  EXPECT_FALSE(savebinary::LoadPlayerfuntarget());
  EXPECT_TRUE(log.contains("holds 11 entries, more than 10"));
  EXPECT_EQ(Funtargetlast::funtargetvalue[0], 0);
  EXPECT_EQ(Funtargetlast::winningAmount, 0);

  write(triple_file, triple(eleven, one, one));
  EXPECT_FALSE(savebinary::LoadPlayertriple());
  write(triple_file, triple(ten, two, one));
  EXPECT_FALSE(savebinary::LoadPlayertriple());
  EXPECT_TRUE(log.contains("differ in length"));
  write(triple_file, triple(ten, triple_far, one));
  EXPECT_FALSE(savebinary::LoadPlayertriple());
  EXPECT_TRUE(log.contains("outside 0 to 999"));
  EXPECT_EQ(Triplelast::winamount, 0);
  EXPECT_EQ(Triplelast::singlebet[0], 0);
  EXPECT_TRUE(Triplelast::triplebet.empty());

  // The client's save doesn't refuse key 40; the check is made by the load.
  Roulettelast::Straightbetlast = straight_far;
  Roulettelast::StraightValuelast = one;
  Roulettelast::deviceid = login;
  Roulettelast::winnervalue = 5;
  ASSERT_TRUE(savebinary::savefunctionroulette());
  reset_holders();
  EXPECT_FALSE(savebinary::LoadPlayerroulette());
  EXPECT_TRUE(log.contains("outside 0 to 37"));
  EXPECT_EQ(Roulettelast::winnervalue, 0);
}

// A long round puts one entry per chip in its lists, and a load appends to what a holder
// has: a file of thousands of entries loads; a list past the bound is refused.
TEST_F(LastRoundFiles, LongRoundsLoadWhileListsStayBounded) {
  const struct {
    std::size_t entries;
    bool loads;
  } cases[] = {{4000, true}, {16384, true}, {16385, false}};
  engine::LogCapture log;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entries);
    reset_holders();
    Roulettelast::Straightbetlast.assign(c.entries, 17);
    Roulettelast::StraightValuelast.assign(c.entries, 10);
    Roulettelast::deviceid = login;
    ASSERT_TRUE(savebinary::savefunctionroulette());
    // Triple Chance has the same bound. Keys and stakes are equal in number and in range, so the
    // count is the one reason to refuse them.
    Triplelast::triplebet.assign(c.entries, 123);
    Triplelast::tripleval.assign(c.entries, 5);
    Triplelast::playerid = login;
    ASSERT_TRUE(savebinary::savefunctiontriple());
    reset_holders();
    EXPECT_EQ(savebinary::LoadPlayerroulette(), c.loads);
    EXPECT_EQ(Roulettelast::Straightbetlast.size(), c.loads ? c.entries : 0);
    EXPECT_EQ(savebinary::LoadPlayertriple().has_value(), c.loads);
    EXPECT_EQ(Triplelast::tripleval.size(), c.loads ? c.entries : 0);
  }
  EXPECT_TRUE(log.contains("holds 16385 entries, more than 16384"));
}

TEST_F(LastRoundFiles, FailedWriteKeepsThePreviousFile) {
  Sevenuplast::winbalance = 300;
  fill_roulette();
  ASSERT_TRUE(savebinary::savefunctionroulette());
  const std::string good = file_bytes(tmp_ / "roulette.nms");
  engine::flush_file_writes();  // the good copy is on disk before the disk fills

  // A file size limit makes the write itself fail, as a full disk would (even for root).
  Roulettelast::winnervalue = 1;
  engine::LogCapture log;
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // Without this the signal sent at the size limit would end the process before the write could
  // return an error.
  auto* previous = ::signal(SIGXFSZ, SIG_IGN);
  rlimit tiny = old;
  // Well under the size of the file, whose opening alone takes 93 bytes. Just the soft limit goes
  // down, so the old one can be set again without special rights.
  tiny.rlim_cur = 64;
  ::setrlimit(RLIMIT_FSIZE, &tiny);
  // The save is handed to the file writer, whose write fails under the limit.
  EXPECT_TRUE(savebinary::savefunctionroulette());
  // The write has to be over before the limit is lifted; otherwise the queued save could still
  // succeed and replace the good file.
  engine::flush_file_writes();
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, previous);

  EXPECT_TRUE(log.contains("old file kept"));
  EXPECT_EQ(file_bytes(tmp_ / "roulette.nms"), good);
  // The temporary file of the failed write must be gone as well.
  for (const auto& e : fs::directory_iterator(tmp_.path()))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

}  // namespace
