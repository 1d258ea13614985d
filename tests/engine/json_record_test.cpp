/*
 * Checks how C++ structs that list their fields with ENGINE_RECORD are turned into JSON text and
 * back, along with the parser and number helpers beneath. Two writers are compared: the ordered
 * one gives unset optionals an empty value, the general one writes null. Reading goes from
 * parse_json to from_json and is forgiving about types, but refuses what cannot be converted and
 * names the path to the bad value. The structs at the top exist to give each rule a field that
 * shows it. Bad input is reported through an empty result and an error text, not through an
 * exception.
 */
#include "engine/json_record.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct Player {
  std::string playerId;
  // Unset, this is where the two writers differ: "" from the ordered one, null from the general
  // one.
  std::optional<std::string> profilePic;
  std::string balance;
  std::string gameId;
  ENGINE_RECORD(Player, playerId, profilePic, balance, gameId)
};

struct BetData {
  float balance = 0;
  ENGINE_RECORD(BetData, balance)
};

struct SendBetRes {
  int status = 0;
  std::string message;
  // Optional, so a reply without data can be told apart from one whose balance is 0.
  std::optional<BetData> data;
  ENGINE_RECORD(SendBetRes, status, message, data)
};

template <class T>
struct Envelope {
  // The defaults are values that no reply in these tests sends, so a field that was left alone can
  // be told from one that was read.
  int status = -1;
  std::string message = "unset";
  T data{};
  ENGINE_RECORD(Envelope, status, message, data)
};

// Travels as its underlying number, 500 for Chip500, and not as a name.
enum class Chip : int { Chip10 = 10, Chip500 = 500 };

// One field for each kind of type the mapping has to handle, from plain numbers to nested lists,
// maps and raw JSON.
struct Everything {
  bool flag = false;
  long long big = 0;
  std::uint32_t small = 0;
  double d = 0;
  Chip chip = Chip::Chip10;
  std::vector<std::vector<int>> grid;
  std::array<int, 3> three{};
  std::map<std::string, int> counts;
  engine::json any;
  std::optional<int> maybe;
  std::vector<BetData> rows;
  ENGINE_RECORD(Everything, flag, big, small, d, chip, grid, three, counts, any, maybe, rows)
  bool operator==(const Everything& o) const {
    // BetData has no comparison, so rows are compared by count only; a test that cares about the
    // balances must check them itself.
    return flag == o.flag && big == o.big && small == o.small && d == o.d && chip == o.chip && grid == o.grid &&
           three == o.three && counts == o.counts && any == o.any && maybe == o.maybe && rows.size() == o.rows.size();
  }
};

// The key "class" is a C++ keyword and cannot be a member name, so the key and the member are
// paired by hand.
struct Renamed {
  int class_ = 0;
  std::string name;
  ENGINE_RECORD_FIELDS(engine::field("class", &Renamed::class_), engine::field("name", &Renamed::name))
};

// As wide as the widest account row the server sends, and more.
struct Wide {
  // Each default equals the field's own number, so a field that was skipped or mixed up with
  // another shows in its value.
  int f0 = 0; int f1 = 1; int f2 = 2; int f3 = 3; int f4 = 4; int f5 = 5; int f6 = 6; int f7 = 7; int f8 = 8; int f9 = 9; int f10 = 10; int f11 = 11; int f12 = 12; int f13 = 13; int f14 = 14; int f15 = 15; int f16 = 16; int f17 = 17; int f18 = 18; int f19 = 19; int f20 = 20; int f21 = 21; int f22 = 22; int f23 = 23; int f24 = 24; int f25 = 25; int f26 = 26; int f27 = 27; int f28 = 28; int f29 = 29; int f30 = 30; int f31 = 31; int f32 = 32; int f33 = 33; int f34 = 34; int f35 = 35; int f36 = 36; int f37 = 37; int f38 = 38; int f39 = 39; int f40 = 40; int f41 = 41; int f42 = 42; int f43 = 43; int f44 = 44; int f45 = 45; int f46 = 46; int f47 = 47; int f48 = 48; int f49 = 49; int f50 = 50; int f51 = 51; int f52 = 52; int f53 = 53; int f54 = 54; int f55 = 55; int f56 = 56; int f57 = 57; int f58 = 58; int f59 = 59;
  ENGINE_RECORD(Wide, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54, f55, f56, f57, f58, f59)
};

