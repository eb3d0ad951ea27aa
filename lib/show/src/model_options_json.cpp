// JSON forms of the class options, the driving settings and the value scales of a class.

#include "corvano/base/json_record.hpp"
#include "corvano/show/model_options.hpp"
#include "corvano/show/result_fields.hpp"

using namespace corvano::base::json;
using corvano::show::ClassOptions;
using corvano::show::ConesKind;
using corvano::show::DrivingSettings;
using corvano::show::OpenKind;

CORVANO_JSON_DEFINE(corvano::show::ConesKind) {
  // The names are matched to the enumerators by position, so a new kind needs its name at the same
  // place in this list as in the enum.
  static const UnitEnum<ConesKind> form("ConesKind", {"a", "b", "junior_cup"});
  return form;
}

CORVANO_JSON_DEFINE(corvano::show::OpenKind) {
  // Follows the enumerators of OpenKind by position, as above; swapping two names would silently
  // change the meaning of stored classes.
  static const UnitEnum<OpenKind> form("OpenKind",
                                       {"time", "points", "penalty_points", "points_then_time"});
  return form;
}

// Every setting may be missing; absent ones and empty maps are left out,
// `international` is always written.
CORVANO_JSON_DEFINE(corvano::show::DrivingSettings) {
  using D = DrivingSettings;
  // WhenNone tests whether a value is there, not whether it is zero, so a factor given as 0 is
  // still written and stays apart from one not given. For allowed, maximum and bonus an empty map
  // and a missing key come to the same. With nothing set, international is the only key. A new
  // setting needs a default too, so that settings stored without it can still be read.
  static const Record<D> form(
      "struct DrivingSettings",
      {
          field("a_allowed", &D::a_allowed).defaulted().omit(Omit::WhenNone),
          field("a_minimum", &D::a_minimum).defaulted().omit(Omit::WhenNone),
          field("b_allowed", &D::b_allowed).defaulted().omit(Omit::WhenNone),
          field("b_minimum", &D::b_minimum).defaulted().omit(Omit::WhenNone),
          field("a_maximum", &D::a_maximum).defaulted().omit(Omit::WhenNone),
          field("b_maximum", &D::b_maximum).defaulted().omit(Omit::WhenNone),
          field("transfer", &D::transfer).defaulted().omit(Omit::WhenNone),
          field("factor", &D::factor).defaulted().omit(Omit::WhenNone),
          field("obstacles", &D::obstacles).defaulted().omit(Omit::WhenNone),
          field("cones", &D::cones).defaulted().omit(Omit::WhenNone),
          field("rounds", &D::rounds).defaulted().omit(Omit::WhenNone),
          field("allowed", &D::allowed).defaulted().omit(Omit::WhenEmpty),
          field("maximum", &D::maximum).defaulted().omit(Omit::WhenEmpty),
          field("international", &D::international).defaulted(),
          field("bonus", &D::bonus).defaulted().omit(Omit::WhenEmpty),
          field("time_factor", &D::time_factor).defaulted().omit(Omit::WhenNone),
          field("open", &D::open).defaulted().omit(Omit::WhenNone),
          field("multitest", &D::multitest).defaulted().omit(Omit::WhenNone),
      });
  return form;
}

// Of the sixteen settings, five are left out when none: ideal_time, qualifier, max_starters,
// max_time and driving. A class with none of these is therefore written with eleven keys. The
// penalty settings do not depend on their times: ideal_time_penalties is written even when
// ideal_time is left out.
CORVANO_JSON_DEFINE(corvano::show::ClassOptions) {
  using O = ClassOptions;
  static const Record<O> form(
      "struct ClassOptions",
      {
          field("medal_jump_offs", &O::medal_jump_offs),
          field("placed_count", &O::placed_count),  // null when absent
          field("totals_per_judge", &O::totals_per_judge),
          field("team_3_2", &O::team_3_2).defaulted(),
          field("not_covered", &O::not_covered),
          field("ideal_time", &O::ideal_time).defaulted().omit(Omit::WhenNone),
          field("team_only", &O::team_only).defaulted(),
          field("youth_final", &O::youth_final).defaulted(),
          field("team_count_all", &O::team_count_all).defaulted(),
          field("qualifier", &O::qualifier).defaulted().omit(Omit::WhenNone),
          field("max_starters", &O::max_starters).defaulted().omit(Omit::WhenNone),
          field("rank_points", &O::rank_points).defaulted(),
          field("ideal_time_penalties", &O::ideal_time_penalties).defaulted(),
          field("max_time", &O::max_time).defaulted().omit(Omit::WhenNone),
          field("max_time_penalties", &O::max_time_penalties).defaulted(),
          field("driving", &O::driving).defaulted().omit(Omit::WhenNone),
      });
  return form;
}

// What a class counts and how its values are written, as the views answer it.
CORVANO_JSON_DEFINE(corvano::show::ValueScales) {
  using corvano::show::ValueScales;
  // No key has a default or an omit rule, so a reader of the answer finds all three each time,
  // even when one of them is empty.
  static const Record<ValueScales> form(
      "struct ValueScales",
      {field("counts", &ValueScales::counts), field("fixed", &ValueScales::fixed),
       field("clock", &ValueScales::clock)});
  return form;
}
