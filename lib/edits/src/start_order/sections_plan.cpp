// The plan of a published class's sections: its classes in class order, its
// riders with their horse lines, and what keeps the class from being divided.

#include <algorithm>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_record.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/edits/draw.hpp"
#include "corvano/edits/lookups.hpp"
#include "corvano/edits/sections.hpp"
#include "corvano/edits/start_order_steps.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/edit_orders.hpp"

namespace corvano::edits {

// The position in this list is what the rest of the code calls a section: `plan_sections` stores
// it in each horse line, and `apply_section_plan` takes the front class as model for new ones. The
// pointers lead into the state, so they must not outlive it.
std::vector<const show::Class*> classes_of_published(const show::ShowState& state,
                                                     std::uint64_t published) {
  std::vector<const show::Class*> classes = collect_matching_classes(state, published);
  std::ranges::stable_sort(classes, [](const show::Class* a, const show::Class* b) {
    return show::compare_class_numbers(a->number, b->number);
  });
  return classes;
}

// Answers an empty text for a note that is only a placeholder such as "[12 Zeichen entfernt]", and
// the text as it came, outer white space included, for everything else.
std::string visible_note_text(std::string_view text) {
  constexpr std::string_view kOpen = "[";
  constexpr std::string_view kClose = " Zeichen entfernt]";
  const std::string_view trimmed = base::trim_white_space(text);
  // The opening and closing parts take 1 and 18 characters, so 20 is the shortest form with a
  // digit between them. At 19 the digits would be empty, and `all_of` is true for an empty range.
  if (trimmed.size() >= 20 && trimmed.starts_with(kOpen) && trimmed.ends_with(kClose)) {
    const std::string_view digits =
        trimmed.substr(kOpen.size(), trimmed.size() - kOpen.size() - kClose.size());
    if (std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) return {};
  }
  return std::string(text);
}

namespace {

// The first reason found wins, and each is looked for in all classes before the next: a final
// second class is reported ahead of results in the first. `check_unlocked` compares these words
// literally and treats one it does not know as results, so both places change together. Only the
// last two reasons carry a class number, which goes into the message there.
std::optional<sections::Lock> plan_lock(const show::ShowState& state,
                                        const show::PublishedClass& published,
                                        const std::vector<const show::Class*>& classes) {
  if (published.team_size) return sections::Lock{"teams", std::nullopt};
  for (const show::Class* cls : classes) {
    if (cls->phase || !cls->phases.empty()) return sections::Lock{"phases", std::nullopt};
  }
  for (const show::Class* cls : classes) {
    if (cls->status == show::ClassStatus::Final) return sections::Lock{"final", cls->number};
  }
  for (const show::Class* cls : classes) {
    if (show::class_has_results(state, cls->id)) return sections::Lock{"results", cls->number};
  }
  return std::nullopt;
}

sections::Horse horse_line(const show::ShowState& state, const show::Entry& entry,
                           const show::Start& start, std::uint64_t section) {
  sections::Horse line;
  line.entry = entry.id;
  // A guest horse named on the entry goes before the stored horse. If neither gives a name, the
  // line keeps its default one.
  if (entry.guest_horse) {
    line.horse = *entry.guest_horse;
  } else if (entry.horse) {
    if (const auto horse = state.horses.find(*entry.horse); horse != state.horses.end()) {
      line.horse = horse->second.name;
    }
  }
  line.pony = pony_category(entry);
  line.level = entry.stage;
  line.comment = visible_note_text(entry.comment);
  // The notes are looked up by entry id; an entry without one leaves the remarks at their default.
  if (const auto note = state.notes.find(entry.id); note != state.notes.end()) {
    line.remarks = visible_note_text(note->second.remarks);
  }
  // Entries that do not start are marked, not dropped, so a division has to give them a section as
  // well.
  line.not_starting = entry.status == show::EntryStatus::NotStarting;
  line.start_number = start.start_number;
  line.section = section;
  return line;
}

// Names given on the entry itself go before the person record. With neither, only the person id is
// set, which is enough for `plan_sections` to gather the rider's lines. It is called for a rider's
// first entry only, so names on later entries have no effect.
sections::Rider new_rider(const show::ShowState& state, const show::Entry& entry) {
  sections::Rider rider;
  rider.person = entry.rider;
  if (entry.rider_on_entry) {
    const show::RiderOnEntry& named = *entry.rider_on_entry;
    rider.name = named.first_name + " " + named.last_name;
    rider.town = named.town;
    rider.club = named.club;
  } else if (const auto person = state.persons.find(entry.rider); person != state.persons.end()) {
    rider.name = person->second.first_name + " " + person->second.last_name;
    rider.town = person->second.town;
    rider.club = person->second.club;
  }
  return rider;
}

}  // namespace

sections::Plan plan_sections(const show::ShowState& state, std::uint64_t published) {
  const auto published_class = state.published_classes.find(published);
  if (published_class == state.published_classes.end()) {
    base::fail("unknown published class {}", published);
  }
  const std::vector<const show::Class*> classes = classes_of_published(state, published);
  // `apply_section_plan` takes the first class without a test of its own and relies on this
  // failure for a published class that has none.
  if (classes.empty()) base::fail("class {} is not set up", published_class->second.number);

  sections::Plan plan;
  plan.published = published;
  plan.number = published_class->second.number;
  // A lock does not cut the plan short: riders and sections are still filled in, and the refusal
  // comes only when a division is applied.
  plan.locked = plan_lock(state, published_class->second, classes);
  for (std::size_t k = 0; k < classes.size(); ++k) {
    plan.sections.push_back(classes[k]->id);
    for (const show::Start& start : find_record_by_id(state.start_lists, classes[k]->id)) {
      const auto entry = state.entries.find(start.entry);
      // A start without an entry record gets no line, so a division holds no section for it.
      if (entry == state.entries.end()) continue;
      // Riders stand in the order of their first start across the classes. With riders 7, 4 in the
      // first class and 7 in the second, the plan has 7 with lines in sections 0 and 1, then 4
      // with one line in section 0.
      auto rider = std::ranges::find(plan.riders, entry->second.rider, &sections::Rider::person);
      if (rider == plan.riders.end()) {
        plan.riders.push_back(new_rider(state, entry->second));
        // Adding to the vector may move its elements, so the iterator is taken anew before use.
        rider = plan.riders.end() - 1;
      }
      rider->horses.push_back(horse_line(state, entry->second, start, k));
    }
  }
  return plan;
}

// Has the shape of a division: the outer index is the rider, the inner one the horse line.
// `check_division` compares it whole with what was shown, so a changed order of riders or lines
// counts as a difference just as a new entry does.
SectionNumbers plan_entry_ids(const sections::Plan& plan) {
  SectionNumbers out;
  for (const sections::Rider& rider : plan.riders) {
    std::vector<std::uint64_t>& entries = out.emplace_back();
    for (const sections::Horse& horse : rider.horses) entries.push_back(horse.entry);
  }
  return out;
}

}  // namespace corvano::edits

