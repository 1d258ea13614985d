// The records of the last-round save files, one per game; members in file order.
// Plain values; built and read by savebinary on the main thread.
#pragma once
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Shared/NullableText.h"

// Fun Target.
struct PlayerData {
  std::vector<std::int32_t> funtarget_previous;  // 10 when written; never more on load
  std::int32_t funtargetwinning = 0;

  PlayerData() = default;
  // Takes as many stakes as given, up to the ten digits; the rest stay 0.
  PlayerData(std::span<const std::int32_t> stakes, std::int32_t win) : funtarget_previous(10, 0), funtargetwinning(win) {
    std::copy_n(stakes.begin(), std::min<std::size_t>(stakes.size(), 10), funtarget_previous.begin());
  }
};

// Triple Chance.
struct TriplefunData {
  std::int32_t winamount = 0;
  std::vector<std::int32_t> singlebetdata;
  std::vector<std::int32_t> doublebetdata;
  std::vector<std::int32_t> triplebetdata;
  std::vector<std::int32_t> triplevaldata;
  Shared::NullableText deviceid;
};

struct RouletteData {
  std::int32_t winvalue = 0;
  std::vector<std::int32_t> Straightstore;
  std::vector<std::int32_t> Straightvaluestore;
  Shared::NullableTextList Splitstore;
  std::vector<std::int32_t> Splitvaluestore;
  Shared::NullableTextList Streetstore;
  std::vector<std::int32_t> Streetvaluestore;
  Shared::NullableTextList Cornerstore;
  std::vector<std::int32_t> Cornervaluestore;
  Shared::NullableTextList Linestore;
  std::vector<std::int32_t> LineValuestore;
  std::int32_t dozen01betstore = 0;
  std::int32_t dozen02betstore = 0;
  std::int32_t dozen03betstore = 0;
  std::int32_t onetoeighteenstore = 0;
  std::int32_t nineteentothirtysixstore = 0;
  std::int32_t column01store = 0;
  std::int32_t column02store = 0;
  std::int32_t column03store = 0;
  std::int32_t redstore = 0;
  std::int32_t blackstore = 0;
  std::int32_t evenstore = 0;
  std::int32_t oddstore = 0;
  std::int32_t totalstore = 0;
  Shared::NullableText iddetails;
  std::int32_t addedinfile = 0;
  std::int32_t roundstore = 0;
};

// Andar Bahar. The constructor takes the suits and the two sevens in another order than
// the members; every value goes to the member of its own spot.
struct Andarbets {
  Shared::NullableText devicedetails;
  std::int32_t winamount = 0;
  std::int32_t A_binary = 0;
  std::int32_t twob_binary = 0;
  std::int32_t threeb_binary = 0;
  std::int32_t fourb_binary = 0;
  std::int32_t fiveb_binary = 0;
  std::int32_t sixb_binary = 0;
  std::int32_t sevenb_binary = 0;  // the card seven
  std::int32_t eightb_binary = 0;
  std::int32_t nineb_binary = 0;
  std::int32_t tenb_binary = 0;
  std::int32_t jb_binary = 0;
  std::int32_t qb_binary = 0;
  std::int32_t kb_binary = 0;
  std::int32_t heartb_binary = 0;
  std::int32_t diamondb_binary = 0;
  std::int32_t spadeb_binary = 0;
  std::int32_t cloverb_binary = 0;
  std::int32_t redb_binary = 0;
  std::int32_t blackb_binary = 0;
  std::int32_t atosix_binary = 0;
  std::int32_t seven_binary = 0;  // the seven range
  std::int32_t eighttok_binary = 0;
  std::int32_t andar_binary = 0;
  std::int32_t bahar_binary = 0;

  Andarbets() = default;
  Andarbets(Shared::NullableText phone, std::int32_t winvalues, std::int32_t A, std::int32_t two,
            std::int32_t three, std::int32_t four, std::int32_t five, std::int32_t six,
            std::int32_t seven, std::int32_t eight, std::int32_t nine, std::int32_t ten,
            std::int32_t jack, std::int32_t queen, std::int32_t king, std::int32_t dianmond,
            std::int32_t spade, std::int32_t clover, std::int32_t heart, std::int32_t red,
            std::int32_t black, std::int32_t atosix, std::int32_t sevenonly, std::int32_t eighttok,
            std::int32_t andar, std::int32_t bahar)
      : devicedetails(std::move(phone)), winamount(winvalues), A_binary(A), twob_binary(two),
        threeb_binary(three), fourb_binary(four), fiveb_binary(five), sixb_binary(six),
        sevenb_binary(seven), eightb_binary(eight), nineb_binary(nine), tenb_binary(ten),
        jb_binary(jack), qb_binary(queen), kb_binary(king), heartb_binary(heart),
        diamondb_binary(dianmond), spadeb_binary(spade), cloverb_binary(clover), redb_binary(red),
        blackb_binary(black), atosix_binary(atosix), seven_binary(sevenonly),
        eighttok_binary(eighttok), andar_binary(andar), bahar_binary(bahar) {}
};

// Seven Up.
struct sevenup {
  std::int32_t winvalue = 0;
};
