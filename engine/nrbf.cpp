/*
 * Turns a graph of shared objects into the byte stream of .NET's BinaryFormatter and back. Writing
 * goes breadth first: the root's record comes first, strings are written where they are met, and
 * other objects wait in a queue and are referred to by id. Reading recurses through inline records
 * and sets references aside; they are filled in after the whole stream is parsed and the graph is
 * known to have no cycle and no excess depth. The list and class builders make objects in the
 * shape the runtime gives them, and the typed reader at the end takes values out while it keeps
 * the first error. Both directions number objects through the same flat hash map, and values
 * release what they hold through a per-thread list so that deep graphs do not recurse.
 */
#include "engine/nrbf.h"

#include <algorithm>
#include <bit>
#include <deque>
#include <type_traits>
#include <unordered_map>

namespace engine::nrbf {
namespace {

// The values are the type bytes on the wire, so they cannot be renumbered. The enum is unscoped so
// that a byte read from the stream compares with them directly. A byte that is not listed ends as
// an error in Reader::object_record().
enum Record : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
};

// Bytes a primitive takes on the wire; 0 for the kinds this reader does not handle.
std::size_t primitive_size(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte: return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime: return 8;
    case PrimitiveType::Char:
    case PrimitiveType::Decimal: return 0;
  }
  // Reached for a value that no case names, such as an unknown byte cast by
  // Reader::primitive_type(), which turns the 0 into an error.
  return 0;
}

// list_items() looks for the element type's name directly behind this prefix.
constexpr std::string_view list_prefix = "System.Collections.Generic.List`1[[";

// Open addressing with linear probing; keys are never removed. Saves a node allocation
// per object, which is most of the cost of a small stream.
template <class Key>
class FlatMap {
 public:
  // What find() gives for an absent key, so it must not be stored as a value; the values kept here
  // are ids and indexes.
  static constexpr std::uint32_t none = 0xffffffffu;
  // Probes until the key or an unused slot turns up. The loop ends because insert() keeps at least
  // half of the slots unused.
  std::uint32_t find(Key k) const {
    if (slots_.empty()) return none;
    for (std::size_t i = hash(k) & mask();; i = (i + 1) & mask()) {
      if (!slots_[i].used) return none;
      if (slots_[i].key == k) return slots_[i].value;
    }
  }
  // Makes room for n keys at half load. The slot count is a power of two from 64 up, which mask()
  // relies on: reserve(256) gives 512 slots, reserve(0) gives 64. A table that is large enough is
  // left alone.
  void reserve(std::size_t n) {
    std::size_t c = 64;
    while (c < 2 * n) c *= 2;
    if (c > slots_.size()) {
      std::vector<Slot> old = std::move(slots_);
      slots_.assign(c, Slot{});
      // insert() counts the keys again as they move over. It cannot grow the table in the middle
      // of this loop, as the new one has at least twice the slots of the old.
      size_ = 0;
      for (const Slot& s : old)
        if (s.used) insert(s.key, s.value);
    }
  }
  // False when the key is already there.
  bool insert(Key k, std::uint32_t v) {
    // Tested before probing, so an empty table gets its slots here. With 64 slots the 32nd key
    // still fits (64 > 64 is false); the 33rd makes 66 > 64 and doubles the table.
    if ((size_ + 1) * 2 > slots_.size()) grow();
    for (std::size_t i = hash(k) & mask();; i = (i + 1) & mask()) {
      if (!slots_[i].used) {
        slots_[i] = {k, v, true};
        ++size_;
        return true;
      }
      if (slots_[i].key == k) return false;
    }
  }

 private:
  struct Slot {
    Key key{};
    std::uint32_t value = 0;
    bool used = false;
  };
  std::size_t mask() const { return slots_.size() - 1; }
  // mask() uses the low bits of the result, and pointers have equal low bits because of alignment.
  // The multiplication spreads the key upwards and the shift brings the well-mixed upper half
  // down. A negative id goes through uint32_t, so it is not sign-extended.
  static std::size_t hash(Key k) {
    std::uint64_t x;
    if constexpr (std::is_pointer_v<Key>) x = reinterpret_cast<std::uintptr_t>(k);
    else x = static_cast<std::uint32_t>(k);
    x *= 0x9e3779b97f4a7c15ull;
    return static_cast<std::size_t>(x >> 32);
  }
  // Asking for as many keys as there are slots doubles the table: 64 slots become 128, and an
  // empty table gets 64.
  void grow() { reserve(slots_.size()); }
  std::vector<Slot> slots_;
  std::size_t size_ = 0;
};

// ---------------------------------------------------------------- writer

class Writer {
 public:
  // Errors are collected in error_ while bytes go on being added; at the end an error discards the
  // bytes. The ids, tables and output are not reset, so one Writer serves one run.
  WriteResult run(const ObjectPtr& root) {
    if (!root) return {{}, "no root object"};
    ids_.reserve(256);
    out_.reserve(8192);
    u8(SerializedStreamHeader);
    i32(1);   // root id: the root is the first object numbered
    i32(-1);  // header id
    // Major version 1 and, next, minor version 0: the pair that Reader::parse() insists on.
    i32(1);
    i32(0);
    // Must be the first look-up of all, because the header above has already promised id 1 for the
    // root.
    const std::int32_t root_id = look_up(root.get()).first;
    write_object(*root, root_id);
    while (!queue_.empty() && error_.empty()) {
      // Objects join the queue in object_slot() after look_up() gave them an id, so the find()
      // below has an answer for each of them.
      const Object* next = queue_.front();
      queue_.pop_front();
      write_object(*next, static_cast<std::int32_t>(ids_.find(next)));
    }
    u8(MessageEnd);
    if (!error_.empty()) return {{}, error_};
    return {std::move(out_), {}};
  }