TEST(JsonRecordWrite, FieldOrderWritesEveryFieldUnsetAsEmpty) {
  const Player p{"VQ9876543210", std::nullopt, "1250", "7"};
  EXPECT_EQ(engine::dump_ordered(p), R"({"playerId":"VQ9876543210","profilePic":"","balance":"1250","gameId":"7"})");
  EXPECT_EQ(engine::dump_general(p), R"({"playerId":"VQ9876543210","profilePic":null,"balance":"1250","gameId":"7"})");

  const SendBetRes none{};
  // The unset data record is written out with its defaults, so a reader of the ordered form finds
  // the full shape; the general form below keeps the fact that it was unset.
  EXPECT_EQ(engine::dump_ordered(none), R"({"status":0,"message":"","data":{"balance":0.0}})");
  EXPECT_EQ(engine::dump_general(none), R"({"status":0,"message":"","data":null})");
}

TEST(JsonRecordWrite, NumbersInShortestFixedForm) {
  // The nearest float to 0.1 is about 0.100000001490 when widened to double; the writer must give
  // the shortest text that names the float, 0.1.
  SendBetRes r{200, "ok", BetData{0.1f}};
  EXPECT_EQ(engine::dump_general(r), R"({"status":200,"message":"ok","data":{"balance":0.1}})");
  // A whole floating value keeps its ".0", so it still reads as a floating number.
  r.data->balance = 1250.f;
  EXPECT_EQ(engine::dump_general(r), R"({"status":200,"message":"ok","data":{"balance":1250.0}})");
  Everything e;
  e.chip = Chip::Chip500;
  // The lowest value has no positive counterpart in the type, which catches a writer that negates
  // before printing.
  e.big = std::numeric_limits<long long>::min();
  e.d = -2.5e-7;
  const auto j = engine::to_json_general(e);
  EXPECT_EQ(engine::dump(j["chip"]), "500");
  EXPECT_EQ(engine::dump(j["big"]), "-9223372036854775808");
  EXPECT_EQ(engine::dump(j["d"]), "-2.5e-07");
}

TEST(JsonRecordWrite, InvalidUtf8IsReplacedNotThrown) {
  // The byte 0xff never occurs in valid UTF-8, and nlohmann's dump throws on it by default, so the
  // writer has to ask for replacement.
  const Player p{"bad\xff", std::nullopt, "", ""};
  EXPECT_NO_THROW({ EXPECT_NE(engine::dump_ordered(p).find("bad"), std::string::npos); });
}

