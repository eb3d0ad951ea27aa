/*
 * Hands the reading, writing and comparing of a raw JSON value to the usual nlohmann::json form
 * and answers only is_none itself, so that Omit::WhenNone can drop a null record.
 */
#include "model_forms.hpp"

#include <nlohmann/json.hpp>

namespace corvano::show {

namespace {

namespace json = base::json;

class RawLeftOutWhenNull final : public json::Form {
 public:
  void write(const void* value, json::TextWriter& out) const override { raw().write(value, out); }
  nlohmann::json to_value(const void* value) const override { return raw().to_value(value); }
  void read(json::Content&& in, const json::Rules& rules, void* value) const override {
    raw().read(static_cast<json::Content&&>(in), rules, value);
  }
  void read_text(json::TextReader& in, void* value) const override { raw().read_text(in, value); }
  bool equal(const void* a, const void* b) const override { return raw().equal(a, b); }
  // The cast is not checked at run time, so this form belongs only on fields whose member is an
  // nlohmann::json.
  bool is_none(const void* value) const override {
    return static_cast<const nlohmann::json*>(value)->is_null();
  }
  std::string_view scalar_expecting() const override { return raw().scalar_expecting(); }
  json::Payload payload() const override { return raw().payload(); }

 private:
  static const json::Form& raw() { return json::form_of<nlohmann::json>(); }
};

}  // namespace

const base::json::Form& raw_left_out_when_null() {
  static const RawLeftOutWhenNull form;
  return form;
}

}  // namespace corvano::show
