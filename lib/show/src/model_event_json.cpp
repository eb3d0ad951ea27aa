// JSON forms of the event, published classes, prizes, the federation's
// definitions and uploads.

#include "corvano/base/json_record.hpp"
#include "corvano/show/model_event.hpp"
#include "model_forms.hpp"

using namespace corvano::base::json;
using namespace corvano::show;

// On each field, defaulted lets the key be missing when reading and omit leaves it out when
// writing; the two are set separately. An event read from its first six keys alone is therefore
// written back with twelve: the two flags, organiser, postcode, disciplines and fed_last_change
// appear at their defaults, and only a null record stays away.
CORVANO_JSON_DEFINE(corvano::show::Event) {
  using E = corvano::show::Event;
  // Built once, on the first call, even if several threads ask together. The strings are the JSON
  // keys and the member pointers tie them to the C++ side, so a member can be renamed freely,
  // while a changed string changes the format.
  static const Record<E> form(
      "struct Event", {
                          field("id", &E::id),
                          field("number", &E::number),
                          field("title", &E::title),
                          field("place", &E::place),
                          field("from", &E::from),
                          field("to", &E::to),
                          field("fixed_start_numbers", &E::fixed_start_numbers).defaulted(),
                          field("start_numbers_assigned", &E::start_numbers_assigned).defaulted(),
                          field("organiser", &E::organiser).defaulted(),
                          field("postcode", &E::postcode).defaulted(),
                          field("disciplines", &E::disciplines).defaulted(),
                          field("fed_last_change", &E::fed_last_change).defaulted(),
                          field("record", &E::record)
                              .defaulted()
                              .with(raw_left_out_when_null())
                              .omit(Omit::WhenNone),
                      });
  return form;
}

// Works as for Event: the first six keys carry no default, the other ten may be missing. Nine of
// those ten are written even at their default, so a class read from six keys is written back with
// fifteen, and with sixteen once record holds something other than null.
CORVANO_JSON_DEFINE(corvano::show::PublishedClass) {
  using P = PublishedClass;
  static const Record<P> form("struct PublishedClass",
                              {
                                  field("id", &P::id),
                                  field("number", &P::number),
                                  field("discipline", &P::discipline),
                                  field("category", &P::category),
                                  field("scoring_table", &P::scoring_table),
                                  field("team_size", &P::team_size),
                                  field("discipline_id", &P::discipline_id).defaulted(),
                                  field("category_id", &P::category_id).defaulted(),
                                  field("category_text", &P::category_text).defaulted(),
                                  field("levels", &P::levels).defaulted(),
                                  field("date", &P::date).defaulted(),
                                  field("scoring_text", &P::scoring_text).defaulted(),
                                  field("description", &P::description).defaulted(),
                                  field("driving_phases", &P::driving_phases).defaulted(),
                                  field("fee", &P::fee).defaulted(),
                                  field("record", &P::record)
                                      .defaulted()
                                      .with(raw_left_out_when_null())
                                      .omit(Omit::WhenNone),
                              });
  return form;
}

// No member has a default or an omit rule, so all three keys are written each time, even for empty
// amounts.
CORVANO_JSON_DEFINE(corvano::show::Prizes) {
  static const Record<Prizes> form("struct Prizes", {
                                                        field("minimum", &Prizes::minimum),
                                                        field("amounts", &Prizes::amounts),
                                                        field("natural", &Prizes::natural),
                                                    });
  return form;
}

// An empty French or Italian name is left out and a missing one reads as the default, so the JSON
// does not tell an empty name from one that was not given. The main name has no such rule and is
// written even when empty.
CORVANO_JSON_DEFINE(corvano::show::ScoringTableDef) {
  using S = ScoringTableDef;
  static const Record<S> form("struct ScoringTableDef",
                              {
                                  field("id", &S::id),
                                  field("code", &S::code),
                                  field("name", &S::name),
                                  field("name_fr", &S::name_fr).defaulted().omit(Omit::WhenEmpty),
                                  field("name_it", &S::name_it).defaulted().omit(Omit::WhenEmpty),
                                  field("definition", &S::definition),
                              });
  return form;
}

// A programme without a discipline_id has no such key at all, rather than a null one.
CORVANO_JSON_DEFINE(corvano::show::ProgrammeDef) {
  using P = ProgrammeDef;
  static const Record<P> form(
      "struct ProgrammeDef",
      {
          field("id", &P::id),
          field("name", &P::name),
          field("max_points", &P::max_points),
          field("definition", &P::definition),
          field("discipline_id", &P::discipline_id).defaulted().omit(Omit::WhenNone),
      });
  return form;
}

CORVANO_JSON_DEFINE(corvano::show::CategoryDef) {
  using C = CategoryDef;
  // Unlike in Event and PublishedClass, record has neither a default nor an omit rule here, so its
  // key is written whatever it holds.
  static const Record<C> form(
      "struct CategoryDef",
      {
          field("id", &C::id), field("code", &C::code), field("programme", &C::programme),
          field("record", &C::record),  // required
      });
  return form;
}

// The discipline may be missing when read but is written even at its default, unlike the
// discipline_id of ProgrammeDef, which is left out.
CORVANO_JSON_DEFINE(corvano::show::ReasonDef) {
  using R = ReasonDef;
  static const Record<R> form("struct ReasonDef",
                              {
                                  field("id", &R::id),
                                  field("discipline", &R::discipline).defaulted(),
                                  field("name", &R::name),
                              });
  return form;
}

// The three names carry no default, so a role has to come with all of them; builtin_roles fills
// all six members for the same reason.
CORVANO_JSON_DEFINE(corvano::show::RoleDef) {
  using R = RoleDef;
  static const Record<R> form("struct RoleDef", {
                                                    field("id", &R::id),
                                                    field("code", &R::code),
                                                    field("in_class", &R::in_class),
                                                    field("name_de", &R::name_de),
                                                    field("name_fr", &R::name_fr),
                                                    field("name_it", &R::name_it),
                                                });
  return form;
}

CORVANO_JSON_DEFINE(corvano::show::Upload) {
  using U = Upload;
  // The start list cases both carry published, so only the case name tells a publication from a
  // withdrawal. The unit case names no C++ type: its fourth place in the list is what ties it to
  // its alternative, so the order here has to follow that of Upload.
  static const ExternalEnum<U> form(
      "Upload", {
                    newtype("Results", &U::Results::class_id),
                    newtype("StartLists", &U::StartLists::published),
                    newtype("StartListsWithdrawn", &U::StartListsWithdrawn::published),
                    unit("Event"),
                    newtype("Combined", &U::Combined::ranking),
                });
  return form;
}