TEST(JsonRecordRead, MissingKeepDefaultsUnknownIgnoredNullsDefault) {
  std::string error;
  // The unknown member comes first and is itself nested, so skipping it has to pass over a whole
  // value.
  auto r = engine::parse_record<Envelope<BetData>>(R"({"extra":[1,{"x":2}],"status":200})", &error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->message, "unset");

  // null is treated like a missing member: each field keeps the default from its declaration.
  r = engine::parse_record<Envelope<BetData>>(R"({"status":null,"message":null,"data":null})", &error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(r->status, -1);
  EXPECT_EQ(r->message, "unset");

  auto bet = engine::parse_record<SendBetRes>(R"({"status":222,"message":"m"})");
  ASSERT_TRUE(bet);
  EXPECT_FALSE(bet->data.has_value()) << "a reply without data has no data record";
  // 99.5 is exact in binary, so the float can be compared without a tolerance.
  bet = engine::parse_record<SendBetRes>(R"({"status":400,"data":{"balance":99.5}})");
  ASSERT_TRUE(bet && bet->data);
  EXPECT_EQ(bet->data->balance, 99.5f);
}

TEST(JsonRecordRead, TolerantConversionsAndClearFailures) {
  // The first rows convert: numbers in text with spaces around them, 200.0 for a whole number, and
  // numbers or booleans for text. The others fail, among them 12.5 for an int, 3000000000 above
  // the int limit of 2147483647, and 1e300, a valid double beyond the range of float. status and
  // message matter only where ok is true, error_part only where it is false.
  const struct {
    const char* json;
    bool ok;
    int status;
    std::string message;
    const char* error_part;
  } cases[] = {
      {R"({"status":"200"})", true, 200, "unset", ""},
      {R"({"status":" -4 "})", true, -4, "unset", ""},
      {R"({"status":200.0})", true, 200, "unset", ""},
      {R"({"message":200})", true, -1, "200", ""},
      {R"({"message":12.5})", true, -1, "12.5", ""},
      {R"({"message":true})", true, -1, "true", ""},
      {R"({"status":12.5})", false, 0, "", "status: expected a whole number"},
      {R"({"status":"abc"})", false, 0, "", "status: expected a whole number, got text"},
      {R"({"status":3000000000})", false, 0, "", "status: number out of range"},
      {R"({"status":-3000000000})", false, 0, "", "status: number out of range"},
      {R"({"status":1e300})", false, 0, "", "status: number out of range"},
      {R"({"status":{}})", false, 0, "", "status: expected a number, got object"},
      {R"({"message":[1]})", false, 0, "", "message: expected text, got array"},
      {R"({"data":{"balance":"x"}})", false, 0, "", "data.balance: expected a number, got text"},
      {R"({"data":{"balance":1e300}})", false, 0, "", "data.balance: number out of range"},
      {R"({"data":5})", false, 0, "", "data: expected an object, got number"},
      {R"([1,2])", false, 0, "", "expected an object, got array"},
      {R"({"status":)", false, 0, "", "parse"},
      {"", false, 0, "", "parse"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    std::string error;
    const auto r = engine::parse_record<Envelope<BetData>>(c.json, &error);
    EXPECT_EQ(r.has_value(), c.ok);
    if (c.ok && r) {
      EXPECT_EQ(r->status, c.status);
      EXPECT_EQ(r->message, c.message);
    } else {
      // Only a part is compared, because the parser's own wording for broken text is not fixed
      // here.
      EXPECT_NE(error.find(c.error_part), std::string::npos) << error;
    }
  }
}

TEST(JsonRecordRead, BooleansAndPathsIntoLists) {
  Everything e;
  std::string error;
  ASSERT_TRUE(engine::from_json(engine::json::parse(R"({"flag":"True"})"), e, &error)) << error;
  EXPECT_TRUE(e.flag);
  // The flag is still true from the step before, so false here shows that the 0 was really read.
  ASSERT_TRUE(engine::from_json(engine::json::parse(R"({"flag":0})"), e, &error)) << error;
  EXPECT_FALSE(e.flag);
  EXPECT_FALSE(engine::from_json(engine::json::parse(R"({"flag":"yes"})"), e, &error));

  EXPECT_FALSE(engine::from_json(engine::json::parse(R"({"rows":[{"balance":1},{"balance":[]}]})"), e, &error));
  // List positions in a path count from zero, so the second row is rows[1]; the member name
  // follows after a dot.
  EXPECT_EQ(error, "rows[1].balance: expected a number, got array");
  EXPECT_FALSE(engine::from_json(engine::json::parse(R"({"grid":[[1],[2,"x"]]})"), e, &error));
  EXPECT_EQ(error, "grid[1][1]: expected a whole number, got text");
  EXPECT_FALSE(engine::from_json(engine::json::parse(R"({"three":[1,2,3,4]})"), e, &error));
  // A fixed array refuses surplus elements and does not cut them off.
  EXPECT_EQ(error, "three: expected at most 3 elements, got 4");
  EXPECT_FALSE(engine::from_json(engine::json::parse(R"({"small":-1})"), e, &error));
  // A negative number must not wrap around into a large unsigned one.
  EXPECT_EQ(error, "small: number out of range");
  EXPECT_FALSE(engine::from_json(engine::json::parse(R"({"counts":{"a":1,"b":"z"}})"), e, &error));
  EXPECT_EQ(error, "counts.b: expected a whole number, got text");
}

TEST(JsonRecordRead, GeneralWriterAndReaderRoundTrip) {
  Everything e;
  e.flag = true;
  e.big = std::numeric_limits<long long>::max();
  e.small = std::numeric_limits<std::uint32_t>::max();
  // Needs all 17 digits; rounded to fewer it would come back as 0.3 and the comparison would fail.
  e.d = 0.30000000000000004;
  e.chip = Chip::Chip500;
  e.grid = {{1, 2, 3}, {}, {37}};
  e.three = {4, 5, 6};
  e.counts = {{"a", 1}, {"z", -2}};
  // The null inside raw JSON is content to be kept, unlike null for a declared field, which means
  // the default.
  e.any = engine::json::parse(R"({"IMEI":[null,1.5,"x"]})");
  // An optional that holds 0 must come back set, not unset.
  e.maybe = 0;
  e.rows = {{1.f}, {2.5f}};
  const auto back = engine::parse_record<Everything>(engine::dump_general(e));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, e);
  // Checked separately because the record's comparison looks only at the number of rows.
  EXPECT_EQ(back->rows[1].balance, 2.5f);

  // The same from a plain (unordered) nlohmann value, as the socket layer may hand over.
  Everything from_plain;
  // nlohmann::json sorts its keys by name, so the fields arrive in another order than written and
  // must be found by key.
  ASSERT_TRUE(engine::from_json(nlohmann::json::parse(engine::dump_general(e)), from_plain));
  EXPECT_EQ(from_plain, e);
}

TEST(JsonRecordRead, NamedFieldsWideRecordsAndLists) {
  const auto r = engine::parse_record<Renamed>(R"({"class":3,"name":"n"})");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->class_, 3);
  EXPECT_EQ(engine::dump_ordered(*r), R"({"class":3,"name":"n"})");

  const auto w = engine::to_json_ordered(Wide{});
  // A plain count of 60 with the right first and last key shows that the macro drops nothing at
  // this width.
  ASSERT_EQ(w.size(), 60u);
  EXPECT_EQ(w.begin().key(), "f0");
  EXPECT_EQ((--w.end()).key(), "f59");
  const auto wide = engine::parse_record<Wide>(R"({"f59":-1})");
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->f59, -1);
  // The neighbour was not in the text and keeps its default of 58.
  EXPECT_EQ(wide->f58, 58);

  // The top level may also be a list; each element is read as a record with its own defaults.
  const auto players = engine::parse_record<std::vector<Player>>(R"([{"playerId":"a"},{"gameId":"3"}])");
  ASSERT_TRUE(players);
  ASSERT_EQ(players->size(), 2u);
  EXPECT_EQ((*players)[1].gameId, "3");
}

