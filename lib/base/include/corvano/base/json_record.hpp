#pragma once
// One declaration per record and enum type. Include this header only in the
// .cpp files that hold declarations (the types' headers need just
// "corvano/base/json_form.hpp" and CORVANO_JSON_TYPE).
//
// A record: its shape name ("struct Team", "struct variant Change::ClassSet")
// and its fields in declaration order:
//
//   CORVANO_JSON_DEFINE(corvano::show::Start) {
//     using namespace corvano::base::json;
//     static const Record<Start> form("struct Start", {
//         field("entry", &Start::entry),                       // required
//         field("order", &Start::order),
//         field("start_number", &Start::start_number),         // std::optional: optional
//         field("team_order", &Start::team_order).defaulted()  // absent gives {} (none)
//             .omit(Omit::WhenNone)});                         // writers leave it out when none
//     return form;
//   }
//
// Field rules: `required()` (the default, except for std::optional members,
// which are `optional()`: absent from an object gives none, but the array form
// needs the element); `defaulted()`, `defaulted(value)` or `defaulted_by(fn)`:
// absent from an object or past the end of an array gives the default.
// `omit(Omit::WhenNone | WhenEmpty | WhenFalse)`: when the writers leave the
// field out. `with(form)`: a hand-made form for this field. A member's form is
// `form_of<M>()`: scalars (text, bool, u16, u32, u64, i64, f64, Decimal, free
// JSON), std::optional, std::vector, std::map<std::string, X>, std::pair, and
// every declared record and enum.
//
// Enums:
//   UnitEnum<ClassStatus>("ClassStatus", {"Planned", "Running", "Final"})
//       a C++ enum whose values are 0..N-1, written as its name;
//   ExternalEnum<Competitor>("Competitor", {newtype("Entry", &Competitor::Entry::id),
//                                           newtype("Team", &Competitor::Team::id)})
//       a std::variant (or a struct whose member `value` is one) whose variants
//       are unit("Plain"), newtype(name, member), fields(name, {...}) (shape
//       "struct variant Enum::Name") or variant(name, form);
//   TaggedEnum<Change>("Change", "kind", {fields("EventImported", {...}), ...},
//                      {.content_rules = true})
//       internally tagged; EnumOptions give aliases, integer tags, the order of
//       the unknown-variant list and whether parsed values are read by the
//       content rules (the change readers) instead of the value rules.
//
// Reading a tagged enum such as `Change`: from_text<Change>(stored_text) is the
// stored-change road (tag split straight from the text with positions, body
// from the buffer without, then only blanks); from_value<Change>(value) and
// from_content<Change>(content) are the other two.
//
// Exceptions of one type: pass `after_read` to Record (a fix-up or check run
// after the fields are read), give one field a form of its own with
// `with(...)`, or derive from Record / the enum forms and override a virtual.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "corvano/base/box.hpp"
#include "corvano/base/json_content.hpp"
#include "corvano/base/json_form.hpp"

namespace corvano::base::json {

// ---------------------------------------------------------------- fields

enum class Absent : unsigned char {
  Required,   // missing key or element: an error
  Optional,   // missing key: none; the array form still needs the element
  Defaulted,  // missing key or trailing element: the default
};

enum class Omit : unsigned char { Never, WhenNone, WhenEmpty, WhenFalse };

// Type-erased access to one member of a record.
class MemberAccess {
 public:
  virtual ~MemberAccess() = default;
  virtual void* get(void* record) const = 0;
  virtual const void* get(const void* record) const = 0;
  // Gives the member its reader default (Defaulted) or its empty value.
  virtual void set_default(void* record) const = 0;
  virtual const std::type_info& record_type() const = 0;
};

struct FieldSpec {
  std::string key;
  const Form* form = nullptr;
  std::shared_ptr<const MemberAccess> access;
  Absent absent = Absent::Required;
  Omit omit = Omit::Never;
};

template <class T, class M>
class TypedMember final : public MemberAccess {
 public:
  explicit TypedMember(M T::*member, std::function<M()> make_default = {})
      : member_(member), make_default_(std::move(make_default)) {}
  void* get(void* record) const override { return &(static_cast<T*>(record)->*member_); }
  const void* get(const void* record) const override {
    return &(static_cast<const T*>(record)->*member_);
  }
  void set_default(void* record) const override {
    static_cast<T*>(record)->*member_ = make_default_ ? make_default_() : M{};
  }
  const std::type_info& record_type() const override { return typeid(T); }

