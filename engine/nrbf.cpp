#include "engine/nrbf.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <deque>
#include <unordered_map>

namespace engine::nrbf {
namespace {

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
  return 0;
}

constexpr std::string_view list_prefix = "System.Collections.Generic.List`1[[";

// ---------------------------------------------------------------- writer

class Writer {
 public:
  WriteResult run(const ObjectPtr& root) {
    if (!root) return {{}, "no root object"};
    out_.reserve(1024);
    u8(SerializedStreamHeader);
    i32(1);   // root id: the root is the first object numbered
    i32(-1);  // header id
    i32(1);
    i32(0);
    const std::int32_t root_id = number(root.get());
    write_object(*root, root_id);
    while (!queue_.empty() && error_.empty()) {
      const Object* next = queue_.front();
      queue_.pop_front();
      write_object(*next, ids_.at(next));
    }
    u8(MessageEnd);
    if (!error_.empty()) return {{}, error_};
    return {std::move(out_), {}};
  }

 private:
  void u8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void i32(std::int32_t v) { u64(static_cast<std::uint32_t>(v), 4); }
  void u64(std::uint64_t v, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  }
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
  void fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
  }

  std::int32_t number(const Object* o) {
    const std::int32_t id = next_id_++;
    ids_.emplace(o, id);
    return id;
  }

  std::int32_t library_id(const std::string& name) {
    auto it = libraries_.find(name);
    if (it != libraries_.end()) return it->second;
    const std::int32_t id = next_id_++;
    libraries_.emplace(name, id);
    u8(BinaryLibrary);
    i32(id);
    lps(name);
    return id;
  }

