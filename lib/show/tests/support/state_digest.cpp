#include "support/state_digest.hpp"

#include <nlohmann/json.hpp>

#include "corvano/base/json_record.hpp"
#include "corvano/base/json_value.hpp"

namespace corvano::show::testing_support {

namespace {

using base::json::to_text;

std::string text(std::uint64_t n) {
  return std::to_string(n);
}
std::string text(std::uint32_t n) {
  return std::to_string(n);
}
std::string text(const std::string& s) {
  return s;
}
std::string text(const nlohmann::json& v) {
  return base::json::json_value_to_text(v);
}
std::string text(const Decimal& d) {
  return d.to_string();
}
std::string text(const Upload& u) {
  return to_text(u);
}
std::string text(const RankKey& k) {
  return k.class_id + "|" + to_text(k.competitor);
}
std::string text(const ResultRecord& r) {
  std::string out = r.out ? std::to_string(*r.out) : "-";
  for (const auto& [field, value] : r.values) out += " " + field + "=" + value.to_string();
  return out;
}
std::string text(const HandRank& r) {
  return std::to_string(r.rank) + " " + r.reason;
}
std::string text(const UploadRecord& r) {
  return r.author + " " + r.operation + " " + std::to_string(r.millis);
}
std::string text(const LastWriter& w) {
  return to_text(w.stamp) + " " + w.operation;
}
std::string text(const std::vector<std::string>& s) {
  std::string out;
  for (const std::string& x : s) out += x + ",";
  return out;
}
std::string text(const OperationIds& s) {
  return text(s.sorted());
}
std::string text(const std::vector<nlohmann::json>& rows) {
  std::string out;
  for (const nlohmann::json& row : rows) out += text(row) + ",";
  return out;
}
template <class A, class B>
std::string text(const std::pair<A, B>& p) {
  return text(p.first) + "|" + text(p.second);
}
template <class A, class B, class C>
std::string text(const std::tuple<A, B, C>& t) {
  return text(std::get<0>(t)) + "|" + text(std::get<1>(t)) + "|" + text(std::get<2>(t));
}
template <class T>
auto text(const T& record) -> decltype(to_text(record)) {
  return to_text(record);
}

template <class Map>
void add_map(std::string& out, const char* name, const Map& map) {
  out += name;
  out += ":\n";
  // Appended piece by piece: the digest of a large state is taken once per
  // operation in the round-trip tests, and joined temporaries copied each
  // record's text three more times.
  for (const auto& [key, value] : map) {
    out += "  ";
    out += text(key);
    out += " => ";
    out += text(value);
    out += '\n';
  }
}

}  // namespace

std::string state_digest(const ShowState& s) {
  std::string out = "event: " + (s.event ? to_text(*s.event) : std::string("-")) + "\n";
  add_map(out, "published_classes", s.published_classes);
  add_map(out, "persons", s.persons);
  add_map(out, "contacts", s.contacts);
  add_map(out, "notes", s.notes);
  add_map(out, "horses", s.horses);
  add_map(out, "entries", s.entries);
  add_map(out, "delivered_entries", s.delivered_entries);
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
  for (const ConflictRecord& r : s.conflict_records) {
    out += "record " + r.id + " " + r.operation + " " + r.class_id + " " +
           std::to_string(static_cast<int>(r.kind)) + " " + r.message + " " +
           r.other.value_or("-") + " " + to_text(r.items) + " " + text(r.detail) + "\n";
  }
  add_map(out, "class_result_operations", s.class_result_operations);
  for (const Finalisation& f : s.finalisations) {
    out += "finalisation " + f.class_id + " " + to_text(f.stamp) + " " + text(f.based_on) + "\n";
  }
  out += "finalisation_index " + std::to_string(s.finalisation_index.count) + "\n";
  for (const auto& [class_id, positions] : s.finalisation_index.by_class) {
    out += "  " + class_id;
    for (std::size_t position : positions) out += " " + std::to_string(position);
    out += "\n";
  }
  add_map(out, "conflict_record_counts", s.conflict_record_counts);
  // Hashed in the state: digested in key order.
  add_map(out, "last_writers",
          std::map<std::string, LastWriter>(s.last_writers.begin(), s.last_writers.end()));
  out += "last_stamp: " + (s.last_stamp ? to_text(*s.last_stamp) : std::string("-")) + "\n";
  for (const Conflict& c : s.conflicts) out += "conflict " + c.operation + " " + c.message + "\n";
  return out;
}

}  // namespace corvano::show::testing_support
