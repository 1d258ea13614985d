/*
 * Saves each game's last round from its static holder to a file and restores it from there. A save
 * builds a record from the holder, encodes it and queues the bytes for writing. A load reads the
 * bytes, parses them, reads the members into a local record, checks them, and only then lets
 * readfrombinary change the holder, so a rejected file leaves the holder as it was. The stored
 * login id names the Triple Chance file and is compared with the id inside the Triple Chance,
 * roulette and Andar Bahar records. Roulette also has its encoding and decoding apart from the
 * file, working on bytes alone.
 */
#include "Shared/savebinary.h"

#include <algorithm>
#include <cctype>

#include "engine/data_folder.h"
#include "engine/file_writer.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/nrbf.h"
#include "engine/prefs.h"
#include "Shared/last_round_holders.h"
#include "Shared/readfrombinary.h"

namespace nrbf = engine::nrbf;

namespace {

// Leads the log lines for files that exist but cannot be read or are rejected; a file that does
// not exist is logged as information without it.
constexpr std::string_view slashes = "///////////////////////////////////";

// A file is outside input, but a round's lists grow by one entry per chip placed and a
// load appends to what the holder has, so they may hold thousands; the reader's own limits
// bound the rest.
constexpr std::size_t max_list_entries = 16384;

// Asks the preferences on every call, so a save or load works with the login id stored at that
// moment.
std::string stored_email() { return engine::Preferences::instance().get_string("email", ""); }

// The length is tested first, then each character against '0' to '9'. The plain comparison also
// handles negative char values, which std::isdigit must not be given. "0123456789" passes, while
// "+123456789" has ten characters but fails on the sign.
bool ten_digits(std::string_view id) {
  return id.size() == 10 &&
         std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The value list of a record has one entry per key; a missing value counts as no stake.
std::vector<std::int32_t> values_for(std::size_t keys, const std::vector<std::int32_t>& values) {
  // Starting from zeros pads a short list: 3 keys with the values 5 and 10 give 5, 10, 0. Values
  // beyond the last key are dropped. The loaders refuse lists of unequal length, so without this
  // step a saved round could be refused later.
  std::vector<std::int32_t> out(keys, 0);
  std::copy_n(values.begin(), std::min(keys, values.size()), out.begin());
  return out;
}

// A text member as the record builder takes it: none writes the null record.
std::optional<std::string_view> text(const Shared::NullableText& t) {
  // Null and empty stay distinct: an empty text that is not null is passed on as a string. The
  // result is a view, so the characters must stay alive and unchanged while the builder uses it.
  if (t.is_null()) return std::nullopt;
  return t.str();
}

// Encodes the whole record before anything is queued, so a record that cannot be encoded does not
// touch the existing file.
bool save(const std::filesystem::path& path, const nrbf::ObjectPtr& record) {
  nrbf::WriteResult w = nrbf::write(record);
  if (!w.ok()) {
    engine::log_error("save " + path.string() + ": " + w.error + "; old file kept");
    return false;
  }
  // Off the frame: the writer keeps the order, and a load before it is done reads these bytes.
  engine::write_file_queued(path, std::move(w.bytes));
  // True means that the write has been queued, not that the bytes are on disk.
  return true;
}

// Tries to read first and asks whether the file exists only after a failure, just to choose the
// log line. Both cases give the caller the same empty result.
std::optional<std::string> load_bytes(const std::filesystem::path& path) {
  auto bytes = engine::read_file(path);
  if (bytes) return bytes;
  // No file is the normal state before the first save, so it is not logged as an error.
  if (!engine::file_exists(path)) engine::log_info("SaveFileNOtFOund in " + path.string());
  else engine::log_error(std::string(slashes) + "cannot read " + path.string());
  return std::nullopt;
}

// The message promises that nothing was restored, so call this only before the first change to a
// holder.
void log_bad(const std::string& source, const std::string& error) {
  engine::log_error(std::string(slashes) + error + " (" + source + "); nothing restored");
}

// Parses and checks the class; on failure logs and gives none.
std::optional<nrbf::ClassReader> open_record(std::string_view bytes, std::string_view class_name,
                                             const std::string& source) {
  // Two stages with separate errors: first the bytes must parse as a record at all, then the root
  // must be of the expected class. A file of another game fails at the second stage, before its
  // members are read.
  nrbf::ReadResult r = nrbf::read(bytes);
  if (!r.ok()) {
    log_bad(source, r.error);
    return std::nullopt;
  }
  nrbf::ClassReader reader(r.root, class_name);
  if (!reader.ok()) {
    log_bad(source, reader.error());
    return std::nullopt;
  }
  return reader;
}

// Both ends are included: with highest 37, the keys 0 and 37 pass while -1 and 38 fail. An empty
// list passes, so a round without such bets is valid.
bool keys_in_range(const std::vector<std::int32_t>& keys, std::int32_t highest) {
  return std::all_of(keys.begin(), keys.end(), [&](std::int32_t k) { return k >= 0 && k <= highest; });
}

// Works only on a local record and never on the holder. Whether the round belongs to the current
// login id is left to decoderoulette.
std::optional<RouletteData> decode_roulette_record(std::string_view bytes, const std::string& source) {
  auto r = open_record(bytes, "RouletteData", source);
  if (!r) return std::nullopt;
  RouletteData d;
  // The limit is given for each list separately, not for the record as a whole.
  const std::size_t n = max_list_entries;
  d.winvalue = r->int32("winvalue");
  d.Straightstore = r->int32_list("Straightstore", n);
  d.Straightvaluestore = r->int32_list("Straightvaluestore", n);
  // Split, street, corner and line bets are keyed by text, unlike the straight bets, so the number
  // range check further down does not cover them.
  d.Splitstore = Shared::NullableTextList(r->string_list("Splitstore", n));
  d.Splitvaluestore = r->int32_list("Splitvaluestore", n);
  d.Streetstore = Shared::NullableTextList(r->string_list("Streetstore", n));
  d.Streetvaluestore = r->int32_list("Streetvaluestore", n);
  d.Cornerstore = Shared::NullableTextList(r->string_list("Cornerstore", n));
  d.Cornervaluestore = r->int32_list("Cornervaluestore", n);
  d.Linestore = Shared::NullableTextList(r->string_list("Linestore", n));
  d.LineValuestore = r->int32_list("LineValuestore", n);
  d.dozen01betstore = r->int32("dozen01betstore");
  d.dozen02betstore = r->int32("dozen02betstore");
  d.dozen03betstore = r->int32("dozen03betstore");
  d.onetoeighteenstore = r->int32("onetoeighteenstore");
  d.nineteentothirtysixstore = r->int32("nineteentothirtysixstore");
  d.column01store = r->int32("column01store");
  d.column02store = r->int32("column02store");
  d.column03store = r->int32("column03store");
  d.redstore = r->int32("redstore");
  d.blackstore = r->int32("blackstore");
  d.evenstore = r->int32("evenstore");
  d.oddstore = r->int32("oddstore");
  d.totalstore = r->int32("totalstore");
  d.iddetails = r->string("iddetails");
  d.addedinfile = r->int32("addedinfile");
  d.roundstore = r->int32("roundstore");
  // The reader is asked once, after all the reads, so d must not be used before this point.
  if (!r->ok()) {
    log_bad(source, r->error());
    return std::nullopt;
  }
  // Keys and stakes belong together by index, which the reader cannot see because it reads each
  // list on its own. Without this test append_pairs would quietly drop the surplus: 4 splits with
  // 3 stakes would come back as 3 bets.
  std::string error;
  if (d.Straightstore.size() != d.Straightvaluestore.size() ||
      d.Splitstore.size() != d.Splitvaluestore.size() ||
      d.Streetstore.size() != d.Streetvaluestore.size() ||
      d.Cornerstore.size() != d.Cornervaluestore.size() ||
      d.Linestore.size() != d.LineValuestore.size())
    error = "a key list and its value list differ in length";
  else if (!keys_in_range(d.Straightstore, 37))
    error = "a straight bet number is outside 0 to 37";
  if (!error.empty()) {
    log_bad(source, error);
    return std::nullopt;
  }
  return d;
}

}  // namespace

// ---------------------------------------------------------------- paths

std::filesystem::path savebinary::funtargetpath() { return engine::data_folder() / "funtarget.nms"; }
// The name does not depend on the login id, so all users of a data folder share this file. That is
// why the record carries an id for decoderoulette to compare. The Andar Bahar file works the same
// way.
std::filesystem::path savebinary::roulettepath() { return engine::data_folder() / "roulette.nms"; }
std::filesystem::path savebinary::andarpath() { return engine::data_folder() / "andar.nms"; }
std::filesystem::path savebinary::sevenpath() { return engine::data_folder() / "seven.nms"; }

// Gives none when the stored id has the wrong form, and both the save and the load then stop
// before touching any file.
std::optional<std::filesystem::path> savebinary::triplepath() {
  const std::string id = stored_email();
  // The id becomes part of a path, so only the digits a login id can have are let in.
  if (!ten_digits(id)) return std::nullopt;
  // Id and suffix are joined as text first so that they form one file name, such as
  // 0123456789Triplefun.nms, and not a folder with a file in it.
  return engine::data_folder() / (id + "Triplefun.nms");
}

// ---------------------------------------------------------------- Fun Target

bool savebinary::savefunctionfuntarget() {
  engine::log_info("the user has logged in with this id" + stored_email());
  // The class and member names are the file format: LoadPlayerfuntarget asks for exactly these
  // strings, so a change must be made on both sides and cuts off files already saved.
  auto record = nrbf::ClassBuilder("PlayerData", std::string(library))
                    .int32_array("funtarget_previous", Funtargetlast::funtargetvalue)
                    .int32("funtargetwinning", Funtargetlast::winningAmount)
                    .build();
  return save(funtargetpath(), record);
}

std::optional<PlayerData> savebinary::LoadPlayerfuntarget() {
  const auto path = funtargetpath();
  auto bytes = load_bytes(path);
  if (!bytes) return std::nullopt;
  auto r = open_record(*bytes, "PlayerData", path.string());
  if (!r) return std::nullopt;
  PlayerData d;
  // The holder's own size is the limit. A shorter array is accepted, and copy_into then leaves the
  // holder's remaining places unchanged.
  d.funtarget_previous = r->int32_array("funtarget_previous", Funtargetlast::funtargetvalue.size());
  d.funtargetwinning = r->int32("funtargetwinning");
  if (!r->ok()) {
    log_bad(path.string(), r->error());
    return std::nullopt;
  }
  // First change to shared state; each failure above has already returned.
  readfrombinary::funtarget(d.funtarget_previous, d.funtargetwinning);
  // Set after the holder is filled, so code that sees the flag finds the loaded stakes in place.
  lastrecord::funtargetlas = true;
  return d;
}

// ---------------------------------------------------------------- Triple Chance

bool savebinary::savefunctiontriple() {
  const auto path = triplepath();
  if (!path) {
    engine::log_error("Triple Chance round not saved: the stored login id is not ten digits");
    return false;
  }
  // The two stake tables are written as they are, but the triple stakes are fitted to their keys:
  // the numbers 7 and 123 with the single stake 50 are stored with 50 and 0. The holder's playerid
  // becomes deviceid, which the load compares with the login id.
  auto record = nrbf::ClassBuilder("TriplefunData", std::string(library))
                    .int32("winamount", Triplelast::winamount)
                    .int32_array("singlebetdata", Triplelast::singlebet)
                    .int32_array("doublebetdata", Triplelast::doublebet)
                    .int32_list("triplebetdata", Triplelast::triplebet)
                    .int32_list("triplevaldata", values_for(Triplelast::triplebet.size(), Triplelast::tripleval))
                    .string("deviceid", text(Triplelast::playerid))
                    .build();
  return save(*path, record);
}

// Returns the record as the file has it, even when it belongs to another login id. Only what goes
// into the holder depends on the id.
std::optional<TriplefunData> savebinary::LoadPlayertriple() {
  const auto path = triplepath();
  if (!path) {
    engine::log_error("Triple Chance round not loaded: the stored login id is not ten digits");
    return std::nullopt;
  }
  auto bytes = load_bytes(*path);
  if (!bytes) return std::nullopt;
  auto r = open_record(*bytes, "TriplefunData", path->string());
  if (!r) return std::nullopt;
  TriplefunData d;
  d.winamount = r->int32("winamount");
  d.singlebetdata = r->int32_array("singlebetdata", Triplelast::singlebet.size());
  d.doublebetdata = r->int32_array("doublebetdata", Triplelast::doublebet.size());
  d.triplebetdata = r->int32_list("triplebetdata", max_list_entries);
  d.triplevaldata = r->int32_list("triplevaldata", max_list_entries);
  d.deviceid = r->string("deviceid");
  // The reader's error comes first and each later test runs only while there is none, so the log
  // names the first problem found.
  std::string error = r->error();
  if (error.empty() && d.triplebetdata.size() != d.triplevaldata.size())
    error = "the three-digit numbers and their stakes differ in length";
  // 0 and 999 pass, 1000 does not.
  if (error.empty() && !keys_in_range(d.triplebetdata, 999))
    error = "a three-digit number is outside 0 to 999";
  if (!error.empty()) {
    log_bad(path->string(), error);
    return std::nullopt;
  }
  if (d.deviceid == stored_email()) {
    // The file holds the whole last round: its pairs replace what the holder had, or a
    // second load would stake every triple cell twice.
    Triplelast::triplebet.clear();
    // Emptied together with the keys, because the two lists are paired by index.
    Triplelast::tripleval.clear();
    // The vectors are passed as views into d, which outlives the call. The id is copied rather
    // than moved, since d is still returned below.
    readfrombinary::triplefun(d.winamount, d.singlebetdata, d.doublebetdata, d.triplebetdata,
                              d.triplevaldata, d.deviceid);
  } else {
    // Full runs of zeros are needed here: copy_into overwrites only as many places as it is given,
    // so empty lists would leave the earlier single and double stakes standing.
    readfrombinary::triplefun(0, std::vector<std::int32_t>(10, 0), std::vector<std::int32_t>(100, 0),
                              {}, {}, d.deviceid);
  }
  // Set in both branches: it says that a valid record was read, not that its stakes were restored.
  lastrecord::Triplelas = true;
  return d;
}

// ---------------------------------------------------------------- Roulette

std::string savebinary::encoderoulette() {
  using R = Roulettelast;
  // The names must match those in decode_roulette_record. Each stake list is fitted to the length
  // of its key list, which that function requires on load.
  auto record =
      nrbf::ClassBuilder("RouletteData", std::string(library))
          .int32("winvalue", R::winnervalue)
          .int32_list("Straightstore", R::Straightbetlast)
          .int32_list("Straightvaluestore", values_for(R::Straightbetlast.size(), R::StraightValuelast))
          .string_list("Splitstore", R::Splittbetlast.values())
          .int32_list("Splitvaluestore", values_for(R::Splittbetlast.size(), R::SplitValuelast))
          .string_list("Streetstore", R::Streetbetlast.values())
          .int32_list("Streetvaluestore", values_for(R::Streetbetlast.size(), R::StreetValuelast))
          .string_list("Cornerstore", R::CornerBetlast.values())
          .int32_list("Cornervaluestore", values_for(R::CornerBetlast.size(), R::CornerValuelast))
          .string_list("Linestore", R::Linebetlast.values())
          .int32_list("LineValuestore", values_for(R::Linebetlast.size(), R::LineValuelast))
          .int32("dozen01betstore", R::dozen01betlast)
          .int32("dozen02betstore", R::dozen02betlast)
          .int32("dozen03betstore", R::dozen03betlast)
          .int32("onetoeighteenstore", R::onetoeighteen)
          .int32("nineteentothirtysixstore", R::nineteentothirtysix)
          .int32("column01store", R::column01)
          .int32("column02store", R::column02)
          .int32("column03store", R::column03)
          .int32("redstore", R::red)
          .int32("blackstore", R::black)
          .int32("evenstore", R::even)
          .int32("oddstore", R::odd)
          .int32("totalstore", R::totalbets)
          .string("iddetails", text(R::deviceid))
          .int32("addedinfile", R::addedinfile)
          .int32("roundstore", R::round)
          .build();
  nrbf::WriteResult w = nrbf::write(record);
  // Only logged here; the returned string is the caller's one sign of failure, and
  // savefunctionroulette takes an empty one as nothing to write.
  if (!w.ok()) engine::log_error("roulette record: " + w.error);
  // The move is needed because a member of a local object is not moved by itself on return;
  // without it the bytes would be copied.
  return std::move(w.bytes);
}

// The bytes may come from anywhere; source is used only in log messages. False means that the
// holder was not changed.
bool savebinary::decoderoulette(std::string_view bytes, const std::string& source) {
  auto d = decode_roulette_record(bytes, source);
  if (!d) return false;
  // The round belongs to whoever played it; another login id on this device gets nothing.
  const std::string id = stored_email();
  // An empty stored id is turned away first, so it cannot match a record whose id is empty too.
  if (id.empty() || d->iddetails != id) {
    // Another user's round is an expected case, so it is logged as information. The holder keeps
    // its contents, whereas the Triple Chance and Andar Bahar loads write zeros for such a record.
    engine::log_info("roulette round in " + source +
                     " belongs to another login id; nothing restored");
    return false;
  }
  // The arguments are matched by position alone, and the outside stakes are all int32, so swapping
  // red and black, for example, would still compile. Keep the order of roulettesave.
  readfrombinary::roulettesave(d->winvalue, d->Straightstore, d->Straightvaluestore, d->Splitstore,
                               d->Splitvaluestore, d->Streetstore, d->Streetvaluestore,
                               d->Cornerstore, d->Cornervaluestore, d->Linestore, d->LineValuestore,
                               d->dozen01betstore, d->dozen02betstore, d->dozen03betstore,
                               d->onetoeighteenstore, d->nineteentothirtysixstore, d->column01store,
                               d->column02store, d->column03store, d->redstore, d->blackstore,
                               d->evenstore, d->oddstore, d->roundstore);
  return true;
}

bool savebinary::savefunctionroulette() {
  const std::string bytes = encoderoulette();
  // encoderoulette has already logged the reason; returning here keeps the old file.
  if (bytes.empty()) return false;
  engine::write_file_queued(roulettepath(), bytes);
  return true;
}

// False covers a missing file, a damaged record and another user's round alike; only the log tells
// them apart.
bool savebinary::LoadPlayerroulette() {
  const auto path = roulettepath();
  auto bytes = load_bytes(path);
  if (!bytes) return false;
  return decoderoulette(*bytes, path.string());
}

// ---------------------------------------------------------------- Andar Bahar

bool savebinary::savefunctionandar() {
  using L = AndarBaharlast;
  // The login id is taken from Andarwithin, but the win and the stakes from AndarBaharlast.
  // LoadPlayerAndar compares this id with the stored one.
  auto record = nrbf::ClassBuilder("Andarbets", std::string(library))
                    .string("devicedetails", text(Andarwithin::deviceid))
                    .int32("winamount", L::winamount)
                    .int32("A_binary", L::A)
                    .int32("twob_binary", L::twob)
                    .int32("threeb_binary", L::threeb)
                    .int32("fourb_binary", L::fourb)
                    .int32("fiveb_binary", L::fiveb)
                    .int32("sixb_binary", L::sixb)
                    .int32("sevenb_binary", L::sevenb)
                    .int32("eightb_binary", L::eightb)
                    .int32("nineb_binary", L::nineb)
                    .int32("tenb_binary", L::tenb)
                    .int32("jb_binary", L::jb)
                    .int32("qb_binary", L::qb)
                    .int32("kb_binary", L::kb)
                    .int32("heartb_binary", L::heartb)
                    .int32("diamondb_binary", L::diamondb)
                    .int32("spadeb_binary", L::spadeb)
                    .int32("cloverb_binary", L::cloverb)
                    .int32("redb_binary", L::redb)
                    .int32("blackb_binary", L::blackb)
                    .int32("atosix_binary", L::atosix)
                    .int32("seven_binary", L::seven)
                    .int32("eighttok_binary", L::eighttok)
                    .int32("andar_binary", L::andar)
                    .int32("bahar_binary", L::bahar)
                    .build();
  return save(andarpath(), record);
}

// As with Triple Chance, the caller gets the file's record whoever it belongs to, while the holder
// gets either its values or zeros.
std::optional<Andarbets> savebinary::LoadPlayerAndar() {
  const auto path = andarpath();
  auto bytes = load_bytes(path);
  if (!bytes) return std::nullopt;
  auto r = open_record(*bytes, "Andarbets", path.string());
  if (!r) return std::nullopt;
  // Member by member by name: the file's order is not the constructor's.
  Andarbets d;
  d.devicedetails = r->string("devicedetails");
  d.winamount = r->int32("winamount");
  d.A_binary = r->int32("A_binary");
  d.twob_binary = r->int32("twob_binary");
  d.threeb_binary = r->int32("threeb_binary");
  d.fourb_binary = r->int32("fourb_binary");
  d.fiveb_binary = r->int32("fiveb_binary");
  d.sixb_binary = r->int32("sixb_binary");
  d.sevenb_binary = r->int32("sevenb_binary");
  d.eightb_binary = r->int32("eightb_binary");
  d.nineb_binary = r->int32("nineb_binary");
  d.tenb_binary = r->int32("tenb_binary");
  d.jb_binary = r->int32("jb_binary");
  d.qb_binary = r->int32("qb_binary");
  d.kb_binary = r->int32("kb_binary");
  d.heartb_binary = r->int32("heartb_binary");
  d.diamondb_binary = r->int32("diamondb_binary");
  d.spadeb_binary = r->int32("spadeb_binary");
  d.cloverb_binary = r->int32("cloverb_binary");
  d.redb_binary = r->int32("redb_binary");
  d.blackb_binary = r->int32("blackb_binary");
  d.atosix_binary = r->int32("atosix_binary");
  d.seven_binary = r->int32("seven_binary");
  d.eighttok_binary = r->int32("eighttok_binary");
  d.andar_binary = r->int32("andar_binary");
  d.bahar_binary = r->int32("bahar_binary");
  // Checked before the id is compared, so a record with a failed read neither fills nor resets the
  // holder.
  if (!r->ok()) {
    log_bad(path.string(), r->error());
    return std::nullopt;
  }
  if (d.devicedetails == stored_email()) {
    // The order is that of andarsave, not of the members: heart comes after clover. sevenb_binary
    // is the card and seven_binary the range, and they go to different places.
    readfrombinary::andarsave(d.devicedetails, d.winamount, d.A_binary, d.twob_binary,
                              d.threeb_binary, d.fourb_binary, d.fiveb_binary, d.sixb_binary,
                              d.sevenb_binary, d.eightb_binary, d.nineb_binary, d.tenb_binary,
                              d.jb_binary, d.qb_binary, d.kb_binary, d.diamondb_binary,
                              d.spadeb_binary, d.cloverb_binary, d.heartb_binary, d.redb_binary,
                              d.blackb_binary, d.atosix_binary, d.seven_binary, d.eighttok_binary,
                              d.andar_binary, d.bahar_binary);
  } else {
    // Resets the win and all 24 stakes to zero, so the previous round does not stay in the holder.
    // The id stored with the zeros is the one from the file.
    readfrombinary::andarsave(d.devicedetails, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                              0, 0, 0, 0, 0, 0, 0, 0);
  }
  return d;
}

// ---------------------------------------------------------------- Seven Up

bool savebinary::savefunctionseven() {
  // The win is the whole record. It carries no login id, so the load has none to compare.
  auto record = nrbf::ClassBuilder("sevenup", std::string(library))
                    .int32("winvalue", Sevenuplast::winbalance)
                    .build();
  return save(sevenpath(), record);
}

std::optional<sevenup> savebinary::LoadPlayerSeven() {
  const auto path = sevenpath();
  auto bytes = load_bytes(path);
  if (!bytes) return std::nullopt;
  auto r = open_record(*bytes, "sevenup", path.string());
  if (!r) return std::nullopt;
  sevenup d;
  d.winvalue = r->int32("winvalue");
  if (!r->ok()) {
    log_bad(path.string(), r->error());
    return std::nullopt;
  }
  // Reached only when the win was read without error, so a damaged file leaves the current balance
  // in the holder.
  readfrombinary::sevenuplast(d.winvalue);
  return d;
}