struct BaseRow {
  int id = 0;
};
// The base struct has no field list of its own; the derived record names the inherited id next to
// its own name.
struct DerivedRow : BaseRow {
  std::string name;
  ENGINE_RECORD(DerivedRow, id, name)
};

TEST(JsonRecordRead, InheritedFieldsCanBeListed) {
  const auto r = engine::parse_record<DerivedRow>(R"({"id":4,"name":"n"})");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->id, 4);
  EXPECT_EQ(engine::dump_ordered(*r), R"({"id":4,"name":"n"})");
}

TEST(JsonParse, NeverThrowsAndReportsWhy) {
  std::string error;
  // Cut off in the middle of an object, so the parser meets the end of the text.
  EXPECT_FALSE(engine::parse_json("{\"a\":", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(engine::parse_json("\"\xff\""));
  // A second value after the first is an error; the first is not returned on its own.
  EXPECT_FALSE(engine::parse_json("1 2"));
  EXPECT_TRUE(engine::parse_json("\xEF\xBB\xBF{\"a\":1}")) << "a byte-order mark is accepted";
  const auto j = engine::parse_json(R"({"b":1,"a":2})");
  ASSERT_TRUE(j);
  // "b" was written before "a", so a sorted object would swap them.
  EXPECT_EQ(engine::dump(*j), R"({"b":1,"a":2})") << "member order is kept";
}

// Wraps core in the given number of open and close pieces: two levels of "[" and "]" around the
// default give "[[1]]". The space is reserved up front because the tests ask for 100000 levels.
std::string nested(std::size_t levels, std::string_view open, std::string_view close, std::string_view core = "1") {
  std::string out;
  out.reserve(levels * (open.size() + close.size()) + core.size());
  for (std::size_t i = 0; i < levels; ++i) out += open;
  out += core;
  for (std::size_t i = 0; i < levels; ++i) out += close;
  return out;
}

// A server can nest a reply as deep as it likes; the reader must refuse it, not recurse on it.
TEST(JsonParse, RefusesNestingBeyondTheLimit) {
  const std::size_t limit = engine::kMaxJsonDepth;
  // Pairs of cases sit exactly at the limit and one past it, so an error of one in the depth count
  // shows. The last two hold brackets inside text, which are no nesting; the escaped quote must
  // not be taken for the end of that text.
  const struct {
    std::string name;
    std::string text;
    bool ok;
  } cases[] = {
      {"arrays at the limit", nested(limit, "[", "]"), true},
      {"arrays one past", nested(limit + 1, "[", "]"), false},
      {"objects at the limit", nested(limit, R"({"a":)", "}"), true},
      {"objects one past", nested(limit + 1, R"({"a":)", "}"), false},
      {"100000 arrays", nested(100000, "[", "]"), false},
      {"100000 objects", nested(100000, R"({"a":)", "}"), false},
      // The deep value first, then a key that grows the object (which copies its members).
      {"deep value then more keys", "{\"a\":" + nested(100000, "[", "]") + R"(,"b":1,"c":2,"d":3})", false},
      {"unclosed deep arrays", std::string(100000, '['), false},
      {"brackets inside a text", "[\"" + std::string(100000, '[') + "\"]", true},
      {"escaped quote keeps the text open", R"(["\"[[[[","x"])", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(engine::parse_json(c.text, &error).has_value(), c.ok) << error;
    // The plain nlohmann type goes through the same limit, not just the order-keeping one.
    EXPECT_EQ(engine::parse_json_as<nlohmann::json>(c.text).has_value(), c.ok);
    if (!c.ok) {
      EXPECT_FALSE(engine::parse_record<Envelope<BetData>>(c.text).has_value());
    }
    // Picks the cases nested 100000 deep. The unclosed one is exactly 100000 characters long and
    // so is left out, as are the short ones just past the limit.
    if (!c.ok && c.text.size() > 100000) {
      EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
    }
  }
}

TEST(NumberText, FormatAndTolerantParse) {
  EXPECT_EQ(engine::format_number(1250.0), "1250");
  EXPECT_EQ(engine::format_number(0.1), "0.1");
  EXPECT_EQ(engine::format_number(0.1f), "0.1");
  EXPECT_EQ(engine::format_number(-2.5), "-2.5");
  EXPECT_EQ(engine::format_number(std::numeric_limits<double>::quiet_NaN()), "NaN");
  EXPECT_EQ(engine::format_number(-std::numeric_limits<float>::infinity()), "-Infinity");
  // Widening goes through the shortest text of the float, so 0.1f becomes the double 0.1; a plain
  // cast would give about 0.100000001490.
  EXPECT_EQ(engine::widen_float(0.1f), 0.1);

  // For each text, i is the expected whole number and d the expected double, with nullopt for a
  // refusal. 1e3 is no whole number to the integer parser, 99999999999999999999 is too big for
  // long long but fits a double as 1e20, and 1e999 is beyond both.
  const struct {
    const char* text;
    std::optional<long long> i;
    std::optional<double> d;
  } cases[] = {
      {"42", 42, 42.0},   {" +7\n", 7, 7.0},  {"-0", 0, -0.0},        {"12.5", std::nullopt, 12.5},
      {"1e3", std::nullopt, 1000.0},          {"", std::nullopt, std::nullopt},
      {"+-1", std::nullopt, std::nullopt},    {"++1", std::nullopt, std::nullopt},
      {"1,5", std::nullopt, std::nullopt},    {"12abc", std::nullopt, std::nullopt},
      {"inf", std::nullopt, std::nullopt},    {"NaN", std::nullopt, std::nullopt},
      {"1e999", std::nullopt, std::nullopt},  {"99999999999999999999", std::nullopt, 1e20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(engine::parse_int_tolerant(c.text), c.i);
    // 0.0 and -0.0 compare equal, so the "-0" row does not check the sign.
    EXPECT_EQ(engine::parse_double_tolerant(c.text), c.d);
  }
}

}  // namespace
