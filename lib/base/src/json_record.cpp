// The engine over record and enum declarations: both writers, equality and
// the reading roads.

#include "corvano/base/json_record.hpp"

#include <algorithm>
#include <functional>
#include <numeric>
#include <stdexcept>

#include "corvano/base/json_errors.hpp"
#include "corvano/base/json_text.hpp"

namespace corvano::base::json {

// ---------------------------------------------------------------- records

namespace {

// A hash of a field's key (FNV-1a): keys are short, and every byte counts,
// as keys of one record often share their beginning or their end.
std::size_t key_hash(std::string_view key) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : key) {
    // Without the cast a char above 127 would, where char is signed, be sign-extended and flip the
    // upper bits of the hash as well.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  // A slot is chosen by the low bits alone, so higher bits are folded down onto them.
  return static_cast<std::size_t>(hash ^ (hash >> 29));
}

}  // namespace

// Prepares once what each read and write then uses: the fields in byte order of their keys, a hash
// table from key to field, and each key already quoted. The fields must not change afterwards, as
// these tables hold indexes into them.
RecordForm::RecordForm(std::string shape, std::vector<FieldSpec> fields)
    : shape_(std::move(shape)), fields_(std::move(fields)) {
  key_order_.resize(fields_.size());
  std::iota(key_order_.begin(), key_order_.end(), std::size_t{0});
  // Of two fields with one key the value keeps the later.
  std::ranges::stable_sort(key_order_, [&](std::size_t a, std::size_t b) {
    // Of equal keys the higher index sorts first, and unique keeps the first of a run. Fields with
    // the keys x, y, x sort to 2, 0, 1, and 2, 1 remain.
    return fields_[a].key < fields_[b].key || (fields_[a].key == fields_[b].key && a > b);
  });
  const auto [first, last] = std::ranges::unique(
      key_order_, [&](std::size_t a, std::size_t b) { return fields_[a].key == fields_[b].key; });
  // unique returns the leftover tail of the range. An empty tail means that no key was repeated.
  unique_keys_ = first == last;
  key_order_.erase(first, last);
  key_rank_.resize(fields_.size());
  // The inverse of key_order_: from a field's index to its place among the sorted keys. A field
  // dropped as a repeat keeps rank 0, which is also the rank of the first field kept.
  for (std::size_t rank = 0; rank < key_order_.size(); ++rank) key_rank_[key_order_[rank]] = rank;
  // The table's size is a power of two, so a mask can replace the remainder, and at least twice
  // the number of fields, so empty slots remain and every probe ends. Four fields get 8 slots,
  // five get 16.
  std::size_t slots = 8;
  while (slots < 2 * fields_.size()) slots *= 2;
  key_slots_.assign(slots, 0);
  key_mask_ = slots - 1;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    // field_index can be asked while the table is still being filled: the mask is set, and it sees
    // the fields entered so far.
    if (field_index(fields_[i].key)) continue;  // the first field of a key is the one found
    std::size_t slot = key_hash(fields_[i].key) & key_mask_;
    while (key_slots_[slot] != 0) slot = (slot + 1) & key_mask_;
    // Stored as index plus one, because 0 marks an empty slot.
    key_slots_[slot] = static_cast<std::uint32_t>(i + 1);
  }
  // Runs parallel to fields_, so it is indexed by the field's own index and not by its place in
  // key_order_.
  quoted_keys_.reserve(fields_.size());
  for (const FieldSpec& field : fields_) {
    std::string quoted;
    append_json_string(quoted, field.key);
    quoted_keys_.push_back(std::move(quoted));
  }
}

std::optional<std::size_t> RecordForm::field_index(std::string_view key) const {
  // Linear probing, in the same steps as the constructor used to enter the keys. The first empty
  // slot proves the key absent, which holds as long as entries are not taken out of the table.
  for (std::size_t slot = key_hash(key) & key_mask_; key_slots_[slot] != 0;
       slot = (slot + 1) & key_mask_) {
    const std::size_t index = key_slots_[slot] - 1;
    // The full key is compared, since different keys can share a slot.
    if (fields_[index].key == key) return index;
  }
  return std::nullopt;
}

// Fields reach their members through untyped pointers, so one declared for another record would
// read foreign memory. A mismatch is a mistake in the declaration and not in the input, hence
// logic_error instead of ReadError.
void RecordForm::check_type(const std::type_info& type) const {
  for (const FieldSpec& field : fields_) {
    if (field.access->record_type() != type) {
      throw std::logic_error("field `" + field.key + "` of " + shape_ + " is another type's");
    }
  }
}

