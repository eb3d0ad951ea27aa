// JSON forms of entries, persons, horses, teams, starts and the records of an
// entry edit.

#include "corvano/base/json_record.hpp"
#include "corvano/show/model_entry.hpp"
#include "model_forms.hpp"

using namespace corvano::base::json;
using namespace corvano::show;

// The names are the written spelling of the status. Renaming one would leave records that carry
// the old name unreadable.
CORVANO_JSON_DEFINE(corvano::show::EntryStatus) {
  static const UnitEnum<EntryStatus> form("EntryStatus", {"Entered", "NotStarting"});
  return form;
}

CORVANO_JSON_DEFINE(corvano::show::WinningPoints) {
  using W = WinningPoints;
  // The three values are optional decimals without an omit rule, so the keys stay in the record
  // even when a value is none. Entry may lack the whole group, but a group that is there is
  // expected to have its three keys. EntryTexts::of turns each value that is set into a text of
  // its own.
  static const Record<W> form("struct WinningPoints", {
                                                          field("rider", &W::rider),
                                                          field("horse", &W::horse),
                                                          field("pair", &W::pair),
                                                      });
  return form;
}

CORVANO_JSON_DEFINE(corvano::show::RiderOnEntry) {
  using R = RiderOnEntry;
  // Only club may be missing on reading. The names, town and club are what EntryTexts::of builds
  // the rider's texts from, including the sort text with the last name first.
  static const Record<R> form("struct RiderOnEntry", {
                                                         field("first_name", &R::first_name),
                                                         field("last_name", &R::last_name),
                                                         field("town", &R::town),
                                                         field("club", &R::club).defaulted(),
                                                     });
  return form;
}

// 21 keys, and `comment` and `record` when set.
CORVANO_JSON_DEFINE(corvano::show::Entry) {
  using E = corvano::show::Entry;
  // The first nine fields have to be present; the later ones are defaulted, so records without
  // them can still be read. The derived texts have no field here: they are not part of the record,
  // and derive_entry_texts builds them from the other fields. The raw `record` keeps its own
  // member names, and EntryTexts::of looks up "fahren_gespann" and "wagenbreite" in it, so a
  // renamed member there would lose its text without an error.
  static const Record<E> form("struct Entry",
                              {
                                  field("id", &E::id),
                                  field("published", &E::published),
                                  field("rider", &E::rider),
                                  field("horse", &E::horse),
                                  field("guest_horse", &E::guest_horse),
                                  field("status", &E::status),
                                  field("hors_concours", &E::hors_concours),
                                  field("team", &E::team),
                                  field("programme", &E::programme),
                                  field("horses_on_entry", &E::horses_on_entry).defaulted(),
                                  field("stage", &E::stage).defaulted(),
                                  field("rider_on_entry", &E::rider_on_entry).defaulted(),
                                  field("waiting_list", &E::waiting_list).defaulted(),
                                  field("fee_paid", &E::fee_paid).defaulted(),
                                  field("organiser_place", &E::organiser_place).defaulted(),
                                  field("fed_status", &E::fed_status).defaulted(),
                                  field("entered_by", &E::entered_by).defaulted(),
                                  field("other_horses", &E::other_horses).defaulted(),
                                  field("winning_points", &E::winning_points).defaulted(),
                                  field("fed_changed_at", &E::fed_changed_at).defaulted(),
                                  field("rider_changed", &E::rider_changed).defaulted(),
                                  field("comment", &E::comment).defaulted().omit(Omit::WhenEmpty),
                                  field("record", &E::record)
                                      .defaulted()
                                      .with(raw_left_out_when_null())
                                      .omit(Omit::WhenNone),
                              });
  return form;
}

CORVANO_JSON_DEFINE(corvano::show::HorseOnEntry) {
  using H = HorseOnEntry;
  // The three fields replace those of the entry together in apply_entry_edit. None is defaulted,
  // so an edit cannot name a new horse and say nothing of the guest horse or the horse records,
  // which would otherwise be overwritten with defaults.
  static const Record<H> form("struct HorseOnEntry",
                              {
                                  field("horse", &H::horse),
                                  field("guest_horse", &H::guest_horse),
                                  field("horses_on_entry", &H::horses_on_entry),
                              });
  return form;
}

CORVANO_JSON_DEFINE(corvano::show::RiderChange) {
  using R = RiderChange;
  // Here too the parts belong together: apply_entry_edit overwrites the rider, the rider's details
  // and the change mark in one go. `changed` goes into the entry's rider_changed, which has a
  // different key in the entry's own form.
  static const Record<R> form("struct RiderChange", {
                                                        field("rider", &R::rider),
                                                        field("rider_on_entry", &R::rider_on_entry),
                                                        field("changed", &R::changed),
                                                    });
  return form;
}

