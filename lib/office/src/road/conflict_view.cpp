// The conflicts view: one view per collision the replay resolved, telling
// which class it concerns, who made the kept and the replaced change and
// when, the riders or settings involved with both values, whether the
// replaced version can be put back, and whether the user has acknowledged it.

#include <algorithm>
#include <map>

#include "conflicts.hpp"
#include "corvano/base/json_form.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/fedapi/values.hpp"
#include "corvano/office/library.hpp"
#include "corvano/office/office.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/show/late_rule.hpp"
#include "corvano/show/pair_repeats.hpp"
#include "corvano/show/startlist_order.hpp"
#include "corvano/show/store_meta.hpp"
#include "corvano/views/entry_rows.hpp"
#include "corvano/views/set_aside.hpp"

namespace corvano::office {

using show::ConflictKind;

namespace {

constexpr std::size_t kItemsShown = 8;

std::string_view kind_name(ConflictKind kind) {
  switch (kind) {
    case ConflictKind::ResultField:
      return "result";
    case ConflictKind::BeforeFinalised:
      return "late_final";
    case ConflictKind::ClassFields:
      return "class";
    case ConflictKind::RidersMoved:
      return "order";
    case ConflictKind::NumbersGiven:
      return "numbers";
    case ConflictKind::NumbersTwice:
      return "duplicates";
    case ConflictKind::ClassTakenAway:
      return "class_gone";
    case ConflictKind::EntryTwice:
      return "entry_twice";
    case ConflictKind::PairTwice:
      return "pair_twice";
    case ConflictKind::FinalKept:
      return "final_kept";
  }
  return "";
}

nlohmann::json change_by(const show::Operation* operation, std::string_view device) {
  if (!operation) return nullptr;
  return {{"author", operation->author},
          {"here", operation->stamp.device == device},
          {"millis", operation->stamp.millis}};
}

// An item that names no entry (a class setting).
nlohmann::json item(std::string field, std::string kept, std::string replaced) {
  return {{"field", std::move(field)},
          {"kept", std::move(kept)},
          {"replaced", std::move(replaced)},
          {"rider", ""}};
}

// "<rider> · <horse>" of an entry, the rider alone without a horse.
std::string pair_text(const show::ShowState& state, const show::Entry& entry) {
  std::string rider = views::rider_display(state, entry).name;
  std::string horse = views::horse_name(state, entry);
  return horse.empty() ? rider : rider + " · " + horse;
}

// The entry's rider and horse, from the show or, removed since, as it stood
// when removed; no number.
EntryName entry_name(const show::ShowState& state, std::uint64_t id) {
  if (const show::Entry* entry = show::state_entry(state, id)) {
    return EntryName{"", pair_text(state, *entry), false};
  }
  auto removed = state.removed_entries.find(id);
  if (removed == state.removed_entries.end()) return EntryName{"", "", true};
  return EntryName{"", pair_text(state, removed->second.entry), true};
}

std::string decimal_text(const std::optional<base::Decimal>& value) {
  return value ? value->to_string() : std::string();
}

// The value reached by following the dotted path through objects; none when a
// segment is missing or leads into something that is not an object.
const nlohmann::json* follow_path(const nlohmann::json& value, std::string_view path) {
  const nlohmann::json* at = &value;
  while (true) {
    const std::size_t dot = path.find('.');
    const std::string segment(path.substr(0, dot));
    if (!at->is_object()) return nullptr;
    auto member = at->find(segment);
    if (member == at->end()) return nullptr;
    at = &*member;
    if (dot == std::string_view::npos) return at;
    path.remove_prefix(dot + 1);
  }
}

const show::Start* start_of(const show::ShowState& state, const std::string& class_id,
                            std::uint64_t entry) {
  auto list = state.start_lists.find(class_id);
  if (list == state.start_lists.end()) return nullptr;
  for (const show::Start& start : list->second) {
    if (start.entry == entry) return &start;
  }
  return nullptr;
}

// The number of the entry's published class, empty when the show holds none.
std::string published_label(const show::ShowState& state, const std::optional<show::Entry>& entry) {
  if (!entry) return "";
  auto published = state.published_classes.find(entry->published);
  return published == state.published_classes.end() ? "" : published->second.number;
}

// The number of the published class a conflict's detail names under
// "published", empty when the show holds none.
std::string published_number(const show::ShowState& state, const nlohmann::json& detail) {
  if (!detail.is_object()) return "";
  auto id = detail.find("published");
  if (id == detail.end() || !id->is_number_unsigned()) return "";
  auto published = state.published_classes.find(id->get<std::uint64_t>());
  return published == state.published_classes.end() ? "" : published->second.number;
}

using Records = std::vector<const show::ConflictRecord*>;
using OperationOf = std::function<const show::Operation*(const std::string&)>;

// Whether the record is of a change a final class did not take, carded as
// the change was made (a definition's card names the definition alone).
bool carded_as_made(const show::ConflictRecord& record) {
  if (record.kind != ConflictKind::FinalKept && record.kind != ConflictKind::BeforeFinalised)
    return false;
  return !(record.detail.is_object() &&
           (record.detail.contains("scoring_table") || record.detail.contains("programme")));
}

// The items of a change a final class did not take, made of the records'
// operations (one change as made, `views::made_together`): for each entry
// the change names (the records' own, else the change's), one item per part
// of the change set aside, its key as the field, which setting, judge or
// role it was as `which`, and what it would have set as the replaced value.
std::vector<nlohmann::json> set_aside_items(const show::ShowState& state, const Records& records,
                                            const OperationOf& operation) {
  const std::string& class_id = records.front()->class_id;
  std::vector<nlohmann::json> items;
  std::vector<views::MadeChange> made;
  for (const show::ConflictRecord* record : records) {
    const show::Operation* one = operation(record->operation);
    if (!one) {
      for (const std::string& text : record->items)
        items.push_back(entry_item(conflict_entry_name(state, class_id, text), "", "", ""));
      continue;
    }
    if (record->items.empty()) made.push_back({one, std::nullopt});
    for (const std::string& text : record->items) {
      made.push_back({one, show::read_unsigned_text(text)});
    }
  }
  for (views::SetAside& aside : views::set_aside_of(state, made)) {
    EntryName name{"", "", false};
    if (aside.entry) name = conflict_entry_name(state, class_id, std::to_string(*aside.entry));
    for (views::SetAsidePart& part : aside.parts) {
      nlohmann::json one = entry_item(name, std::move(part.what), "", std::move(part.to));
      if (!part.field.empty()) one["which"] = std::move(part.field);
      items.push_back(std::move(one));
    }
  }
  return items;
}

// The id of the conflict's finalisation (`conflict_finalisation`) when the
// show file holds it.
std::optional<std::string> kept_finalisation(
    const show::ShowState& state, const show::ConflictRecord& record,
    const std::map<std::string_view, const show::Operation*>& by_id) {
  auto made = by_id.find(record.operation);
  if (made == by_id.end()) return std::nullopt;
  return conflict_finalisation(state, record, made->second);
}

// `records` are the conflict's own and, for a change a final class did not
// take, the records of the rest of that change as made.
void add_items(const show::ShowState& state, const Records& records, const show::Class* cls,
               const OperationOf& operation, const nlohmann::json& values, nlohmann::json& items,
               std::size_t& count) {
  const show::ConflictRecord& record = *records.front();
  const std::vector<std::string>& subjects = record.items;
  switch (record.kind) {
    case ConflictKind::ResultField: {
      if (subjects.size() != 2) break;
      std::optional<std::uint64_t> entry = show::read_unsigned_text(subjects[0]);
      std::optional<base::Decimal> kept;
      if (entry) kept = present_result_value(state, record.class_id, *entry, subjects[1]);
      items.push_back(entry_item(conflict_entry_name(state, record.class_id, subjects[0]),
                                 subjects[1], decimal_text(kept),
                                 decimal_text(other_result_value(values, subjects[1]))));
      break;
    }
    case ConflictKind::ClassFields: {
      nlohmann::json present;
      if (cls) {
        try {
          present = base::json::to_value(*cls);
        } catch (const base::Failure&) {
          present = nullptr;
        }
      }
      for (const std::string& path : subjects) {
        const nlohmann::json* kept = follow_path(present, path);
        std::string replaced;
        if (values.is_object()) {
          auto other = values.find(path);
          if (other != values.end()) replaced = class_setting_text(state, path, *other);
        }
        items.push_back(
            item(path, kept ? class_setting_text(state, path, *kept) : "", std::move(replaced)));
      }
      break;
    }
    case ConflictKind::RidersMoved:
    case ConflictKind::NumbersGiven: {
      const bool numbers = record.kind == ConflictKind::NumbersGiven;
      for (std::size_t i = 0; i < subjects.size() && i < kItemsShown; ++i) {
        std::string kept;
        std::string replaced;
        if (numbers) {
          std::optional<std::uint64_t> entry = show::read_unsigned_text(subjects[i]);
          const show::Start* start = entry ? start_of(state, record.class_id, *entry) : nullptr;
          if (start && start->start_number) kept = std::to_string(*start->start_number);
          if (record.detail.is_object()) {
            auto other = record.detail.find(subjects[i]);
            if (other != record.detail.end() && other->is_number_unsigned()) {
              replaced = std::to_string(other->get<std::uint64_t>());
            }
          }
        }
        items.push_back(entry_item(conflict_entry_name(state, record.class_id, subjects[i]), "",
                                   std::move(kept), std::move(replaced)));
      }
      count = subjects.size();
      return;
    }
    case ConflictKind::NumbersTwice: {
      auto list = state.start_lists.find(record.class_id);
      if (list == state.start_lists.end()) break;
      for (nlohmann::json& given : start_number_conflict_items(state, subjects, list->second)) {
        items.push_back(std::move(given));
      }
      break;
    }
    case ConflictKind::EntryTwice: {
      // The published class, the entry the show holds under the id (named
      // as kept), the one left out.
      if (subjects.size() != 1) break;
      std::optional<show::Entry> other = conflict_entry(record);
      const std::string replaced = other ? pair_text(state, *other) : "";
      EntryName held = conflict_entry_name(state, record.class_id, subjects[0]);
      std::string kept = held.rider;
      items.push_back(entry_item(held, published_label(state, other), std::move(kept), replaced));
      break;
    }
    case ConflictKind::PairTwice: {
      // Each entry of the pair, its start number also as the kept value.
      for (const std::string& text : subjects) {
        EntryName name = conflict_entry_name(state, record.class_id, text);
        std::string number = name.number;
        items.push_back(entry_item(name, "", std::move(number), ""));
      }
      break;
    }
    case ConflictKind::FinalKept:
      // A scoring table or programme the final class is ranked by (the
      // detail names its id); else the rider and the change it did not take.
      if (!carded_as_made(record)) {
        for (const char* path : {"scoring_table", "programme"}) {
          const auto id = record.detail.find(path);
          if (id != record.detail.end())
            items.push_back(item(path, class_setting_text(state, path, *id), ""));
        }
        break;
      }
      [[fallthrough]];
    case ConflictKind::BeforeFinalised:
      // The rider and the change the final class did not take.
      for (nlohmann::json& set_aside : set_aside_items(state, records, operation)) {
        items.push_back(std::move(set_aside));
      }
      break;
    case ConflictKind::ClassTakenAway:
      count = subjects.size();
      return;
  }
  count = items.size();
}

nlohmann::json conflict_view(const std::map<std::string_view, const show::Operation*>& by_id,
                             const show::ShowState& state, std::string_view device,
                             const std::set<std::string>& seen, const Records& records) {
  const show::ConflictRecord& record = *records.front();
  auto held = state.classes.find(record.class_id);
  const show::Class* cls = held == state.classes.end() ? nullptr : &held->second;
  // A class taken away since is named by the number it had, never by its id.
  std::string label = show::class_number_shown(state, record.class_id).value_or("");
  if (cls) label = cls->name.empty() ? cls->number : cls->number + " · " + cls->name;
  // An entry left out is the other version of the operation that brought it:
  // the version the show keeps was made elsewhere, earlier in the log.
  const bool left_out = record.kind == ConflictKind::EntryTwice;
  // A final class kept as finalised: the conflict's own operation is the
  // change it did not take.
  const bool final_kept =
      record.kind == ConflictKind::FinalKept || record.kind == ConflictKind::BeforeFinalised;
  const bool not_taken = left_out || final_kept;
  if (left_out && !cls) label = published_label(state, conflict_entry(record));
  // A pair entered twice: both entries stay, the later one brought by the
  // conflict's own operation; nothing was replaced. The pair is entered in
  // the published class, whatever section it starts in.
  const bool both_kept = record.kind == ConflictKind::PairTwice;
  if (both_kept) {
    if (std::string number = published_number(state, record.detail); !number.empty()) {
      label = std::move(number);
    }
  }
  const auto operation = [&by_id](const std::optional<std::string>& id) -> const show::Operation* {
    if (!id) return nullptr;
    auto found = by_id.find(*id);
    return found == by_id.end() ? nullptr : found->second;
  };

  const ConflictSides sides =
      conflict_sides(state, record, [&](const std::string& id) { return operation(id); });

  nlohmann::json items = nlohmann::json::array();
  std::size_t count = 0;
  add_items(state, records, cls, operation, sides.values, items, count);
  // Nothing is left to do once the pair starts only once in the class.
  bool settled = false;
  if (both_kept) {
    std::vector<std::uint64_t> entries;
    for (const std::string& text : record.items) {
      if (auto id = show::read_unsigned_text(text)) entries.push_back(*id);
    }
    settled = show::pair_starts_once(state, entries);
  } else if (final_kept && carded_as_made(record)) {
    // Made again since (the class reopened), or what it took away is gone.
    std::vector<const show::Operation*> made;
    bool known = true;
    for (const show::ConflictRecord* one : records) {
      const show::Operation* of = operation(one->operation);
      known = known && of != nullptr;
      if (of && std::ranges::count(made, of) == 0) made.push_back(of);
    }
    settled = known && views::set_aside_holds(state, made);
  }
  return {
      {"id", record.id},
      {"kind", kind_name(record.kind)},
      {"class", record.class_id},
      {"class_label", std::move(label)},
      // What a final class kept is the finalisation, by whoever finalised it.
      {"kept", final_kept  ? change_by(operation(kept_finalisation(state, record, by_id)), device)
               : not_taken ? nullptr
                           : change_by(operation(sides.kept), device)},
      {"replaced",
       both_kept ? nullptr
                 : change_by(operation(not_taken ? record.operation : sides.replaced), device)},
      {"restored", sides.restored},
      {"items", std::move(items)},
      {"count", count},
      {"restorable", conflict_restorable(state, record, cls,
                                         operation(left_out ? record.operation : record.other))},
      {"seen", seen.contains(record.id)},
      {"settled", settled}};
}

// The operation that last wrote the value of each setting or field the
// conflict names; null where none did.
std::vector<const show::LastWriter*> conflict_writers(const show::ShowState& state,
                                                      const show::ConflictRecord& record) {
  std::vector<const show::LastWriter*> writers;
  if (record.kind == ConflictKind::ClassFields) {
    for (const std::string& path : record.items) {
      writers.push_back(show::class_setting_writer(state, record.class_id, path));
    }
  } else if (record.kind == ConflictKind::ResultField && record.items.size() == 2) {
    if (const auto entry = show::read_unsigned_text(record.items[0])) {
      writers.push_back(show::result_field_writer(state, record.class_id, *entry, record.items[1]));
    }
  }
  return writers;
}

// Whether the show holds, at every setting or field of the conflict, the
// value the collision kept and the other version's value; with the kept
// values in the form of the record's `detail`. None when the conflict's own
// operation is not a change of the kind the record names.
struct HeldVersions {
  bool kept = true;
  bool other = true;
  nlohmann::json kept_values = nlohmann::json::object();
};

std::optional<HeldVersions> held_versions(const show::ShowState& state,
                                          const show::ConflictRecord& record,
                                          const show::Operation& made) {
  HeldVersions held;
  if (record.kind == ConflictKind::ClassFields) {
    const auto* set = std::get_if<show::ClassSet>(&made.change);
    auto present_class = state.classes.find(record.class_id);
    if (set == nullptr || present_class == state.classes.end()) return std::nullopt;
    nlohmann::json present;
    nlohmann::json stored;
    try {
      present = base::json::to_value(present_class->second);
      stored = base::json::to_value(*set->class_);
    } catch (const base::Failure&) {
      return std::nullopt;
    }
    for (const std::string& path : record.items) {
      const nlohmann::json* now = follow_path(present, path);
      const nlohmann::json* kept = follow_path(stored, path);
      const nlohmann::json now_value = now ? *now : nlohmann::json();
      nlohmann::json kept_value = kept ? *kept : nlohmann::json();
      nlohmann::json other_value;
      if (record.detail.is_object()) {
        auto other = record.detail.find(path);
        if (other != record.detail.end()) other_value = *other;
      }
      held.kept = held.kept && now_value == kept_value;
      held.other = held.other && now_value == other_value;
      held.kept_values[path] = std::move(kept_value);
    }
    return held;
  }
  if (record.kind == ConflictKind::ResultField && record.items.size() == 2) {
    const auto* edited = std::get_if<show::ResultEdited>(&made.change);
    const std::optional<std::uint64_t> entry = show::read_unsigned_text(record.items[0]);
    if (edited == nullptr || !entry) return std::nullopt;
    const std::string& field = record.items[1];
    const auto change = std::ranges::find(edited->changes, field, &show::FieldChange::field);
    if (change == edited->changes.end()) return std::nullopt;
    const std::optional<base::Decimal> now =
        present_result_value(state, record.class_id, *entry, field);
    held.kept = now == change->to;
    held.other = now == other_result_value(record.detail, field);
    held.kept_values[field] =
        change->to ? nlohmann::json(change->to->to_string()) : nlohmann::json();
    return held;
  }
  return std::nullopt;
}

// The records one card each shows: a change a final class did not take is
// one card with every record of that change as made (`views::made_together`:
// a removal of start lists with its results, a result typed field by
// field), under its first record; every other record is a card of its own.
std::vector<Records> cards_of(const std::vector<show::ConflictRecord>& records,
                              const std::map<std::string_view, const show::Operation*>& by_id) {
  const auto operation = [&by_id](const std::string& id) -> const show::Operation* {
    auto found = by_id.find(id);
    return found == by_id.end() ? nullptr : found->second;
  };
  std::vector<Records> cards;
  // The card of each class and key of a change as made (`made_together_keys`).
  std::map<std::pair<std::string, std::string>, std::size_t> card_of;
  for (const show::ConflictRecord& record : records) {
    const show::Operation* made = carded_as_made(record) ? operation(record.operation) : nullptr;
    if (!made) {
      cards.push_back({&record});
      continue;
    }
    const std::vector<std::string> keys = views::made_together_keys(*made);
    std::optional<std::size_t> card;
    for (const std::string& key : keys) {
      if (auto held = card_of.find({record.class_id, key}); held != card_of.end()) {
        card = held->second;
        break;
      }
    }
    if (!card) {
      card = cards.size();
      cards.emplace_back();
    }
    cards[*card].push_back(&record);
    for (const std::string& key : keys) card_of.try_emplace({record.class_id, key}, *card);
  }
  return cards;
}

}  // namespace

ConflictSides conflict_sides(
    const show::ShowState& state, const show::ConflictRecord& record,
    const std::function<const show::Operation*(const std::string&)>& find) {
  ConflictSides sides{record.operation, record.other, record.detail, false};
  const show::Operation* made = find(record.operation);
  if (made == nullptr) return sides;
  std::optional<HeldVersions> held = held_versions(state, record, *made);
  if (!held || held->kept) return sides;
  const show::LastWriter* latest = nullptr;
  for (const show::LastWriter* writer : conflict_writers(state, record)) {
    if (writer != nullptr && (latest == nullptr || latest->stamp < writer->stamp)) latest = writer;
  }
  if (latest != nullptr) sides.kept = latest->operation;
  if (held->other) {
    sides.replaced = record.operation;
    sides.values = std::move(held->kept_values);
    sides.restored = true;
  }
  return sides;
}

std::vector<std::string> conflict_writer_ids(const show::ShowState& state,
                                             const show::ConflictRecord& record) {
  std::vector<std::string> ids;
  for (const show::LastWriter* writer : conflict_writers(state, record)) {
    if (writer != nullptr) ids.push_back(writer->operation);
  }
  return ids;
}

std::optional<std::string> conflict_finalisation(const show::ShowState& state,
                                                 const show::ConflictRecord& record,
                                                 const show::Operation* made) {
  if (made == nullptr) return std::nullopt;
  if (record.kind != ConflictKind::BeforeFinalised && record.kind != ConflictKind::FinalKept)
    return std::nullopt;
  // A change met while the class was final was kept out by the last
  // finalisation before it; one made before every finalisation that the
  // class kept out came late, and the late rule names the finalisation
  // that took it so.
  const show::Finalisation* found = nullptr;
  if (record.kind == ConflictKind::FinalKept) {
    // A phase counts as final when its class is.
    std::string parent;
    if (auto cls = state.classes.find(record.class_id);
        cls != state.classes.end() && cls->second.phase) {
      parent = cls->second.phase->of;
    }
    for (const show::Finalisation& finalisation : state.finalisations) {
      if (!(finalisation.stamp < made->stamp)) continue;
      if (finalisation.class_id == record.class_id || finalisation.class_id == parent) {
        found = &finalisation;
      }
    }
  }
  if (found == nullptr) found = show::deciding_finalisation(state, record.class_id, made->stamp);
  if (found == nullptr || found->operation.empty()) return std::nullopt;
  return found->operation;
}

std::set<std::string> read_conflicts_seen(const std::optional<std::string>& stored) {
  if (!stored) return {};
  try {
    std::vector<std::string> ids = parse_conflicts_seen(*stored);
    return {ids.begin(), ids.end()};
  } catch (const base::Failure&) {
    return {};
  }
}

EntryName conflict_entry_name(const show::ShowState& state, const std::string& class_id,
                              std::string_view text) {
  const std::optional<std::uint64_t> id = show::read_unsigned_text(text);
  if (!id) return EntryName{"", "", true};
  EntryName name = entry_name(state, *id);
  const show::Entry* entry = show::state_entry(state, *id);
  if (entry == nullptr) {
    // Removed since: the number it had in the class when it was removed.
    auto removed = state.removed_entries.find(*id);
    if (removed == state.removed_entries.end()) return name;
    auto number = removed->second.numbers.find(class_id);
    if (number != removed->second.numbers.end() && number->second)
      name.number = std::to_string(*number->second);
    return name;
  }
  const show::Start* start = start_of(state, class_id, *id);
  for (auto set_up = state.classes.begin(); !start && set_up != state.classes.end(); ++set_up) {
    if (set_up->second.published == entry->published) start = start_of(state, set_up->first, *id);
  }
  if (start && start->start_number) name.number = std::to_string(*start->start_number);
  return name;
}

nlohmann::json entry_item(const EntryName& name, std::string field, std::string kept,
                          std::string replaced) {
  return {{"field", std::move(field)}, {"kept", std::move(kept)},         {"number", name.number},
          {"removed", name.removed},   {"replaced", std::move(replaced)}, {"rider", name.rider}};
}

std::vector<nlohmann::json> start_number_conflict_items(const show::ShowState& state,
                                                        const std::vector<std::string>& numbers,
                                                        const std::vector<show::Start>& starts) {
  std::vector<nlohmann::json> items;
  for (const std::string& text : numbers) {
    std::optional<std::uint64_t> number = show::read_unsigned_text(text, UINT32_MAX);
    if (!number) continue;
    for (const show::Start& start : starts) {
      if (start.start_number != number) continue;
      EntryName name = entry_name(state, start.entry);
      name.number = std::to_string(*number);
      items.push_back(entry_item(name, "", name.number, ""));
    }
  }
  return items;
}

std::string class_setting_text(const show::ShowState& state, std::string_view path,
                               const nlohmann::json& value) {
  return views::setting_text(state, path, value);
}

std::vector<nlohmann::json> build_conflict_views(const std::vector<show::Operation>& operations,
                                                 const show::ShowState& state,
                                                 std::string_view device,
                                                 const std::set<std::string>& seen) {
  std::map<std::string_view, const show::Operation*> by_id;
  for (const show::Operation& operation : operations) by_id.emplace(operation.id, &operation);
  std::vector<nlohmann::json> views;
  views.reserve(state.conflict_records.size());
  for (const Records& records : cards_of(state.conflict_records, by_id)) {
    views.push_back(conflict_view(by_id, state, device, seen, records));
  }
  std::stable_sort(
      views.begin(), views.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
        const bool a_kept = !a.at("kept").is_null();
        const bool b_kept = !b.at("kept").is_null();
        if (a_kept != b_kept) return a_kept;
        if (a_kept) {
          const auto a_millis = a.at("kept").at("millis").get<std::uint64_t>();
          const auto b_millis = b.at("kept").at("millis").get<std::uint64_t>();
          if (a_millis != b_millis) return a_millis > b_millis;
        }
        return a.at("id").get_ref<const std::string&>() > b.at("id").get_ref<const std::string&>();
      });
  return views;
}

