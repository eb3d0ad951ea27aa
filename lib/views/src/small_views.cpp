/*
 * Builds small read-only views from the show state: horse rows, the sending overview, the facts of
 * one published class, the days of a show and the names of judges. The functions keep nothing
 * between calls, and what they look up comes from the state passed in. The sending overview takes
 * its class rows from the show view, in that view's order, and adds to them the records kept in
 * the state's uploads. Lookups that find nothing give an empty optional, a null or a substitute
 * text instead of throwing.
 */
#include "corvano/views/small_views.hpp"

#include <algorithm>
#include <charconv>

#include "corvano/base/failure.hpp"
#include "corvano/show/result_fields.hpp"
#include "corvano/views/overall_view.hpp"
#include "corvano/views/show_view.hpp"

namespace corvano::views {

using show::ShowState;

namespace {

// An empty result means that the state holds no record of this upload, so callers can tell "not
// sent" from a sending at time zero.
std::optional<SentView> sent_view(const ShowState& state, show::Upload upload) {
  const auto found = state.uploads.find(upload);
  if (found == state.uploads.end()) return std::nullopt;
  return SentView{found->second.millis, found->second.author};
}

struct Date {
  int year = 0;
  int month = 0;
  int day = 0;
};

// The whole text has to be a number: empty text, trailing characters and a value too large for an
// int all give nothing.
std::optional<int> digits(std::string_view text) {
  int value = 0;
  if (text.empty()) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Reads only the first ten characters, so a date followed by a time is accepted:
// "2024-05-01T09:00" gives 2024, 5, 1.
std::optional<Date> read_date(std::string_view text) {
  if (text.size() < 10) return std::nullopt;
  const std::string_view head = text.substr(0, 10);
  if (head[4] != '-' || head[7] != '-') return std::nullopt;
  // std::from_chars takes a leading minus, so without this check a year such as "-123" would pass
  // as a number.
  for (const std::size_t at : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (head[at] < '0' || head[at] > '9') return std::nullopt;
  }
  const auto year = digits(head.substr(0, 4));
  const auto month = digits(head.substr(5, 2));
  const auto day = digits(head.substr(8, 2));
  if (!year || !month || !day) return std::nullopt;
  return Date{*year, *month, *day};
}

int days_in_month(int year, int month) {
  switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2:
      // Century years are leap years only when divisible by 400: 2000 and 2024 give 29, 1900 gives
      // 28.
      return (year % 400 == 0 || (year % 4 == 0 && year % 100 != 0)) ? 29 : 28;
    default:
      return 31;
  }
}

bool before(const Date& a, const Date& b) {
  return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
}

}  // namespace

HorseRow build_horse_row(const show::Horse& horse) {
  return HorseRow{horse.id, horse.name, horse.signalement, horse.owner};
}

std::vector<HorseRow> build_horse_rows(const ShowState& state) {
  std::vector<HorseRow> rows;
  rows.reserve(state.horses.size());
  for (const auto& [id, horse] : state.horses) rows.push_back(build_horse_row(horse));
  // Being stable, the sort leaves horses of the same name in the order in which the state holds
  // them.
  std::ranges::stable_sort(rows, {}, &HorseRow::name);
  return rows;
}

// The caller passes the same set for all rows of one view, starting empty; it carries which
// published classes have already had a row. A row whose class is not in the state gives nothing
// and leaves the set alone.
std::optional<SendRow> build_send_row(const ClassRow& row, const ShowState& state,
                                      std::set<std::uint64_t>& listed) {
  const auto cls = state.classes.find(row.id);
  if (cls == state.classes.end()) return std::nullopt;
  const std::uint64_t published = cls->second.published;
  SendRow send;
  send.class_row = row;
  // A class made of phases has its results in its overall, a line each,
  // which its send sends.
  if (!cls->second.phases.empty()) {
    send.class_row.results = build_overall_view(state, row.id).lines.size();
  }
  send.results_sent = sent_view(state, show::Upload{show::Upload::Results{row.id}});
  send.results_changed = row.results_changed;
  // True only for the first row of a published class: with two classes set up from 7, the first
  // gets true and the second false, as 7 is then in the set.
  send.lists_here = listed.insert(published).second;
  send.start_lists_sent = sent_view(state, show::Upload{show::Upload::StartLists{published}});
  send.start_lists_changed = row.start_lists_changed;
  return send;
}

namespace {

// Every sending of start lists or of a class's results carries the event's
// update as well (withdrawals and combined rankings do not): the event counts
// as sent at the latest of its own sending and those.
std::optional<SentView> event_sent_view(const ShowState& state) {
  std::optional<SentView> latest = sent_view(state, show::Upload{show::Upload::Event{}});
  for (const auto& [upload, record] : state.uploads) {
    const bool carries_event = std::holds_alternative<show::Upload::StartLists>(upload.value) ||
                               std::holds_alternative<show::Upload::Results>(upload.value);
    if (!carries_event) continue;
    // The author moves along with the time: an event sent at 100 and results sent at 250 give 250
    // and the results' author. On equal times the one found first stays, so the event's own
    // sending wins a tie.
    if (!latest || record.millis > latest->millis) latest = SentView{record.millis, record.author};
  }
  return latest;
}

}  // namespace

SendingView build_sending_view(const ShowState& state) {
  SendingView view;
  view.event_sent = event_sent_view(state);
  std::set<std::uint64_t> listed;
  for (const Day& day : build_show_view(state, "").days) {
    for (const ClassRow& row : day.classes) {
      if (auto send = build_send_row(row, state, listed)) view.rows.push_back(std::move(*send));
    }
  }
  return view;
}

// An unknown published class gives a JSON null, not an empty object.
nlohmann::json published_class_facts(const ShowState& state, std::uint64_t published) {
  const auto found = state.published_classes.find(published);
  if (found == state.published_classes.end()) return nullptr;
  const show::PublishedClass& pc = found->second;
  std::uint64_t total = 0;
  std::uint64_t hors_concours = 0;
  std::uint64_t not_starting = 0;
  std::uint64_t waiting_list = 0;
  std::uint64_t organiser_places = 0;
  std::uint64_t withdrawn = 0;
  std::uint64_t wrong = 0;
  // The counts overlap, so they need not add up to the total: a waiting-list entry that is also
  // hors concours raises both, and the total by one.
  for (const auto& [id, entry] : state.entries) {
    if (entry.published != published) continue;
    ++total;
    if (entry.hors_concours) ++hors_concours;
    if (entry.status == show::EntryStatus::NotStarting) ++not_starting;
    if (entry.waiting_list) ++waiting_list;
    if (entry.organiser_place) ++organiser_places;
    if (entry.fed_status == "abgemeldet") ++withdrawn;
    if (entry.fed_status == "falschnennung") ++wrong;
  }
  nlohmann::json facts = nlohmann::json::object();
  facts["id"] = pc.id;
  facts["number"] = pc.number;
  facts["discipline"] = pc.discipline;
  facts["category"] = pc.category;
  facts["category_text"] = pc.category_text;
  facts["levels"] = pc.levels;
  facts["has_levels"] = pc.discipline != "F" && pc.discipline != "CD" && pc.discipline != "FA";
  facts["description"] = pc.description;
  // Absent optional values are written as null, so the key is there either way.
  facts["fee"] = pc.fee ? nlohmann::json(pc.fee->to_string()) : nlohmann::json(nullptr);
  facts["scoring_text"] = pc.scoring_text ? nlohmann::json(*pc.scoring_text) : nullptr;
  facts["team_size"] = pc.team_size ? nlohmann::json(*pc.team_size) : nullptr;
  facts["counts"] = {{"total", total},
                     {"hors_concours", hors_concours},
                     {"not_starting", not_starting},
                     {"waiting_list", waiting_list},
                     {"organiser_places", organiser_places},
                     {"withdrawn", withdrawn},
                     {"wrong", wrong}};
  return facts;
}

// Both ends are included: "2024-02-28" to "2024-03-01" gives three days, with the 29th between. An
// unreadable date or an end before the start gives an empty list.
std::vector<std::string> show_days(std::string_view from, std::string_view to) {
  std::vector<std::string> days;
  const auto first = read_date(from);
  const auto last = read_date(to);
  if (!first || !last || before(*last, *first)) return days;
  Date day = *first;
  // At most 31 days are listed, however far apart the dates are.
  while (days.size() < 31 && !before(*last, day)) {
    days.push_back(base::fill("{:04}-{:02}-{:02}", day.year, day.month, day.day));
    // The month's length is taken before the month moves on. From 31 December the day becomes 32,
    // which is over 31, so it turns to 1; month 13 then turns to 1 and the year goes up.
    if (++day.day > days_in_month(day.year, day.month)) {
      day.day = 1;
      if (++day.month > 12) {
        day.month = 1;
        ++day.year;
      }
    }
  }
  return days;
}

std::string format_class_number(const base::Decimal& seconds) {
  return show::clock_text(seconds);
}

// Gives the full name and the town. A record among the persons wins over one among the officials,
// and an id found in neither still gives a text to show, such as "#42" with an empty town.
std::pair<std::string, std::string> find_person_and_official(const ShowState& state,
                                                             std::uint64_t person) {
  const auto found = state.persons.find(person);
  if (found != state.persons.end()) {
    return {found->second.first_name + " " + found->second.last_name, found->second.town};
  }
  const auto official = state.officials.find(person);
  if (official != state.officials.end()) {
    return {official->second.first_name + " " + official->second.last_name, official->second.town};
  }
  return {"#" + std::to_string(person), ""};
}

// An assignment without a letter gets an empty one, and the town found with the name is dropped.
JudgeView judge_view(const show::Assignment& assignment, const ShowState& state) {
  return JudgeView{assignment.id, assignment.letter.value_or(std::string()),
                   find_person_and_official(state, assignment.person).first};
}

}  // namespace corvano::views