 private:
  void u8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void i32(std::int32_t v) { u64(static_cast<std::uint32_t>(v), 4); }
  // Writes the low `size` bytes of v, lowest first; size may be at most 8. The value 258 in 4
  // bytes becomes 02 01 00 00.
  void u64(std::uint64_t v, std::size_t size) {
    char b[8];
    for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<char>((v >> (8 * i)) & 0xff);
    out_.append(b, size);
  }
  // The length goes first, seven bits to a byte, low bits first, with the top bit set while more
  // follow. A length of 300 gives AC 02: 300 & 0x7f is 0x2C, plus 0x80, and then 300 >> 7 is 2. An
  // empty string still writes one 0 byte, hence the do-while.
  void lps(std::string_view s) {
    auto n = static_cast<std::uint32_t>(s.size());
    do {
      std::uint8_t b = n & 0x7f;
      n >>= 7;
      if (n != 0) b |= 0x80;
      u8(b);
    } while (n != 0);
    out_.append(s);
  }
  // Keeps the first message, since later ones may only follow from it. Callers just return; run()
  // stops taking objects from the queue when it sees the error.
  void fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
  }

  // The BinaryFormatter's numbering: every look-up takes the next id, unless it is of the
  // object looked up just before; an object met before keeps its first id, so the one
  // taken stays unused and a stream's ids can have gaps. Second: true when new.
  std::pair<std::int32_t, bool> look_up(const Object* o) {
    // Looking up A, B, A, C gives 1, 2, 1, 4: the second A takes 3 and drops it. Looking up A, A,
    // B gives 1, 1, 2, because this test comes before an id is taken.
    if (o == previous_) return {previous_id_, false};
    const std::int32_t taken = next_id_++;
    const std::uint32_t known = ids_.find(o);
    const bool fresh = known == FlatMap<const Object*>::none;
    if (fresh) ids_.insert(o, static_cast<std::uint32_t>(taken));
    previous_ = o;
    previous_id_ = fresh ? taken : static_cast<std::int32_t>(known);
    return {previous_id_, fresh};
  }

  // Gives the library's id and, on first use, writes its BinaryLibrary record straight to the
  // output. It must therefore be called between records, not halfway through one. Libraries draw
  // from the same counter as objects.
  std::int32_t library_id(const std::string& name) {
    auto it = libraries_.find(name);
    if (it != libraries_.end()) return it->second;
    const std::int32_t id = next_id_++;
    previous_ = nullptr;  // the library's name was the last thing looked up
    libraries_.emplace(name, id);
    u8(BinaryLibrary);
    i32(id);
    lps(name);
    return id;
  }

  // Writes the full record of an object whose id is already taken. A string arrives here only as
  // the root, since object_slot() writes the others in place.
  void write_object(const Object& o, std::int32_t id) {
    if (const auto* s = o.string()) {
      u8(BinaryObjectString);
      i32(id);
      lps(*s);
    } else if (const auto* a = o.primitive_array()) {
      const std::size_t size = primitive_size(a->type);
      // Tested before the first byte of the record; the reader refuses such a type as well.
      if (size == 0) return fail("primitive array of an unsupported type");
      u8(ArraySinglePrimitive);
      i32(id);
      i32(static_cast<std::int32_t>(a->bits.size()));
      u8(static_cast<std::uint8_t>(a->type));
      // Elements are held in 64 bits whatever their type; only the low `size` bytes go out.
      for (std::uint64_t b : a->bits) u64(b, size);
    } else if (const auto* v = o.value_array()) {
      u8(v->strings ? ArraySingleString : ArraySingleObject);
      i32(id);
      i32(static_cast<std::int32_t>(v->items.size()));
      write_entries(*v);
    } else if (const auto* c = o.class_object()) {
      write_class(*c, id);
    }
  }

  // Nulls are counted, not written, until another entry or the end of the array closes the run.
  // The entries null, null, "a", null become a run of 2, a string record and a single ObjectNull.
  void write_entries(const ValueArray& a) {
    std::size_t nulls = 0;
    auto flush_nulls = [&] {
      if (nulls == 1) {
        u8(ObjectNull);
      } else if (nulls > 1 && nulls < 256) {
        // The short form has a one-byte count, so it holds runs of 2 to 255. A run of 300 takes
        // the form with a four-byte count.
        u8(ObjectNullMultiple256);
        u8(static_cast<std::uint8_t>(nulls));
      } else if (nulls >= 256) {
        u8(ObjectNullMultiple);
        i32(static_cast<std::int32_t>(nulls));
      }
      nulls = 0;
    };
    for (const Value& item : a.items) {
      if (item.is_null()) {
        ++nulls;
        continue;
      }
      // Must come before any byte of this entry, or the nulls would land behind it and shift the
      // entries.
      flush_nulls();
      if (const Primitive* p = item.primitive()) {
        if (a.strings) return fail("primitive in a string array");
        if (primitive_size(p->type) == 0) return fail("primitive of an unsupported type");
        u8(MemberPrimitiveTyped);
        u8(static_cast<std::uint8_t>(p->type));
        u64(p->bits, primitive_size(p->type));
        continue;
      }
      const Object* o = item.object();
      if (o == nullptr) return fail("empty array entry");
      if (a.strings && o->string() == nullptr) return fail("object in a string array");
      object_slot(*item.shared());
    }
    // Closes a run at the end of the array. This is common in string lists: 5 strings sit in an
    // array of 8, which ends with a run of 3 nulls.
    flush_nulls();
  }

  // A string is written where it is first met; any other object is queued and referred to.
  void object_slot(const ObjectPtr& o) {
    // Only a new object is written or queued, so an object held in several places gets one record,
    // and the other places refer to its id.
    const auto [id, fresh] = look_up(o.get());
    if (!fresh) {
      u8(MemberReference);
      i32(id);
      return;
    }
    if (const auto* s = o->string()) {
      u8(BinaryObjectString);
      i32(id);
      lps(*s);
      return;
    }
    // The queue holds plain pointers; the caller's root keeps the graph alive until run() returns.
    // The reference written next points forward to a record that comes later.
    queue_.push_back(o.get());
    u8(MemberReference);
    i32(id);
  }

  // Tells whether a value may stand in a member declared as t. Null suits each kind but Primitive,
  // whose bytes have no form for it. A primitive in a non-primitive member is allowed for Object
  // alone. For the class kinds only the shape is compared, not the class name.
  static bool fits(const MemberType& t, const Value& v) {
    if (t.kind == BinaryType::Primitive) return v.primitive() && v.primitive()->type == t.primitive;
    if (v.is_null()) return true;
    if (v.primitive()) return t.kind == BinaryType::Object;
    // Null and primitive values have returned above, so object() is not null here.
    const Object& o = *v.object();
    switch (t.kind) {
      case BinaryType::String: return o.string() != nullptr;
      case BinaryType::PrimitiveArray:
        return o.primitive_array() && o.primitive_array()->type == t.primitive;
      case BinaryType::StringArray: return o.value_array() && o.value_array()->strings;
      case BinaryType::ObjectArray: return o.value_array() && !o.value_array()->strings;
      case BinaryType::SystemClass:
      case BinaryType::Class: return o.class_object() != nullptr;
      default: return true;
    }
  }

  // Order counts as well as content: a later object of the class writes bare values, which are
  // read in the order of the first description.
  static bool same_members(const ClassMeta& a, const ClassMeta& b) {
    if (a.member_names != b.member_names || a.member_types.size() != b.member_types.size()) return false;
    for (std::size_t i = 0; i < a.member_types.size(); ++i) {
      const MemberType& x = a.member_types[i];
      const MemberType& y = b.member_types[i];
      if (x.kind != y.kind || x.primitive != y.primitive || x.class_name != y.class_name || x.library != y.library)
        return false;
    }
    return true;
  }

  // The id of the first object of this class in the stream, or 0 when this object is the
  // first and carries the description.
  std::int32_t described_by(const ClassMeta& m, std::int32_t id) {
    // The address of the description is tried first, as it needs no string. Two descriptions with
    // separate addresses can still be the same class, which the name and library below find out.
    if (auto it = by_meta_.find(&m); it != by_meta_.end()) return it->second;
    std::string key = m.name;
    // The zero byte keeps the two parts apart: name "ab" with library "c" and name "a" with
    // library "bc" give different keys.
    key.push_back('\0');
    key += m.library;
    auto [it, fresh] = by_name_.try_emplace(std::move(key), &m, id);
    if (fresh) {
      by_meta_.emplace(&m, id);
      return 0;
    }
    // Neither table is changed in this case: by_name_ keeps the description met first, and
    // by_meta_ does not learn this one. Each further object with the differing description is
    // therefore written in full too.
    if (!same_members(*it->second.first, m)) return 0;  // not one class: described again
    by_meta_.emplace(&m, it->second.second);
    return it->second.second;
  }

  // Writes either a short record that points to an earlier description or the full one, then the
  // values in both cases.
  void write_class(const ClassObject& c, std::int32_t id) {
    if (!c.meta) return fail("class object without a description");
    const ClassMeta& m = *c.meta;
    // The loops below and in write_values() index names, types and values with one counter, so the
    // three lengths must agree.
    if (m.member_names.size() != m.member_types.size() || m.member_names.size() != c.values.size())
      return fail("class " + m.name + ": members and values do not match");
    // Later objects of a class already described refer to the first one's description.
    if (const std::int32_t first = described_by(m, id); first != 0) {
      u8(ClassWithId);
      i32(id);
      i32(first);
      return write_values(c);
    }
    // Libraries are numbered and written before the record that names them.
    std::vector<std::int32_t> member_libraries(m.member_types.size(), 0);
    for (std::size_t i = 0; i < m.member_types.size(); ++i)
      if (m.member_types[i].kind == BinaryType::Class)
        member_libraries[i] = library_id(m.member_types[i].library);
    // An empty library name selects the record form that has no library id at its end.
    const bool system = m.library.empty();
    const std::int32_t library = system ? 0 : library_id(m.library);
    u8(system ? SystemClassWithMembersAndTypes : ClassWithMembersAndTypes);
    i32(id);
    lps(m.name);
    i32(static_cast<std::int32_t>(m.member_names.size()));
    for (const auto& n : m.member_names) lps(n);
    // The wire order is all names, then all kind bytes, then the extra data of those members that
    // need it, then the class's library id. Reader::class_record() reads in the same order, so the
    // two must change together.
    for (const auto& t : m.member_types) u8(static_cast<std::uint8_t>(t.kind));
    for (std::size_t i = 0; i < m.member_types.size(); ++i) {
      const MemberType& t = m.member_types[i];
      switch (t.kind) {
        // Extra data by kind: a type byte for primitives and primitive arrays, a class name for
        // system classes, a name and library id for other classes. The remaining kinds have none.
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
          if (primitive_size(t.primitive) == 0) return fail("member of an unsupported type");
          u8(static_cast<std::uint8_t>(t.primitive));
          break;
        case BinaryType::SystemClass: lps(t.class_name); break;
        case BinaryType::Class:
          lps(t.class_name);
          i32(member_libraries[i]);
          break;
        default: break;
      }
    }
    if (!system) i32(library);
    write_values(c);
  }

  // Writes the values in member order. A value that does not fit stops the object and, through
  // error_, the whole run.
  void write_values(const ClassObject& c) {
    const ClassMeta& m = *c.meta;
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      const Value& v = c.values[i];
      if (!fits(m.member_types[i], v))
        return fail("class " + m.name + ": member " + m.member_names[i] + " does not fit its type");
      if (const Primitive* p = v.primitive()) {
        // A member declared as Primitive writes bare bytes, since the description names its type.
        // In an Object member the type must travel along: an Int32 takes 4 bytes in the first case
        // and 6 in the second.
        if (m.member_types[i].kind == BinaryType::Primitive) {
          u64(p->bits, primitive_size(p->type));
        } else {
          u8(MemberPrimitiveTyped);
          u8(static_cast<std::uint8_t>(p->type));
          u64(p->bits, primitive_size(p->type));
        }
      } else if (v.is_null()) {
        // Members write one record per null. Runs are for arrays only, and Reader::slot() refuses
        // them in a class.
        u8(ObjectNull);
      } else {
        object_slot(*v.shared());
      }
    }
  }

  std::string out_;
  std::string error_;
  // Shared by objects and libraries.
  std::int32_t next_id_ = 1;
  const Object* previous_ = nullptr;  // the object looked up last, and its id
  std::int32_t previous_id_ = 0;
  FlatMap<const Object*> ids_;
  // Description address to the id of the object that carries it in the stream.
  std::unordered_map<const ClassMeta*, std::int32_t> by_meta_;
  // Keyed by name, a zero byte and library; holds the first description met under that key and its
  // object's id.
  std::unordered_map<std::string, std::pair<const ClassMeta*, std::int32_t>> by_name_;
  std::unordered_map<std::string, std::int32_t> libraries_;
  // Objects that have an id and have been referred to, but whose records are still to be written.
  std::deque<const Object*> queue_;
};

