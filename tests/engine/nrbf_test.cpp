/*
 * Checks the NRBF writer and reader against byte streams laid out by hand, so that a mistake the
 * two share cannot cancel itself out. Small helpers turn hex text and strings into stream pieces,
 * and sample() and sample_bytes() give the same object graph as objects and as bytes. Writer tests
 * compare whole streams, which pins object ids and record order as well as values. Reader tests go
 * through read() first and then a ClassReader, which checks names, types and sizes that the stream
 * layer lets pass. The rest feed in broken, deeply nested or inflated input and expect an error
 * with a matching reason.
 */
#include "engine/nrbf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace nrbf = engine::nrbf;

// "0c 02 00" -> bytes; spaces ignored.
std::string hex(std::string_view text) {
  std::string out;
  // Holds the first digit of a pair until the second arrives, with -1 for none. "0c" stores 0,
  // then pushes 0 * 16 + 12 = 12.
  int high = -1;
  for (char c : text) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    // Skips whatever is not a hex digit without touching high, so a space may stand even between
    // the two digits of a byte. An odd digit at the end of the text is dropped.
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

// A length-prefixed string whose text is shorter than 128 bytes: one length byte.
std::string lps(std::string_view s) {
  // From 128 on, the length takes a second byte, as the 200-byte string test shows. EXPECT only
  // records the failure and the string is still built, so a longer text would also give a
  // confusing byte mismatch later.
  EXPECT_LT(s.size(), 128u);
  return std::string(1, static_cast<char>(s.size())) + std::string(s);
}

// The first number is the root's object id, so the root record in these streams has id 1. Integers
// are little-endian: 01000000 is 1 and ffffffff is -1. The third number is the version, which the
// "other version" case below changes to 2.
const std::string header = hex("00 01000000 ffffffff 01000000 00000000");

// Members: a Int32 = 7, s String = "hi", l List<Int32> {5}, n String = null,
// arr Int32[] {1, 2}, sl List<String> {"x"}.
nrbf::ObjectPtr sample() {
  const std::vector<std::int32_t> l{5}, arr{1, 2};
  const std::vector<std::string> sl{"x"};
  return nrbf::ClassBuilder("C", "L")
      .int32("a", 7)
      .string("s", "hi")
      .int32_list("l", l)
      .string("n", std::nullopt)
      .int32_array("arr", arr)
      .string_list("sl", sl)
      .build();
}

// Starts a list object that carries its own description: record type, id, class name, three member
// names and their types. The id is one byte padded with three zeros, which is enough for the small
// ids used here. items_type holds the three type bytes and then the extra information they need:
// an Int32 array and two Int32 fields need 08 three times, a string array needs none and leaves
// two. The caller appends the values: a reference to the items, the size and the version.
std::string list_header(std::int32_t id, std::string_view cls, std::string_view items_type) {
  return hex("04") + std::string(1, static_cast<char>(id)) + hex("000000") + lps(cls) + hex("03000000") +
         lps("_items") + lps("_size") + lps("_version") + hex(items_type);
}

// Ids as the BinaryFormatter gives them: root 1, its library 2, the inline string 3,
// the queued objects 4 to 6 in member order, then the lists' item arrays 7 and 8, and the
// string inside the last array 9.
std::string sample_bytes() {
  // In the class record all six type bytes come first, followed by extra information for just the
  // members that need it: 08 for a, the class name for l, 08 for arr and the class name for sl.
  // The string members s and n add nothing, so a member's extra information cannot be found by its
  // index. The library id 2 closes the description and the values follow in member order. The
  // items array of l has four slots for its one entry, so three zeros pad it, while the string
  // array pads with a run of three nulls.
  return header +
         hex("0c 02000000") + lps("L") +
         hex("05 01000000") + lps("C") + hex("06000000") +
         lps("a") + lps("s") + lps("l") + lps("n") + lps("arr") + lps("sl") +
         hex("00 01 03 01 07 03") +
         hex("08") + lps(nrbf::int32_list_class) + hex("08") + lps(nrbf::string_list_class) +
         hex("02000000") +
         hex("07000000") +                       // a
         hex("06 03000000") + lps("hi") +        // s, inline
         hex("09 04000000") +                    // l
         hex("0a") +                             // n
         hex("09 05000000") +                    // arr
         hex("09 06000000") +                    // sl
         list_header(4, nrbf::int32_list_class, "07 00 00 08 08 08") +
         hex("09 07000000 01000000 01000000") +
         hex("0f 05000000 02000000 08 01000000 02000000") +
         list_header(6, nrbf::string_list_class, "06 00 00 08 08") +
         hex("09 08000000 01000000 01000000") +
         hex("0f 07000000 04000000 08 05000000 00000000 00000000 00000000") +  // capacity 4
         hex("11 08000000 04000000 06 09000000") + lps("x") + hex("0d 03") +   // 3 nulls
         hex("0b");
}

// Compares the whole stream, so a change in the order in which objects are queued or numbered
// fails here even if the result could still be read back.
TEST(Nrbf, WriterNumbersAndOrdersObjectsAsTheBinaryFormatter) {
  const nrbf::WriteResult w = nrbf::write(sample());
  ASSERT_TRUE(w.ok()) << w.error;
  EXPECT_EQ(w.bytes, sample_bytes());
}

// Reads the hand-made bytes and not the writer's output, so it holds the reader to the format on
// its own.
TEST(Nrbf, ReaderGivesBackEveryMember) {
  const nrbf::ReadResult r = nrbf::read(sample_bytes());
  ASSERT_TRUE(r.ok()) << r.error;
  nrbf::ClassReader c(r.root, "C");
  EXPECT_EQ(c.int32("a"), 7);
  EXPECT_EQ(c.string("s"), "hi");
  EXPECT_EQ(c.int32_list("l", 10), std::vector<std::int32_t>{5});
  EXPECT_EQ(c.string("n"), std::nullopt);
  EXPECT_EQ(c.int32_array("arr", 2), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(c.string_list("sl", 10), std::vector<std::optional<std::string>>{"x"});
  // The read calls return plain values and leave a failure in the reader, so one check after the
  // last call covers them all.
  EXPECT_TRUE(c.ok()) << c.error();
  EXPECT_EQ(r.root->class_object()->meta->library, "L");
}

// The length is stored seven bits at a time, lowest first, with the top bit set when another byte
// follows. 200 is 72 + 128, so the first byte is 72 with the top bit set, c8, and the second is
// 01.
TEST(Nrbf, LongStringsUseTwoLengthBytesBothWays) {
  const std::string long_text(200, 'z');
  auto root = nrbf::make_string(long_text);
  const nrbf::WriteResult w = nrbf::write(root);
  ASSERT_TRUE(w.ok());
  EXPECT_EQ(w.bytes, header + hex("06 01000000 c8 01") + long_text + hex("0b"));
  const nrbf::ReadResult r = nrbf::read(w.bytes);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(*r.root->string(), long_text);
}

// Both members hold the same ObjectPtr. The first use writes the string inline as object 3, and
// the second writes just a reference, 09 with id 3.
TEST(Nrbf, SharedObjectIsWrittenOnceAndReferredTo) {
  auto shared = nrbf::make_string("same");
  auto root = nrbf::ClassBuilder("C", "L")
                  .member("p", nrbf::MemberType::of_string(), shared)
                  .member("q", nrbf::MemberType::of_string(), shared)
                  .build();
  const nrbf::WriteResult w = nrbf::write(root);
  ASSERT_TRUE(w.ok());
  const std::string expected = header + hex("0c 02000000") + lps("L") + hex("05 01000000") +
                               lps("C") + hex("02000000") + lps("p") + lps("q") + hex("01 01") +
                               hex("02000000") + hex("06 03000000") + lps("same") +
                               hex("09 03000000") + hex("0b");
  EXPECT_EQ(w.bytes, expected);
}

// Repeats as the BinaryFormatter meets them: a later object of a described class refers to
// that description (ClassWithId); the one empty text is written once, as a string, and then
// referred to; looking up a known object takes an id unless it was the last one looked up.
TEST(Nrbf, WriterNumbersRepeatedObjectsAsTheBinaryFormatter) {
  const std::vector<std::int32_t> none, four{4};
  const std::vector<std::string> no_texts;
  // Members a and c are separate empty lists, objects 3 and 5, but both point at the one empty
  // item array 8. An empty list gets an array of no slots, whereas the single entry of f gets
  // four. The second and third Int32 lists start with 01 and name object 3 as the source of their
  // description.
  auto root = nrbf::ClassBuilder("C", "L")
                  .int32_list("a", none)
                  .string_list("b", no_texts)
                  .int32_list("c", none)
                  .string("d", "")
                  .string("e", "")
                  .int32_list("f", four)
                  .build();
  const nrbf::WriteResult w = nrbf::write(root);
  ASSERT_TRUE(w.ok()) << w.error;
  // Root 1, library 2, lists 3 to 5, "" 6 (e is the same object, looked up just before),
  // list 7; then the items: the empty arrays 8 and 9, c's look-up of 8 takes 10, f's 11.
  const std::string expected =
      header + hex("0c 02000000") + lps("L") + hex("05 01000000") + lps("C") + hex("06000000") +
      lps("a") + lps("b") + lps("c") + lps("d") + lps("e") + lps("f") + hex("03 03 03 01 01 03") +
      lps(nrbf::int32_list_class) + lps(nrbf::string_list_class) + lps(nrbf::int32_list_class) +
      lps(nrbf::int32_list_class) + hex("02000000") +
      hex("09 03000000 09 04000000 09 05000000 06 06000000 00 09 06000000 09 07000000") +
      list_header(3, nrbf::int32_list_class, "07 00 00 08 08 08") + hex("09 08000000 00000000 00000000") +
      list_header(4, nrbf::string_list_class, "06 00 00 08 08") + hex("09 09000000 00000000 00000000") +
      hex("01 05000000 03000000 09 08000000 00000000 00000000") +
      hex("01 07000000 03000000 09 0b000000 01000000 01000000") +
      hex("0f 08000000 00000000 08") + hex("11 09000000 00000000") +
      hex("0f 0b000000 04000000 08 04000000 00000000 00000000 00000000") + hex("0b");
  EXPECT_EQ(w.bytes, expected);
  // Id 10 was used up by a look-up and belongs to no record, so reading this stream back also
  // shows that the reader accepts a gap in the ids.
  const nrbf::ReadResult r = nrbf::read(w.bytes);
  ASSERT_TRUE(r.ok()) << r.error;
  nrbf::ClassReader c(r.root, "C");
  EXPECT_EQ(c.string("d"), "");
  EXPECT_EQ(c.string("e"), "");
  EXPECT_EQ(c.int32_list("f", 4), four);
  // A refused list read returns an empty list as well, so it takes the ok() check below to tell
  // the two apart.
  EXPECT_TRUE(c.int32_list("c", 4).empty());
  EXPECT_TRUE(c.ok()) << c.error();
}

// A null entry of a string list stays null and "" stays "", both ways; a null next to the
// unused capacity joins its run of nulls.
TEST(Nrbf, StringListEntriesKeepNullApartFromEmpty) {
  // Five entries need eight slots, since the capacity goes from 4 to 8. The first null stands
  // alone between two strings and is written as 0a. The last two nulls and the three unused slots
  // become one run, 0d 05.
  const std::vector<std::optional<std::string>> entries{"a", std::nullopt, "", std::nullopt, std::nullopt};
  const nrbf::WriteResult w = nrbf::write(nrbf::ClassBuilder("C", "L").string_list("sl", entries).build());
  ASSERT_TRUE(w.ok()) << w.error;
  EXPECT_EQ(w.bytes, header + hex("0c 02000000") + lps("L") + hex("05 01000000") + lps("C") +
                         hex("01000000") + lps("sl") + hex("03") + lps(nrbf::string_list_class) +
                         hex("02000000 09 03000000") +
                         list_header(3, nrbf::string_list_class, "06 00 00 08 08") +
                         hex("09 04000000 05000000 05000000") + hex("11 04000000 08000000") +
                         hex("06 05000000") + lps("a") + hex("0a") + hex("06 06000000") + lps("") +
                         hex("0d 05") + hex("0b"));
  const nrbf::ReadResult r = nrbf::read(w.bytes);
  ASSERT_TRUE(r.ok()) << r.error;
  nrbf::ClassReader c(r.root, "C");
  // The items array ends in five nulls, of which two are entries. The list's size field, 5, is
  // what keeps those two and drops the three unused slots.
  EXPECT_EQ(c.string_list("sl", 10), entries);
  EXPECT_TRUE(c.ok()) << c.error();
}

// An object array holds strings inline, primitives as typed members, runs of nulls and
// queued objects by reference.
TEST(Nrbf, ObjectArrayEntriesOfEveryKind) {
  // The inner object gets id 3 when the array refers to it, before its class record is written.
  // Its library is first needed at that record and so gets the later id 4. In a stream whose root
  // is a class, the library comes second instead.
  auto inner = nrbf::ClassBuilder("I", "L").int32("v", 3).build();
  nrbf::ValueArray a{false, {nrbf::make_string("s"), nrbf::Value(), nrbf::Value(),
                             nrbf::Primitive::int32(9), inner}};
  auto root = std::make_shared<const nrbf::Object>(nrbf::Object{std::move(a)});
  const nrbf::WriteResult w = nrbf::write(root);
  ASSERT_TRUE(w.ok()) << w.error;
  EXPECT_EQ(w.bytes, header + hex("10 01000000 05000000") + hex("06 02000000") + lps("s") +
                         hex("0d 02") + hex("08 08 09000000") + hex("09 03000000") +
                         hex("0c 04000000") + lps("L") + hex("05 03000000") + lps("I") +
                         hex("01000000") + lps("v") + hex("00 08 04000000 03000000") + hex("0b"));
  const nrbf::ReadResult r = nrbf::read(w.bytes);
  ASSERT_TRUE(r.ok()) << r.error;
  const auto& items = r.root->value_array()->items;
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(*items[0].object()->string(), "s");
  EXPECT_TRUE(items[1].is_null() && items[2].is_null());
  EXPECT_EQ(items[3].primitive()->as_int32(), 9);
  // Entry 4 was stored as a reference to a record further on, and by now it must lead to the
  // object itself.
  EXPECT_EQ(nrbf::ClassReader(*items[4].shared(), "I").int32("v"), 3);
}

// A stream laid out as other writers may: the second list reuses the first one's
// description (ClassWithId), a string member points back at an earlier string, and item
// arrays come before the lists that refer to them.
TEST(Nrbf, ReaderAcceptsClassWithIdAndReferencesInAnyOrder) {
  // List x is object 2 with items in array 10 (0a), and y is object 3 with items in array 11 (0b),
  // where 2a is 42. Both arrays come before the lists, and y borrows the description given with
  // object 2. The version fields, 0 and 5, differ from the sizes, 2 and 1, and must not matter.
  // The ids do not follow the order of the records either, as the library takes 5 before the root
  // takes 1.
  const std::string cls = lps(nrbf::int32_list_class);
  const std::string bytes =
      header + hex("0c 05000000") + lps("Lib") +
      hex("05 01000000") + lps("R") + hex("04000000") + lps("x") + lps("y") + lps("s") + lps("t") +
      hex("03 03 01 01") + cls + cls + hex("05000000") +
      hex("09 02000000 09 03000000") + hex("06 04000000") + lps("id") + hex("09 04000000") +
      hex("0f 0b000000 01000000 08 2a000000") +                       // items of y, first
      hex("0f 0a000000 02000000 08 01000000 02000000") +
      hex("04 02000000") + cls + hex("03000000") + lps("_items") + lps("_size") +
      lps("_version") + hex("07 00 00 08 08 08") + hex("09 0a000000 02000000 00000000") +
      hex("01 03000000 02000000") + hex("09 0b000000 01000000 05000000") +  // ClassWithId
      hex("0b");
  const nrbf::ReadResult r = nrbf::read(bytes);
  ASSERT_TRUE(r.ok()) << r.error;
  nrbf::ClassReader c(r.root, "R");
  EXPECT_EQ(c.int32_list("x", 10), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(c.int32_list("y", 10), std::vector<std::int32_t>{42});
  EXPECT_EQ(c.string("s"), "id");
  EXPECT_EQ(c.string("t"), "id");
  EXPECT_TRUE(c.ok()) << c.error();
}

// Tries each length from empty up to one byte short of the full stream. The longest prefix lacks
// just the closing 0b, so the reader must insist on that record even when the objects are
// complete.
TEST(Nrbf, EveryTruncationIsAnErrorNotACrash) {
  const std::string bytes = sample_bytes();
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    const nrbf::ReadResult r = nrbf::read(std::string_view(bytes).substr(0, n));
    EXPECT_FALSE(r.ok()) << "prefix of " << n << " bytes";
    EXPECT_FALSE(r.error.empty());
  }
}

TEST(Nrbf, MalformedStreamsAreRefusedWithAReason) {
  const std::string lib = hex("0c 02000000") + lps("L");
  // Class "C" with one member m of the given type bytes and additional info.
  auto one_member = [&](std::string_view type, std::string_view value) {
    // The cases below pass 01 or 02 as the type, and neither needs extra information, so the
    // library id follows the type byte directly.
    return header + lib + hex("05 01000000") + lps("C") + hex("01000000") + lps("m") +
           hex(type) + hex("02000000") + hex(value);
  };
  // Sizes come from the stream and must be checked before they are used. ffffff7f asks for
  // 2147483647 entries and ffffff00 for 16777215 members with hardly a byte left, and the array
  // length ffffffff reads as -1. The string length ff ff ff ff 0f decodes to 4294967295, beyond a
  // signed 32-bit length, while 10 asks for 16 bytes where two remain. In the self cycle, the
  // member of object 1 refers to object 1.
  const struct {
    const char* what;
    std::string bytes;
    std::string_view error;
  } cases[] = {
      {"empty", "", "truncated"},
      {"no header", hex("0b"), "no stream header"},
      {"other version", hex("00 01000000 ffffffff 02000000 00000000 0b"), "version"},
      {"no message end", header + hex("06 01000000 01 41"), "truncated"},
      {"unknown record", header + hex("15 0b"), "unexpected record type 21"},
      {"root missing", header + hex("06 02000000 01 41 0b"), "root object 1 missing"},
      {"huge array", header + hex("0f 01000000 ffffff7f 08 0b"), "exceeds the bytes left"},
      {"negative array", header + hex("0f 01000000 ffffffff 08 0b"), "negative"},
      {"huge string", header + hex("06 01000000 ff ff ff ff 0f"), "string length out of range"},
      {"string past end", header + hex("06 01000000 10 41 0b"), "exceeds the bytes left"},
      {"unsupported primitive", header + hex("0f 01000000 01000000 05 00 0b"), "unsupported"},
      {"id used twice", header + hex("06 01000000 01 41 06 01000000 01 42 0b"), "used twice"},
      {"unknown library", header + hex("05 01000000") + lps("C") + hex("00000000 07000000 0b"),
       "unknown library"},
      {"undescribed class", header + hex("01 01000000 07000000 0b"), "undescribed"},
      {"dangling reference", one_member("01", "09 63000000 0b"), "unknown object 99"},
      {"self cycle", one_member("02", "09 01000000 0b"), "cycle"},
      {"null run past end", header + hex("11 01000000 02000000 0d 03 0b"), "past the array's end"},
      {"null run in a class", one_member("01", "0d 02 0b"), "null run outside an array"},
      {"member count past end", header + lib + hex("05 01000000") + lps("C") + hex("ffffff00"),
       "member count exceeds"},
  };
  for (const auto& c : cases) {
    const nrbf::ReadResult r = nrbf::read(c.bytes);
    EXPECT_FALSE(r.ok()) << c.what;
    // Matching the reason matters as much as the refusal: a case that fails for some other cause
    // would no longer test its own rule.
    EXPECT_NE(r.error.find(c.error), std::string::npos) << c.what << ": " << r.error;
  }
}

// n single-entry object arrays, each holding the next (inline, or by reference to a record
// written after it); the last holds null.
std::string chain(int n, bool inline_records) {
  std::string bytes = header;
  for (int id = 1; id <= n; ++id) {
    // Copies the int's bytes as they lie in memory, which gives the stream's form where int is
    // four bytes and little-endian. All four bytes are needed because the longest chain has 120000
    // ids. With inline_records nothing more is written here for an array before the last, so the
    // next array's record becomes its single entry.
    bytes += hex("10") + std::string(reinterpret_cast<const char*>(&id), 4) + hex("01000000");
    if (id == n) {
      bytes += hex("0a");
    } else if (!inline_records) {
      const int next = id + 1;
      // Names an array whose record has not been written yet, so the reader has to resolve it
      // later.
      bytes += hex("09") + std::string(reinterpret_cast<const char*>(&next), 4);
    }
  }
  return bytes + hex("0b");
}

// A hostile file's chain of references nests as deep as inline records would and meets the
// same bound, or freeing the graph would run the stack out.
TEST(Nrbf, ChainsAreBoundedInlineAndByReference) {
  // The root is not counted as a level: max_depth + 1 arrays put the last one exactly max_depth
  // below the root and are accepted, and one more is refused. Taking the bound from ReadLimits
  // keeps the cases right if the default changes.
  const std::size_t max = nrbf::ReadLimits{}.max_depth;
  const struct {
    int arrays;
    bool inline_records;
    bool ok;
  } cases[] = {
      {static_cast<int>(max) + 1, true, true},   {static_cast<int>(max) + 2, true, false},
      {static_cast<int>(max) + 1, false, true},  {static_cast<int>(max) + 2, false, false},
      {120000, false, false},  // about 2 MB
  };
  for (const auto& c : cases) {
    const nrbf::ReadResult r = nrbf::read(chain(c.arrays, c.inline_records));
    EXPECT_EQ(r.ok(), c.ok) << c.arrays << (c.inline_records ? " inline: " : " by reference: ") << r.error;
    if (!c.ok) {
      EXPECT_NE(r.error.find("nested too deep"), std::string::npos) << r.error;
    }
  }
}

TEST(Nrbf, DeepGraphIsFreedWithoutRecursion) {
  // Built directly in memory, so the reader's depth bound does not apply. Each new array holds the
  // previous one, and after the assignment it is that object's sole owner.
  nrbf::ObjectPtr head;
  for (int i = 0; i < 200000; ++i)
    head = std::make_shared<const nrbf::Object>(nrbf::Object{nrbf::ValueArray{false, {nrbf::Value(head)}}});
  // Dropping the last reference releases the whole chain of 200000 arrays. Reaching the next line
  // is the result being tested, as a failure would be a crash.
  head.reset();  // a recursive free would overflow the stack long before the end
  SUCCEED();
}

TEST(Nrbf, NullRunsCannotInflatePastTheLimits) {
  // 3 arrays of 40000 entries, each one null-run record: 120000 entries from 60 bytes.
  std::string bytes = header;
  // 409c0000 is 40000, used both as the array's length and as the count of its null run. Record 0e
  // carries a four-byte count, where 0d has a single byte. No record refers to arrays 2 and 3, yet
  // their entries must count towards the total.
  for (int id = 1; id <= 3; ++id) {
    bytes += hex("11") + std::string(1, static_cast<char>(id)) + hex("000000 409c0000") +
             hex("0e 409c0000");
  }
  bytes += hex("0b");
  nrbf::ReadLimits tight;
  // The limit holds for the whole stream and not for one array: the sum goes 40000, 80000, 120000,
  // so it is the third array that passes 100000. The default limits still accept the same bytes.
  tight.max_total_entries = 100000;
  EXPECT_TRUE(nrbf::read(bytes).ok());
  const nrbf::ReadResult r = nrbf::read(bytes, tight);
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.error.find("too many entries"), std::string::npos) << r.error;

  nrbf::ReadLimits short_arrays;
  // The total stays at its default here, so the length of a single array, 40000 against 1000, is
  // what gets refused.
  short_arrays.max_array_length = 1000;
  EXPECT_NE(nrbf::read(bytes, short_arrays).error.find("array too long"), std::string::npos);
}

TEST(Nrbf, ClassReaderRefusesWhatDoesNotFit) {
  const nrbf::ReadResult r = nrbf::read(sample_bytes());
  ASSERT_TRUE(r.ok());
  // The limits are picked so that one rule is broken at a time. arr has two entries against a
  // limit of 1 and l has one against 0, while the wrong-type cases allow 9, so that length cannot
  // be the reason.
  const struct {
    const char* what;
    std::function<void(nrbf::ClassReader&)> read;
    std::string_view error;
  } cases[] = {
      {"absent member", [](auto& c) { c.int32("zz"); }, "member zz missing"},
      {"string as int", [](auto& c) { c.int32("s"); }, "not an Int32"},
      {"int as string", [](auto& c) { c.string("a"); }, "not a string"},
      {"array too long", [](auto& c) { c.int32_array("arr", 1); }, "more than 1"},
      {"list too long", [](auto& c) { c.int32_list("l", 0); }, "more than 0"},
      {"strings as ints", [](auto& c) { c.int32_list("sl", 9); }, "not a list of the expected"},
      {"array as list", [](auto& c) { c.int32_list("arr", 9); }, "not a list"},
  };
  for (const auto& c : cases) {
    // A new reader for each case keeps an earlier failure from being taken for this one.
    nrbf::ClassReader reader(r.root, "C");
    c.read(reader);
    EXPECT_FALSE(reader.ok()) << c.what;
    EXPECT_NE(reader.error().find(c.error), std::string::npos) << c.what << ": " << reader.error();
  }
  // The class name is checked on construction, so the error is there before any member is read.
  nrbf::ClassReader other(r.root, "D");
  EXPECT_NE(other.error().find("holds a C, not a D"), std::string::npos) << other.error();
}

TEST(Nrbf, ListSizeBeyondItsItemsIsRefused) {
  // A List<Int32> claiming 5 entries over an items array of 1.
  const std::string cls = lps(nrbf::int32_list_class);
  // The list's size field says 5 while array 4 holds one entry. To the stream layer that size is
  // an ordinary Int32 member, so read() succeeds and it is the ClassReader that must compare the
  // two. The limit of 100 passed below is high enough not to be the cause of the refusal.
  const std::string bytes =
      header + hex("0c 02000000") + lps("L") + hex("05 01000000") + lps("C") + hex("01000000") +
      lps("l") + hex("03") + cls + hex("02000000 09 03000000") + hex("04 03000000") + cls +
      hex("03000000") + lps("_items") + lps("_size") + lps("_version") +
      hex("07 00 00 08 08 08 09 04000000 05000000 05000000") +
      hex("0f 04000000 01000000 08 01000000 0b");
  const nrbf::ReadResult r = nrbf::read(bytes);
  ASSERT_TRUE(r.ok()) << r.error;
  nrbf::ClassReader c(r.root, "C");
  EXPECT_TRUE(c.int32_list("l", 100).empty());
  EXPECT_NE(c.error().find("claims 5 entries but holds 1"), std::string::npos) << c.error();
}

TEST(Nrbf, WriterRefusesAValueThatDoesNotFitItsMember) {
  // The builder takes the mismatched pair without complaint, and it is write() that compares the
  // value with the declared type and names the member in its error.
  auto root = nrbf::ClassBuilder("C", "L")
                  .member("m", nrbf::MemberType::of_primitive(nrbf::PrimitiveType::Int32),
                          nrbf::make_string("x"))
                  .build();
  const nrbf::WriteResult w = nrbf::write(root);
  EXPECT_FALSE(w.ok());
  EXPECT_NE(w.error.find("member m does not fit"), std::string::npos) << w.error;
}

}  // namespace