 private:
  M T::*member_;
  std::function<M()> make_default_;
};

namespace detail {
template <class X>
inline constexpr bool is_optional_v = false;
template <class X>
inline constexpr bool is_optional_v<std::optional<X>> = true;
}  // namespace detail

template <class T, class M>
class Field {
 public:
  Field(std::string key, M T::*member) : member_(member) {
    spec_.key = std::move(key);
    spec_.absent = is_optional ? Absent::Optional : Absent::Required;
  }
  Field required() && { return std::move(*this).rule(Absent::Required); }
  Field optional() && { return std::move(*this).rule(Absent::Optional); }
  Field defaulted() && { return std::move(*this).rule(Absent::Defaulted); }
  Field defaulted(M value) && {
    make_default_ = [value = std::move(value)] { return value; };
    return std::move(*this).rule(Absent::Defaulted);
  }
  Field defaulted_by(M (*make)()) && {
    make_default_ = make;
    return std::move(*this).rule(Absent::Defaulted);
  }
  Field omit(Omit rule) && {
    spec_.omit = rule;
    return std::move(*this);
  }
  Field with(const Form& form) && {
    spec_.form = &form;
    return std::move(*this);
  }
  operator FieldSpec() && {  // NOLINT(google-explicit-constructor)
    if (spec_.form == nullptr) spec_.form = &form_of<M>();
    spec_.access = std::make_shared<TypedMember<T, M>>(member_, std::move(make_default_));
    return std::move(spec_);
  }

 private:
  static constexpr bool is_optional = detail::is_optional_v<M>;

  Field rule(Absent absent) && {
    spec_.absent = absent;
    return std::move(*this);
  }

  FieldSpec spec_;
  M T::*member_;
  std::function<M()> make_default_;
};

template <class T, class M>
Field<T, M> field(std::string key, M T::*member) {
  return Field<T, M>(std::move(key), member);
}

// ---------------------------------------------------------------- records

class RecordForm : public Form {
 public:
  RecordForm(std::string shape, std::vector<FieldSpec> fields);

  const std::string& shape() const { return shape_; }
  void set_shape(std::string shape) { shape_ = std::move(shape); }
  const std::vector<FieldSpec>& fields() const { return fields_; }
  // The field number of a key; none for a key that names no field.
  std::optional<std::size_t> field_index(std::string_view key) const;
  // Checks that every field belongs to `type` (a declaration mistake aborts).
  void check_type(const std::type_info& type) const;
  void set_after_read(std::function<void(void*)> hook) { after_read_ = std::move(hook); }
  bool has_after_read() const { return static_cast<bool>(after_read_); }
  void after_read(void* value) const {
    if (after_read_) after_read_(value);
  }

  // The object form's entries from the text, from where the reader stands in
  // the object (`first`: no entry read yet), then the missing fields settled.
  // A key equal to `reserved` (the tag of a tagged enum) is a duplicate.
  void read_text_entries(TextReader& in, bool& first, void* value,
                         const std::string* reserved) const;

  // The entries of the fields, into an object the caller opened.
  void write_fields(const void* value, TextWriter& out) const;
  void fields_to_value(const void* value, nlohmann::json& object) const;
  // The entries of `write_value_text` (keys in byte order), into an object
  // the caller opened, with one more text entry `key`: `text` in its place
  // among them, standing for a field of the same key as it does in the value
  // (the tag of a tagged enum).
  void write_value_fields_with(const void* value, TextWriter& out, std::string_view key,
                               std::string_view text) const;

  void write(const void* value, TextWriter& out) const override;
  nlohmann::json to_value(const void* value) const override;
  void write_value_text(const void* value, TextWriter& out) const override;
  void read(Content&& in, const Rules& rules, void* value) const override;
  void read_text(TextReader& in, void* value) const override;
  bool equal(const void* a, const void* b) const override;
  Payload payload() const override { return Payload::Struct; }