// ---------------------------------------------------------------- reader

class Reader {
 public:
  // The input is viewed, not copied, so the bytes must stay in place until run() is done.
  Reader(std::span<const std::uint8_t> in, const ReadLimits& limits) : in_(in), limits_(limits) {
    // A record takes at least 5 bytes; most streams have one object per 20 or so.
    const std::size_t guess = std::min<std::size_t>(in.size() / 20, 4096);
    // The guess only saves regrowth: 10000 bytes give 500, and the cap of 4096 is reached at 81920
    // bytes. Streams with more objects still grow the tables.
    index_.reserve(guess);
    nodes_.reserve(guess);
    pending_.reserve(guess);
    edges_.reserve(guess);
  }

  // Objects that the root does not reach are dropped along with the Reader; the result holds the
  // root and what hangs from it.
  ReadResult run() {
    ReadResult result;
    if (!parse()) {
      result.error = error_;
      return result;
    }
    // parse() has checked that the root id is known, so find() gives a valid index here.
    result.root = nodes_[index_.find(root_id_)];
    return result;
  }

 private:
  // A reference slot filled once every object is known.
  struct Pending {
    // Stays valid while the stream is read, because nodes_ shares ownership of the object and
    // growing that vector does not move the object itself.
    Object* owner;
    // The same owner as an index in nodes_, which is what link() needs for its edges.
    std::uint32_t owner_index;
    // Position in the owner's values, or in its items if it is an array.
    std::size_t slot;
    std::int32_t target;
  };
  static constexpr std::uint32_t none = FlatMap<std::int32_t>::none;

  // The first message wins and gets the read position added. It returns false so that a caller can
  // fail and return in one statement. For link() the position is the one just after the end
  // record.
  bool fail(std::string message) {
    if (error_.empty()) error_ = std::move(message) + " at byte " + std::to_string(pos_);
    return false;
  }
  // Does not wrap around: pos_ moves forward only after a check against this value.
  std::size_t left() const { return in_.size() - pos_; }

  bool u8(std::uint8_t& v) {
    if (left() < 1) return fail("truncated");
    v = in_[pos_++];
    return true;
  }
  // The counterpart of Writer::u64(), lowest byte first. Bytes beyond `size` are zero and nothing
  // is sign-extended, so an Int16 of -1 is held as 0xffff.
  bool raw(std::size_t size, std::uint64_t& v) {
    if (left() < size) return fail("truncated");
    v = 0;
    for (std::size_t i = 0; i < size; ++i) v |= std::uint64_t{in_[pos_ + i]} << (8 * i);
    pos_ += size;
    return true;
  }
  bool i32(std::int32_t& v) {
    std::uint64_t b = 0;
    if (!raw(4, b)) return false;
    v = static_cast<std::int32_t>(static_cast<std::uint32_t>(b));
    return true;
  }
  // Reads a count and compares it with what the input could still hold, before anything is
  // allocated for it. `bytes_each` is the least one entry takes; 0 skips the test for arrays whose
  // entries may be packed into null runs. Dividing the bytes left avoids a product that could
  // overflow.
  bool count(std::int32_t& v, std::string_view what, std::size_t bytes_each) {
    if (!i32(v)) return false;
    if (v < 0) return fail(std::string(what) + " is negative");
    if (bytes_each > 0 && static_cast<std::size_t>(v) > left() / bytes_each)
      return fail(std::string(what) + " exceeds the bytes left");
    return true;
  }
  bool lps(std::string& s) {
    std::uint32_t n = 0;
    for (int i = 0;; ++i) {
      std::uint8_t b = 0;
      if (!u8(b)) return false;
      // Four bytes have given 28 bits, so a fifth may add three more, which keeps lengths below
      // 2^31. The test also refuses a set top bit, so there is no sixth byte and the shift stays
      // in range.
      if (i == 4 && b > 0x07) return fail("string length out of range");
      n |= static_cast<std::uint32_t>(b & 0x7f) << (7 * i);
      if ((b & 0x80) == 0) break;
    }
    if (n > left()) return fail("string length exceeds the bytes left");
    s.assign(reinterpret_cast<const char*>(in_.data() + pos_), n);
    pos_ += n;
    return true;
  }
  // Rejects types without a known size, so callers can divide by primitive_size() without meeting
  // a zero.
  bool primitive_type(PrimitiveType& t) {
    std::uint8_t b = 0;
    if (!u8(b)) return false;
    t = static_cast<PrimitiveType>(b);
    if (primitive_size(t) == 0) return fail("unsupported primitive type " + std::to_string(b));
    return true;
  }
  bool primitive(PrimitiveType t, Primitive& p) {
    p.type = t;
    return raw(primitive_size(t), p.bits);
  }
  // One budget for array entries and class members over the whole stream. spent_ does not exceed
  // the limit, so the subtraction cannot wrap, while adding first could overflow.
  bool spend(std::size_t entries) {
    if (entries > limits_.max_total_entries - spent_) return fail("too many entries");
    spent_ += entries;
    return true;
  }