// The writers of both texts and of the JSON value ask here, so they agree on which fields to drop.
// The form judges the member; a field with Omit::Never is kept without asking.
bool RecordForm::left_out(const FieldSpec& field, const void* value) const {
  const void* member = field.access->get(value);
  switch (field.omit) {
    case Omit::Never:
      return false;
    case Omit::WhenNone:
      return field.form->is_none(member);
    case Omit::WhenEmpty:
      return field.form->is_empty(member);
    case Omit::WhenFalse:
      return field.form->is_false(member);
  }
  return false;
}

// Writes the members alone, in declared order and without the braces, so that
// TaggedEnumForm::write can put its tag into the same object ahead of them.
void RecordForm::write_fields(const void* value, TextWriter& out) const {
  for (std::size_t index = 0; index < fields_.size(); ++index) {
    const FieldSpec& field = fields_[index];
    if (left_out(field, value)) continue;
    out.quoted_key(quoted_keys_[index]);
    field.form->write(field.access->get(value), out);
  }
}

void RecordForm::fields_to_value(const void* value, nlohmann::json& object) const {
  for (const FieldSpec& field : fields_) {
    if (left_out(field, value)) continue;
    // Adds to the object it is given, which the caller must have made. Assigning through the key
    // lets the later of two fields with one key replace the earlier.
    object[field.key] = field.form->to_value(field.access->get(value));
  }
}

void RecordForm::write(const void* value, TextWriter& out) const {
  out.begin_object();
  write_fields(value, out);
  out.end_object();
}

nlohmann::json RecordForm::to_value(const void* value) const {
  nlohmann::json object = nlohmann::json::object();
  fields_to_value(value, object);
  return object;
}

void RecordForm::write_value_text(const void* value, TextWriter& out) const {
  out.begin_object();
  // Goes by sorted keys, the order in which nlohmann::json would dump the object, so no JSON value
  // has to be built for it.
  for (const std::size_t index : key_order_) {
    const FieldSpec& field = fields_[index];
    if (left_out(field, value)) continue;
    out.quoted_key(quoted_keys_[index]);
    field.form->write_value_text(field.access->get(value), out);
  }
  out.end_object();
}

void RecordForm::write_value_fields_with(const void* value, TextWriter& out, std::string_view key,
                                         std::string_view text) const {
  // Merges one string member into the sorted fields. With fields `a` and `z` and the key `type`,
  // the order is a, type, z.
  bool written = false;
  for (const std::size_t index : key_order_) {
    const FieldSpec& field = fields_[index];
    // Tested before the field can be skipped, so the place of the extra member does not depend on
    // which fields are left out.
    if (!written && field.key.compare(key) >= 0) {
      out.key(key);
      out.string(text);
      written = true;
    }
    // A field with the same key gives way to the member passed in, so the key appears once.
    if (field.key == key || left_out(field, value)) continue;
    out.quoted_key(quoted_keys_[index]);
    field.form->write_value_text(field.access->get(value), out);
  }
  // Still unwritten when the key sorts after every field, or when the record has no fields.
  if (!written) {
    out.key(key);
    out.string(text);
  }
}

bool RecordForm::equal(const void* a, const void* b) const {
  // Compares every declared field, also one that the writers would leave out.
  for (const FieldSpec& field : fields_) {
    if (!field.form->equal(field.access->get(a), field.access->get(b))) return false;
  }
  return true;
}

// Runs once the input has no more members. The first absent required field in declared order is
// the one reported, and fields before it may already have taken their defaults.
void RecordForm::settle_missing(const Seen& seen, void* value) const {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (seen[i]) continue;
    if (fields_[i].absent == Absent::Required) fail_missing_field(fields_[i].key);
    fields_[i].access->set_default(value);
  }
}

void RecordForm::read_object(Content::Object&& entries, const Rules& rules, void* value) const {
  Seen seen(fields_.size());
  std::optional<std::size_t> last;
  for (ContentEntry& entry : entries) {
    // `last` carries the field matched before into the next lookup. A key that matches no field is
    // passed over and leaves `last` as it was.
    const std::optional<std::size_t> index = field_index_after(entry.key, last);
    if (!index) continue;
    // Checked before the value is read, so a repeated key is reported as a duplicate even if its
    // second value is bad as well.
    if (seen[*index]) fail_duplicate_field(entry.key);
    seen.set(*index);
    last = index;
    const FieldSpec& field = fields_[*index];
    field.form->read(std::move(entry.value), rules, field.access->get(value));
  }
  settle_missing(seen, value);
}

