#pragma once
// Forms of single fields whose JSON differs from their C++ type's usual form.

#include <nlohmann/json.hpp>
#include <optional>

#include "corvano/base/json_record.hpp"

namespace corvano::show {

// The federation's raw record in the records that leave it out when it is
// null: the raw value's own form, with null counting as "none" for the
// writers' Omit::WhenNone.
const base::json::Form& raw_left_out_when_null();

// An optional field whose key, when given, makes it present whatever its
// value, null included: a class's logo holding null, a sheet edit's total
// given and cleared. Written as the optional; a missing key gives none.
template <class X>
class GivenOptionalForm final : public base::json::Form {
  using Optional = std::optional<X>;

 public:
  void write(const void* value, base::json::TextWriter& out) const override {
    outer().write(value, out);
  }
  nlohmann::json to_value(const void* value) const override { return outer().to_value(value); }
  void read(base::json::Content&& in, const base::json::Rules& rules, void* value) const override {
    Optional& given = *static_cast<Optional*>(value);
    given.emplace();
    base::json::form_of<X>().read(static_cast<base::json::Content&&>(in), rules, &*given);
  }
  void read_text(base::json::TextReader& in, void* value) const override {
    Optional& given = *static_cast<Optional*>(value);
    given.emplace();
    base::json::form_of<X>().read_text(in, &*given);
  }
  bool equal(const void* a, const void* b) const override { return outer().equal(a, b); }
  bool is_none(const void* value) const override { return outer().is_none(value); }
  bool is_empty(const void* value) const override { return outer().is_empty(value); }

 private:
  static const base::json::Form& outer() { return base::json::form_of<Optional>(); }
};

template <class X>
const base::json::Form& given_optional() {
  static const GivenOptionalForm<X> form;
  return form;
}

}  // namespace corvano::show
