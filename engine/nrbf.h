// The .NET binary serialization format (MS-NRBF): a small object model, a writer that
// numbers objects as the BinaryFormatter does, and a bounds-checked reader.
// Plain data, no shared state; any thread. Knows no game.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::nrbf {

enum class PrimitiveType : std::uint8_t {
  Boolean = 1, Byte = 2, Char = 3, Decimal = 5, Double = 6, Int16 = 7, Int32 = 8, Int64 = 9,
  SByte = 10, Single = 11, TimeSpan = 12, DateTime = 13, UInt16 = 14, UInt32 = 15, UInt64 = 16,
};

enum class BinaryType : std::uint8_t {
  Primitive = 0, String = 1, Object = 2, SystemClass = 3, Class = 4, ObjectArray = 5,
  StringArray = 6, PrimitiveArray = 7,
};

// One primitive value; the raw little-endian bits of its type (floats as IEEE bits).
struct Primitive {
  PrimitiveType type = PrimitiveType::Int32;
  std::uint64_t bits = 0;

  static Primitive int32(std::int32_t v);
  static Primitive boolean(bool v);
  static Primitive int64(std::int64_t v);
  static Primitive real(double v);  // Double
  std::optional<std::int32_t> as_int32() const;  // none unless the type is Int32
  friend bool operator==(const Primitive&, const Primitive&) = default;
};

struct Object;
using ObjectPtr = std::shared_ptr<const Object>;

// A member or array slot: null, an inline primitive, or an object (shared when the
// stream refers to one object from several places).
class Value {
 public:
  Value() = default;
  Value(Primitive p) : v_(p) {}                 // NOLINT: implicit on purpose
  Value(ObjectPtr o) : v_(std::move(o)) {}      // NOLINT
  Value(const Value&) = default;
  Value(Value&&) noexcept = default;
  Value& operator=(Value other) noexcept;
  // Frees what only this slot held in one loop, never one call deeper per link, so a
  // long chain of objects cannot run the stack out.
  ~Value();
  bool is_null() const;
  const Primitive* primitive() const { return std::get_if<Primitive>(&v_); }
  const Object* object() const;
  const ObjectPtr* shared() const { return std::get_if<ObjectPtr>(&v_); }

 private:
  std::variant<std::monostate, Primitive, ObjectPtr> v_;
};

// A member's declared kind; `primitive` for Primitive and PrimitiveArray, `class_name`
// for SystemClass and Class, `library` for Class.
struct MemberType {
  BinaryType kind = BinaryType::Primitive;
  PrimitiveType primitive = PrimitiveType::Int32;
  std::string class_name;
  std::string library;

  static MemberType of_primitive(PrimitiveType t) { return {BinaryType::Primitive, t, {}, {}}; }
  static MemberType of_string() { return {BinaryType::String, PrimitiveType::Int32, {}, {}}; }
  static MemberType of_primitive_array(PrimitiveType t) {
    return {BinaryType::PrimitiveArray, t, {}, {}};
  }
  static MemberType of_system_class(std::string name) {
    return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(name), {}};
  }
};

// A class description; an empty library means a system class (written without one).
struct ClassMeta {
  std::string name;
  std::string library;
  std::vector<std::string> member_names;
  std::vector<MemberType> member_types;
};

struct ClassObject {
  std::shared_ptr<const ClassMeta> meta;
  std::vector<Value> values;  // one per member, in declared order

  const Value* member(std::string_view name) const;  // none when absent
};

struct PrimitiveArray {
  PrimitiveType type = PrimitiveType::Int32;
  std::vector<std::uint64_t> bits;

  static PrimitiveArray of_int32(std::span<const std::int32_t> values);
  std::optional<std::vector<std::int32_t>> int32s() const;  // none unless Int32
};

// A single-dimension array of strings or of objects; entries are null, strings or
// objects (and inline primitives in an object array).
struct ValueArray {
  bool strings = true;
  std::vector<Value> items;
};