void RecordForm::read_array(Content::List&& items, const Rules& rules, void* value) const {
  const std::size_t count = fields_.size();
  // Elements belong to fields by position. If the first two of three fields are required, `[1]`
  // fails at i = 1 with length 1 against the shape "with 3 elements".
  for (std::size_t i = 0; i < count; ++i) {
    const FieldSpec& field = fields_[i];
    if (i < items.size()) {
      field.form->read(std::move(items[i]), rules, field.access->get(value));
    } else if (field.absent == Absent::Defaulted) {
      field.access->set_default(value);
    } else {
      fail_invalid_length(i, with_elements(shape_, count));
    }
  }
  // Judged after the fields are read, so an error inside an element comes before the surplus.
  if (items.size() > count) {
    fail_invalid_length(items.size(), rules.surplus_in_sequence ? elements_in_sequence(count)
                                                                : "fewer elements in array");
  }
}

void RecordForm::read(Content&& in, const Rules& rules, void* value) const {
  if (in.kind() == Content::Kind::Object) {
    read_object(std::move(in.as_object()), rules, value);
  } else if (in.kind() == Content::Kind::List) {
    read_array(std::move(in.as_list()), rules, value);
  } else {
    fail_invalid_type(describe(in), shape_);
  }
  // Comes last because it works on the whole record, with every field read or defaulted. It may
  // throw a ReadError of its own.
  after_read(value);
}

void RecordForm::read_text_object(TextReader& in, void* value) const {
  bool first = true;
  // A record read by itself has no tag in its object, so no key is reserved.
  read_text_entries(in, first, value, nullptr);
}

// `first` belongs to the caller because the object may already be begun: TaggedEnumForm reads the
// tag and then lets this go on with the members after it. It does not call after_read; the caller
// has to.
void RecordForm::read_text_entries(TextReader& in, bool& first, void* value,
                                   const std::string* reserved) const {
  Seen seen(fields_.size());
  // The key is a view into the text where it can be; it is not used once
  // the reader moves past the colon.
  std::string scratch;
  std::string_view key;
  std::optional<std::size_t> last;
  while (in.next_key_view(first, key, scratch)) {
    // The reserved key is the tag, already consumed by the caller. Without this test a second one
    // would be skipped as an unknown key.
    if (reserved != nullptr && key == *reserved) fail_duplicate_field(key);
    const std::optional<std::size_t> index = field_index_after(key, last);
    if (!index) {
      in.colon();
      // The value of an unknown key is passed over in the text, with no Content built for it.
      in.skip_value();
      continue;
    }
    if (seen[*index]) fail_duplicate_field(key);
    seen.set(*index);
    last = index;
    in.colon();
    const FieldSpec& field = fields_[*index];
    field.form->read_text(in, field.access->get(value));
  }
  settle_missing(seen, value);
}

void RecordForm::read_text_array(TextReader& in, void* value) const {
  const std::size_t count = fields_.size();
  bool first = true;
  for (std::size_t i = 0; i < count; ++i) {
    const FieldSpec& field = fields_[i];
    // After the first "no", next_element is asked again for each field left, so it must go on
    // saying no at the closing bracket. Unlike read_array, this has no check for surplus elements;
    // what follows the last field is left to walk.
    if (in.next_element(first)) {
      field.form->read_text(in, field.access->get(value));
    } else if (field.absent == Absent::Defaulted) {
      field.access->set_default(value);
    } else {
      fail_invalid_length(i, with_elements(shape_, count));
    }
  }
}

void RecordForm::read_text(TextReader& in, void* value) const {
  const int c = in.peek_ws();
  if (c == '{' || c == '[') {
    in.walk(c == '{', [&] {
      if (c == '{') {
        read_text_object(in, value);
      } else {
        read_text_array(in, value);
      }
    });
  } else if (c == -1) {
    in.fail_at_peek("EOF while parsing a value");
  } else {
    in.refuse(shape_);
  }
  try {
    // Called after walk has left the record, with all fields settled. Its error is handed to the
    // reader for the same reason as in Form::read_text: the check itself has no view of the text.
    after_read(value);
  } catch (const ReadError& error) {
    in.place(error);
  }
}

// ---------------------------------------------------------------- newtypes