  void write_object(const Object& o, std::int32_t id) {
    if (const auto* s = o.string()) {
      u8(BinaryObjectString);
      i32(id);
      lps(*s);
    } else if (const auto* a = o.primitive_array()) {
      const std::size_t size = primitive_size(a->type);
      if (size == 0) return fail("primitive array of an unsupported type");
      u8(ArraySinglePrimitive);
      i32(id);
      i32(static_cast<std::int32_t>(a->bits.size()));
      u8(static_cast<std::uint8_t>(a->type));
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

  void write_entries(const ValueArray& a) {
    std::size_t nulls = 0;
    auto flush_nulls = [&] {
      if (nulls == 1) {
        u8(ObjectNull);
      } else if (nulls > 1 && nulls < 256) {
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
      flush_nulls();
      if (const Primitive* p = item.primitive()) {
        if (a.strings) return fail("primitive in a string array");
        if (primitive_size(p->type) == 0) return fail("primitive of an unsupported type");
        u8(MemberPrimitiveTyped);
        u8(static_cast<std::uint8_t>(p->type));
        u64(p->bits, primitive_size(p->type));
        continue;
      }
      if (a.strings && item.object()->string() == nullptr) return fail("object in a string array");
      object_slot(*item.shared());
    }
    flush_nulls();
  }

  // A string is written where it is first met; any other object is queued and referred to.
  void object_slot(const ObjectPtr& o) {
    auto it = ids_.find(o.get());
    if (it != ids_.end()) {
      u8(MemberReference);
      i32(it->second);
      return;
    }
    const std::int32_t id = number(o.get());
    if (const auto* s = o->string()) {
      u8(BinaryObjectString);
      i32(id);
      lps(*s);
      return;
    }
    queue_.push_back(o.get());
    u8(MemberReference);
    i32(id);
  }

  static bool fits(const MemberType& t, const Value& v) {
    if (t.kind == BinaryType::Primitive) return v.primitive() && v.primitive()->type == t.primitive;
    if (v.is_null()) return true;
    if (v.primitive()) return t.kind == BinaryType::Object;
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

  void write_class(const ClassObject& c, std::int32_t id) {
    if (!c.meta) return fail("class object without a description");
    const ClassMeta& m = *c.meta;
    if (m.member_names.size() != m.member_types.size() || m.member_names.size() != c.values.size())
      return fail("class " + m.name + ": members and values do not match");
    // Libraries are numbered and written before the record that names them.
    std::vector<std::int32_t> member_libraries(m.member_types.size(), 0);
    for (std::size_t i = 0; i < m.member_types.size(); ++i)
      if (m.member_types[i].kind == BinaryType::Class)
        member_libraries[i] = library_id(m.member_types[i].library);
    const bool system = m.library.empty();
    const std::int32_t library = system ? 0 : library_id(m.library);
    u8(system ? SystemClassWithMembersAndTypes : ClassWithMembersAndTypes);
    i32(id);
    lps(m.name);
    i32(static_cast<std::int32_t>(m.member_names.size()));
    for (const auto& n : m.member_names) lps(n);
    for (const auto& t : m.member_types) u8(static_cast<std::uint8_t>(t.kind));
    for (std::size_t i = 0; i < m.member_types.size(); ++i) {
      const MemberType& t = m.member_types[i];
      switch (t.kind) {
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
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      const Value& v = c.values[i];
      if (!fits(m.member_types[i], v))
        return fail("class " + m.name + ": member " + m.member_names[i] + " does not fit its type");
      if (const Primitive* p = v.primitive()) {
        if (m.member_types[i].kind == BinaryType::Primitive) {
          u64(p->bits, primitive_size(p->type));
        } else {
          u8(MemberPrimitiveTyped);
          u8(static_cast<std::uint8_t>(p->type));
          u64(p->bits, primitive_size(p->type));
        }
      } else if (v.is_null()) {
        u8(ObjectNull);
      } else {
        object_slot(*v.shared());
      }
    }
  }

  std::string out_;
  std::string error_;
  std::int32_t next_id_ = 1;
  std::unordered_map<const Object*, std::int32_t> ids_;
  std::unordered_map<std::string, std::int32_t> libraries_;
  std::deque<const Object*> queue_;
};

// ---------------------------------------------------------------- reader

class Reader {
 public:
  Reader(std::span<const std::uint8_t> in, const ReadLimits& limits) : in_(in), limits_(limits) {}

  ReadResult run() {
    ReadResult result;
    if (!parse()) {
      result.error = error_;
      return result;
    }
    result.root = objects_.at(root_id_).node;
    return result;
  }

 private:
  struct Entry {
    std::shared_ptr<Object> node;
  };
  // A reference slot filled once every object is known.
  struct Pending {
    Object* owner;
    std::int32_t owner_id;
    std::size_t slot;
    std::int32_t target;
  };

  bool fail(std::string message) {
    if (error_.empty()) error_ = std::move(message) + " at byte " + std::to_string(pos_);
    return false;
  }
  std::size_t left() const { return in_.size() - pos_; }

  bool u8(std::uint8_t& v) {
    if (left() < 1) return fail("truncated");
    v = in_[pos_++];
    return true;
  }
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
      if (i == 4 && b > 0x07) return fail("string length out of range");
      n |= static_cast<std::uint32_t>(b & 0x7f) << (7 * i);
      if ((b & 0x80) == 0) break;
    }
    if (n > left()) return fail("string length exceeds the bytes left");
    s.assign(reinterpret_cast<const char*>(in_.data() + pos_), n);
    pos_ += n;
    return true;
  }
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
  bool spend(std::size_t entries) {
    if (entries > limits_.max_total_entries - spent_) return fail("too many entries");
    spent_ += entries;
    return true;
  }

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
      std::shared_ptr<Object> node;
      std::int32_t id = 0;
      if (!object_record(type, 0, node, id)) return false;
    }
    if (!objects_.contains(root_id_)) return fail("root object " + std::to_string(root_id_) + " missing");
    return link();
  }

  bool library() {
    std::int32_t id = 0;
    std::string name;
    if (!i32(id) || !lps(name)) return false;
    if (id <= 0) return fail("library id not positive");
    if (!libraries_.emplace(id, std::move(name)).second) return fail("library id used twice");
    return true;
  }

  bool register_object(std::int32_t id, const std::shared_ptr<Object>& node) {
    if (id == 0) return fail("object id 0");
    if (!objects_.emplace(id, Entry{node}).second)
      return fail("object id " + std::to_string(id) + " used twice");
    return true;
  }

  // One object record whose type byte was read; registered under its id.
  bool object_record(std::uint8_t type, std::size_t depth, std::shared_ptr<Object>& node,
                     std::int32_t& id) {
    if (depth > limits_.max_depth) return fail("records nested too deep");
    node = std::make_shared<Object>();
    switch (type) {
      case BinaryObjectString: {
        std::string s;
        if (!i32(id) || !lps(s)) return false;
        node->body = std::move(s);
        return register_object(id, node);
      }
      case ArraySinglePrimitive: {
        std::int32_t length = 0;
        PrimitiveType t{};
        if (!i32(id) || !count(length, "array length", 1) || !primitive_type(t)) return false;
        const std::size_t n = static_cast<std::size_t>(length);
        if (n > limits_.max_array_length) return fail("array too long");
        if (n > left() / primitive_size(t)) return fail("array exceeds the bytes left");
        if (!spend(n)) return false;
        PrimitiveArray a;
        a.type = t;
        a.bits.resize(n);
        for (auto& b : a.bits) raw(primitive_size(t), b);
        node->body = std::move(a);
        return register_object(id, node);
      }
      case ArraySingleString:
      case ArraySingleObject: {
        std::int32_t length = 0;
        if (!i32(id) || !count(length, "array length", 0)) return false;
        const std::size_t n = static_cast<std::size_t>(length);
        if (n > limits_.max_array_length) return fail("array too long");
        if (!spend(n)) return false;
        node->body = ValueArray{type == ArraySingleString, std::vector<Value>(n)};
        if (!register_object(id, node)) return false;
        return entries(*node, id, depth);
      }
      case SystemClassWithMembersAndTypes:
      case ClassWithMembersAndTypes: {
        auto meta = std::make_shared<ClassMeta>();
        if (!class_info(*meta, id) || !member_types(*meta)) return false;
        if (type == ClassWithMembersAndTypes) {
          std::int32_t lib = 0;
          if (!i32(lib)) return false;
          auto it = libraries_.find(lib);
          if (it == libraries_.end()) return fail("class " + meta->name + " names an unknown library");
          meta->library = it->second;
        }
        node->body = ClassObject{meta, std::vector<Value>(meta->member_names.size())};
        if (!register_object(id, node)) return false;
        metas_.emplace(id, meta);
        return members(*node, id, depth);
      }
      case ClassWithId: {
        std::int32_t metadata = 0;
        if (!i32(id) || !i32(metadata)) return false;
        auto it = metas_.find(metadata);
        if (it == metas_.end()) return fail("class record refers to an undescribed class");
        if (!spend(it->second->member_names.size())) return false;
        node->body = ClassObject{it->second, std::vector<Value>(it->second->member_names.size())};
        if (!register_object(id, node)) return false;
        return members(*node, id, depth);
      }
      default: return fail("unexpected record type " + std::to_string(type));
    }
  }

  bool class_info(ClassMeta& m, std::int32_t& id) {
    std::int32_t n = 0;
    if (!i32(id) || !lps(m.name) || !count(n, "member count", 1)) return false;
    if (!spend(static_cast<std::size_t>(n))) return false;
    m.member_names.resize(static_cast<std::size_t>(n));
    for (auto& name : m.member_names)
      if (!lps(name)) return false;
    return true;
  }

  bool member_types(ClassMeta& m) {
    m.member_types.resize(m.member_names.size());
    for (auto& t : m.member_types) {
      std::uint8_t b = 0;
      if (!u8(b)) return false;
      if (b > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
        return fail("unknown member type " + std::to_string(b));
      t.kind = static_cast<BinaryType>(b);
    }
    for (auto& t : m.member_types) {
      switch (t.kind) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
          if (!primitive_type(t.primitive)) return false;
          break;
        case BinaryType::SystemClass:
          if (!lps(t.class_name)) return false;
          break;
        case BinaryType::Class: {
          std::int32_t lib = 0;
          if (!lps(t.class_name) || !i32(lib)) return false;
          auto it = libraries_.find(lib);
          if (it == libraries_.end()) return fail("member type names an unknown library");
          t.library = it->second;
          break;
        }
        default: break;
      }
    }
    return true;
  }

  bool members(Object& node, std::int32_t id, std::size_t depth) {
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
      if (!slot(node, id, i, depth, false, nulls)) return false;
    }
    return true;
  }

