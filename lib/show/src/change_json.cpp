// JSON form of changes: "kind" first, then the kind's fields in declaration
// order; the few fields left out when absent, empty or false say so here.

#include "corvano/base/json_record.hpp"
#include "corvano/show/change.hpp"
#include "model_forms.hpp"

using namespace corvano::base::json;
using namespace corvano::show;

// The form that write_field_change_json and serialize_field_change go through. None of the three
// fields is marked defaulted or given an omit rule, so a written field change has all its keys, in
// the order field, from, to, even when one side holds nothing. Adding an omit rule to from or to
// would make a missing side look the same as a key that was never sent.
CORVANO_JSON_DEFINE(corvano::show::FieldChange) {
  using F = FieldChange;
  // A function-local static: the form is built on the first call, later calls get the same object,
  // and the language guarantees that threads arriving together build it once. The first string is
  // a label for the type, not a key. Each key is spelled out beside its member pointer, so
  // renaming a C++ member leaves the JSON as it was, while changing the string changes the JSON
  // and text written under the old key no longer matches.
  static const Record<F> form("struct FieldChange", {
                                                        field("field", &F::field),
                                                        field("from", &F::from),
                                                        field("to", &F::to),
                                                    });
  return form;
}

namespace {

// Builds the options as a value because the form's constructor takes them as its last argument.
// Only content_rules departs from the defaults of EnumOptions; the other options keep whatever
// that type initialises them to.
EnumOptions change_options() {
  EnumOptions options;
  options.content_rules = true;
  return options;
}

}  // namespace

