/*
 * Compares the client's save files with those of a C# program run under Mono, in both directions.
 * A case fills the static holders, saves them through savebinary and describes the same values as
 * text. The texts and binary files meet in a work folder, where the case name ties a .txt, .bin
 * and .out together. MonoProbe builds the C# side once and runs it on a whole folder, so a test
 * prepares its files first, makes one run and then compares. The cases share the holders, so a
 * spec must be taken before the next fill.
 */
#include "Shared/savebinary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "engine/files.h"
#include "engine/prefs.h"
#include "engine/temp_folder.h"
#include "Shared/last_round_holders.h"
#include "tests/Shared/last_round_reset.h"

// The save files against the standard BinaryFormatter (Mono's): the client must write the
// bytes it writes for the same values, and it must read back every file the client writes,
// given only the app's own library. Skipped where Mono is not installed.

namespace {

namespace fs = std::filesystem;

// Ten digits, because the Triple Chance file is named by the login id and is not saved without
// such an id. It serves as the stored email and as the id in the holders, which must agree for the
// roulette round to be restored.
constexpr std::string_view login = "0123456789";

bool have(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// Single quotes keep spaces in a path from splitting the shell command. The path itself must hold
// no single quote.
std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// The records library and the probe, built once per version of their sources into a folder
// that every test process of the run shares.
class MonoProbe {
 public:
  // The local static runs the constructor on first use only, so the build is tried once per
  // process and its result is shared by the tests.
  static const MonoProbe& get() {
    static const MonoProbe probe;
    return probe;
  }
  // Empty when the probe can be run. Otherwise the reason, which the fixture shows as it skips;
  // unreadable C# sources and a failed build end here too, so they skip the tests instead of
  // failing them.
  const std::string& unavailable() const { return unavailable_; }

  // "write": every NAME.txt of dir becomes NAME.bin; "read": every NAME.bin becomes NAME.out.
  bool run(std::string_view mode, const fs::path& dir) const {
    // The program is named relative to the build folder, hence the cd, and dir must be an absolute
    // path because of it. What the probe prints goes to probe.log beside the data, which the tests
    // show when a run fails.
    const std::string cmd = "cd " + quoted(folder_) + " && mono Probe.exe " + std::string(mode) + " " +
                            quoted(dir) + " >" + quoted(dir / "probe.log") + " 2>&1";
    return std::system(cmd.c_str()) == 0;
  }

 private:
  MonoProbe() {
    if (!have("mono") || !have("mcs")) {
      unavailable_ = "Mono is not installed (Debian: mono-runtime, mono-mcs; scripts/install-deps.sh "
                     "installs them): the check against the standard BinaryFormatter is skipped";
      return;
    }
    const fs::path sources = fs::path(VANTOR_SOURCE_DIR) / "tests/Shared/mono";
    const auto records = engine::read_file(sources / "SaveRecords.cs");
    const auto probe = engine::read_file(sources / "Probe.cs");
    if (!records || !probe) {
      unavailable_ = "the C# sources in " + sources.string() + " are missing";
      return;
    }
    // The hash covers both sources, so an edit to either one gives a new folder name and a new
    // build. The zero character marks where the first ends, so text moved from one file to the
    // other also changes what is hashed.
    const std::size_t version = std::hash<std::string>{}(*records + '\0' + *probe);
    folder_ = fs::temp_directory_path() / ("vantor-mono-probe-" + std::to_string(version));
    // The folder gets its name only after a full build, so finding the program in it is enough to
    // reuse it.
    if (fs::exists(folder_ / "Probe.exe")) return;
    // Built aside and renamed into place, so parallel test processes never see half a build.
    const fs::path building = folder_.string() + ".build-" + std::to_string(::getpid());
    fs::create_directories(building);
    // The records library is compiled first because the probe refers to it. Its file name gives
    // the assembly name, which is the one the save files carry for their classes.
    const std::string cmd = "cd " + quoted(building) +
                            " && mcs -nologo -target:library -out:Assembly-CSharp.dll " +
                            quoted(sources / "SaveRecords.cs") +
                            " && mcs -nologo -out:Probe.exe -r:Assembly-CSharp.dll " +
                            quoted(sources / "Probe.cs") + " >build.log 2>&1";
    std::error_code ec;
    if (std::system(cmd.c_str()) != 0) {
      unavailable_ = "mcs could not build the probe: " +
                     engine::read_file(building / "build.log").value_or("(no log)");
      fs::remove_all(building, ec);
      return;
    }
    fs::rename(building, folder_, ec);
    if (ec) fs::remove_all(building, ec);  // another process was first: its build is the same
  }
  fs::path folder_;
  std::string unavailable_;
};

// ---- the text form the probe reads and writes: one member per line

std::string join(const std::vector<std::int32_t>& v) {
  std::string out;
  for (std::size_t i = 0; i < v.size(); ++i) out += (i ? " " : "") + std::to_string(v[i]);
  return out;
}

// Builds the text of one record: the class name on the first line, then name, kind and value split
// by tabs, as in winvalue, i, 77. The kinds are i for a number, s for a text, n for null, a for an
// array, l for a list of numbers and t for a list of texts. The read test compares this with the
// probe's output as plain text, so member order and spacing count.
struct Spec {
  std::ostringstream text;
  explicit Spec(std::string_view cls) { text << cls << '\n'; }
  Spec& i(std::string_view m, std::int32_t v) { return line(m, "i", std::to_string(v)); }
  // A null has a kind of its own and no value, while "" is written as kind s with nothing after
  // the last tab. Without this the two would read alike.
  Spec& s(std::string_view m, const Shared::NullableText& v) {
    if (!v.is_null()) return line(m, "s", v.str());
    text << m << "\tn\n";
    return *this;
  }
  Spec& a(std::string_view m, const std::vector<std::int32_t>& v) { return line(m, "a", join(v)); }
  Spec& l(std::string_view m, const std::vector<std::int32_t>& v) { return line(m, "l", join(v)); }
  // The value is the number of entries, and each entry follows on a line of its own. A null and
  // "1_2" give 2, then a line n, then a line s with 1_2.
  Spec& t(std::string_view m, const Shared::NullableTextList& v) {
    line(m, "t", std::to_string(v.size()));
    for (const auto& e : v) text << (e.is_null() ? "n" : "s\t" + e.str()) << '\n';
    return *this;
  }
  Spec& line(std::string_view m, std::string_view kind, std::string_view v) {
    text << m << '\t' << kind << '\t' << v << '\n';
    return *this;
  }
};

std::vector<std::int32_t> to_vector(const auto& array) { return {array.begin(), array.end()}; }

// Each case fills the holders, saves through the client and says what the standard writer
// gets for the same values.
struct Case {
  // Also the stem of the case's files in the work folder, so names must differ.
  std::string name;
  std::function<void()> fill;
  std::function<bool()> save;
  std::function<fs::path()> file;
  // Reads the holders when called, so it belongs after this case's fill and before the next one.
  std::function<std::string()> spec;
};

std::string roulette_spec() {
  using R = Roulettelast;
  Spec s("RouletteData");
  s.i("winvalue", R::winnervalue)
      .l("Straightstore", R::Straightbetlast).l("Straightvaluestore", R::StraightValuelast)
      .t("Splitstore", R::Splittbetlast).l("Splitvaluestore", R::SplitValuelast)
      .t("Streetstore", R::Streetbetlast).l("Streetvaluestore", R::StreetValuelast)
      .t("Cornerstore", R::CornerBetlast).l("Cornervaluestore", R::CornerValuelast)
      .t("Linestore", R::Linebetlast).l("LineValuestore", R::LineValuelast)
      .i("dozen01betstore", R::dozen01betlast).i("dozen02betstore", R::dozen02betlast)
      .i("dozen03betstore", R::dozen03betlast).i("onetoeighteenstore", R::onetoeighteen)
      .i("nineteentothirtysixstore", R::nineteentothirtysix).i("column01store", R::column01)
      .i("column02store", R::column02).i("column03store", R::column03).i("redstore", R::red)
      .i("blackstore", R::black).i("evenstore", R::even).i("oddstore", R::odd)
      .i("totalstore", R::totalbets).s("iddetails", R::deviceid).i("addedinfile", R::addedinfile)
      .i("roundstore", R::round);
  return s.text.str();
}

std::string triple_spec() {
  using T = Triplelast;
  Spec s("TriplefunData");
  s.i("winamount", T::winamount).a("singlebetdata", to_vector(T::singlebet))
      .a("doublebetdata", to_vector(T::doublebet)).l("triplebetdata", T::triplebet)
      .l("triplevaldata", T::tripleval).s("deviceid", T::playerid);
  return s.text.str();
}

std::string andar_spec() {
  using L = AndarBaharlast;
  Spec s("Andarbets");
  // The id comes from Andarwithin while the amounts come from AndarBaharlast. A load puts the id
  // in the latter, so a test that saves again has to copy it across.
  s.s("devicedetails", Andarwithin::deviceid).i("winamount", L::winamount);
  const std::pair<const char*, std::int32_t> spots[] = {
      {"A_binary", L::A}, {"twob_binary", L::twob}, {"threeb_binary", L::threeb},
      {"fourb_binary", L::fourb}, {"fiveb_binary", L::fiveb}, {"sixb_binary", L::sixb},
      {"sevenb_binary", L::sevenb}, {"eightb_binary", L::eightb}, {"nineb_binary", L::nineb},
      {"tenb_binary", L::tenb}, {"jb_binary", L::jb}, {"qb_binary", L::qb}, {"kb_binary", L::kb},
      {"heartb_binary", L::heartb}, {"diamondb_binary", L::diamondb}, {"spadeb_binary", L::spadeb},
      {"cloverb_binary", L::cloverb}, {"redb_binary", L::redb}, {"blackb_binary", L::blackb},
      {"atosix_binary", L::atosix}, {"seven_binary", L::seven}, {"eighttok_binary", L::eighttok},
      {"andar_binary", L::andar}, {"bahar_binary", L::bahar}};
  for (const auto& [name, v] : spots) s.i(name, v);
  return s.text.str();
}

// For example count_up(37, 10, 5) gives 10, 15 and so on up to 190, as 10 + 36 * 5 = 190.
std::vector<std::int32_t> count_up(int n, int from, int step) {
  std::vector<std::int32_t> v(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) v[static_cast<std::size_t>(k)] = from + k * step;
  return v;
}

// The three helpers bind a game's save, path and spec, so its cases differ just in name and fill.
// Cases of one game write to the same file, so its bytes must be read before the next case is
// saved.
std::vector<Case> cases() {
  const auto roulette = [](std::string name, std::function<void()> fill) {
    return Case{std::move(name), std::move(fill), [] { return savebinary::savefunctionroulette(); },
                [] { return savebinary::roulettepath(); }, roulette_spec};
  };
  // The path is optional because it is built from the login id; the dereference relies on the ten
  // digits that SetUp stores.
  const auto triple = [](std::string name, std::function<void()> fill) {
    return Case{std::move(name), std::move(fill), [] { return savebinary::savefunctiontriple(); },
                [] { return *savebinary::triplepath(); }, triple_spec};
  };
  const auto andar = [](std::string name, std::function<void()> fill) {
    return Case{std::move(name), std::move(fill), [] { return savebinary::savefunctionandar(); },
                [] { return savebinary::andarpath(); }, andar_spec};
  };
  using R = Roulettelast;
  return {
      // Every list empty: the two empty arrays are shared, so ids are taken and left unused.
      roulette("roulette_empty", [] { reset_holders(); }),
      roulette("roulette_full", [] {
        reset_holders();
        R::winnervalue = 1200;
        R::Straightbetlast = count_up(37, 0, 1);  // 37 entries: a capacity of 64
        R::StraightValuelast = count_up(37, 10, 5);
        R::Splittbetlast = {"1_2", "1_2", "2_3"};  // a key repeated
        R::SplitValuelast = {20, 25, 30};
        R::Streetbetlast = {"1_2_3"};  // one entry
        R::StreetValuelast = {40};
        R::Linebetlast = {"", "", "4_5_6_7_8_9"};  // empty texts in a row
        R::LineValuelast = {5, 10, 15};
        // Different amounts on the outside bets, so two members written in each other's place
        // would show.
        R::dozen01betlast = 1, R::dozen02betlast = 2, R::dozen03betlast = 3;
        R::onetoeighteen = 4, R::nineteentothirtysix = 5, R::column01 = 6, R::column02 = 7;
        R::column03 = 8, R::red = 9, R::black = 10, R::even = 11, R::odd = 12;
        R::totalbets = 5000;
        R::deviceid = login;
        R::addedinfile = 2;
        R::round = 4711;
      }),
      // The id is "" too: every later "" refers to it.
      roulette("roulette_empty_texts", [] {
        reset_holders();
        R::Splittbetlast = {""};
        R::SplitValuelast = {5};
        R::Linebetlast = {"", "", "7_8_9_10_11_12"};
        R::LineValuelast = {1, 2, 3};
      }),
      // A null key alone, and one that joins the unused capacity in a run of nulls; ""
      // kept apart from null. Then null ids: the null record.
      roulette("roulette_nulls", [] {
        reset_holders();
        const auto null = Shared::NullableText::null();
        R::Splittbetlast = {null, "1_2", null};
        R::SplitValuelast = {5, 6, 7};
        // Five entries give a capacity of eight, so the last null and the three unused slots form
        // one run of four.
        R::Linebetlast = {"", null, "", "4_5_6_7_8_9", null};
        R::LineValuelast = {1, 2, 3, 4, 5};
        R::deviceid = login;
      }),
      roulette("roulette_null_id", [] {
        reset_holders();
        R::deviceid = Shared::NullableText::null();
      }),
      triple("triple_full", [] {
        reset_holders();
        Triplelast::winamount = 90;
        // The first and last slots of both arrays are set, so a shift or a short copy shows at
        // either end.
        Triplelast::singlebet[0] = 10;
        Triplelast::singlebet[9] = 20;
        Triplelast::doublebet[0] = 5;
        Triplelast::doublebet[99] = 15;
        Triplelast::triplebet = count_up(37, 100, 7);
        Triplelast::tripleval = count_up(37, 5, 5);
        Triplelast::playerid = login;
      }),
      triple("triple_empty", [] { reset_holders(); }),
      andar("andar_full", [] {
        reset_holders();
        Andarwithin::deviceid = login;
        AndarBaharlast::winamount = 300;
        AndarBaharlast::sevenb = 10;
        AndarBaharlast::seven = 20;
        AndarBaharlast::redb = 30;
        AndarBaharlast::bahar = 40;
      }),
      andar("andar_no_id", [] { reset_holders(); }),
      triple("triple_null_id", [] {
        reset_holders();
        Triplelast::playerid = Shared::NullableText::null();
      }),
      andar("andar_null_id", [] {
        reset_holders();
        Andarwithin::deviceid = Shared::NullableText::null();
      }),
      Case{"funtarget", [] {
             reset_holders();
             Funtargetlast::funtargetvalue[3] = 5;
             Funtargetlast::funtargetvalue[9] = 50;
             Funtargetlast::winningAmount = 120;
           },
           [] { return savebinary::savefunctionfuntarget(); }, [] { return savebinary::funtargetpath(); },
           [] {
             Spec s("PlayerData");
             s.a("funtarget_previous", to_vector(Funtargetlast::funtargetvalue))
                 .i("funtargetwinning", Funtargetlast::winningAmount);
             return s.text.str();
           }},
      Case{"seven", [] { Sevenuplast::winbalance = 77; }, [] { return savebinary::savefunctionseven(); },
           [] { return savebinary::sevenpath(); },
           [] {
             Spec s("sevenup");
             s.i("winvalue", Sevenuplast::winbalance);
             return s.text.str();
           }},
  };
}

class SaveFilesAgainstMono : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!MonoProbe::get().unavailable().empty()) GTEST_SKIP() << MonoProbe::get().unavailable();
    engine::Preferences::reset_for_tests(data_.path());
    engine::Preferences::instance().set_string("email", login);
    // Separate folders, because both sides name their binary file after the case and one would
    // overwrite the other.
    fs::create_directories(work_.path() / "standard");
    fs::create_directories(work_.path() / "client");
  }
  void TearDown() override { reset_holders(); }

  // Saves every case through the client; the client's bytes by case name.
  std::vector<std::pair<std::string, std::string>> save_all(const fs::path& specs_dir) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const Case& c : cases()) {
      // The order matters: fill sets the holders that both the save and the spec read.
      c.fill();
      EXPECT_TRUE(c.save()) << c.name;
      EXPECT_TRUE(engine::write_file_atomic(specs_dir / (c.name + ".txt"), c.spec()));
      out.emplace_back(c.name, engine::read_file(c.file()).value_or(""));
    }
    return out;
  }

  // data_ has the preferences and the client's save files, work_ the files exchanged with the
  // probe.
  engine::TempFolder data_, work_;
};