// Only what the edit changes.
CORVANO_JSON_DEFINE(corvano::show::EntryEdit) {
  using E = EntryEdit;
  // A missing key means that the field stays as it is, so an edit of the status alone is written
  // with just "status". The omit rule is WhenNone throughout, also for comment, where Entry uses
  // WhenEmpty: an empty comment in an edit is a change that clears the old one and has to be
  // written. In the same way a false hors_concours and a stage of 0 are written, the latter
  // clearing the stage. A new field needs both defaulted() and the omit rule, and a matching step
  // in apply_entry_edit.
  static const Record<E> form(
      "struct EntryEdit",
      {
          field("status", &E::status).defaulted().omit(Omit::WhenNone),
          field("hors_concours", &E::hors_concours).defaulted().omit(Omit::WhenNone),
          field("horse", &E::horse).defaulted().omit(Omit::WhenNone),
          field("rider", &E::rider).defaulted().omit(Omit::WhenNone),
          field("published", &E::published).defaulted().omit(Omit::WhenNone),
          field("stage", &E::stage).defaulted().omit(Omit::WhenNone),
          field("comment", &E::comment).defaulted().omit(Omit::WhenNone),
          field("horse_phases", &E::horse_phases).defaulted().omit(Omit::WhenNone),
      });
  return form;
}

CORVANO_JSON_DEFINE(corvano::show::Person) {
  using P = Person;
  // No field is defaulted or left out, so a person has the same eight keys on reading and writing.
  // That differs from RiderOnEntry, where club may be missing.
  static const Record<P> form("struct Person", {
                                                   field("id", &P::id),
                                                   field("first_name", &P::first_name),
                                                   field("last_name", &P::last_name),
                                                   field("town", &P::town),
                                                   field("nationality", &P::nationality),
                                                   field("club", &P::club),
                                                   field("licences", &P::licences),
                                                   field("youth", &P::youth),
                                               });
  return form;
}

// `record` is always written, null included.
CORVANO_JSON_DEFINE(corvano::show::Horse) {
  using H = Horse;
  // `record` is defaulted without an omit rule, so the two directions differ: a horse without the
  // key can be read, and it gains the key when written again. In Entry the field of the same name
  // is left out instead.
  static const Record<H> form("struct Horse", {
                                                  field("id", &H::id),
                                                  field("name", &H::name),
                                                  field("signalement", &H::signalement),
                                                  field("owner", &H::owner),
                                                  field("breeder", &H::breeder),
                                                  field("record", &H::record).defaulted(),
                                              });
  return form;
}

CORVANO_JSON_DEFINE(corvano::show::Team) {
  using T = Team;
  // start_number alone may be missing on reading. It has no omit rule, so a written team always
  // carries the four keys.
  static const Record<T> form("struct Team",
                              {
                                  field("id", &T::id),
                                  field("published", &T::published),
                                  field("name", &T::name),
                                  field("start_number", &T::start_number).defaulted(),
                              });
  return form;
}

CORVANO_JSON_DEFINE(corvano::show::Contact) {
  using C = Contact;
  // The town is not among these keys; Person has it, so a full postal address needs both records.
  // None of the ten keys is defaulted, and a contact with little known about it still has to bring
  // them.
  static const Record<C> form("struct Contact", {
                                                    field("person", &C::person),
                                                    field("salutation", &C::salutation),
                                                    field("street", &C::street),
                                                    field("postcode", &C::postcode),
                                                    field("country", &C::country),
                                                    field("email", &C::email),
                                                    field("phone_private", &C::phone_private),
                                                    field("phone_mobile", &C::phone_mobile),
                                                    field("language", &C::language),
                                                    field("birth_date", &C::birth_date),
                                                });
  return form;
}

CORVANO_JSON_DEFINE(corvano::show::EntryNote) {
  using N = EntryNote;
  // The note is a record apart from the entry and names it in `entry`. It is also separate from
  // the entry's own comment, which EntryTexts::of reads; remarks do not reach those texts.
  static const Record<N> form("struct EntryNote", {
                                                      field("entry", &N::entry),
                                                      field("remarks", &N::remarks),
                                                      field("companion", &N::companion),
                                                  });
  return form;
}

CORVANO_JSON_DEFINE(corvano::show::Start) {
  using S = Start;
  // The form does not check that orders are distinct or that an entry appears once.
  // merge_start_lists copes with both: it sorts by order, keeps the first record of a repeated
  // entry and, for lists without teams, numbers the merged starts from 1. Only team_order may be
  // missing on reading, and it is written back even so.
  static const Record<S> form("struct Start", {
                                                  field("entry", &S::entry),
                                                  field("order", &S::order),
                                                  field("start_number", &S::start_number),
                                                  field("team_order", &S::team_order).defaulted(),
                                              });
  return form;
}

CORVANO_JSON_DEFINE(corvano::show::Competitor) {
  using C = Competitor;
  // The name goes with the id because the id alone would not tell the two apart: a bare 7 could
  // mean entry 7 or team 7. Each name is bound to the id of its own nested type.
  static const ExternalEnum<C> form("Competitor", {
                                                      newtype("Entry", &C::Entry::id),
                                                      newtype("Team", &C::Team::id),
                                                  });
  return form;
}