nlohmann::json run_conflicts(Office& office, std::string_view show) {
  nlohmann::json answer;
  with_open_show(office, show, [&](show::ShowStore& store) {
    const std::set<std::string> seen =
        read_conflicts_seen(show::store_meta_get(store, show::kMetaConflictsSeen));
    // Only the operations the conflict records name are read again, so a
    // show without conflicts answers without touching its log: the page asks
    // at every version.
    std::vector<std::string> ids;
    for (const show::ConflictRecord& record : store.state.conflict_records) {
      ids.push_back(record.operation);
      if (record.other) ids.push_back(*record.other);
      for (std::string& writer : conflict_writer_ids(store.state, record)) {
        ids.push_back(std::move(writer));
      }
    }
    std::vector<show::Operation> operations =
        ids.empty() ? std::vector<show::Operation>{} : show::store_operations_with_ids(store, ids);
    // The finalisations that kept a final class as it was, read once their
    // cards' own operations are at hand.
    std::vector<std::string> finalisations;
    {
      std::map<std::string_view, const show::Operation*> by_id;
      for (const show::Operation& operation : operations) by_id.emplace(operation.id, &operation);
      for (const show::ConflictRecord& record : store.state.conflict_records) {
        if (std::optional<std::string> id = kept_finalisation(store.state, record, by_id);
            id && !by_id.contains(*id)) {
          finalisations.push_back(std::move(*id));
        }
      }
    }
    if (!finalisations.empty()) {
      for (show::Operation& operation : show::store_operations_with_ids(store, finalisations)) {
        operations.push_back(std::move(operation));
      }
    }
    std::vector<nlohmann::json> views =
        build_conflict_views(operations, store.state, office.device_id(), seen);
    std::size_t unseen = 0;
    // A conflict settled since is not to review.
    for (const nlohmann::json& view : views) {
      if (!view.at("seen").get<bool>() && !view.at("settled").get<bool>()) ++unseen;
    }
    answer = {{"conflicts", std::move(views)}, {"unseen", unseen}};
  });
  return answer;
}

}  // namespace corvano::office