std::string first_difference(const std::string& a, const std::string& b) {
  // If one text is the start of the other, the index ends at the shorter length: "ab" and "abc"
  // differ at byte 2.
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at byte " +
         std::to_string(i);
}

TEST_F(SaveFilesAgainstMono, ClientWritesTheStandardWritersBytes) {
  const fs::path dir = work_.path() / "standard";
  const auto client = save_all(dir);
  ASSERT_TRUE(MonoProbe::get().run("write", dir)) << engine::read_file(dir / "probe.log").value_or("");
  for (const auto& [name, bytes] : client) {
    const std::string standard = engine::read_file(dir / (name + ".bin")).value_or("");
    // A file the probe did not write reads as "", and two empty texts would otherwise pass as
    // equal.
    ASSERT_FALSE(standard.empty()) << name;
    EXPECT_TRUE(bytes == standard) << name << ": " << first_difference(bytes, standard);
  }
}

TEST_F(SaveFilesAgainstMono, StandardReaderReadsBackWhatTheClientWrites) {
  const fs::path dir = work_.path() / "client";
  const auto client = save_all(work_.path() / "standard");
  for (const auto& [name, bytes] : client) ASSERT_TRUE(engine::write_file_atomic(dir / (name + ".bin"), bytes));
  ASSERT_TRUE(MonoProbe::get().run("read", dir)) << engine::read_file(dir / "probe.log").value_or("");
  for (const auto& [name, bytes] : client) {
    const auto read = engine::read_file(dir / (name + ".out"));
    ASSERT_TRUE(read) << name << ": " << engine::read_file(dir / (name + ".err")).value_or("no output");
    EXPECT_EQ(*read, engine::read_file(work_.path() / "standard" / (name + ".txt")).value_or("")) << name;
  }
}