// The form of the whole variant, one fields() group per kind. The group's name becomes the value
// of "kind", and the keys after it follow the order of the list. A ClassRemoved whose class_id is
// "10" is written as {"kind":"ClassRemoved","class":"10"}. Since class is a reserved word in C++,
// the key "class" is bound to a member of another name: class_ in ClassSet, class_id in the other
// kinds that have the key. A new kind needs a group here as well as its place in Change.
CORVANO_JSON_DEFINE(corvano::show::Change) {
  // The order of the groups matters: change_kind_name takes a name by its position in this list,
  // so an index taken from a Change names the right kind only while the groups run in the order of
  // the variant's alternatives. Counting from 0, EventImported is 0, ClassSet is 4 and
  // ClassRemoved is 5; a group inserted before ClassSet without the same insertion in Change would
  // shift the names of it and of all later kinds by one. Append or move a kind in both places
  // together.
  static const TaggedEnum<Change> form(
      "Change", "kind",
      {
          fields("EventImported",
                 {
                     field("event", &EventImported::event),
                     field("published_classes", &EventImported::published_classes),
                     field("persons", &EventImported::persons),
                     field("horses", &EventImported::horses),
                     field("entries", &EventImported::entries),
                     field("teams", &EventImported::teams),
                     field("scoring_tables", &EventImported::scoring_tables),
                     field("programmes", &EventImported::programmes),
                     field("reasons", &EventImported::reasons).defaulted(),
                     field("categories", &EventImported::categories).defaulted(),
                     field("master", &EventImported::master).defaulted().omit(Omit::WhenEmpty),
                 }),
          fields("PrivateDataDelivered",
                 {
                     field("contacts", &PrivateDataDelivered::contacts),
                     field("notes", &PrivateDataDelivered::notes),
                 }),
          fields("EntryDelivered", {field("entry", &EntryDelivered::entry)}),
          fields("EntryEdited",
                 {
                     field("entry", &EntryEdited::entry),
                     field("edit", &EntryEdited::edit),
                 }),
          fields("ClassSet",
                 {
                     field("class", &ClassSet::class_),
                     field("seen", &ClassSet::seen).defaulted().omit(Omit::WhenNone),
                 }),
          fields("ClassRemoved", {field("class", &ClassRemoved::class_id)}),
          fields("AssignmentLookedUp",
                 {
                     field("assignment", &AssignmentLookedUp::assignment),
                     field("fed_id", &AssignmentLookedUp::fed_id),
                 }),
          fields(
              "StartsSet",
              {
                  field("class", &StartsSet::class_id),
                  field("starts", &StartsSet::starts),
                  field("seen", &StartsSet::seen).defaulted().omit(Omit::WhenNone),
                  field("next_numbers", &StartsSet::next_numbers).defaulted().omit(Omit::WhenEmpty),
                  field("numbered", &StartsSet::numbered).defaulted().omit(Omit::WhenFalse),
              }),
          fields("AssignmentSet", {field("assignment", &AssignmentSet::assignment)}),
          fields("AssignmentRemoved", {field("assignment", &AssignmentRemoved::assignment)}),
          fields("RolesDelivered", {field("roles", &RolesDelivered::roles)}),
          fields("OfficialsDelivered", {field("officials", &OfficialsDelivered::officials)}),
          fields("ResultEdited",
                 {
                     field("class", &ResultEdited::class_id),
                     field("entry", &ResultEdited::entry),
                     field("changes", &ResultEdited::changes),
                 }),
          fields("ResultEntered",
                 {
                     field("class", &ResultEntered::class_id),
                     field("entry", &ResultEntered::entry),
                     field("values", &ResultEntered::values),
                     field("out", &ResultEntered::out),
                 }),
          fields("ResultRemoved",
                 {
                     field("class", &ResultRemoved::class_id),
                     field("entry", &ResultRemoved::entry),
                 }),
          fields("JudgeSheetEntered",
                 {
                     field("class", &JudgeSheetEntered::class_id),
                     field("entry", &JudgeSheetEntered::entry),
                     field("judge", &JudgeSheetEntered::judge),
                     field("sheet", &JudgeSheetEntered::sheet),
                 }),
          fields("SheetEdited",
                 {
                     field("class", &SheetEdited::class_id),
                     field("entry", &SheetEdited::entry),
                     field("judge", &SheetEdited::judge),
                     field("marks", &SheetEdited::marks),
                     field("penalties", &SheetEdited::penalties).defaulted().omit(Omit::WhenNone),
                     // Left out when not given; null when given and cleared.
                     field("total", &SheetEdited::total)
                         .defaulted()
                         .with(given_optional<std::optional<Decimal>>())
                         .omit(Omit::WhenNone),
                 }),
          fields("SheetMoved",
                 {
                     field("class", &SheetMoved::class_id),
                     field("from", &SheetMoved::from),
                     field("to", &SheetMoved::to),
                 }),
          fields("SheetSet",
                 {
                     field("class", &SheetSet::class_id),
                     field("place", &SheetSet::place),
                     field("sheet", &SheetSet::sheet),
                 }),
          fields(
              "TeamSheetEdited",
              {
                  field("class", &TeamSheetEdited::class_id),
                  field("team", &TeamSheetEdited::team),
                  field("judge", &TeamSheetEdited::judge),
                  field("marks", &TeamSheetEdited::marks),
                  field("penalties", &TeamSheetEdited::penalties).defaulted().omit(Omit::WhenNone),
              }),
          fields("TeamResultEntered",
                 {
                     field("class", &TeamResultEntered::class_id),
                     field("team", &TeamResultEntered::team),
                     field("values", &TeamResultEntered::values),
                     field("out", &TeamResultEntered::out),
                 }),
          fields("RankSet",
                 {
                     field("class", &RankSet::class_id),
                     field("competitor", &RankSet::competitor),
                     field("rank", &RankSet::rank),
                     field("reason", &RankSet::reason),
                 }),
          fields("JuryPenaltySet",
                 {
                     field("class", &JuryPenaltySet::class_id),
                     field("entry", &JuryPenaltySet::entry),
                     field("points", &JuryPenaltySet::points),
                 }),
          fields("ClassFinalised",
                 {
                     field("class", &ClassFinalised::class_id),
                     field("based_on", &ClassFinalised::based_on).defaulted(),
                     field("listed_entries", &ClassFinalised::listed_entries)
                         .defaulted()
                         .omit(Omit::WhenEmpty),
                     field("entry_edits", &ClassFinalised::entry_edits)
                         .defaulted()
                         .omit(Omit::WhenEmpty),
                     field("last_seen", &ClassFinalised::last_seen)
                         .defaulted()
                         .omit(Omit::WhenEmpty),
                 }),
          fields("ClassReopened",
                 {
                     field("class", &ClassReopened::class_id),
                     field("reason", &ClassReopened::reason),
                 }),
          fields("Uploaded", {field("upload", &Uploaded::upload)}),
          fields("EntryAdded", {field("entry", &EntryAdded::entry)}),
          fields("EntryRemoved", {field("entry", &EntryRemoved::entry)}),
          fields("PersonAdded", {field("person", &PersonAdded::person)}),
          fields("HorseAdded", {field("horse", &HorseAdded::horse)}),
          fields("AddressSet",
                 {
                     field("person", &AddressSet::person),
                     field("town", &AddressSet::town),
                     field("contact", &AddressSet::contact),
                 }),
          fields("TeamSet", {field("team", &TeamSet::team)}),
          fields("TeamRemoved", {field("team", &TeamRemoved::team)}),
          fields("EventNumbersSet",
                 {
                     field("fixed", &EventNumbersSet::fixed),
                     field("assigned", &EventNumbersSet::assigned),
                 }),
          fields("PrizesSet",
                 {
                     field("published", &PrizesSet::published),
                     field("prizes", &PrizesSet::prizes),
                 }),
          fields(
              "PublishedClassEdited",
              {
                  field("published", &PublishedClassEdited::published),
                  field("category_text", &PublishedClassEdited::category_text)
                      .defaulted()
                      .omit(Omit::WhenNone),
                  field("levels", &PublishedClassEdited::levels).defaulted().omit(Omit::WhenNone),
              }),
          fields("ProgrammeSet", {field("programme", &ProgrammeSet::programme)}),
          fields("ScoringTableSet", {field("table", &ScoringTableSet::table)}),
          fields("CombinedSet", {field("ranking", &CombinedSet::ranking)}),
          fields("CombinedRemoved", {field("id", &CombinedRemoved::id)}),
      },
      change_options());
  // Each field with an omit rule above is also defaulted, and the two belong together: a key that
  // writing may leave out must be one that reading can do without. A StartsSet with no seen, empty
  // next_numbers and numbered false is written with kind, class and starts alone; once numbered is
  // true, that key follows. The reverse does not hold: reasons, categories and based_on are
  // defaulted but have no omit rule, so they are written even when they hold nothing. A field
  // added later to a kind whose older text must still be read needs defaulted too.
  return form;
}