 private:
  bool left_out(const FieldSpec& field, const void* value) const;
  void read_object(Content::Object&& entries, const Rules& rules, void* value) const;
  void read_array(Content::List&& items, const Rules& rules, void* value) const;
  void read_text_object(TextReader& in, void* value) const;
  void read_text_array(TextReader& in, void* value) const;
  // The fields a reading has met: one word of bits for up to 64 fields.
  class Seen {
   public:
    explicit Seen(std::size_t count) : many_(count > 64 ? count : 0) {}
    bool operator[](std::size_t i) const {
      return many_.empty() ? ((bits_ >> i) & 1U) != 0 : many_[i];
    }
    void set(std::size_t i) {
      if (many_.empty()) {
        bits_ |= std::uint64_t{1} << i;
      } else {
        many_[i] = true;
      }
    }

   private:
    std::uint64_t bits_ = 0;
    std::vector<bool> many_;
  };
  void settle_missing(const Seen& seen, void* value) const;
  // The field number of a key, trying first the field after the last one
  // read (`last`, none before the first) in the record's order, where a
  // record as written has it, then the one after it in byte order of the
  // keys, where a JSON value's dump has it.
  std::optional<std::size_t> field_index_after(std::string_view key,
                                               std::optional<std::size_t> last) const {
    if (unique_keys_) {
      const std::size_t next = last ? *last + 1 : 0;
      if (next < fields_.size() && fields_[next].key == key) return next;
      const std::size_t ranked = last ? key_rank_[*last] + 1 : 0;
      if (ranked < key_order_.size() && fields_[key_order_[ranked]].key == key) {
        return key_order_[ranked];
      }
    }
    return field_index(key);
  }

  std::string shape_;
  std::vector<FieldSpec> fields_;
  // The field numbers hashed by key (open addressing, at least twice as
  // many slots as fields), each key once with its first field: a key is
  // found in about one comparison whatever order the fields come in. A slot
  // holds the field number plus one, 0 when empty.
  std::vector<std::uint32_t> key_slots_;
  std::size_t key_mask_ = 0;
  // No two fields share a key (so the field after the last one read, when
  // its key matches, is the one field_index finds).
  bool unique_keys_ = true;
  // The field numbers in the byte order of their keys (the value's order),
  // and each field's place in that order (with unique keys).
  std::vector<std::size_t> key_order_;
  std::vector<std::size_t> key_rank_;
  // Each field's key as a JSON string, for the writers.
  std::vector<std::string> quoted_keys_;
  std::function<void(void*)> after_read_;
};

template <class T>
class Record final : public RecordForm {
 public:
  Record(std::string shape, std::initializer_list<FieldSpec> fields,
         void (*after_read)(T&) = nullptr)
      : RecordForm(std::move(shape), std::vector<FieldSpec>(fields)) {
    check_type(typeid(T));
    if (after_read != nullptr) {
      set_after_read([after_read](void* value) { after_read(*static_cast<T*>(value)); });
    }
  }
};

// A record that wraps one value (such as a time of day in minutes): written
// and read as that value.
class NewtypeForm : public Form {
 public:
  NewtypeForm(std::shared_ptr<const MemberAccess> access, const Form& inner)
      : access_(std::move(access)), inner_(inner) {}
  void write(const void* value, TextWriter& out) const override;
  nlohmann::json to_value(const void* value) const override;
  void write_value_text(const void* value, TextWriter& out) const override;
  void read(Content&& in, const Rules& rules, void* value) const override;
  void read_text(TextReader& in, void* value) const override;
  bool equal(const void* a, const void* b) const override;
  std::string_view scalar_expecting() const override { return inner_.scalar_expecting(); }
  Payload payload() const override { return Payload::Newtype; }
  const MemberAccess& access() const { return *access_; }