  bool entries(Object& node, std::int32_t id, std::size_t depth) {
    auto& a = std::get<ValueArray>(node.body);
    for (std::size_t i = 0; i < a.items.size();) {
      std::size_t nulls = 0;
      if (!slot(node, id, i, depth, true, nulls)) return false;
      if (nulls > a.items.size() - i) return fail("null run past the array's end");
      i += std::max<std::size_t>(nulls, 1);
    }
    return true;
  }

  // One member or array entry: an inline object, a reference, a null or a run of nulls.
  bool slot(Object& owner, std::int32_t owner_id, std::size_t index, std::size_t depth,
            bool in_array, std::size_t& nulls) {
    std::uint8_t type = 0;
    for (;;) {
      if (!u8(type)) return false;
      if (type != BinaryLibrary) break;
      if (!library()) return false;
    }
    Value* target = nullptr;
    if (auto* c = std::get_if<ClassObject>(&owner.body)) target = &c->values[index];
    else target = &std::get<ValueArray>(owner.body).items[index];
    switch (type) {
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
        if (nulls == 0) return fail("empty null run");
        return true;
      }
      case MemberReference: {
        std::int32_t ref = 0;
        if (!i32(ref)) return false;
        pending_.push_back({&owner, owner_id, index, ref});
        return true;
      }
      case MemberPrimitiveTyped: {
        PrimitiveType t{};
        Primitive p;
        if (!primitive_type(t) || !primitive(t, p)) return false;
        *target = p;
        return true;
      }
      default: {
        std::shared_ptr<Object> child;
        std::int32_t child_id = 0;
        if (!object_record(type, depth + 1, child, child_id)) return false;
        // The owner's storage may not move: its vector was sized up front.
        if (auto* c = std::get_if<ClassObject>(&owner.body)) c->values[index] = ObjectPtr(child);
        else std::get<ValueArray>(owner.body).items[index] = ObjectPtr(child);
        edges_.emplace_back(owner_id, child_id);
        return true;
      }
    }
  }

  // Resolves references after checking they name known objects and form no cycle
  // (a cycle would leak and cannot be a tree of records).
  bool link() {
    for (const Pending& p : pending_) {
      if (!objects_.contains(p.target))
        return fail("reference to unknown object " + std::to_string(p.target));
      edges_.emplace_back(p.owner_id, p.target);
    }
    std::unordered_map<std::int32_t, std::vector<std::int32_t>> out;
    for (const auto& [from, to] : edges_) out[from].push_back(to);
    std::unordered_map<std::int32_t, std::uint8_t> state;  // 1 on the path, 2 done
    for (const auto& [start, unused] : out) {
      if (state[start] == 2) continue;
      std::vector<std::pair<std::int32_t, std::size_t>> stack{{start, 0}};
      state[start] = 1;
      while (!stack.empty()) {
        auto& [node, next] = stack.back();
        auto it = out.find(node);
        if (it == out.end() || next == it->second.size()) {
          state[node] = 2;
          stack.pop_back();
          continue;
        }
        const std::int32_t to = it->second[next++];
        const std::uint8_t s = state[to];
        if (s == 1) return fail("objects refer to each other in a cycle");
        if (s == 0) {
          state[to] = 1;
          stack.emplace_back(to, 0);
        }
      }
    }
    for (const Pending& p : pending_) {
      ObjectPtr target = objects_.at(p.target).node;
      if (auto* c = std::get_if<ClassObject>(&p.owner->body)) c->values[p.slot] = target;
      else std::get<ValueArray>(p.owner->body).items[p.slot] = target;
    }
    return true;
  }

  std::span<const std::uint8_t> in_;
  ReadLimits limits_;
  std::size_t pos_ = 0;
  std::size_t spent_ = 0;
  std::string error_;
  std::int32_t root_id_ = 0;
  std::unordered_map<std::int32_t, Entry> objects_;
  std::unordered_map<std::int32_t, std::string> libraries_;
  std::unordered_map<std::int32_t, std::shared_ptr<const ClassMeta>> metas_;
  std::vector<Pending> pending_;
  std::vector<std::pair<std::int32_t, std::int32_t>> edges_;
};