  // Reads the header, then top-level records up to MessageEnd; bytes behind that record are not
  // looked at. References are resolved last, since the writer's queue makes many of them point
  // forward.
  bool parse() {
    std::uint8_t type = 0;
    if (!u8(type)) return false;
    if (type != SerializedStreamHeader) return fail("no stream header");
    std::int32_t header_id = 0, major = 0, minor = 0;
    if (!i32(root_id_) || !i32(header_id) || !i32(major) || !i32(minor)) return false;
    if (major != 1 || minor != 0) return fail("unknown format version");
    for (;;) {
      if (!u8(type)) return false;
      if (type == MessageEnd) break;
      if (type == BinaryLibrary) {
        if (!library()) return false;
        continue;
      }
      std::uint32_t index = 0;
      if (!object_record(type, 0, index)) return false;
    }
    if (index_.find(root_id_) == none) return fail("root object " + std::to_string(root_id_) + " missing");
    return link();
  }

  bool library() {
    std::int32_t id = 0;
    std::string name;
    if (!i32(id) || !lps(name)) return false;
    // Library ids must be positive, while for object ids only 0 is refused.
    if (id <= 0) return fail("library id not positive");
    if (!libraries_.emplace(id, std::move(name)).second) return fail("library id used twice");
    return true;
  }

  // The object's index in nodes_ becomes current_.
  bool register_object(std::int32_t id, const std::shared_ptr<Object>& node) {
    if (id == 0) return fail("object id 0");
    const auto index = static_cast<std::uint32_t>(nodes_.size());
    // A second record under the same id would make references to it ambiguous, so it ends the
    // read.
    if (!index_.insert(id, index)) return fail("object id " + std::to_string(id) + " used twice");
    nodes_.push_back(node);
    current_ = index;
    return true;
  }

  // One object record whose type byte was read; registered under its id, its index in
  // nodes_ given back.
  bool object_record(std::uint8_t type, std::size_t depth, std::uint32_t& index) {
    // Inline records recurse through object_record(), members() or entries(), and slot(). This
    // bound is what keeps the call stack limited on deep input.
    if (depth > limits_.max_depth) return fail("records nested too deep");
    auto node = std::make_shared<Object>();
    std::int32_t id = 0;
    switch (type) {
      case BinaryObjectString: {
        std::string s;
        if (!i32(id) || !lps(s)) return false;
        node->body = std::move(s);
        if (!register_object(id, node)) return false;
        index = current_;
        return true;
      }
      case ArraySinglePrimitive: {
        std::int32_t length = 0;
        PrimitiveType t{};
        // The type is not known yet, so the count is first held to one byte an element; the exact
        // test with the element size follows two lines down.
        if (!i32(id) || !count(length, "array length", 1) || !primitive_type(t)) return false;
        const std::size_t n = static_cast<std::size_t>(length);
        if (n > limits_.max_array_length) return fail("array too long");
        if (n > left() / primitive_size(t)) return fail("array exceeds the bytes left");
        if (!spend(n)) return false;
        PrimitiveArray a;
        a.type = t;
        a.bits.resize(n);
        // The result can be ignored: the bytes for all n elements were checked above.
        for (auto& b : a.bits) raw(primitive_size(t), b);
        node->body = std::move(a);
        if (!register_object(id, node)) return false;
        index = current_;
        return true;
      }
      case ArraySingleString:
      case ArraySingleObject: {
        std::int32_t length = 0;
        // No test against the bytes left: a five-byte null run can stand for a great many entries.
        // The array limit and the shared budget bound the allocation instead.
        if (!i32(id) || !count(length, "array length", 0)) return false;
        const std::size_t n = static_cast<std::size_t>(length);
        if (n > limits_.max_array_length) return fail("array too long");
        if (!spend(n)) return false;
        node->body = ValueArray{type == ArraySingleString, std::vector<Value>(n)};
        if (!register_object(id, node)) return false;
        // Must be copied before the entries are read, because every inline object among them moves
        // current_ on.
        index = current_;
        return entries(*node, index, depth);
      }
      case SystemClassWithMembersAndTypes:
      case ClassWithMembersAndTypes: {
        std::shared_ptr<const ClassMeta> meta;
        if (!class_record(type == ClassWithMembersAndTypes, id, meta)) return false;
        node->body = ClassObject{meta, std::vector<Value>(meta->member_names.size())};
        if (!register_object(id, node)) return false;
        index = current_;
        // Recorded before the members are read, so that an object nested inside this one can
        // already refer to its description. The id is known to be new, as register_object() has
        // just accepted it.
        described_.insert(id, static_cast<std::uint32_t>(descriptions_.size()));
        descriptions_.push_back(meta);
        return members(*node, index, depth);
      }
      case ClassWithId: {
        std::int32_t metadata = 0;
        if (!i32(id) || !i32(metadata)) return false;
        // Only ids of records that carried a description are found here. The id of another
        // ClassWithId object is refused, even if it has the same class.
        const std::uint32_t d = described_.find(metadata);
        if (d == none) return fail("class record refers to an undescribed class");
        // A reference into a vector that nested class records can grow, so it must not be used
        // after members() has started. The node takes its own share before that.
        const auto& meta = descriptions_[d];
        // This record is 9 bytes long but allocates a value for each member of its class, so they
        // are charged before the vector is made.
        if (!spend(meta->member_names.size())) return false;
        node->body = ClassObject{meta, std::vector<Value>(meta->member_names.size())};
        if (!register_object(id, node)) return false;
        index = current_;
        return members(*node, index, depth);
      }
      default: return fail("unexpected record type " + std::to_string(type));
    }
  }

  // Same encoding and checks as lps(), but the result points into the input. Class names can thus
  // be compared with known descriptions without a copy.
  bool lps_view(std::string_view& s) {
    std::uint32_t n = 0;
    for (int i = 0;; ++i) {
      std::uint8_t b = 0;
      if (!u8(b)) return false;
      if (i == 4 && b > 0x07) return fail("string length out of range");
      n |= static_cast<std::uint32_t>(b & 0x7f) << (7 * i);
      if ((b & 0x80) == 0) break;
    }
    if (n > left()) return fail("string length exceeds the bytes left");
    s = std::string_view(reinterpret_cast<const char*>(in_.data() + pos_), n);
    pos_ += n;
    return true;
  }

  // A member's description while it is being read. The views point into the input, and `library`
  // into an entry of libraries_, whose address does not change as that map grows. The default
  // `primitive` also stands for kinds that have none, so comparing two such members finds them
  // equal.
  struct MemberView {
    std::string_view name;
    BinaryType kind = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::Int32;
    std::string_view class_name;
    const std::string* library = nullptr;
  };