using namespace corvano::base::json;
using corvano::edits::sections::Horse;
using corvano::edits::sections::Lock;
using corvano::edits::sections::Plan;
using corvano::edits::sections::Rider;

CORVANO_JSON_DEFINE(corvano::edits::sections::Horse) {
  // The record is built on the first call and reused. The quoted names are the JSON keys, so a
  // member can be renamed without altering the written form, but a key cannot.
  static const Record<Horse> form("struct Horse", {
                                                      field("entry", &Horse::entry),
                                                      field("horse", &Horse::horse),
                                                      field("pony", &Horse::pony),
                                                      field("level", &Horse::level),
                                                      field("comment", &Horse::comment),
                                                      field("remarks", &Horse::remarks),
                                                      field("not_starting", &Horse::not_starting),
                                                      field("start_number", &Horse::start_number),
                                                      field("section", &Horse::section),
                                                  });
  return form;
}

CORVANO_JSON_DEFINE(corvano::edits::sections::Rider) {
  static const Record<Rider> form("struct Rider", {
                                                      field("person", &Rider::person),
                                                      field("name", &Rider::name),
                                                      field("town", &Rider::town),
                                                      field("club", &Rider::club),
                                                      field("horses", &Rider::horses),
                                                  });
  return form;
}

CORVANO_JSON_DEFINE(corvano::edits::sections::Lock) {
  // The key is "class", which as a C++ keyword could not be the member's name.
  static const Record<Lock> form("struct Lock", {
                                                    field("why", &Lock::why),
                                                    field("class", &Lock::class_number),
                                                });
  return form;
}

CORVANO_JSON_DEFINE(corvano::edits::sections::Plan) {
  // A horse line's "section" is a zero-based index into "sections", so the order of that list has
  // to be kept along with the riders.
  static const Record<Plan> form("struct Plan", {
                                                    field("published", &Plan::published),
                                                    field("number", &Plan::number),
                                                    field("sections", &Plan::sections),
                                                    field("riders", &Plan::riders),
                                                    field("locked", &Plan::locked),
                                                });
  return form;
}