 private:
  std::shared_ptr<const MemberAccess> access_;
  const Form& inner_;
};

template <class T, class M>
class Newtype final : public NewtypeForm {
 public:
  explicit Newtype(M T::*member)
      : NewtypeForm(std::make_shared<TypedMember<T, M>>(member), form_of<M>()) {}
};

// ---------------------------------------------------------------- enums

struct VariantSpec {
  std::string name;
  const Form* form = nullptr;                 // none: a unit variant
  std::shared_ptr<const Form> owned;          // the form when the variant made it
  std::shared_ptr<RecordForm> inline_record;  // fields(...): shape set by the enum
};

VariantSpec unit(std::string name);
VariantSpec variant(std::string name, const Form& form);
VariantSpec fields(std::string name, std::initializer_list<FieldSpec> fields);
template <class A, class M>
VariantSpec newtype(std::string name, M A::*member) {
  VariantSpec declared;
  declared.name = std::move(name);
  declared.owned = std::make_shared<Newtype<A, M>>(member);
  declared.form = declared.owned.get();
  return declared;
}

struct EnumOptions {
  // Further names that read as a variant (name, variant index).
  std::vector<std::pair<std::string, std::size_t>> aliases = {};
  // The names an unknown-variant error lists; the variant names in order when
  // empty.
  std::vector<std::string> expected = {};
  // The variants' names in shape texts ("struct variant Enum::Name"), in
  // variant order; the JSON names when empty.
  std::vector<std::string> shape_names = {};
  // Internal tags: an unsigned integer names the variant at that place.
  bool integer_tags = false;
  // Internal tags: a parsed JSON value is read by the content rules.
  bool content_rules = false;
};

// Access to the variant that an enum value holds.
class VariantAccess {
 public:
  virtual ~VariantAccess() = default;
  virtual std::size_t count() const = 0;
  virtual std::size_t index(const void* value) const = 0;
  // The held alternative (null for the variants of a C++ enum).
  virtual const void* get(const void* value) const = 0;
  // Makes the value hold a default alternative `index` and returns it.
  virtual void* emplace(void* value, std::size_t index) const = 0;
  virtual const std::type_info* type(std::size_t index) const = 0;
};

class EnumForm : public Form {
 public:
  EnumForm(std::string enum_name, std::vector<VariantSpec> variants,
           std::unique_ptr<VariantAccess> access, EnumOptions options);

  const std::string& enum_name() const { return enum_name_; }
  const std::vector<VariantSpec>& variants() const { return variants_; }
  // The index of a variant name (or alias); throws the unknown-variant error.
  std::size_t identify(std::string_view name) const;
  std::string_view name_of(const void* value) const;

  bool equal(const void* a, const void* b) const override;

 protected:
  const VariantAccess& access() const { return *access_; }
  const Form* variant_form(std::size_t index) const { return variants_[index].form; }
  const EnumOptions& options() const { return options_; }

 private:
  std::string enum_name_;
  std::vector<VariantSpec> variants_;
  std::unique_ptr<VariantAccess> access_;
  EnumOptions options_;
};

// Written as the variant's name, or an object of one key, the name, whose
// value is the variant's value or fields.
class ExternalEnumForm : public EnumForm {
 public:
  using EnumForm::EnumForm;
  void write(const void* value, TextWriter& out) const override;
  nlohmann::json to_value(const void* value) const override;
  void write_value_text(const void* value, TextWriter& out) const override;
  void read(Content&& in, const Rules& rules, void* value) const override;
};

// Written as an object whose first key is the tag, followed by the variant's
// fields. Read from text by two roads (see TextReader::quick): the quick one
// takes an object whose first key is the tag and reads the variant's fields
// straight from the text; the exact one, for every text the quick one does not
// take, buffers the entries first (only those that can be fields: a member no
// variant has, or one the variant named before it does not have, is skipped
// unbuffered) and reads the body from the buffer.
class TaggedEnumForm : public EnumForm {
 public:
  TaggedEnumForm(std::string enum_name, std::string tag, std::vector<VariantSpec> variants,
                 std::unique_ptr<VariantAccess> access, EnumOptions options);
  const std::string& tag() const { return tag_; }
  void write(const void* value, TextWriter& out) const override;
  nlohmann::json to_value(const void* value) const override;
  void write_value_text(const void* value, TextWriter& out) const override;
  void read(Content&& in, const Rules& rules, void* value) const override;
  void read_text(TextReader& in, void* value) const override;
  // The variant index of a tag value given as content.
  std::size_t read_tag(Content&& tag) const;
  // The variant's fields from the buffered rest (an object or a list).
  void read_body(std::size_t index, Content&& rest, const Rules& rules, void* value) const;
  bool reads_by_content_rules() const { return options().content_rules; }