  // Class info and member type info; a description equal to one already read is shared,
  // so a stream of many lists keeps one copy of their long class name.
  bool class_record(bool with_library, std::int32_t& id, std::shared_ptr<const ClassMeta>& meta) {
    std::string_view name;
    std::int32_t n = 0;
    // One byte per member is the least possible, since even an empty name has its length byte.
    if (!i32(id) || !lps_view(name) || !count(n, "member count", 1)) return false;
    if (!spend(static_cast<std::size_t>(n))) return false;
    // Reused to save an allocation per class. This works because no other class record is read
    // until this function has returned; reading members in here would overwrite it.
    std::vector<MemberView>& m = scratch_;
    m.assign(static_cast<std::size_t>(n), MemberView{});
    for (auto& v : m)
      if (!lps_view(v.name)) return false;
    for (auto& v : m) {
      std::uint8_t b = 0;
      if (!u8(b)) return false;
      if (b > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
        return fail("unknown member type " + std::to_string(b));
      v.kind = static_cast<BinaryType>(b);
    }
    for (auto& v : m) {
      switch (v.kind) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
          if (!primitive_type(v.primitive)) return false;
          break;
        case BinaryType::SystemClass:
          if (!lps_view(v.class_name)) return false;
          break;
        case BinaryType::Class: {
          std::int32_t lib = 0;
          if (!lps_view(v.class_name) || !i32(lib)) return false;
          v.library = library_name(lib);
          // A library's record must come before the one that names it, which is why
          // Writer::write_class() writes libraries first.
          if (v.library == nullptr) return fail("member type names an unknown library");
          break;
        }
        default: break;
      }
    }
    const std::string* library = nullptr;
    if (with_library) {
      std::int32_t lib = 0;
      if (!i32(lib)) return false;
      library = library_name(lib);
      if (library == nullptr) return fail("class " + std::string(name) + " names an unknown library");
    }
    const std::string_view library_view = library != nullptr ? std::string_view(*library) : "";
    // Only the last few: a hostile stream of many classes must not cost a square.
    const std::size_t from = distinct_.size() > 8 ? distinct_.size() - 8 : 0;
    // Goes from the newest backwards: with 11 descriptions it tries 10 down to 3. A miss costs
    // only a second copy of an equal description, as nothing relies on distinct_ being free of
    // duplicates.
    for (std::size_t i = distinct_.size(); i-- > from;) {
      if (same(*distinct_[i], name, library_view, m)) {
        meta = distinct_[i];
        return true;
      }
    }
    auto made = std::make_shared<ClassMeta>();
    made->name = name;
    made->library = library_view;
    made->member_names.reserve(m.size());
    made->member_types.reserve(m.size());
    for (const auto& v : m) {
      // The views become strings here, because the description outlives the input bytes.
      made->member_names.emplace_back(v.name);
      made->member_types.push_back({v.kind, v.primitive, std::string(v.class_name),
                                    v.library != nullptr ? *v.library : std::string()});
    }
    distinct_.push_back(made);
    meta = std::move(made);
    return true;
  }

  // The sizes are compared before the loop, which indexes both sides with one counter.
  static bool same(const ClassMeta& a, std::string_view name, std::string_view library,
                   const std::vector<MemberView>& m) {
    if (a.name != name || a.library != library || a.member_names.size() != m.size()) return false;
    for (std::size_t i = 0; i < m.size(); ++i) {
      const MemberType& t = a.member_types[i];
      const std::string_view lib = m[i].library != nullptr ? std::string_view(*m[i].library) : "";
      if (a.member_names[i] != m[i].name || t.kind != m[i].kind || t.primitive != m[i].primitive ||
          t.class_name != m[i].class_name || t.library != lib)
        return false;
    }
    return true;
  }

  // Null for an unknown id. The pointer stays good while more libraries are added, as entries of
  // an unordered_map do not move.
  const std::string* library_name(std::int32_t id) const {
    auto it = libraries_.find(id);
    return it == libraries_.end() ? nullptr : &it->second;
  }

