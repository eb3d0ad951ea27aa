/*
 * Turns a state into lines of text through `put` overloads that append one kind of value each to a
 * shared buffer. The `add_` helpers lay out whole containers on top of them, and
 * `write_state_digest` calls these in a fixed order. The text has to depend on content alone, so
 * hashed maps are sorted by key first, and indexes that answer with pointers are checked against
 * the map they point into, which puts a verdict in the text instead of addresses.
 */
#include "support/state_digest.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <vector>

#include "corvano/base/json_record.hpp"
#include "corvano/base/json_text.hpp"
#include "corvano/base/json_value.hpp"

namespace corvano::show::testing_support {

namespace {

using base::json::to_text;

// Every piece is appended to the digest in place: the digest of a large state
// is taken twice per operation in the round-trip tests, and texts returned and
// joined copied each record's text several times more.

void put(std::string& out, std::uint64_t n) {
  out += std::to_string(n);
}
void put(std::string& out, std::uint32_t n) {
  out += std::to_string(n);
}
void put(std::string& out, const std::string& s) {
  out += s;
}
// A record or enum with a form: its compact JSON text, written into the digest.
template <class T>
auto put(std::string& out, const T& value) -> decltype(base::json::form_of<T>(), void()) {
  // The return type names `form_of<T>()`, so this template drops out of overload resolution where
  // that expression is ill-formed. A non-template overload that matches equally well wins over it.
  base::json::TextWriter writer(out);
  base::json::form_of<T>().write(&value, writer);
}
void put(std::string& out, const nlohmann::json& v) {
  out += base::json::json_value_to_text(v);
}
void put(std::string& out, const Decimal& d) {
  out += d.to_string();
}
// Written in the same "first|second" shape as a pair key.
void put(std::string& out, const RankKey& k) {
  out += k.class_id;
  out += '|';
  put(out, k.competitor);
}
void put(std::string& out, const ResultRecord& r) {
  // The "-" keeps an unset `out` apart from one that is set to 0.
  out += r.out ? std::to_string(*r.out) : "-";
  for (const auto& [field, value] : r.values) {
    out += ' ';
    out += field;
    out += '=';
    out += value.to_string();
  }
}
void put(std::string& out, const HandRank& r) {
  out += std::to_string(r.rank);
  out += ' ';
  out += r.reason;
}
void put(std::string& out, const UploadRecord& r) {
  out += r.author;
  out += ' ';
  out += r.operation;
  out += ' ';
  out += std::to_string(r.millis);
}
void put(std::string& out, const LastWriter& w) {
  put(out, w.stamp);
  out += ' ';
  out += w.operation;
}
void put(std::string& out, const std::vector<std::string>& s) {
  // The comma follows each text instead of standing between them, so an empty list gives nothing
  // while a list of one empty text gives ",".
  for (const std::string& x : s) {
    out += x;
    out += ',';
  }
}
void put(std::string& out, const OperationIds& s) {
  put(out, s.sorted());
}
void put(std::string& out, const SortedIds& s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    out += s[i];
    out += ',';
  }
}
void put(std::string& out, const std::vector<nlohmann::json>& rows) {
  for (const nlohmann::json& row : rows) {
    put(out, row);
    out += ',';
  }
}
// The parts are looked up by unqualified calls, and argument-dependent lookup does not search this
// namespace for types of other namespaces. An overload for such a part must therefore be declared
// above this template, or the call will not find it.
template <class A, class B>
void put(std::string& out, const std::pair<A, B>& p) {
  put(out, p.first);
  out += '|';
  put(out, p.second);
}
template <class A, class B, class C>
void put(std::string& out, const std::tuple<A, B, C>& t) {
  put(out, std::get<0>(t));
  out += '|';
  put(out, std::get<1>(t));
  out += '|';
  put(out, std::get<2>(t));
}

// For pieces inside a longer concatenation, where `put` cannot append in place. It costs one
// temporary string per call.
template <class T>
std::string text(const T& value) {
  std::string out;
  put(out, value);
  return out;
}

// One indented line per record: a pair key ("A", 3) starts the line as "  A|3 => ".
template <class Key, class Value>
void add_entry(std::string& out, const Key& key, const Value& value) {
  out += "  ";
  put(out, key);
  out += " => ";
  put(out, value);
  out += '\n';
}

// Takes the map's own iteration order, so it suits ordered maps; a hashed one needs
// `add_hashed_map`. The name is written for an empty map too, which keeps the sections apart.
template <class Map>
void add_map(std::string& out, const char* name, const Map& map) {
  out += name;
  out += ":\n";
  for (const auto& [key, value] : map) add_entry(out, key, value);
}

// An index by id against the map it points into: whole (it finds every
// record where the map holds it, and holds no other id), partial (the
// records it finds are where the map holds them, and it holds no other id;
// the finds then look in the map, as in a copy of a state) or broken, with
// each id it finds elsewhere.
template <class Record>
void add_id_index(std::string& out, const char* name, const IdIndex<Record>& index,
                  const std::map<std::uint64_t, Record>& map) {
  out += name;
  std::size_t found = 0;
  for (const auto& [id, record] : map) {
    const Record* indexed = index.find(id);
    // Compared by address, not by content: an equal record that lives in another map, such as the
    // source of a copied state, counts as elsewhere.
    if (indexed == &record) {
      ++found;
    } else if (indexed != nullptr) {
      out += " elsewhere ";
      put(out, id);
    }
  }
  // Ids that the map lacks or that point elsewhere raise `size()` above `found`. With 3 records,
  // an index of 2 right ids is partial, and one of 3 ids with 2 right is broken. An empty index is
  // whole for an empty map and partial for any other.
  if (index.size() != found) {
    out += " broken\n";
  } else {
    out += found == map.size() ? " whole\n" : " partial\n";
  }
}

// The index of results by class against the results map, as `add_id_index`
// tells it.
void add_result_index(std::string& out, const ClassResultIndex& index,
                      const std::map<ResultKey, ResultRecord>& results) {
  out += "result_index";
  std::size_t found = 0;
  for (const auto& [key, record] : results) {
    const auto* pairs = index.of_class(key.first);
    if (pairs == nullptr) continue;
    // The binary search needs the pairs of a class in ascending id order. A pair that it misses
    // because of a wrong order leaves `found` short, so the index ends up as broken.
    const auto held = std::lower_bound(
        pairs->begin(), pairs->end(), key.second,
        [](const ClassResultIndex::Pair& pair, std::uint64_t id) { return pair.first < id; });
    // The search stops at the first id that is not smaller, which may be a later one: looking for
    // 5 among 3 and 7 stops at 7, and the result counts as not indexed.
    if (held == pairs->end() || held->first != key.second) continue;
    if (held->second == &record) {
      ++found;
    } else {
      out += " elsewhere ";
      put(out, key.first);
      out += ' ';
      put(out, key.second);
    }
  }
  if (index.size() != found) {
    out += " broken\n";
  } else {
    out += found == results.size() ? " whole\n" : " partial\n";
  }
}

// A hashed map, in key order.
template <class Value>
void add_hashed_map(std::string& out, const char* name,
                    const std::unordered_map<std::string, Value>& map) {
  // Pointers to the map's own entries spare a copy of each record. They stay valid because the map
  // is not changed while they are in use.
  std::vector<const typename std::unordered_map<std::string, Value>::value_type*> entries;
  entries.reserve(map.size());
  for (const auto& entry : map) entries.push_back(&entry);
  // Two equal hashed maps may iterate in different orders. Keys are unique, so sorting by key
  // leaves no ties and gives one order for equal content.
  std::sort(entries.begin(), entries.end(),
            [](const auto* a, const auto* b) { return a->first < b->first; });
  out += name;
  out += ":\n";
  for (const auto* entry : entries) add_entry(out, entry->first, entry->second);
}

}  // namespace