struct Object {
  std::variant<std::string, PrimitiveArray, ValueArray, ClassObject> body;

  const std::string* string() const { return std::get_if<std::string>(&body); }
  const PrimitiveArray* primitive_array() const { return std::get_if<PrimitiveArray>(&body); }
  const ValueArray* value_array() const { return std::get_if<ValueArray>(&body); }
  const ClassObject* class_object() const { return std::get_if<ClassObject>(&body); }
};

// Every empty text is one object, as the runtime's one empty string is, so a writer refers
// back to the first "" of a stream as the BinaryFormatter does.
ObjectPtr make_string(std::string text);

// The class names of the generic lists as the .NET runtime names them.
extern const std::string_view int32_list_class;
extern const std::string_view string_list_class;

// A List<T> as the BinaryFormatter writes it: `_items` (capacity grown as the list
// grows: 4, 8, 16, ...; every empty list shares one empty array), `_size`, `_version`.
ObjectPtr make_int32_list(std::span<const std::int32_t> values);
ObjectPtr make_string_list(std::span<const std::string> values);
ObjectPtr make_string_list(std::span<const std::optional<std::string>> values);  // none: null

// Builds a class record member by member.
class ClassBuilder {
 public:
  ClassBuilder(std::string class_name, std::string library);
  ClassBuilder& int32(std::string member, std::int32_t v);
  ClassBuilder& string(std::string member, std::optional<std::string_view> v);  // none: null
  ClassBuilder& int32_array(std::string member, std::span<const std::int32_t> v);
  ClassBuilder& int32_list(std::string member, std::span<const std::int32_t> v);
  ClassBuilder& string_list(std::string member, std::span<const std::string> v);
  ClassBuilder& string_list(std::string member, std::span<const std::optional<std::string>> v);
  ClassBuilder& member(std::string member, MemberType type, Value v);
  ObjectPtr build();

 private:
  std::shared_ptr<ClassMeta> meta_;
  std::vector<Value> values_;
};

struct WriteResult {
  std::string bytes;
  std::string error;  // empty on success
  bool ok() const { return error.empty(); }
};

// Header, libraries, the root and every object it reaches (ids in the BinaryFormatter's
// order: root 1, a library when first needed, strings inline when met, other objects
// queued when met and written in queue order), message end. Fails on a value that does
// not fit its declared member type.
WriteResult write(const ObjectPtr& root);

struct ReadLimits {
  std::size_t max_depth = 32;                // nesting of records, inline or by reference
  std::size_t max_array_length = 1u << 16;   // entries in one array
  std::size_t max_total_entries = 1u << 18;  // array entries and members in one stream
};

struct ReadResult {
  ObjectPtr root;
  std::string error;  // set when root is none
  bool ok() const { return root != nullptr; }
};

// Never throws on bad input: every length, count and reference is checked against the
// bytes left and the limits; a cyclic graph is refused.
ReadResult read(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});
ReadResult read(std::string_view bytes, const ReadLimits& limits = {});

// Reads typed members of one class object by name; the first failure sticks and later
// calls return defaults, so a caller reads everything and checks ok() once.
class ClassReader {
 public:
  ClassReader(const ObjectPtr& object, std::string_view expected_class);
  std::int32_t int32(std::string_view member);
  std::optional<std::string> string(std::string_view member);  // none for null
  std::vector<std::int32_t> int32_array(std::string_view member, std::size_t max_length);
  std::vector<std::int32_t> int32_list(std::string_view member, std::size_t max_length);
  // A null entry comes back as none.
  std::vector<std::optional<std::string>> string_list(std::string_view member, std::size_t max_length);
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  const Value* find(std::string_view member);
  const ValueArray* list_items(std::string_view member, std::string_view list_class,
                               std::size_t max_length, const PrimitiveArray** ints,
                               std::size_t* size);
  void fail(std::string message);
  ObjectPtr root_;  // keeps the graph alive
  const ClassObject* object_ = nullptr;
  std::string error_;
};

}  // namespace engine::nrbf