// The entry count a List<T> has after `size` single adds: 0, then 4, doubling.
std::size_t list_capacity(std::size_t size) {
  if (size == 0) return 0;
  std::size_t c = 4;
  while (c < size) c *= 2;
  return c;
}

ObjectPtr make_list(std::string_view list_class, MemberType items_type, Object items,
                    std::size_t size) {
  auto meta = std::make_shared<ClassMeta>();
  meta->name = std::string(list_class);
  meta->member_names = {"_items", "_size", "_version"};
  meta->member_types = {std::move(items_type), MemberType::of_primitive(PrimitiveType::Int32),
                        MemberType::of_primitive(PrimitiveType::Int32)};
  auto o = std::make_shared<Object>();
  const auto n = static_cast<std::int32_t>(size);
  o->body = ClassObject{std::move(meta), {Value(std::make_shared<const Object>(std::move(items))),
                                          Primitive::int32(n), Primitive::int32(n)}};
  return o;
}

}  // namespace

// ---------------------------------------------------------------- model

Primitive Primitive::int32(std::int32_t v) {
  return {PrimitiveType::Int32, static_cast<std::uint32_t>(v)};
}
Primitive Primitive::boolean(bool v) { return {PrimitiveType::Boolean, v ? 1u : 0u}; }
Primitive Primitive::int64(std::int64_t v) {
  return {PrimitiveType::Int64, static_cast<std::uint64_t>(v)};
}
Primitive Primitive::real(double v) { return {PrimitiveType::Double, std::bit_cast<std::uint64_t>(v)}; }
std::optional<std::int32_t> Primitive::as_int32() const {
  if (type != PrimitiveType::Int32) return std::nullopt;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
}