void NewtypeForm::write(const void* value, TextWriter& out) const {
  // A newtype leaves no trace in the JSON. access_ leads from the wrapper to the value inside, and
  // the inner form does the work; the methods below follow the same pattern.
  inner_.write(access_->get(value), out);
}

nlohmann::json NewtypeForm::to_value(const void* value) const {
  return inner_.to_value(access_->get(value));
}

void NewtypeForm::write_value_text(const void* value, TextWriter& out) const {
  inner_.write_value_text(access_->get(value), out);
}

void NewtypeForm::read(Content&& in, const Rules& rules, void* value) const {
  inner_.read(std::move(in), rules, access_->get(value));
}

void NewtypeForm::read_text(TextReader& in, void* value) const {
  inner_.read_text(in, access_->get(value));
}

bool NewtypeForm::equal(const void* a, const void* b) const {
  return inner_.equal(access_->get(a), access_->get(b));
}

// ---------------------------------------------------------------- variants

VariantSpec unit(std::string name) {
  // `form` is not set: throughout the enum forms a null form marks a variant without a payload.
  VariantSpec declared;
  declared.name = std::move(name);
  return declared;
}

VariantSpec variant(std::string name, const Form& form) {
  VariantSpec declared;
  declared.name = std::move(name);
  // Only the address is kept, so the form must outlive the declaration, as the function-local
  // statics of the scalar forms do.
  declared.form = &form;
  return declared;
}

VariantSpec fields(std::string name, std::initializer_list<FieldSpec> fields) {
  VariantSpec declared;
  declared.name = std::move(name);
  // The shape stays empty here because the enum's name is not known yet; EnumForm's constructor
  // sets it. Copies of the declaration share this record through the shared pointer, so the plain
  // pointer in `form` stays valid in each of them.
  declared.inline_record = std::make_shared<RecordForm>("", std::vector<FieldSpec>(fields));
  declared.form = declared.inline_record.get();
  return declared;
}

std::vector<VariantSpec> detail::unit_variants(std::initializer_list<std::string_view> names) {
  std::vector<VariantSpec> variants;
  for (std::string_view name : names) variants.push_back(unit(std::string(name)));
  return variants;
}

EnumForm::EnumForm(std::string enum_name, std::vector<VariantSpec> variants,
                   std::unique_ptr<VariantAccess> access, EnumOptions options)
    : enum_name_(std::move(enum_name)),
      variants_(std::move(variants)),
      access_(std::move(access)),
      options_(std::move(options)) {
  // Variants and alternatives are matched by position alone: the index that access_ reports is
  // used directly on variants_. A different count would make that lookup wrong or out of range.
  if (variants_.size() != access_->count()) {
    throw std::logic_error("enum " + enum_name_ + " declares another number of variants");
  }
  if (!options_.shape_names.empty() && options_.shape_names.size() != variants_.size()) {
    throw std::logic_error("enum " + enum_name_ +
                           " names the shapes of another number of variants");
  }
  for (std::size_t i = 0; i < variants_.size(); ++i) {
    VariantSpec& declared = variants_[i];
    if (!declared.inline_record) continue;
    const std::string& shown = options_.shape_names.empty() ? declared.name : options_.shape_names[i];
    declared.inline_record->set_shape("struct variant " + enum_name_ + "::" + shown);
    // An inline record must declare members of the alternative at the same position. Without
    // fields there is nothing to compare.
    if (!declared.inline_record->fields().empty()) declared.inline_record->check_type(*access_->type(i));
  }
  // Unless the options give a list, errors offer the declared names; aliases are accepted by
  // identify but not listed.
  if (options_.expected.empty()) {
    for (const VariantSpec& declared : variants_) options_.expected.push_back(declared.name);
  }
}

// Names are tried before aliases, so an alias equal to a declared name has no effect. A name found
// in neither list throws.
std::size_t EnumForm::identify(std::string_view name) const {
  for (std::size_t i = 0; i < variants_.size(); ++i) {
    if (variants_[i].name == name) return i;
  }
  for (const auto& [alias, index] : options_.aliases) {
    if (alias == name) return index;
  }
  fail_unknown_variant(name, options_.expected);
}

std::string_view EnumForm::name_of(const void* value) const {
  return variants_[access_->index(value)].name;
}

bool EnumForm::equal(const void* a, const void* b) const {
  const std::size_t index = access_->index(a);
  if (index != access_->index(b)) return false;
  const Form* form = variants_[index].form;
  // Both values hold the same alternative here. Without a payload that alone makes them equal.
  return form == nullptr || form->equal(access_->get(a), access_->get(b));
}