// A standard file with null and "" texts, read by the client into the holders and written
// again, keeps every byte. A case's `keep` does what the game does between the two: stores
// what the load leaves to it.
TEST_F(SaveFilesAgainstMono, StandardFilesReadAndWrittenAgainKeepTheirBytes) {
  const struct {
    std::string case_name;  // of cases()
    std::function<bool()> load;
    std::function<void()> keep;
  } round_trips[] = {
      // The roulette restores only its own login's round and leaves the id to the game.
      {"roulette_nulls", [] { return savebinary::LoadPlayerroulette(); }, [] { Roulettelast::deviceid = login; }},
      {"triple_null_id", [] { return savebinary::LoadPlayertriple().has_value(); }, [] {}},
      {"triple_empty", [] { return savebinary::LoadPlayertriple().has_value(); }, [] {}},
      // The file is written with the in-memory holder's id.
      {"andar_null_id", [] { return savebinary::LoadPlayerAndar().has_value(); },
       [] { Andarwithin::deviceid = AndarBaharlast::deviceid; }},
      {"andar_no_id", [] { return savebinary::LoadPlayerAndar().has_value(); },
       [] { Andarwithin::deviceid = AndarBaharlast::deviceid; }},
  };
  const fs::path dir = work_.path() / "standard";
  const auto all = cases();
  // The name must be one of cases(), as the result is dereferenced at once. The reference stays
  // good because all outlives its use.
  auto find = [&](const std::string& name) -> const Case& {
    return *std::find_if(all.begin(), all.end(), [&](const Case& c) { return c.name == name; });
  };
  // The specs are all written before the one probe run, which then makes the standard files for
  // the whole table.
  for (const auto& t : round_trips) {
    find(t.case_name).fill();
    ASSERT_TRUE(engine::write_file_atomic(dir / (t.case_name + ".txt"), find(t.case_name).spec()));
  }
  ASSERT_TRUE(MonoProbe::get().run("write", dir)) << engine::read_file(dir / "probe.log").value_or("");
  for (const auto& t : round_trips) {
    SCOPED_TRACE(t.case_name);
    const Case& c = find(t.case_name);
    const std::string standard = engine::read_file(dir / (t.case_name + ".bin")).value_or("");
    ASSERT_FALSE(standard.empty());
    // Clears what the fill above left, so the bytes saved below can come only from the loaded
    // file.
    reset_holders();
    ASSERT_TRUE(engine::write_file_atomic(c.file(), standard));
    ASSERT_TRUE(t.load());
    t.keep();
    ASSERT_TRUE(c.save());
    const std::string again = engine::read_file(c.file()).value_or("");
    EXPECT_TRUE(again == standard) << first_difference(again, standard);
  }
}

}  // namespace