std::string state_digest(const ShowState& state) {
  std::string out;
  write_state_digest(state, out);
  return out;
}

// A field of the state that is not written here can differ without the digests differing, so a new
// field needs its own line. Order matters only in that both digests must come from the same
// sequence.
void write_state_digest(const ShowState& s, std::string& out) {
  out.clear();
  out += "event: ";
  out += s.event ? to_text(*s.event) : std::string("-");
  out += '\n';
  add_map(out, "published_classes", s.published_classes);
  add_map(out, "persons", s.persons);
  add_id_index(out, "person_index", s.person_index, s.persons);
  add_map(out, "contacts", s.contacts);
  add_map(out, "notes", s.notes);
  add_map(out, "horses", s.horses);
  add_id_index(out, "horse_index", s.horse_index, s.horses);
  add_map(out, "entries", s.entries);
  for (const auto& [id, entry] : s.entries) {
    // Entries whose texts are not derived get no line at all, so two states that differ only in
    // this have different digests.
    if (!entry.texts.derived()) continue;
    out += "texts " + std::to_string(id);
    for (std::size_t i = 0; i < EntryTexts::kItems; ++i) {
      const auto text = entry.texts.find(static_cast<EntryTexts::Item>(i));
      // The brackets keep an empty text, " []", apart from an item that is not there, " -".
      out += text ? " [" + std::string(*text) + "]" : std::string(" -");
    }
    out += '\n';
  }
  for (const auto& [published, entry] : s.entries_by_published.pairs()) {
    out += "by_published " + std::to_string(published) + " " + std::to_string(entry) + "\n";
  }
  add_id_index(out, "entry_index", s.entry_index, s.entries);
  add_map(out, "delivered_entries", s.delivered_entries);
  // Written in the order held, so the same notices in another order give another digest. The same
  // goes for the records, finalisations, conflicts and renumberings below.
  for (const DeliveryNotice& n : s.delivery_notices) {
    out += "notice " + n.operation + " " + n.text + " " + std::to_string(n.entry) + "\n";
  }
  add_map(out, "teams", s.teams);
  add_map(out, "scoring_tables", s.scoring_tables);
  add_map(out, "programmes", s.programmes);
  add_map(out, "reasons", s.reasons);
  add_map(out, "categories", s.categories);
  add_map(out, "master", s.master);
  for (std::uint64_t p : s.local_address_persons) out += "local " + std::to_string(p) + "\n";
  add_map(out, "classes", s.classes);
  add_map(out, "start_lists", s.start_lists);
  add_map(out, "assignments", s.assignments);
  out += "roles: " + to_text(s.roles) + "\n";
  add_map(out, "officials", s.officials);
  add_map(out, "results", s.results);
  add_result_index(out, s.result_index, s.results);
  add_map(out, "sheets", s.sheets);
  add_map(out, "aside_sheets", s.aside_sheets);
  add_map(out, "team_results", s.team_results);
  add_map(out, "team_sheets", s.team_sheets);
  add_map(out, "combined", s.combined);
  add_map(out, "prizes", s.prizes);
  add_map(out, "uploads", s.uploads);
  add_map(out, "ranks", s.ranks);
  add_map(out, "jury_penalties", s.jury_penalties);
  add_map(out, "class_changed_at", s.class_changed_at);
  add_map(out, "published_changed_at", s.published_changed_at);
  // The kind is cast to its number, since `std::to_string` takes no scoped enum. An absent `other`
  // becomes "-".
  for (const ConflictRecord& r : s.conflict_records) {
    out += "record " + r.id + " " + r.operation + " " + r.class_id + " " +
           std::to_string(static_cast<int>(r.kind)) + " " + r.message + " " +
           r.other.value_or("-") + " " + to_text(r.items) + " " + text(r.detail) + "\n";
  }
  add_map(out, "class_result_operations", s.class_result_operations);
  add_map(out, "entry_edit_operations", s.entry_edit_operations);
  for (const Finalisation& f : s.finalisations) {
    out += "finalisation " + f.class_id + " " + to_text(f.stamp) + " " + text(f.based_on) + " " +
           to_text(f.listed_entries) + " " + text(f.entry_edits);
    // The marks vary in number, so they close the line, after the fields that are present for each
    // finalisation.
    for (const Stamp& mark : f.last_seen) out += " " + to_text(mark);
    out += "\n";
  }
  for (const auto& [device, at] : s.device_marks) {
    out += "device_mark " + device + " " + std::to_string(at.first) + ":" +
           std::to_string(at.second) + "\n";
  }
  out += "finalisation_index " + std::to_string(s.finalisation_index.count) + "\n";
  // Positions are plain numbers that mean the same in a copied state, so they are written as held
  // and need no check by address as the pointer indexes do.
  for (const auto& [class_id, positions] : s.finalisation_index.by_class) {
    out += "  " + class_id;
    for (std::size_t position : positions) out += " " + std::to_string(position);
    out += "\n";
  }
  add_map(out, "conflict_record_counts", s.conflict_record_counts);
  // Hashed in the state: digested in key order.
  add_hashed_map(out, "last_writers", s.last_writers);
  out += "last_stamp: " + (s.last_stamp ? to_text(*s.last_stamp) : std::string("-")) + "\n";
  for (const Conflict& c : s.conflicts) out += "conflict " + c.operation + " " + c.message + "\n";
  for (const Renumbered& r : s.renumbered) {
    out += "renumbered " + r.operation + " " + r.class_id + " " + std::to_string(r.entry) + " " +
           std::to_string(r.from) + " " + std::to_string(r.to) + "\n";
  }
  for (const auto& [id, removed] : s.removed_entries) {
    out += "removed " + std::to_string(id) + " " + to_text(removed.entry) + " " + removed.device;
    // A class without a number is still listed, as "id=-", so it differs from a class that is
    // missing from the removed entry.
    for (const auto& [class_id, number] : removed.numbers) {
      out += " " + class_id + "=" + (number ? std::to_string(*number) : std::string("-"));
    }
    out += "\n";
  }
}

}  // namespace corvano::show::testing_support
