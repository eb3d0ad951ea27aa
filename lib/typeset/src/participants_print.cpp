// The participants print: every rider of the show with their horses and,
// for each horse, the classes it goes in with the start numbers, from the
// rows of the participants view.

#include <algorithm>
#include <map>
#include <tuple>

#include "corvano/show/sort_keys.hpp"
#include "corvano/typeset/list_prints.hpp"
#include "joined.hpp"
#include "list_values.hpp"

namespace corvano::typeset {

using nlohmann::json;

std::vector<std::string> format_participant_starts(const std::vector<views::StartRef>& starts) {
  std::vector<std::string> texts;
  for (const views::StartRef& start : starts) {
    texts.push_back(start.start_number
                        ? start.number + " (#" + std::to_string(*start.start_number) + ")"
                        : start.number);
  }
  return texts;
}

std::vector<std::string> format_each_item(std::vector<std::string> texts) {
  for (std::string& text : texts) text += " NS";
  return texts;
}

json participant_horse_row(std::string horse, const std::vector<std::string>& classes) {
  return json{{"horse", std::move(horse)}, {"classes", join_all(classes, " · ")}};
}

namespace {

// Where a class piece stands in the list of a horse's classes: by the
// class's date, the leading number of its class number, the number text,
// then a phase by its place among its class's phases.
using PieceKey = std::tuple<std::string_view, std::uint32_t, std::string_view, std::size_t>;

struct Piece {
  PieceKey key;
  std::string text;
};

PieceKey start_piece_key(const show::ShowState& state, const views::StartRef& start) {
  std::size_t phase = 0;
  const auto cls = state.classes.find(start.class_id);
  if (cls != state.classes.end() && cls->second.phase) {
    const auto parent = state.classes.find(cls->second.phase->of);
    if (parent != state.classes.end()) {
      phase = static_cast<std::size_t>(std::ranges::find(parent->second.phases, start.class_id) -
                                       parent->second.phases.begin());
    }
  }
  return {start.date, show::leading_number_key(start.number), start.number, phase};
}

PieceKey row_piece_key(const show::ShowState& state, const views::EntryRow& row) {
  const auto published = state.published_classes.find(row.published);
  const std::string_view date =
      published == state.published_classes.end() ? std::string_view() : published->second.date;
  return {date, show::leading_number_key(row.class_number), row.class_number, 0};
}

// The pieces in class order, each text once: the phases of a class that a
// horse goes in with one start number read as one piece.
std::vector<std::string> ordered_pieces(std::vector<Piece> pieces) {
  std::ranges::stable_sort(pieces, {}, &Piece::key);
  std::vector<std::string> texts;
  for (Piece& piece : pieces) {
    if (std::ranges::find(texts, piece.text) == texts.end()) texts.push_back(std::move(piece.text));
  }
  return texts;
}

}  // namespace

PrintDocument build_participants_print(const show::ShowState& state, Language language,
                                       std::string_view printed) {
  const std::vector<views::EntryRow> rows = views::build_entry_rows(state);
  json riders = json::array();
  for (std::size_t begin = 0; begin < rows.size();) {
    std::size_t end = begin;
    std::map<std::string, std::vector<Piece>> horses;  // by name, in byte order
    for (; end < rows.size() && rows[end].rider_id == rows[begin].rider_id; ++end) {
      const views::EntryRow& row = rows[end];
      std::vector<std::string> texts = row.starts.empty()
                                           ? std::vector<std::string>{row.class_number}
                                           : format_participant_starts(row.starts);
      if (row.not_starting) texts = format_each_item(std::move(texts));
      std::vector<Piece>& pieces = horses[row.horse];
      for (std::size_t i = 0; i < texts.size(); ++i) {
        const PieceKey key =
            row.starts.empty() ? row_piece_key(state, row) : start_piece_key(state, row.starts[i]);
        pieces.push_back({key, std::move(texts[i])});
      }
    }
    json horse_rows = json::array();
    for (auto& [horse, pieces] : horses)
      horse_rows.push_back(participant_horse_row(horse, ordered_pieces(std::move(pieces))));
    riders.push_back(json{{"rider", rows[begin].rider},
                          {"rider_sub", joined({rows[begin].town, rows[begin].club}, " · ")},
                          {"horses", std::move(horse_rows)}});
    begin = end;
  }
  std::string title = print_word("Participants", "Teilnehmer", language);
  json data = print_event_head(state, language, title, printed);
  data["riders"] = std::move(riders);
  return PrintDocument{.title = std::move(title), .data = std::move(data), .template_number = 4};
}

}  // namespace corvano::typeset