  // Reads values in the order of the description. Primitive members have no record byte in front;
  // the others go through slot(), whose null count has no use here because each member is exactly
  // one slot.
  bool members(Object& node, std::uint32_t self, std::size_t depth) {
    auto& c = std::get<ClassObject>(node.body);
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      const MemberType& t = c.meta->member_types[i];
      if (t.kind == BinaryType::Primitive) {
        Primitive p;
        if (!primitive(t.primitive, p)) return false;
        c.values[i] = p;
        continue;
      }
      std::size_t nulls = 0;
      if (!slot(node, self, c.values[i], i, depth, false, nulls)) return false;
    }
    return true;
  }

  // Advances by one slot, or by the length of a null run. The values start out null, so a run only
  // has to be skipped: in 5 entries, a run of 3 at index 1 continues at index 4.
  bool entries(Object& node, std::uint32_t self, std::size_t depth) {
    auto& a = std::get<ValueArray>(node.body);
    for (std::size_t i = 0; i < a.items.size();) {
      std::size_t nulls = 0;
      if (!slot(node, self, a.items[i], i, depth, true, nulls)) return false;
      // A run may end exactly at the array's end: with 5 entries, 4 nulls from index 1 pass and 5
      // do not.
      if (nulls > a.items.size() - i) return fail("null run past the array's end");
      i += std::max<std::size_t>(nulls, 1);
    }
    return true;
  }

  // One member or array entry: an inline object, a reference, a null or a run of nulls.
  // `target` stays valid: the owner's values were sized before any entry was read.
  bool slot(Object& owner, std::uint32_t self, Value& target, std::size_t index,
            std::size_t depth, bool in_array, std::size_t& nulls) {
    // Library records may stand before the record proper and fill no slot, so they are read until
    // something else comes.
    std::uint8_t type = 0;
    for (;;) {
      if (!u8(type)) return false;
      if (type != BinaryLibrary) break;
      if (!library()) return false;
    }
    switch (type) {
      // `target` is already null; the count tells entries() how far to move.
      case ObjectNull: nulls = 1; return true;
      case ObjectNullMultiple256:
      case ObjectNullMultiple: {
        if (!in_array) return fail("null run outside an array");
        if (type == ObjectNullMultiple256) {
          std::uint8_t n = 0;
          if (!u8(n)) return false;
          nulls = n;
        } else {
          std::int32_t n = 0;
          if (!i32(n)) return false;
          if (n < 0) return fail("null run negative");
          nulls = static_cast<std::size_t>(n);
        }
        // entries() takes a count of 0 to mean that one value was read, so an empty run would
        // wrongly use up a slot.
        if (nulls == 0) return fail("empty null run");
        return true;
      }
      case MemberReference: {
        std::int32_t ref = 0;
        if (!i32(ref)) return false;
        // Even a reference to an object already read waits for link(), so no slot is filled before
        // the cycle check. Until then it stays null.
        pending_.push_back({&owner, self, index, ref});
        return true;
      }
      case MemberPrimitiveTyped: {
        PrimitiveType t{};
        Primitive p;
        if (!primitive_type(t) || !primitive(t, p)) return false;
        target = p;
        return true;
      }
      default: {
        std::uint32_t child = 0;
        if (!object_record(type, depth + 1, child)) return false;
        // The child comes back as an index because nodes_ may have grown while it was read. The
        // edge recorded next lets link() count inline nesting together with references.
        target = ObjectPtr(nodes_[child]);
        edges_.emplace_back(self, child);
        return true;
      }
    }
  }

  // Resolves references after checking they name known objects and form no cycle
  // (a cycle would leak and cannot be a tree of records).
  bool link() {
    // All targets are looked up and checked before the first slot is filled. A failure therefore
    // leaves the references unset, and no loop of shared pointers is ever built.
    std::vector<std::uint32_t> targets(pending_.size());
    for (std::size_t i = 0; i < pending_.size(); ++i) {
      targets[i] = index_.find(pending_[i].target);
      if (targets[i] == none)
        return fail("reference to unknown object " + std::to_string(pending_[i].target));
      edges_.emplace_back(pending_[i].owner_index, targets[i]);
    }
    // Edges grouped by their source, then a depth-first walk from every object.
    const std::size_t n = nodes_.size();
    std::vector<std::uint32_t> first(n + 1, 0), to(edges_.size());
    // Counts go one place to the right, so that the running sums give each node's start. With
    // edges 0->1, 0->2 and 2->1 on three nodes, `first` is 0,2,0,1 and then 0,2,2,3: node 0 owns
    // to[0] and to[1], node 1 nothing, node 2 to[2].
    for (const auto& e : edges_) ++first[e.first + 1];
    for (std::size_t i = 0; i < n; ++i) first[i + 1] += first[i];
    // A moving copy of the starts; `first` itself is still needed for the walk.
    std::vector<std::uint32_t> fill(first.begin(), first.end() - 1);
    for (const auto& e : edges_) to[fill[e.first]++] = e.second;
    std::vector<std::uint8_t> state(n, 0);  // 1 on the path, 2 done
    // Records below each object, counting references too: a chain of arrays that refer
    // to each other nests as deep as inline records would, and is held to the same bound.
    std::vector<std::uint32_t> height(n, 0);
    // Each entry is a node and the next of its edges to follow. An explicit stack replaces
    // recursion, so long chains cost heap and not call stack.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> stack;
    for (std::uint32_t start = 0; start < n; ++start) {
      // A node without edges cannot be part of a cycle, and its height of 0 is already right.
      if (state[start] != 0 || first[start] == first[start + 1]) continue;
      stack.assign(1, {start, first[start]});
      state[start] = 1;
      while (!stack.empty()) {
        const std::uint32_t at = stack.back().first;
        const std::uint32_t next = stack.back().second;
        if (next == first[at + 1]) {
          state[at] = 2;
          // All targets are finished at this point, so their heights are final.
          for (std::uint32_t e = first[at]; e < first[at + 1]; ++e)
            height[at] = std::max(height[at], height[to[e]] + 1);
          // The stack size alone would miss chains already walked. With a limit of 2 and b->c->d
          // done, b has height 2; a later a->b puts only a on the stack, yet a gets height 3 and
          // is refused.
          if (height[at] > limits_.max_depth) return fail("records nested too deep by reference");
          stack.pop_back();
          continue;
        }
        ++stack.back().second;
        const std::uint32_t t = to[next];
        // A target still on the path leads back to its own owner. One that is done (state 2) is
        // merely shared by several owners, which is allowed.
        if (state[t] == 1) return fail("objects refer to each other in a cycle");
        if (state[t] == 0) {
          if (stack.size() > limits_.max_depth) return fail("records nested too deep by reference");
          state[t] = 1;
          stack.emplace_back(t, first[t]);
        }
      }
    }
    for (std::size_t i = 0; i < pending_.size(); ++i) {
      const Pending& p = pending_[i];
      ObjectPtr target = nodes_[targets[i]];
      // slot() is called for class objects and value arrays alone, so an owner that is not the
      // first is the second.
      if (auto* c = std::get_if<ClassObject>(&p.owner->body)) c->values[p.slot] = std::move(target);
      else std::get<ValueArray>(p.owner->body).items[p.slot] = std::move(target);
    }
    return true;
  }

  std::span<const std::uint8_t> in_;
  ReadLimits limits_;
  std::size_t pos_ = 0;
  // Entries charged against max_total_entries so far.
  std::size_t spent_ = 0;
  std::string error_;
  std::int32_t root_id_ = 0;
  std::vector<std::shared_ptr<Object>> nodes_;  // in the order they were read
  FlatMap<std::int32_t> index_;                 // object id -> index in nodes_
  std::uint32_t current_ = 0;                   // index of the object registered last
  std::unordered_map<std::int32_t, std::string> libraries_;
  // Several entries may share one description, since class_record() reuses equal ones.
  std::vector<std::shared_ptr<const ClassMeta>> descriptions_;  // per class record
  // Descriptions as they were made, newest last; class_record() searches the tail.
  std::vector<std::shared_ptr<const ClassMeta>> distinct_;
  FlatMap<std::int32_t> described_;  // class record id -> index in descriptions_
  std::vector<MemberView> scratch_;
  std::vector<Pending> pending_;
  // Owner and held object as indexes in nodes_: inline objects from slot(), references added by
  // link().
  std::vector<std::pair<std::uint32_t, std::uint32_t>> edges_;
};

// The entry count a List<T> has after `size` single adds: 0, then 4, doubling.
std::size_t list_capacity(std::size_t size) {
  if (size == 0) return 0;
  // A size of 4 stays 4 and a size of 5 gives 8. The spare entries are part of the items array and
  // are written too.
  std::size_t c = 4;
  while (c < size) c *= 2;
  return c;
}

// The library stays empty, which makes the writer use the system class record. The order of the
// names must match the values in make_list().
std::shared_ptr<const ClassMeta> list_meta(std::string_view list_class, MemberType items_type) {
  auto meta = std::make_shared<ClassMeta>();
  meta->name = std::string(list_class);
  meta->member_names = {"_items", "_size", "_version"};
  meta->member_types = {std::move(items_type), MemberType::of_primitive(PrimitiveType::Int32),
                        MemberType::of_primitive(PrimitiveType::Int32)};
  return meta;
}

ObjectPtr make_list(const std::shared_ptr<const ClassMeta>& meta, ObjectPtr items, std::size_t size) {
  auto o = std::make_shared<Object>();
  const auto n = static_cast<std::int32_t>(size);
  // The last value is _version, which equals the size after that many single adds.
  o->body = ClassObject{meta, {Value(std::move(items)), Primitive::int32(n), Primitive::int32(n)}};
  return o;
}

}  // namespace

// ---------------------------------------------------------------- model

Primitive Primitive::int32(std::int32_t v) {
  // Going through uint32_t keeps the upper half zero: -1 is held as 0xffffffff in 64 bits, the
  // same form Reader::raw() produces.
  return {PrimitiveType::Int32, static_cast<std::uint32_t>(v)};
}
Primitive Primitive::boolean(bool v) { return {PrimitiveType::Boolean, v ? 1u : 0u}; }
Primitive Primitive::int64(std::int64_t v) {
  return {PrimitiveType::Int64, static_cast<std::uint64_t>(v)};
}
// Keeps the bit pattern of the double; no conversion to an integer takes place.
Primitive Primitive::real(double v) { return {PrimitiveType::Double, std::bit_cast<std::uint64_t>(v)}; }
std::optional<std::int32_t> Primitive::as_int32() const {
  if (type != PrimitiveType::Int32) return std::nullopt;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
}

namespace {

// The objects whose last owner went while an outer release runs; that release frees them
// one after the other, so the stack stays flat whatever the graph's depth.
thread_local std::vector<ObjectPtr>* t_releasing = nullptr;

void release(ObjectPtr o) {
  if (!o || o.use_count() > 1) return;  // someone else still holds it: nothing is freed
  // Called from the destructor of a Value inside an object that the outer loop is freeing. Parking
  // the pointer instead of dropping it is what stops the recursion.
  if (t_releasing != nullptr) {
    t_releasing->push_back(std::move(o));
    return;
  }
  // The outermost call frees in a loop. For a chain a->b->c, freeing a parks b, and freeing b
  // parks c, so the stack is no deeper for a long chain.
  std::vector<ObjectPtr> pending;
  t_releasing = &pending;
  pending.push_back(std::move(o));
  while (!pending.empty()) {
    // Moved out and popped before the reset, because the reset can push to `pending` and move its
    // elements.
    ObjectPtr next = std::move(pending.back());
    pending.pop_back();
    next.reset();  // its own slots add what they held to `pending`
  }
  // Must be cleared before `pending` goes out of scope, or the next release on this thread would
  // use a dead vector.
  t_releasing = nullptr;
}

}  // namespace