// ---------------------------------------------------------------- external tags

void ExternalEnumForm::write(const void* value, TextWriter& out) const {
  const std::size_t index = access().index(value);
  const Form* form = variant_form(index);
  // A variant without a payload is a bare string, `"A"`; any other is an object with one member,
  // `{"A": payload}`.
  if (form == nullptr) {
    out.string(variants()[index].name);
    return;
  }
  out.begin_object();
  out.key(variants()[index].name);
  form->write(access().get(value), out);
  out.end_object();
}

nlohmann::json ExternalEnumForm::to_value(const void* value) const {
  const std::size_t index = access().index(value);
  const Form* form = variant_form(index);
  if (form == nullptr) return variants()[index].name;
  nlohmann::json object = nlohmann::json::object();
  object[variants()[index].name] = form->to_value(access().get(value));
  return object;
}

void ExternalEnumForm::write_value_text(const void* value, TextWriter& out) const {
  const std::size_t index = access().index(value);
  const Form* form = variant_form(index);
  if (form == nullptr) {
    out.string(variants()[index].name);
    return;
  }
  // With a single member there is no key order to keep; the payload's own value text sees to the
  // order inside it.
  out.begin_object();
  out.key(variants()[index].name);
  form->write_value_text(access().get(value), out);
  out.end_object();
}

void ExternalEnumForm::read(Content&& in, const Rules& rules, void* value) const {
  // Split into the name and the payload, then identify, then the payload.
  std::string name;
  std::optional<Content> payload;
  if (in.kind() == Content::Kind::Text) {
    name = std::move(in.as_text());
  } else if (in.kind() == Content::Kind::Object) {
    // `{}` and an object of two members fail alike, before any name is looked up.
    if (in.as_object().size() != 1) fail_invalid_value("map", "map with a single key");
    name = std::move(in.as_object()[0].key);
    payload = std::move(in.as_object()[0].value);
  } else {
    fail_invalid_type(describe(in), "string or map");
  }
  const std::size_t index = identify(name);
  const Form* form = variant_form(index);
  // Emplaced only once the name is known, so an unknown name leaves the old value alone. An error
  // in the payload comes after the old value has been replaced.
  void* alternative = access().emplace(value, index);
  if (form == nullptr) {
    // A variant without a payload may be given as `"A"` or `{"A":null}`, and as `{"A":{}}` where
    // the rules allow it. Anything else in the payload is refused and not ignored.
    if (!payload || payload->is_null()) return;
    if (rules.unit_takes_empty_map && payload->kind() == Content::Kind::Object &&
        payload->as_object().empty()) {
      return;
    }
    fail_invalid_type(describe(*payload), "unit");
  }
  // The kind is checked here so that the message speaks of a struct variant; the record's own read
  // would name its shape instead, and would take an array under any rules.
  if (form->payload() == Payload::Struct) {
    if (!payload) fail_invalid_type("unit variant", "struct variant");
    const bool takes = payload->kind() == Content::Kind::Object ||
                       (rules.struct_variant_takes_array && payload->kind() == Content::Kind::List);
    if (!takes) fail_invalid_type(describe(*payload), "struct variant");
  } else if (!payload) {
    fail_invalid_type("unit variant", "newtype variant");
  }
  // `payload` holds a value on every way to this line, since both branches above throw without
  // one.
  form->read(std::move(*payload), rules, alternative);
}

// ---------------------------------------------------------------- internal tags

TaggedEnumForm::TaggedEnumForm(std::string enum_name, std::string tag,
                               std::vector<VariantSpec> variants,
                               std::unique_ptr<VariantAccess> access, EnumOptions options)
    : EnumForm(std::move(enum_name), std::move(variants), std::move(access), std::move(options)),
      tag_(std::move(tag)),
      expecting_("internally tagged enum " + this->enum_name()) {
  for (const VariantSpec& declared : this->variants()) {
    // The variant's fields share one object with the tag, which only a record can do. The static
    // casts to RecordForm in the methods below rest on this check.
    if (declared.form != nullptr && dynamic_cast<const RecordForm*>(declared.form) == nullptr) {
      throw std::logic_error("variant " + declared.name + " of " + this->enum_name() +
                             " must be a record");
    }
    if (declared.form == nullptr) continue;
    for (const FieldSpec& field : static_cast<const RecordForm*>(declared.form)->fields()) {
      field_keys_.push_back(field.key);
    }
  }
  // Sorted and freed of repeats for the binary search in may_be_field. The list joins the keys of
  // all variants.
  std::sort(field_keys_.begin(), field_keys_.end());
  field_keys_.erase(std::unique(field_keys_.begin(), field_keys_.end()), field_keys_.end());
}

