#pragma once
// One class's start list as the page, the prints and the Excel export show
// it: the class row, a line per rider, team, heading or break in start order
// with numbers, times, values carried over from the qualifier and the
// optional per-rider details, the entries on no start list yet, and the
// duration of the class's test.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/base/json_form.hpp"
#include "corvano/show/state.hpp"
#include "corvano/views/class_row.hpp"

namespace corvano::views {

struct StartLineTeam {
  std::string team;
  std::string name;
  std::optional<std::string> time;
  bool not_starting = false;
};

// A heading, free line, level heading ("level") or break ("pause").
struct StartLineText {
  std::string text;
  std::optional<std::string> level;
  std::optional<std::vector<std::string>> pause;
};

// The optional details of a rider line ("more"): at most one text under
// each of a fixed set of keys, all texts in one buffer, so that a line's
// details cost one allocation; written as an object of strings in key order.
class StartLineDetails {
 public:
  // The keys, in the byte order of their names.
  enum class Key : std::uint8_t {
    Breeder,
    Dam,
    DamSire,
    Fee,
    HorseId,
    Level,
    Licence,
    Nationality,
    Note,
    Owner,
    PointsHorse,
    PointsPair,
    PointsRider,
    Pony,
    PonyPermit,
    Remark,
    RiderId,
    RiderSort,
    Signalement,
    Sire,
    Status,
    Team,
    Turnout,
    Width,
    Youth,
  };
  static constexpr std::size_t kKeys = 25;
  static std::string_view name(Key key);
  // The key of a name; none for a name that is no key.
  static std::optional<Key> key_of(std::string_view name);

  // Puts the text, trimmed, under the key (in place of what it held); an
  // empty text leaves the key out.
  void put(Key key, std::string_view text);
  // The same with a text that is neither empty nor needs trimming.
  void put_plain(Key key, std::string_view text);
  // The same with the two texts joined by one blank.
  void put_joined(Key key, std::string_view first, std::string_view second);
  // The same with room for the texts to come, for the first text of a line.
  void reserve(std::size_t bytes) { text_.reserve(bytes); }
  // Leaves every key out, keeping the room.
  void clear();

  bool empty() const;
  std::size_t size() const;
  std::optional<std::string_view> find(Key key) const;
  std::optional<std::string_view> find(std::string_view name) const;
  // Calls visit(key, text) for each key held, in key order.
  template <class Visit>
  void for_each(Visit&& visit) const {
    for (std::size_t i = 0; i < kKeys; ++i) {
      if (spans_[i].size != 0) {
        visit(static_cast<Key>(i), std::string_view(text_).substr(spans_[i].begin, spans_[i].size));
      }
    }
  }
  // Every text put, one after the other (with those put in place of
  // others): when it is plain, so is each text held.
  std::string_view texts() const { return text_; }
  // The same keys with the same texts.
  bool operator==(const StartLineDetails& other) const;

 private:
  struct Span {
    std::uint32_t begin = 0;
    std::uint32_t size = 0;  // 0: the key is left out
  };
  std::string text_;
  std::array<Span, kKeys> spans_{};
};

struct StartLineStarter {
  std::uint64_t entry = 0;
  std::uint64_t person = 0;
  std::uint32_t position = 0;
  std::optional<std::uint32_t> start_number;
  std::optional<std::string> time;
  std::string rider;
  std::string town;
  std::string club;
  std::string horse;
  bool not_starting = false;
  bool hors_concours = false;
  std::optional<base::Decimal> carried;
  bool carried_out = false;
  // The refusal of an edit of the entry while a final class lists it
  // (`show::final_class_refusal`); left out when none does.
  std::optional<std::string> final_refusal;
  StartLineDetails more;  // left out when empty
};

// Written with "kind" "team", "text" or "starter".
struct StartLine {
  using Team = StartLineTeam;
  using Text = StartLineText;
  using Starter = StartLineStarter;
  std::variant<Team, Text, Starter> value;
};

struct Unplaced {
  std::uint64_t entry = 0;
  std::string rider;
  std::string horse;
};

struct StartListView {
  ClassRow class_row;  // "class"
  bool published_by_name = false;
  bool start_numbers = false;
  bool start_times = false;
  std::vector<StartLine> lines;
  std::optional<std::string> qualifier;
  show::StartListSetup setup;
  std::vector<Unplaced> unplaced;
  std::optional<std::string> programme_time;
  std::optional<std::uint64_t> programme_minutes;
};

// The class's start-list view. With `as_built` false (the page) a class
// without teams and without start numbers lists its riders alone in the
// drawn order; the prints and the export pass true and keep the built
// lines. Throws "unknown class {}" or the start list's own failure.
StartListView build_start_list_view(const show::ShowState& state, std::string_view class_id,
                                    bool as_built);

// The answer's text of the page's start list (`as_built` false), byte for
// byte the text of that view, written with its lines made one after the
// other instead of held.
std::string start_list_view_text(const show::ShowState& state, std::string_view class_id);

// Appends the line's text as the view's text writes it.
void append_start_line_text(std::string& out, const StartLine& line);
void append_start_line_text(std::string& out, const StartLine::Starter& line);

// The optional details of a rider line, trimmed; empty values left out.
StartLineDetails start_line_details(const show::ShowState& state, const show::Entry& entry);

// The whole minutes a programme's time text gives ("ca. 5'30''" gives 6,
// "4 Min. 30 s" gives 5), rounded up; none without a candidate above zero.
std::optional<std::uint64_t> parse_programme_minutes(std::string_view text);

// What each entry of a class's start list carries over from the class's
// qualifier: its pair's faults, else its percentage, and whether its pair is
// ranked there. Empty without a qualifier or when the qualifier cannot be
// ranked.
struct CarriedValue {
  std::optional<base::Decimal> carried;
  bool counts = false;
};
std::map<std::uint64_t, CarriedValue> collect_class_start_rows(const show::ShowState& state,
                                                               const std::string& class_id);

// The row of an entry on no start list.
Unplaced build_unplaced_row(const show::Entry& entry, const show::ShowState& state);

// One cell of the Excel start-list sheet: a text, a number or empty.
using SheetCell = std::variant<std::monostate, std::string, std::uint32_t>;

// The eight cells of a starter line (time, start number, rider, town, club,
// horse, not starting, hors concours); none for a team or text line.
std::optional<std::vector<SheetCell>> start_list_sheet_row(const StartLine& line);

}  // namespace corvano::views

CORVANO_JSON_TYPE(corvano::views::StartLineDetails);
CORVANO_JSON_TYPE(corvano::views::StartLine);
CORVANO_JSON_TYPE(corvano::views::Unplaced);
CORVANO_JSON_TYPE(corvano::views::StartListView);