bool Value::is_null() const {
  if (std::holds_alternative<std::monostate>(v_)) return true;
  const auto* o = std::get_if<ObjectPtr>(&v_);
  return o != nullptr && *o == nullptr;
}
const Object* Value::object() const {
  const auto* o = std::get_if<ObjectPtr>(&v_);
  return o != nullptr ? o->get() : nullptr;
}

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
std::optional<std::vector<std::int32_t>> PrimitiveArray::int32s() const {
  if (type != PrimitiveType::Int32) return std::nullopt;
  std::vector<std::int32_t> out;
  out.reserve(bits.size());
  for (std::uint64_t b : bits) out.push_back(static_cast<std::int32_t>(static_cast<std::uint32_t>(b)));
  return out;
}

ObjectPtr make_string(std::string text) {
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

ObjectPtr make_int32_list(std::span<const std::int32_t> values) {
  PrimitiveArray items;
  items.type = PrimitiveType::Int32;
  items.bits.assign(list_capacity(values.size()), 0);
  for (std::size_t i = 0; i < values.size(); ++i)
    items.bits[i] = static_cast<std::uint32_t>(values[i]);
  return make_list(int32_list_class, MemberType::of_primitive_array(PrimitiveType::Int32),
                   Object{std::move(items)}, values.size());
}

ObjectPtr make_string_list(std::span<const std::string> values) {
  ValueArray items{true, std::vector<Value>(list_capacity(values.size()))};
  for (std::size_t i = 0; i < values.size(); ++i) items.items[i] = make_string(values[i]);
  return make_list(string_list_class, MemberType{BinaryType::StringArray, PrimitiveType::Int32, {}, {}},
                   Object{std::move(items)}, values.size());
}

ClassBuilder::ClassBuilder(std::string class_name, std::string library)
    : meta_(std::make_shared<ClassMeta>()) {
  meta_->name = std::move(class_name);
  meta_->library = std::move(library);
}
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
ClassBuilder& ClassBuilder::string(std::string member, std::optional<std::string_view> v) {
  return this->member(std::move(member), MemberType::of_string(),
                      v ? Value(make_string(std::string(*v))) : Value());
}
ClassBuilder& ClassBuilder::int32_array(std::string member, std::span<const std::int32_t> v) {
  return this->member(std::move(member), MemberType::of_primitive_array(PrimitiveType::Int32),
                      ObjectPtr(std::make_shared<const Object>(Object{PrimitiveArray::of_int32(v)})));
}
ClassBuilder& ClassBuilder::int32_list(std::string member, std::span<const std::int32_t> v) {
  return this->member(std::move(member), MemberType::of_system_class(std::string(int32_list_class)),
                      make_int32_list(v));
}
ClassBuilder& ClassBuilder::string_list(std::string member, std::span<const std::string> v) {
  return this->member(std::move(member), MemberType::of_system_class(std::string(string_list_class)),
                      make_string_list(v));
}
ObjectPtr ClassBuilder::build() {
  auto o = std::make_shared<Object>();
  o->body = ClassObject{std::move(meta_), std::move(values_)};
  meta_ = std::make_shared<ClassMeta>();
  values_.clear();
  return o;
}

WriteResult write(const ObjectPtr& root) { return Writer().run(root); }

ReadResult read(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
  return Reader(bytes, limits).run();
}
ReadResult read(std::string_view bytes, const ReadLimits& limits) {
  return read(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), limits);
}

