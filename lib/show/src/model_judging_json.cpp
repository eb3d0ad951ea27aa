// JSON forms of judges' sheets, officials, assignments and combined rankings.

#include "corvano/base/json_record.hpp"
#include "corvano/show/model_judging.hpp"
#include "model_forms.hpp"

using namespace corvano::base::json;
using namespace corvano::show;

// A sheet that is not excluded and has no total is written with three keys: marks, penalty_points
// and penalty_percent. A missing excluded reads as the default, which has to stay false for the
// round trip to hold.
CORVANO_JSON_DEFINE(corvano::show::JudgeSheet) {
  using J = JudgeSheet;
  static const Record<J> form("struct JudgeSheet",
                              {
                                  field("marks", &J::marks),
                                  field("penalty_points", &J::penalty_points),
                                  field("penalty_percent", &J::penalty_percent),
                                  field("excluded", &J::excluded).defaulted().omit(Omit::WhenFalse),
                                  field("total", &J::total).defaulted().omit(Omit::WhenNone),
                              });
  return form;
}

// Holds the penalties of a sheet without its marks, under the shorter keys points and percent. The
// excluded flag follows the same rule as in JudgeSheet, so it appears only when true.
CORVANO_JSON_DEFINE(corvano::show::SheetPenalties) {
  using P = SheetPenalties;
  static const Record<P> form("struct SheetPenalties",
                              {
                                  field("points", &P::points),
                                  field("percent", &P::percent),
                                  field("excluded", &P::excluded).defaulted().omit(Omit::WhenFalse),
                              });
  return form;
}

// A place is either a rider's, which needs both entry and judge, or an aside, which needs only its
// slot. No part has a default, so an incomplete place is not filled in.
CORVANO_JSON_DEFINE(corvano::show::SheetPlace) {
  using P = SheetPlace;
  static const ExternalEnum<P> form("SheetPlace", {
                                                      fields("Rider",
                                                             {
                                                                 field("entry", &P::Rider::entry),
                                                                 field("judge", &P::Rider::judge),
                                                             }),
                                                      fields("Aside",
                                                             {
                                                                 field("slot", &P::Aside::slot),
                                                             }),
                                                  });
  return form;
}

// The translated role lists are left out when empty, and a missing list reads as the default. The
// plain roles list has neither rule, so an official without roles still writes it as an empty
// list.
CORVANO_JSON_DEFINE(corvano::show::Official) {
  using O = Official;
  static const Record<O> form("struct Official",
                              {
                                  field("person", &O::person),
                                  field("first_name", &O::first_name),
                                  field("last_name", &O::last_name),
                                  field("town", &O::town),
                                  field("canton", &O::canton),
                                  field("roles", &O::roles),
                                  field("roles_fr", &O::roles_fr).defaulted().omit(Omit::WhenEmpty),
                                  field("roles_it", &O::roles_it).defaulted().omit(Omit::WhenEmpty),
                              });
  return form;
}

// All fourteen members always; `class` and `letter` must stand in the array
// form, the later optional ones may be left off its end.
CORVANO_JSON_DEFINE(corvano::show::Assignment) {
  using A = Assignment;
  // The key class maps to class_id because class is a C++ keyword and cannot name a member. The
  // order of the fields is part of the format, since the array form goes by position: a new member
  // belongs at the end, with a default, or the later values of existing arrays would shift.
  static const Record<A> form("struct Assignment",
                              {
                                  field("id", &A::id),
                                  field("class", &A::class_id),
                                  field("person", &A::person),
                                  field("role", &A::role),
                                  field("letter", &A::letter),
                                  field("role_id", &A::role_id).defaulted(),
                                  field("event", &A::event).defaulted(),
                                  field("fed_id", &A::fed_id).defaulted(),
                                  field("on_event", &A::on_event).defaulted(),
                                  field("responsible", &A::responsible).defaulted(),
                                  field("readonly", &A::readonly).defaulted(),
                                  field("days", &A::days).defaulted(),
                                  field("updated_at", &A::updated_at).defaulted(),
                                  field("looked_up", &A::looked_up).defaulted(),
                              });
  return form;
}

namespace {

// The tie rule `None` counts as "none", so that a penalties method leaves its
// `tie` out.
class PenaltiesTieForm final : public TaggedEnumForm {
 public:
  // The key by names the tie rule; faults and result also need the id of the class that decides,
  // under class, while none stands alone.
  PenaltiesTieForm()
      : TaggedEnumForm("PenaltiesTie", "by",
                       {
                           unit("none"),
                           fields("faults", {field("class", &PenaltiesTie::Faults::class_id)}),
                           fields("result", {field("class", &PenaltiesTie::Result::class_id)}),
                       },
                       std::make_unique<detail::VariantAccessOf<PenaltiesTie>>(), tie_options()) {}
  bool is_none(const void* value) const override {
    return is_none_value(*static_cast<const PenaltiesTie*>(value));
  }

 private:
  // "last_time" is an older name of "none".
  static EnumOptions tie_options() {
    EnumOptions options;
    // The 0 is the place of "none" in the constructor's list of cases, so that case has to stay
    // first or the alias would select another rule. The value read keeps only the case and not the
    // word it came from.
    options.aliases = {{"last_time", 0}};
    options.expected = {"last_time", "none", "faults", "result"};
    options.shape_names = {"None", "Faults", "Result"};
    options.integer_tags = true;
    return options;
  }
};

}  // namespace

// This is the form of the type itself, so the tie field of CombinedMethod picks up the is_none
// rule without naming a form through with, as the raw records have to.
CORVANO_JSON_DEFINE(corvano::show::PenaltiesTie) {
  static const PenaltiesTieForm form;
  return form;
}

// A penalties tie of none is written as no key at all, so the member's default has to stay none;
// otherwise a stored ranking would come back with a different tie rule. The tie_break is needed
// for ranks but may be missing for percentages.
CORVANO_JSON_DEFINE(corvano::show::CombinedMethod) {
  using M = CombinedMethod;
  static const TaggedEnum<M> form(
      "CombinedMethod", "kind",
      {
          fields("penalties", {field("tie", &M::Penalties::tie).defaulted().omit(Omit::WhenNone)}),
          fields("ranks", {field("tie_break", &M::Ranks::tie_break)}),
          fields("percentages",
                 {field("tie_break", &M::Percentages::tie_break).defaulted().omit(Omit::WhenNone)}),
      },
      {.shape_names = {"Penalties", "Ranks", "Percentages"}, .integer_tags = true});
  return form;
}

// Only id, name, classes and method are sure to be written: a ranking with no number, no extra
// fields and a null record has just these four keys.
CORVANO_JSON_DEFINE(corvano::show::CombinedRanking) {
  using R = CombinedRanking;
  static const Record<R> form(
      "struct CombinedRanking",
      {
          field("id", &R::id),
          field("name", &R::name),
          field("classes", &R::classes),
          field("method", &R::method),
          field("number", &R::number).defaulted().omit(Omit::WhenNone),
          field("extra_fields", &R::extra_fields).defaulted().omit(Omit::WhenEmpty),
          field("record", &R::record)
              .defaulted()
              .with(raw_left_out_when_null())
              .omit(Omit::WhenNone),
      });
  return form;
}