 private:
  std::size_t read_tag_text(TextReader& in) const;
  bool read_text_quick(TextReader& in, void* value) const;
  bool read_later_tagged(TextReader& in, std::size_t index, void* value) const;
  void read_text_exact(TextReader& in, void* value) const;
  // Whether an entry read before the tag may be a field of the variant.
  bool may_be_field(std::string_view key) const;
  std::string tag_;
  std::string expecting_;
  std::vector<std::string> field_keys_;  // of every variant, sorted
};

namespace detail {

template <class T>
auto variant_of(T& value) -> decltype((value.value)) {
  return value.value;
}
template <class... A>
std::variant<A...>& variant_of(std::variant<A...>& value) {
  return value;
}
template <class T>
const auto& variant_of(const T& value) {
  return variant_of(const_cast<T&>(value));
}

template <class T>
class VariantAccessOf final : public VariantAccess {
  using V = std::remove_reference_t<decltype(variant_of(std::declval<T&>()))>;
  static constexpr std::size_t N = std::variant_size_v<V>;

  template <std::size_t... I>
  static void* emplace_at(V& v, std::size_t index, std::index_sequence<I...>) {
    void* result = nullptr;
    ((index == I ? (result = &v.template emplace<I>(), 0) : 0), ...);
    return result;
  }
  template <std::size_t... I>
  static const std::type_info* type_at(std::size_t index, std::index_sequence<I...>) {
    const std::type_info* result = nullptr;
    ((index == I ? (result = &typeid(std::variant_alternative_t<I, V>), 0) : 0), ...);
    return result;
  }

 public:
  std::size_t count() const override { return N; }
  std::size_t index(const void* value) const override {
    return variant_of(*static_cast<const T*>(value)).index();
  }
  const void* get(const void* value) const override {
    return std::visit([](const auto& alt) -> const void* { return &alt; },
                      variant_of(*static_cast<const T*>(value)));
  }
  void* emplace(void* value, std::size_t index) const override {
    return emplace_at(variant_of(*static_cast<T*>(value)), index, std::make_index_sequence<N>());
  }
  const std::type_info* type(std::size_t index) const override {
    return type_at(index, std::make_index_sequence<N>());
  }
};

template <class E>
class EnumValueAccess final : public VariantAccess {
 public:
  explicit EnumValueAccess(std::size_t count) : count_(count) {}
  std::size_t count() const override { return count_; }
  std::size_t index(const void* value) const override {
    return static_cast<std::size_t>(*static_cast<const E*>(value));
  }
  const void* get(const void*) const override { return nullptr; }
  void* emplace(void* value, std::size_t index) const override {
    *static_cast<E*>(value) = static_cast<E>(index);
    return nullptr;
  }
  const std::type_info* type(std::size_t) const override { return nullptr; }

 private:
  std::size_t count_;
};

std::vector<VariantSpec> unit_variants(std::initializer_list<std::string_view> names);

}  // namespace detail

template <class T>
class ExternalEnum final : public ExternalEnumForm {
 public:
  ExternalEnum(std::string enum_name, std::initializer_list<VariantSpec> variants,
               EnumOptions options = {})
      : ExternalEnumForm(std::move(enum_name), std::vector<VariantSpec>(variants),
                         std::make_unique<detail::VariantAccessOf<T>>(), std::move(options)) {}
};

template <class E>
class UnitEnum final : public ExternalEnumForm {
 public:
  UnitEnum(std::string enum_name, std::initializer_list<std::string_view> names,
           EnumOptions options = {})
      : ExternalEnumForm(std::move(enum_name), detail::unit_variants(names),
                         std::make_unique<detail::EnumValueAccess<E>>(names.size()),
                         std::move(options)) {}
};

template <class T>
class TaggedEnum final : public TaggedEnumForm {
 public:
  TaggedEnum(std::string enum_name, std::string tag, std::initializer_list<VariantSpec> variants,
             EnumOptions options = {})
      : TaggedEnumForm(std::move(enum_name), std::move(tag), std::vector<VariantSpec>(variants),
                       std::make_unique<detail::VariantAccessOf<T>>(), std::move(options)) {}
};

// ---------------------------------------------------------------- containers

class OptionalFormBase : public Form {
 public:
  explicit OptionalFormBase(const Form& item) : item_(item) {}
  void write(const void* value, TextWriter& out) const override;
  nlohmann::json to_value(const void* value) const override;
  void write_value_text(const void* value, TextWriter& out) const override;
  void read(Content&& in, const Rules& rules, void* value) const override;
  void read_text(TextReader& in, void* value) const override;
  bool equal(const void* a, const void* b) const override;
  bool is_none(const void* value) const override { return get(value) == nullptr; }
  bool is_empty(const void* value) const override;