// ---------------------------------------------------------------- typed access

ClassReader::ClassReader(const ObjectPtr& object, std::string_view expected_class) : root_(object) {
  if (!object || object->class_object() == nullptr) {
    fail("the root is not a class record");
    return;
  }
  object_ = object->class_object();
  if (object_->meta->name != expected_class)
    fail("holds a " + object_->meta->name + ", not a " + std::string(expected_class));
}

void ClassReader::fail(std::string message) {
  if (error_.empty()) error_ = std::move(message);
}

const Value* ClassReader::find(std::string_view member) {
  if (!ok()) return nullptr;
  const Value* v = object_->member(member);
  if (v == nullptr) fail("member " + std::string(member) + " missing");
  return v;
}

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
  if (v == nullptr || v->is_null()) return std::nullopt;
  if (v->object() == nullptr || v->object()->string() == nullptr) {
    fail("member " + std::string(member) + " is not a string");
    return std::nullopt;
  }
  return *v->object()->string();
}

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
  if (*ints != nullptr && (*ints)->type == PrimitiveType::Int32) capacity = (*ints)->bits.size();
  else if (entries != nullptr && entries->strings) capacity = entries->items.size();
  else {
    fail("list " + name + " has items of the wrong kind");
    return nullptr;
  }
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
  list_items(member, int32_list_class, max_length, &ints, &n);
  if (!ok()) return {};
  if (ints == nullptr) {
    fail("list " + std::string(member) + " is not a list of Int32");
    return {};
  }
  std::vector<std::int32_t> out(n);
  for (std::size_t i = 0; i < n; ++i)
    out[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(ints->bits[i]));
  return out;
}

std::vector<std::string> ClassReader::string_list(std::string_view member, std::size_t max_length) {
  const PrimitiveArray* ints = nullptr;
  std::size_t n = 0;
  const ValueArray* entries = list_items(member, string_list_class, max_length, &ints, &n);
  if (!ok()) return {};
  if (entries == nullptr) {
    fail("list " + std::string(member) + " is not a list of String");
    return {};
  }
  std::vector<std::string> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Object* o = entries->items[i].object();
    if (o == nullptr || o->string() == nullptr) {
      fail("list " + std::string(member) + " has an entry that is not a string");
      return {};
    }
    out.push_back(*o->string());
  }
  return out;
}

}  // namespace engine::nrbf