bool TaggedEnumForm::may_be_field(std::string_view key) const {
  // Tells whether some variant has the key, for the time before the tag is known. std::less<>
  // compares the view with the stored strings without building a string.
  return std::binary_search(field_keys_.begin(), field_keys_.end(), key, std::less<>());
}

void TaggedEnumForm::write(const void* value, TextWriter& out) const {
  const std::size_t index = access().index(value);
  out.begin_object();
  // The tag goes first here, a form the quick road can read without searching for the tag.
  out.key(tag_);
  out.string(variants()[index].name);
  if (const Form* form = variant_form(index)) {
    static_cast<const RecordForm*>(form)->write_fields(access().get(value), out);
  }
  out.end_object();
}

nlohmann::json TaggedEnumForm::to_value(const void* value) const {
  const std::size_t index = access().index(value);
  nlohmann::json object = nlohmann::json::object();
  if (const Form* form = variant_form(index)) {
    static_cast<const RecordForm*>(form)->fields_to_value(access().get(value), object);
  }
  // Set after the fields, so the tag wins over a field with the same key. write_value_fields_with
  // settles it the same way.
  object[tag_] = variants()[index].name;
  return object;
}

void TaggedEnumForm::write_value_text(const void* value, TextWriter& out) const {
  const std::size_t index = access().index(value);
  out.begin_object();
  if (const Form* form = variant_form(index)) {
    // In the value text the tag stands at its sorted place among the fields, so it is often not
    // the first member.
    static_cast<const RecordForm*>(form)->write_value_fields_with(access().get(value), out, tag_,
                                                                  variants()[index].name);
  } else {
    out.key(tag_);
    out.string(variants()[index].name);
  }
  out.end_object();
}

std::size_t TaggedEnumForm::read_tag(Content&& tag) const {
  if (tag.kind() == Content::Kind::Text) return identify(tag.as_text());
  // A number selects a variant by declared position, and only where integer_tags is set. With
  // three variants 0 to 2 are taken, and 3 fails as a wrong value, "expected variant index 0 <= i
  // < 3".
  if (tag.kind() == Content::Kind::U64 && options().integer_tags) {
    if (tag.as_u64() < variants().size()) return static_cast<std::size_t>(tag.as_u64());
    fail_invalid_value(describe(tag), fill("variant index 0 <= i < {}", variants().size()));
  }
  fail_invalid_type(describe(tag), "variant identifier");
}

void TaggedEnumForm::read_body(std::size_t index, Content&& rest, const Rules& rules,
                               void* value) const {
  void* alternative = access().emplace(value, index);
  if (const Form* form = variant_form(index)) {
    form->read(std::move(rest), rules, alternative);
  } else if (rest.kind() == Content::Kind::List && !rest.as_list().empty()) {
    // A variant without fields ignores the entries of an object but takes no
    // elements.
    fail_invalid_length(rest.as_list().size(), elements_in_sequence(0));
  }
}

void TaggedEnumForm::read(Content&& in, const Rules& given, void* value) const {
  // With content_rules set the enum is read the same way whichever rules the caller brings.
  const Rules& rules = options().content_rules ? kContentRules : given;
  if (in.kind() == Content::Kind::Object) {
    std::optional<std::size_t> index;
    Content::Object rest;
    for (ContentEntry& entry : in.as_object()) {
      // The tag may stand anywhere. The other entries keep their order and their repeats, so a
      // field given twice is still found by the record's own read.
      if (entry.key == tag_) {
        if (index) fail_duplicate_field(tag_);
        index = read_tag(std::move(entry.value));
      } else {
        rest.push_back(std::move(entry));
      }
    }
    if (!index) fail_missing_field(tag_);
    read_body(*index, Content::object(std::move(rest)), rules, value);
  } else if (in.kind() == Content::Kind::List) {
    Content::List& items = in.as_list();
    if (items.empty()) fail_missing_field(tag_);
    const std::size_t index = read_tag(std::move(items[0]));
    // The tag is taken off before the body is read, so `["A",1,2]` gives the variant the list
    // [1,2], and lengths in its errors do not count the tag.
    Content::List rest(std::make_move_iterator(items.begin() + 1),
                       std::make_move_iterator(items.end()));
    read_body(index, Content::list(std::move(rest)), rules, value);
  } else {
    fail_invalid_type(describe(in), expecting_);
  }
}