 protected:
  virtual const void* get(const void* value) const = 0;  // null when none
  virtual void* emplace(void* value) const = 0;
  virtual void reset(void* value) const = 0;

 private:
  const Form& item_;
};

template <class X>
class OptionalForm final : public OptionalFormBase {
 public:
  OptionalForm() : OptionalFormBase(form_of<X>()) {}

 protected:
  const void* get(const void* value) const override {
    const auto& o = *static_cast<const std::optional<X>*>(value);
    return o ? &*o : nullptr;
  }
  void* emplace(void* value) const override {
    return &static_cast<std::optional<X>*>(value)->emplace();
  }
  void reset(void* value) const override { static_cast<std::optional<X>*>(value)->reset(); }
};

class ListFormBase : public Form {
 public:
  explicit ListFormBase(const Form& item) : item_(item) {}
  void write(const void* value, TextWriter& out) const override;
  nlohmann::json to_value(const void* value) const override;
  void write_value_text(const void* value, TextWriter& out) const override;
  void read(Content&& in, const Rules& rules, void* value) const override;
  // Element by element on the quick road, else buffered.
  void read_text(TextReader& in, void* value) const override;
  bool equal(const void* a, const void* b) const override;
  bool is_empty(const void* value) const override { return size(value) == 0; }

 protected:
  virtual std::size_t size(const void* value) const = 0;
  virtual const void* at(const void* value, std::size_t i) const = 0;
  virtual void* append(void* value) const = 0;
  virtual void clear(void* value) const = 0;

 private:
  const Form& item_;
};

template <class X>
class ListForm final : public ListFormBase {
 public:
  ListForm() : ListFormBase(form_of<X>()) {}

 protected:
  std::size_t size(const void* value) const override {
    return static_cast<const std::vector<X>*>(value)->size();
  }
  const void* at(const void* value, std::size_t i) const override {
    return &(*static_cast<const std::vector<X>*>(value))[i];
  }
  void* append(void* value) const override {
    return &static_cast<std::vector<X>*>(value)->emplace_back();
  }
  void clear(void* value) const override { static_cast<std::vector<X>*>(value)->clear(); }
};

class MapFormBase : public Form {
 public:
  explicit MapFormBase(const Form& item) : item_(item) {}
  void write(const void* value, TextWriter& out) const override;
  nlohmann::json to_value(const void* value) const override;
  // Keys in the map's order, which is the value's; a map with a key that is
  // not UTF-8 goes by its value (the dump replaces the key's bytes).
  void write_value_text(const void* value, TextWriter& out) const override;

 protected:
  // The pieces of that writing for the typed maps (TextWriter is only
  // declared here).
  static bool keys_valid_utf8(std::string_view key);
  static void write_object_begin(TextWriter& out);
  static void write_entry_key(TextWriter& out, std::string_view key);
  static void write_object_end(TextWriter& out);

 public:
  void read(Content&& in, const Rules& rules, void* value) const override;
  // Entry by entry on the quick road, else buffered.
  void read_text(TextReader& in, void* value) const override;
  bool equal(const void* a, const void* b) const override;
  bool is_empty(const void* value) const override;

 protected:
  using Visit = std::function<void(const std::string& key, const void* item)>;
  virtual std::size_t size(const void* value) const = 0;
  virtual void for_each(const void* value, const Visit& visit) const = 0;
  // The entry of `key`, reset to a default item.
  virtual void* slot(void* value, const std::string& key) const = 0;
  virtual void clear(void* value) const = 0;
  const Form& item() const { return item_; }

 private:
  const Form& item_;
};

template <class X>
class MapForm final : public MapFormBase {
  using M = std::map<std::string, X>;

 public:
  MapForm() : MapFormBase(form_of<X>()) {}

