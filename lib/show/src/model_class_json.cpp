// JSON forms of classes, phases and start-list layouts.

#include "corvano/base/json_record.hpp"
#include "corvano/show/model_class.hpp"
#include "model_forms.hpp"

using namespace corvano::base::json;
using namespace corvano::show;

// The names stand in the order of the enumeration, because phase_kind_name picks one by the kind's
// number: kind 3 gives "marathon". Moving a name would change which kind it stands for in records
// already written.
CORVANO_JSON_DEFINE(corvano::show::PhaseKind) {
  static const UnitEnum<PhaseKind> form(
      "PhaseKind", {"dressage", "jumping", "cross", "marathon", "cones", "derby", "open",
                    "multitest", "presentation"});
  return form;
}

// These names begin with a capital, unlike those of PhaseKind. The spelling is part of the written
// form, so it has to stay as it is for existing records to be read.
CORVANO_JSON_DEFINE(corvano::show::ClassStatus) {
  static const UnitEnum<ClassStatus> form("ClassStatus", {"Planned", "Running", "Final"});
  return form;
}

// The bare number of minutes.
CORVANO_JSON_DEFINE(corvano::show::TimeOfDay) {
  // The value 545 stands for 09:05. Sixteen bits reach well past 1439, the last minute of a day,
  // and nothing here limits the range; fmt_time_of_day wraps larger values round the clock.
  static const Newtype<TimeOfDay, std::uint16_t> form(&TimeOfDay::minutes);
  return form;
}

// Neither key is marked defaulted, so a phase is expected to bring both. In a class it is the
// whole phase that may be missing.
CORVANO_JSON_DEFINE(corvano::show::Phase) {
  static const Record<Phase> form("struct Phase", {
                                                      field("of", &Phase::of),
                                                      field("kind", &Phase::kind),
                                                  });
  return form;
}

// A class may lack its list of extra fields, but an extra field that is there needs both its key
// and its value.
CORVANO_JSON_DEFINE(corvano::show::ExtraField) {
  static const Record<ExtraField> form("struct ExtraField", {
                                                                field("key", &ExtraField::key),
                                                                field("value", &ExtraField::value),
                                                            });
  return form;
}

CORVANO_JSON_DEFINE(corvano::show::StartListLayout) {
  using L = StartListLayout;
  // Plain carries no data, while the other two bring their own fields. Both have a move_up, each
  // bound to the member of its own nested type, so a change to one layout does not reach the
  // other.
  static const ExternalEnum<L> form("StartListLayout",
                                    {
                                        unit("Plain"),
                                        fields("Blocks",
                                               {
                                                   field("size", &L::Blocks::size),
                                                   field("headings", &L::Blocks::headings),
                                                   field("move_up", &L::Blocks::move_up),
                                               }),
                                        fields("StartTimes",
                                               {
                                                   field("first", &L::StartTimes::first),
                                                   field("minutes", &L::StartTimes::minutes),
                                                   field("breaks", &L::StartTimes::breaks),
                                                   field("move_up", &L::StartTimes::move_up),
                                               }),
                                    });
  return form;
}

CORVANO_JSON_DEFINE(corvano::show::StartListSetup) {
  using S = StartListSetup;
  // line_after is defaulted but has no omit rule: a setup without it can be read, and a written
  // one still carries both keys.
  static const Record<S> form("struct StartListSetup",
                              {
                                  field("layout", &S::layout),
                                  field("line_after", &S::line_after).defaulted(),
                              });
  return form;
}

// Sixteen keys always; logo, sponsor, phase and phases only when set.
CORVANO_JSON_DEFINE(corvano::show::Class) {
  using C = corvano::show::Class;
  // The first nine fields are not defaulted and have to be present; a new field added the same way
  // would be demanded of records written before it existed. The fields with an omit rule are also
  // defaulted, and the two belong together: a key left out on writing must be allowed to be
  // missing on reading. An optional JSON value can be none or hold a null, two different states,
  // which is why logo names a form of its own.
  static const Record<C> form(
      "struct Class", {
                          field("id", &C::id),
                          field("published", &C::published),
                          field("number", &C::number),
                          field("name", &C::name),
                          field("date", &C::date),
                          field("scoring_table", &C::scoring_table),
                          field("programme", &C::programme),
                          field("options", &C::options),
                          field("status", &C::status),
                          field("extra_fields", &C::extra_fields).defaulted(),
                          field("position", &C::position).defaulted(),
                          field("time_text", &C::time_text).defaulted(),
                          field("scoring_text", &C::scoring_text).defaulted(),
                          field("logo", &C::logo)
                              .defaulted()
                              .with(given_optional<nlohmann::json>())
                              .omit(Omit::WhenNone),
                          field("start_numbers_assigned", &C::start_numbers_assigned).defaulted(),
                          field("teams", &C::teams).defaulted(),
                          field("start_list", &C::start_list).defaulted(),
                          field("sponsor", &C::sponsor).defaulted().omit(Omit::WhenEmpty),
                          field("phase", &C::phase).defaulted().omit(Omit::WhenNone),
                          field("phases", &C::phases).defaulted().omit(Omit::WhenEmpty),
                      });
  return form;
}
