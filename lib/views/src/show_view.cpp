/*
 * Turns a show's state into the data of its overview: the event, the classes grouped by day, the
 * published classes not yet set up, the combined rankings and the head counts. A shorter summary
 * holds the event and counts. The state is read through const references and stays unchanged.
 * Classes are sorted by day before they are grouped, because the grouping looks only at the last
 * day added. Counts of distinct riders and horses come from sorting the ids and dropping repeats.
 */
#include "corvano/views/show_view.hpp"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>

#include "class_row_parts.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/combined.hpp"
#include "corvano/show/start_numbers.hpp"
#include "corvano/show/view_orders.hpp"

namespace corvano::views {

using show::ShowState;

// Null when the state holds no event, so callers can build their views for such a show too.
std::optional<EventView> event_view(const ShowState& state) {
  if (!state.event) return std::nullopt;
  const show::Event& event = *state.event;
  EventView view{event.id,
                 event.number,
                 event.title,
                 event.place,
                 event.from,
                 event.to,
                 event.organiser,
                 event.disciplines,
                 event.fixed_start_numbers,
                 event.start_numbers_assigned};
  // A null class means no refusal. The two checks are independent, so both texts, one or neither
  // may be set.
  if (const show::Class* final = show::final_class_refusing_fixed_numbers(state)) {
    view.fixed_numbers_refusal = show::final_numbers_refusal(*final);
  }
  if (const show::Class* final = show::final_class_refusing_show_numbers(state)) {
    view.number_show_refusal = show::final_numbers_refusal(*final);
  }
  return view;
}

namespace {

// The sort must come first, since unique drops only equal neighbours: 7, 3, 7 becomes 3, 7, 7 and
// then 3, 7. The result can be binary searched, and its size is the number of distinct ids.
void sort_unique(std::vector<std::uint64_t>& ids) {
  std::ranges::sort(ids);
  ids.erase(std::ranges::unique(ids).begin(), ids.end());
}

}  // namespace

namespace detail {

// The caller supplies the entry count, so a list of rows can be counted in one pass. A missing
// scoring text becomes an empty string.
PublishedRow published_row(const show::PublishedClass& published, std::uint64_t entries) {
  return PublishedRow{published.id,
                      published.number,
                      published.date,
                      published.discipline,
                      published.category_text,
                      published.scoring_text.value_or(std::string()),
                      entries};
}

// The pointers refer into the state's own classes, so they must not outlive the state or a removal
// of classes from it. Classes that compare equal keep the order of the state's container.
std::vector<const show::Class*> classes_by_day(const ShowState& state) {
  std::vector<const show::Class*> classes;
  classes.reserve(state.classes.size());
  for (const auto& [class_id, cls] : state.classes) classes.push_back(&cls);
  std::ranges::stable_sort(classes, [](const show::Class* a, const show::Class* b) {
    return show::compare_classes_by_day(*a, *b);
  });
  return classes;
}

// Rows must arrive with equal dates next to each other. Dates A, A, B give two days, but A, B, A
// would give three, with A listed twice.
void add_day_row(ShowView& view, ClassRow row) {
  if (view.days.empty() || view.days.back().date != row.date) {
    view.days.push_back(Day{row.date, {}});
  }
  view.days.back().classes.push_back(std::move(row));
}

void add_combined_rows(const ShowState& state, ShowView& view) {
  for (const auto& [ranking_id, ranking] : state.combined) {
    view.combined.push_back(build_combined_row(state, ranking));
  }
}

}  // namespace detail

using detail::published_row;

PublishedRow build_published_row(const show::PublishedClass& published, const ShowState& state) {
  // Scans all entries for this one row; the list of classes not set up counts its rows together
  // instead.
  const auto entries = std::ranges::count(state.entries, published.id,
                                          [](const auto& item) { return item.second.published; });
  return published_row(published, static_cast<std::uint64_t>(entries));
}

// A published class is listed when no class of the show refers to its id. Rows come out in id
// order; the show view sorts them again for display.
std::vector<PublishedRow> collect_not_set_up(const ShowState& state) {
  std::vector<std::uint64_t> set_up;
  set_up.reserve(state.classes.size());
  for (const auto& [id, cls] : state.classes) set_up.push_back(cls.published);
  sort_unique(set_up);
  // The published classes of the rows by id, ascending, and their entries.
  std::vector<std::pair<std::uint64_t, const show::PublishedClass*>> listed;
  for (const auto& [id, published] : state.published_classes) {
    if (!std::ranges::binary_search(set_up, id)) listed.emplace_back(id, &published);
  }
  // The count at an index belongs to the listed class at the same index.
  std::vector<std::uint64_t> entries(listed.size(), 0);
  if (!listed.empty()) {
    for (const auto& [id, entry] : state.entries) {
      const auto row =
          std::ranges::lower_bound(listed, entry.published, std::less<>(),
                                   &std::pair<std::uint64_t, const show::PublishedClass*>::first);
      // The search yields the first id not below the entry's, which may be another class. With 4
      // and 9 listed, an entry for 6 lands on 9 and must not be counted, and one for 12 lands on
      // the end.
      if (row != listed.end() && row->first == entry.published) {
        ++entries[static_cast<std::size_t>(row - listed.begin())];
      }
    }
  }
  std::vector<PublishedRow> rows;
  rows.reserve(listed.size());
  for (std::size_t i = 0; i < listed.size(); ++i) {
    rows.push_back(published_row(*listed[i].second, entries[i]));
  }
  return rows;
}

CombinedRow build_combined_row(const ShowState& state, const show::CombinedRanking& ranking) {
  CombinedRow row;
  row.id = ranking.id;
  row.name = ranking.name;
  // Picks the method and tie texts by the ranking's method, writing into the row by reference.
  struct Method {
    CombinedRow& row;
    const show::CombinedRanking& ranking;
    void operator()(const show::CombinedMethod::Penalties& method) const {
      row.method = "penalties";
      struct Tie {
        CombinedRow& row;
        void operator()(const show::PenaltiesTie::None&) const { row.tie = "none"; }
        void operator()(const show::PenaltiesTie::Faults& tie) const {
          row.tie = "faults";
          row.tie_break = tie.class_id;
        }
        void operator()(const show::PenaltiesTie::Result& tie) const {
          row.tie = "result";
          row.tie_break = tie.class_id;
        }
      };
      std::visit(Tie{row}, method.tie.value);
    }
    void operator()(const show::CombinedMethod::Ranks& method) const {
      row.method = "ranks";
      row.tie = "rank";
      // Without a tie-break here the row's field stays as constructed; no class is put in its
      // place, unlike for percentages.
      if (!method.tie_break.empty()) row.tie_break = method.tie_break;
    }
    void operator()(const show::CombinedMethod::Percentages& method) const {
      row.method = "percentages";
      row.tie = "percentage";
      if (method.tie_break) {
        // A named class wins; otherwise the ranking's first class breaks ties. With no classes at
        // all the field stays unset.
        row.tie_break = *method.tie_break;
      } else if (!ranking.classes.empty()) {
        row.tie_break = ranking.classes.front();
      }
    }
  };
  std::visit(Method{row, ranking}, ranking.method.value);
  for (const std::string& class_id : ranking.classes) {
    const auto cls = state.classes.find(class_id);
    if (cls == state.classes.end()) {
      // A class the show does not hold still gets its place in the list, with its id as the number
      // and an empty date.
      row.classes.push_back(CombinedClass{class_id, class_id, ""});
    } else {
      row.classes.push_back(CombinedClass{class_id, cls->second.number, cls->second.date});
    }
  }
  row.number = show::combined_ranking_number(state, ranking.id);
  return row;
}

ShowView build_show_view(const ShowState& state, const std::string& id) {
  ShowView view;
  view.id = id;
  view.event = event_view(state);

  // Built once before the loop and then asked for each class.
  const detail::ShowRowCounts counts(state);
  for (const show::Class* cls : detail::classes_by_day(state)) {
    detail::add_day_row(view, detail::build_class_row(state, *cls, counts.of(*cls)));
  }

  view.not_set_up = collect_not_set_up(state);
  // Stable, so rows that compare equal stay in id order.
  std::ranges::stable_sort(view.not_set_up, show::compare_not_set_up_rows<PublishedRow>);

  std::vector<std::uint64_t> riders;
  std::vector<std::uint64_t> horses;
  riders.reserve(state.entries.size());
  horses.reserve(state.entries.size());
  for (const auto& [entry_id, entry] : state.entries) {
    riders.push_back(entry.rider);
    // Entries without a horse or with a guest horse add nothing to the horse count. Three entries
    // with riders 5, 5, 8 and horses 1, none, 1 give 3 entries, 2 riders and 1 horse.
    if (entry.horse && !entry.guest_horse) horses.push_back(*entry.horse);
  }
  sort_unique(riders);
  sort_unique(horses);
  view.entries = state.entries.size();
  view.riders = riders.size();
  view.horses = horses.size();
  detail::add_combined_rows(state, view);
  return view;
}

ShowSummary build_show_summary(const std::string& id, const ShowState& state, bool rehearsal,
                               bool training) {
  ShowSummary summary;
  summary.id = id;
  summary.event = event_view(state);
  summary.entries = state.entries.size();
  summary.classes = state.classes.size();
  // The classes with results (`show::class_has_results`), each once, among
  // the classes that any result or sheet names.
  std::set<std::string> named;
  // The first part of each key is the class id. The set keeps a class found in several containers
  // from being counted twice.
  for (const auto& [key, result] : state.results) named.insert(key.first);
  for (const auto& [key, result] : state.team_results) named.insert(key.first);
  for (const auto& [key, sheet] : state.team_sheets) named.insert(std::get<0>(key));
  for (const auto& [key, sheet] : state.sheets) named.insert(std::get<0>(key));
  std::size_t with_results = 0;
  for (const std::string& class_id : named) {
    if (show::class_has_results(state, class_id)) ++with_results;
  }
  // This is a number of classes, not of single results.
  summary.results = with_results;
  summary.rehearsal = rehearsal;
  summary.training = training;
  return summary;
}

}  // namespace corvano::views