  // Straight over the map (an answer's maps are many and small).
  void write_value_text(const void* value, TextWriter& out) const override {
    const M& map = *static_cast<const M*>(value);
    for (const auto& [key, entry] : map) {
      if (!keys_valid_utf8(key)) {
        MapFormBase::write_value_text(value, out);
        return;
      }
    }
    write_object_begin(out);
    for (const auto& [key, entry] : map) {
      write_entry_key(out, key);
      item().write_value_text(&entry, out);
    }
    write_object_end(out);
  }

 protected:
  std::size_t size(const void* value) const override {
    return static_cast<const M*>(value)->size();
  }
  void for_each(const void* value, const Visit& visit) const override {
    for (const auto& [key, item] : *static_cast<const M*>(value)) visit(key, &item);
  }
  void* slot(void* value, const std::string& key) const override {
    X& item = (*static_cast<M*>(value))[key];
    item = X{};
    return &item;
  }
  void clear(void* value) const override { static_cast<M*>(value)->clear(); }
};

class PairFormBase : public Form {
 public:
  PairFormBase(const Form& first, const Form& second) : first_(first), second_(second) {}
  void write(const void* value, TextWriter& out) const override;
  nlohmann::json to_value(const void* value) const override;
  void write_value_text(const void* value, TextWriter& out) const override;
  void read(Content&& in, const Rules& rules, void* value) const override;
  bool equal(const void* a, const void* b) const override;

 protected:
  virtual void* part(void* value, int i) const = 0;
  virtual const void* part(const void* value, int i) const = 0;

 private:
  const Form& first_;
  const Form& second_;
};

template <class A, class B>
class PairForm final : public PairFormBase {
  using P = std::pair<A, B>;

 public:
  PairForm() : PairFormBase(form_of<A>(), form_of<B>()) {}

 protected:
  void* part(void* value, int i) const override {
    auto* p = static_cast<P*>(value);
    return i == 0 ? static_cast<void*>(&p->first) : static_cast<void*>(&p->second);
  }
  const void* part(const void* value, int i) const override {
    const auto* p = static_cast<const P*>(value);
    return i == 0 ? static_cast<const void*>(&p->first) : static_cast<const void*>(&p->second);
  }
};

// A boxed value has the form of the value it holds.
template <class X>
class BoxForm final : public Form {
 public:
  void write(const void* value, TextWriter& out) const override { item().write(in(value), out); }
  nlohmann::json to_value(const void* value) const override { return item().to_value(in(value)); }
  void write_value_text(const void* value, TextWriter& out) const override {
    item().write_value_text(in(value), out);
  }
  void read(Content&& content, const Rules& rules, void* value) const override {
    item().read(static_cast<Content&&>(content), rules, in(value));
  }
  void read_text(TextReader& reader, void* value) const override {
    item().read_text(reader, in(value));
  }
  bool equal(const void* a, const void* b) const override { return item().equal(in(a), in(b)); }
  bool is_none(const void* value) const override { return item().is_none(in(value)); }
  bool is_empty(const void* value) const override { return item().is_empty(in(value)); }
  bool is_false(const void* value) const override { return item().is_false(in(value)); }
  std::string_view scalar_expecting() const override { return item().scalar_expecting(); }
  Payload payload() const override { return item().payload(); }

 private:
  static const Form& item() { return form_of<X>(); }
  static const void* in(const void* value) { return &**static_cast<const Box<X>*>(value); }
  static void* in(void* value) { return &**static_cast<Box<X>*>(value); }
};

template <class X>
struct FormOf<Box<X>> {
  static const Form& get() {
    static const BoxForm<X> form;
    return form;
  }
};
template <class X>
struct FormOf<std::optional<X>> {
  static const Form& get() {
    static const OptionalForm<X> form;
    return form;
  }
};
template <class X>
struct FormOf<std::vector<X>> {
  static const Form& get() {
    static const ListForm<X> form;
    return form;
  }
};
template <class X>
struct FormOf<std::map<std::string, X>> {
  static const Form& get() {
    static const MapForm<X> form;
    return form;
  }
};
template <class A, class B>
struct FormOf<std::pair<A, B>> {
  static const Form& get() {
    static const PairForm<A, B> form;
    return form;
  }
};

}  // namespace corvano::base::json