// The pointer is moved out, so the variant's own destructor finds nothing left to free. An object
// dropped through a plain ObjectPtr gets here as well, when its values are destroyed.
Value::~Value() {
  if (auto* o = std::get_if<ObjectPtr>(&v_)) release(std::move(*o));
}

// Taking the argument by value serves copies and moves alike and makes self-assignment harmless.
Value& Value::operator=(Value other) noexcept {
  v_.swap(other.v_);  // the old content goes with `other`, through the same release
  return *this;
}

// There are two forms of null: no content at all, and an object pointer that is null.
bool Value::is_null() const {
  if (std::holds_alternative<std::monostate>(v_)) return true;
  const auto* o = std::get_if<ObjectPtr>(&v_);
  return o != nullptr && *o == nullptr;
}
const Object* Value::object() const {
  const auto* o = std::get_if<ObjectPtr>(&v_);
  return o != nullptr ? o->get() : nullptr;
}

// A linear search that gives the first match, or null if the name is absent. The index is held to
// both lengths, because nothing forces a hand-built object to have as many values as names.
const Value* ClassObject::member(std::string_view name) const {
  if (!meta) return nullptr;
  for (std::size_t i = 0; i < meta->member_names.size() && i < values.size(); ++i)
    if (meta->member_names[i] == name) return &values[i];
  return nullptr;
}

PrimitiveArray PrimitiveArray::of_int32(std::span<const std::int32_t> values) {
  PrimitiveArray a;
  a.type = PrimitiveType::Int32;
  a.bits.reserve(values.size());
  for (std::int32_t v : values) a.bits.push_back(static_cast<std::uint32_t>(v));
  return a;
}
// Gives nothing for another element type, so that wider values are not cut to 32 bits unnoticed.
std::optional<std::vector<std::int32_t>> PrimitiveArray::int32s() const {
  if (type != PrimitiveType::Int32) return std::nullopt;
  std::vector<std::int32_t> out;
  out.reserve(bits.size());
  for (std::uint64_t b : bits) out.push_back(static_cast<std::int32_t>(static_cast<std::uint32_t>(b)));
  return out;
}

ObjectPtr make_string(std::string text) {
  // Empty strings all share this object, so a stream holds one record for them and references
  // after that. Equal non-empty strings are separate objects, each with its own record.
  static const ObjectPtr empty = std::make_shared<const Object>(Object{std::string()});
  if (text.empty()) return empty;
  auto o = std::make_shared<Object>();
  o->body = std::move(text);
  return o;
}

const std::string_view int32_list_class =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, "
    "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
const std::string_view string_list_class =
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, "
    "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";

// A new list starts on the runtime's one shared empty array, so every empty list of a type
// refers to the same items object, as the BinaryFormatter then writes it.
ObjectPtr make_int32_list(std::span<const std::int32_t> values) {
  // One description for all such lists: the writer then recognises the class by address and writes
  // its long name once.
  static const auto meta = list_meta(int32_list_class, MemberType::of_primitive_array(PrimitiveType::Int32));
  static const ObjectPtr empty = std::make_shared<const Object>(Object{PrimitiveArray{}});
  if (values.empty()) return make_list(meta, empty, 0);
  PrimitiveArray items;
  items.type = PrimitiveType::Int32;
  // The array has the full capacity, with zeros behind the values: 3 values give 4 entries and a
  // _size of 3.
  items.bits.assign(list_capacity(values.size()), 0);
  for (std::size_t i = 0; i < values.size(); ++i)
    items.bits[i] = static_cast<std::uint32_t>(values[i]);
  return make_list(meta, std::make_shared<const Object>(Object{std::move(items)}), values.size());
}

namespace {

// `entry(i)` gives the i-th of `size` entries as a slot: a string or null.
template <class Entry>
ObjectPtr string_list_of(std::size_t size, Entry entry) {
  static const auto meta =
      list_meta(string_list_class, MemberType{BinaryType::StringArray, PrimitiveType::Int32, {}, {}});
  static const ObjectPtr empty = std::make_shared<const Object>(Object{ValueArray{true, {}}});
  if (size == 0) return make_list(meta, empty, 0);
  // Entries past `size` stay null and are written as a null run.
  ValueArray items{true, std::vector<Value>(list_capacity(size))};
  for (std::size_t i = 0; i < size; ++i) items.items[i] = entry(i);
  return make_list(meta, std::make_shared<const Object>(Object{std::move(items)}), size);
}

}  // namespace

ObjectPtr make_string_list(std::span<const std::string> values) {
  return string_list_of(values.size(), [&](std::size_t i) { return Value(make_string(values[i])); });
}

ObjectPtr make_string_list(std::span<const std::optional<std::string>> values) {
  // A missing string becomes a null entry, while an empty one becomes the shared empty string;
  // string_list() keeps the two apart on reading.
  return string_list_of(values.size(), [&](std::size_t i) {
    return values[i] ? Value(make_string(*values[i])) : Value();
  });
}

// An empty library makes a system class. Members are added afterwards, and the order of the calls
// is their order on the wire.
ClassBuilder::ClassBuilder(std::string class_name, std::string library)
    : meta_(std::make_shared<ClassMeta>()) {
  meta_->name = std::move(class_name);
  meta_->library = std::move(library);
}
// Adds to names, types and values together, which keeps the equal lengths that
// Writer::write_class() demands. Whether the value suits its type is tested on writing, not here.
ClassBuilder& ClassBuilder::member(std::string member, MemberType type, Value v) {
  meta_->member_names.push_back(std::move(member));
  meta_->member_types.push_back(std::move(type));
  values_.push_back(std::move(v));
  return *this;
}
ClassBuilder& ClassBuilder::int32(std::string member, std::int32_t v) {
  return this->member(std::move(member), MemberType::of_primitive(PrimitiveType::Int32),
                      Primitive::int32(v));
}
// No value gives a null member; an empty text gives an empty string, which is not the same on the
// wire.
ClassBuilder& ClassBuilder::string(std::string member, std::optional<std::string_view> v) {
  return this->member(std::move(member), MemberType::of_string(),
                      v ? Value(make_string(std::string(*v))) : Value());
}
ClassBuilder& ClassBuilder::int32_array(std::string member, std::span<const std::int32_t> v) {
  return this->member(std::move(member), MemberType::of_primitive_array(PrimitiveType::Int32),
                      ObjectPtr(std::make_shared<const Object>(Object{PrimitiveArray::of_int32(v)})));
}
// The declared class name is the one the list object itself carries; the writer checks only that a
// class object stands there.
ClassBuilder& ClassBuilder::int32_list(std::string member, std::span<const std::int32_t> v) {
  return this->member(std::move(member), MemberType::of_system_class(std::string(int32_list_class)),
                      make_int32_list(v));
}
ClassBuilder& ClassBuilder::string_list(std::string member, std::span<const std::string> v) {
  return this->member(std::move(member), MemberType::of_system_class(std::string(string_list_class)),
                      make_string_list(v));
}
ClassBuilder& ClassBuilder::string_list(std::string member, std::span<const std::optional<std::string>> v) {
  return this->member(std::move(member), MemberType::of_system_class(std::string(string_list_class)),
                      make_string_list(v));
}
ObjectPtr ClassBuilder::build() {
  auto o = std::make_shared<Object>();
  o->body = ClassObject{std::move(meta_), std::move(values_)};
  // The old description now belongs to the object, leaving meta_ null, so a new one is needed
  // before member() can be called again. It has no class name or library, as those are set in the
  // constructor only.
  meta_ = std::make_shared<ClassMeta>();
  values_.clear();
  return o;
}