std::size_t TaggedEnumForm::read_tag_text(TextReader& in) const {
  const int c = in.peek_ws();
  if (c == -1) in.fail_at_peek("EOF while parsing a value");
  // A plain name is looked up where it stands; any other goes by the value.
  if (std::string_view name; c == '"' && in.read_plain_string_view(name)) {
    try {
      return identify(name);
    } catch (const ReadError& error) {
      in.place(error);
    }
  }
  const bool number = c == '-' || (c >= '0' && c <= '9');
  // What cannot be a tag is refused before it is parsed. Where integers are allowed, a negative or
  // fractional number is let through so that read_tag can word the error.
  if (c != '"' && !(number && options().integer_tags)) in.refuse("variant identifier");
  Content tag = in.read_content();
  try {
    return read_tag(std::move(tag));
  } catch (const ReadError& error) {
    in.place(error);
  }
}

void TaggedEnumForm::read_text(TextReader& in, void* value) const {
  if (in.quick()) {
    // Inside another value's quick read: a text not taken fails that read.
    if (!read_text_quick(in, value)) in.fail_at_peek("not taken by the quick road");
    return;
  }
  if (!in.exact_only()) {
    // The mark keeps both the place and the remaining depth, so the exact road starts with the
    // reader as it was found.
    const TextReader::Mark start = in.mark();
    bool taken = false;
    in.set_quick(true);
    try {
      taken = read_text_quick(in, value);
    } catch (const Failure&) {
      taken = false;
    }
    in.set_quick(false);
    if (taken) return;
    // The failed try may have emplaced an alternative and filled some fields. Nothing of that
    // stays, as the exact road emplaces anew in read_body.
    in.rewind(start);
  }
  read_text_exact(in, value);
}

// The object form with the tag first: the variant's fields straight from the
// text, every other member skipped. False when the text is not of that form;
// any error means the same to the caller, who then reads the exact road.
bool TaggedEnumForm::read_text_quick(TextReader& in, void* value) const {
  if (in.peek_ws() != '{') return false;
  // A value written with its keys in byte order (a JSON value's dump) has
  // its tag among the fields: the tag is found first, the entries before it
  // skipped, and the fields are then read from the object's start, where the
  // tag, met once, is a key of no field and skipped. A tag given twice, or
  // none, is left to the exact road, which words it.
  const TextReader::Mark start = in.mark();
  std::optional<std::size_t> later;
  in.enter();
  bool first_key = true;
  std::string_view key_view;
  std::string scratch;
  // An empty object gives no key and goes on to the walk below, as does one whose first key is the
  // tag. Only another first key starts the search for the tag.
  if (in.next_key_view(first_key, key_view, scratch) && key_view != tag_) {
    // The tag's place found by looking ahead, the members before it passed
    // over unchecked: they are read again, with every check, below.
    in.rewind(start);
    if (const std::optional<TextReader::Lookahead> ahead = in.look_for_member(tag_)) {
      if (!ahead->found || ahead->again) return false;
      // The reader is put directly at the tag's value. That lies inside the object, so one level
      // of depth is already used up compared with the start.
      in.rewind(TextReader::Mark{ahead->value, start.remaining_depth - 1});
      later = read_tag_text(in);
      in.rewind(start);
      return read_later_tagged(in, *later, value);
    }
    // Without an answer from the lookahead, the object is gone through member by member to find
    // the tag.
    in.enter();
    first_key = true;
    in.next_key_view(first_key, key_view, scratch);
    do {
      const bool is_tag = key_view == tag_;
      in.colon();
      if (!is_tag) {
        in.skip_value();
        // In a do-while loop this jumps to the condition, which fetches the next key.
        continue;
      }
      if (later) {
        in.rewind(start);
        return false;
      }
      later = read_tag_text(in);
    } while (in.next_key_view(first_key, key_view, scratch));
    if (!later) {
      in.rewind(start);
      return false;
    }
  }
  // Both ways below read the object anew from its opening brace.
  in.rewind(start);
  if (later) return read_later_tagged(in, *later, value);
  bool taken = true;
  in.walk(true, [&] {
    bool first = true;
    std::string key;
    if (!in.next_key(first, key) || key != tag_) {
      taken = false;
      in.fail_at_peek("not taken by the quick road");
    }
    in.colon();
    const std::size_t index = read_tag_text(in);
    void* alternative = access().emplace(value, index);
    if (const Form* form = variant_form(index)) {
      const auto* record = static_cast<const RecordForm*>(form);
      // `first` is handed on so that reading continues after the tag, and the tag's key is
      // reserved so that a second one is an error.
      record->read_text_entries(in, first, alternative, &tag_);
      // Has to be called here, because the record's read_text, which would otherwise do it, is
      // bypassed.
      record->after_read(alternative);
      return;
    }
    while (in.next_key(first, key)) {
      if (key == tag_) fail_duplicate_field(tag_);
      in.colon();
      in.skip_value();
    }
  });
  return taken;
}