// A fresh Writer for each call, so ids start at 1 again.
WriteResult write(const ObjectPtr& root) { return Writer().run(root); }

ReadResult read(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
  return Reader(bytes, limits).run();
}
ReadResult read(std::string_view bytes, const ReadLimits& limits) {
  return read(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), limits);
}

// ---------------------------------------------------------------- typed access

ClassReader::ClassReader(const ObjectPtr& object, std::string_view expected_class) : root_(object) {
  // On this path object_ is not set; find() tests ok() before it uses it.
  if (!object || object->class_object() == nullptr) {
    fail("the root is not a class record");
    return;
  }
  object_ = object->class_object();
  if (object_->meta->name != expected_class)
    fail("holds a " + object_->meta->name + ", not a " + std::string(expected_class));
}

// The first error stays, and find() gives nothing from then on. A caller can thus read all its
// members in a row and check once at the end.
void ClassReader::fail(std::string message) {
  if (error_.empty()) error_ = std::move(message);
}

const Value* ClassReader::find(std::string_view member) {
  if (!ok()) return nullptr;
  const Value* v = object_->member(member);
  if (v == nullptr) fail("member " + std::string(member) + " missing");
  return v;
}

// Returns 0 on any failure as well, so a 0 means something only while ok() holds.
std::int32_t ClassReader::int32(std::string_view member) {
  const Value* v = find(member);
  if (v == nullptr) return 0;
  if (v->primitive() == nullptr || !v->primitive()->as_int32()) {
    fail("member " + std::string(member) + " is not an Int32");
    return 0;
  }
  return *v->primitive()->as_int32();
}

std::optional<std::string> ClassReader::string(std::string_view member) {
  const Value* v = find(member);
  // A null member and a failed look-up give the same empty result; ok() tells them apart.
  if (v == nullptr || v->is_null()) return std::nullopt;
  if (v->object() == nullptr || v->object()->string() == nullptr) {
    fail("member " + std::string(member) + " is not a string");
    return std::nullopt;
  }
  return *v->object()->string();
}

// A null member counts as an error here, unlike in string(). The length is checked before anything
// is copied.
std::vector<std::int32_t> ClassReader::int32_array(std::string_view member, std::size_t max_length) {
  const Value* v = find(member);
  if (v == nullptr) return {};
  const PrimitiveArray* a = v->object() ? v->object()->primitive_array() : nullptr;
  if (a == nullptr || a->type != PrimitiveType::Int32) {
    fail("member " + std::string(member) + " is not an Int32 array");
    return {};
  }
  if (a->bits.size() > max_length) {
    fail("member " + std::string(member) + " holds " + std::to_string(a->bits.size()) +
         " entries, more than " + std::to_string(max_length));
    return {};
  }
  return *a->int32s();
}

// Checks a list for both list getters. On success either *ints is set or the return value is,
// depending on the kind of items array, so a null return is not an error in itself. Callers test
// ok() first and then the pointer they need.
const ValueArray* ClassReader::list_items(std::string_view member, std::string_view list_class,
                                          std::size_t max_length, const PrimitiveArray** ints,
                                          std::size_t* size) {
  const Value* v = find(member);
  if (v == nullptr) return nullptr;
  const std::string name(member);
  const ClassObject* list = v->object() ? v->object()->class_object() : nullptr;
  // Accept any runtime's spelling of the element type's assembly.
  const std::string_view element = list_class.substr(list_prefix.size(), list_class.find(',') - list_prefix.size());
  const std::string_view list_name = list != nullptr ? std::string_view(list->meta->name) : "";
  // For int32_list_class `element` is "System.Int32", and the name must go on with "System.Int32,"
  // after the prefix. The comma refuses longer type names with the same start; what follows it is
  // not compared.
  if (list == nullptr || !list_name.starts_with(list_prefix) ||
      list_name.substr(list_prefix.size()).substr(0, element.size() + 1) != std::string(element) + ",") {
    fail("member " + name + " is not a list of the expected type");
    return nullptr;
  }
  const Value* items = list->member("_items");
  const Value* count = list->member("_size");
  if (items == nullptr || count == nullptr || count->primitive() == nullptr ||
      !count->primitive()->as_int32() || items->object() == nullptr) {
    fail("list " + name + " lacks _items or _size");
    return nullptr;
  }
  const std::int32_t n = *count->primitive()->as_int32();
  std::size_t capacity = 0;
  const ValueArray* entries = items->object()->value_array();
  *ints = items->object()->primitive_array();
  // The capacity is the real length of the items array, which may exceed _size because of spare
  // entries.
  if (*ints != nullptr && (*ints)->type == PrimitiveType::Int32) capacity = (*ints)->bits.size();
  else if (entries != nullptr && entries->strings) capacity = entries->items.size();
  else {
    fail("list " + name + " has items of the wrong kind");
    return nullptr;
  }
  // After this test the callers can index up to n without further checks. The sign is tested
  // first, since a negative count would become huge in the cast.
  if (n < 0 || static_cast<std::size_t>(n) > capacity) {
    fail("list " + name + " claims " + std::to_string(n) + " entries but holds " +
         std::to_string(capacity));
    return nullptr;
  }
  if (static_cast<std::size_t>(n) > max_length) {
    fail("list " + name + " holds " + std::to_string(n) + " entries, more than " +
         std::to_string(max_length));
    return nullptr;
  }
  *size = static_cast<std::size_t>(n);
  return entries;
}

std::vector<std::int32_t> ClassReader::int32_list(std::string_view member, std::size_t max_length) {
  const PrimitiveArray* ints = nullptr;
  std::size_t n = 0;
  // The return value is not needed, as the integers come back through `ints`.
  list_items(member, int32_list_class, max_length, &ints, &n);
  if (!ok()) return {};
  // Happens when a list is named as one of Int32 but its _items is a string array.
  if (ints == nullptr) {
    fail("list " + std::string(member) + " is not a list of Int32");
    return {};
  }
  // Takes the first n elements and leaves out the spare ones behind them.
  std::vector<std::int32_t> out(n);
  for (std::size_t i = 0; i < n; ++i)
    out[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(ints->bits[i]));
  return out;
}

std::vector<std::optional<std::string>> ClassReader::string_list(std::string_view member,
                                                                std::size_t max_length) {
  const PrimitiveArray* ints = nullptr;
  std::size_t n = 0;
  const ValueArray* entries = list_items(member, string_list_class, max_length, &ints, &n);
  if (!ok()) return {};
  // The reverse case: a list named as one of String whose _items is an Int32 array.
  if (entries == nullptr) {
    fail("list " + std::string(member) + " is not a list of String");
    return {};
  }
  std::vector<std::optional<std::string>> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Value& item = entries->items[i];
    if (item.is_null()) {
      out.emplace_back();
      continue;
    }
    const Object* o = item.object();
    // The stream reader does not require the entries of a string array to be strings, so each one
    // is tested here. One wrong entry discards the whole list.
    if (o == nullptr || o->string() == nullptr) {
      fail("list " + std::string(member) + " has an entry that is not a string");
      return {};
    }
    out.emplace_back(*o->string());
  }
  return out;
}

}  // namespace engine::nrbf