// The object that stands next, whose tag names the variant `index` but is
// not its first member: the variant's fields read from the object's start,
// where the tag, met once, is a key of no field and skipped. False when the
// variant has a field of the tag's key.
bool TaggedEnumForm::read_later_tagged(TextReader& in, std::size_t index, void* value) const {
  const auto* record = static_cast<const RecordForm*>(variant_form(index));
  // Such a field would take the tag's text as its own value, so the object is left to the exact
  // road.
  if (record != nullptr && record->field_index(tag_)) return false;
  in.walk(true, [&] {
    bool first = true;
    void* alternative = access().emplace(value, index);
    if (record != nullptr) {
      // No key is reserved: the tag is still ahead in the text and will be met once more.
      record->read_text_entries(in, first, alternative, nullptr);
      record->after_read(alternative);
      return;
    }
    std::string key;
    while (in.next_key(first, key)) {
      in.colon();
      in.skip_value();
    }
  });
  return true;
}

void TaggedEnumForm::read_text_exact(TextReader& in, void* value) const {
  const int c = in.peek_ws();
  std::size_t index = 0;
  Content rest;
  // Surplus elements of the array form, counted but not kept.
  std::size_t surplus = 0;
  std::size_t wanted = 0;
  if (c == '{') {
    Content::Object entries;
    in.walk(true, [&] {
      std::optional<std::size_t> found;
      const RecordForm* record = nullptr;
      bool first = true;
      std::string key;
      while (in.next_key(first, key)) {
        if (key == tag_) {
          if (found) fail_duplicate_field(tag_);
          in.colon();
          found = read_tag_text(in);
          // Null for a variant without fields; from then on no further entry is kept. Entries
          // buffered before the tag may belong to other variants, and the body passes over those.
          record = static_cast<const RecordForm*>(variant_form(*found));
          continue;
        }
        in.colon();
        // The body skips a key the variant does not have without looking at
        // its value; such a value is skipped here instead of buffered.
        const bool kept =
            found ? record != nullptr && record->field_index(key).has_value() : may_be_field(key);
        if (!kept) {
          in.skip_value();
          continue;
        }
        Content item = in.read_content();
        // The key is moved out, and next_key fills the string afresh on the next turn.
        entries.push_back(ContentEntry{std::move(key), std::move(item)});
      }
      if (!found) fail_missing_field(tag_);
      index = *found;
    });
    rest = Content::object(std::move(entries));
  } else if (c == '[') {
    Content::List items;
    in.walk(false, [&] {
      bool first = true;
      if (!in.next_element(first)) fail_missing_field(tag_);
      index = read_tag_text(in);
      const auto* record = static_cast<const RecordForm*>(variant_form(index));
      // A record that checks itself after its fields are read must see the
      // surplus error first: it gets every element.
      const bool counts = record == nullptr || !record->has_after_read();
      wanted = record == nullptr ? 0 : record->fields().size();
      while (in.next_element(first)) {
        // For two fields and `["A",1,2,3,4]`, `wanted` is 2: 1 and 2 are kept, 3 and 4 are skipped
        // and leave `surplus` at 2.
        if (counts && items.size() == wanted) {
          in.skip_value();
          ++surplus;
        } else {
          items.push_back(in.read_content());
        }
      }
    });
    rest = Content::list(std::move(items));
  } else if (c == -1) {
    in.fail_at_peek("EOF while parsing a value");
  } else {
    in.refuse(expecting_);
  }
  // The body is read from the buffer; its errors carry no position of their
  // own (a text reader around this value may add one).
  read_body(index, std::move(rest), kContentRules, value);
  // Raised after the body, so an error inside a field comes first, as in read_array. The skipped
  // elements are added back: the example with four elements after the tag fails with "invalid
  // length 4, expected 2 elements in sequence".
  if (surplus > 0) fail_invalid_length(wanted + surplus, elements_in_sequence(wanted));
}

}  // namespace corvano::base::json
