// The four Excel exports: each sheet's columns are declared once, with
// their French and German titles (the Italian ones are the office's Italian
// forms of the French) and the cell each row gets.

#include "corvano/timing/excel_exports.hpp"

#include <algorithm>
#include <functional>
#include <set>

#include "corvano/base/collate.hpp"
#include "corvano/base/failure.hpp"
#include "corvano/show/class_rows.hpp"
#include "corvano/show/view_orders.hpp"
#include "corvano/timing/timekeeper_file.hpp"
#include "corvano/views/italian.hpp"
#include "corvano/views/reason_names.hpp"
#include "corvano/views/ranking_view.hpp"
#include "corvano/views/small_views.hpp"
#include "corvano/views/start_list_view.hpp"
#include "encoding.hpp"
#include "workbook_writer.hpp"

namespace corvano::timing {

namespace {

using show::ShowState;

// Holds views, not copies, so the texts must outlive every column that carries them; the titles
// declared here are string literals.
struct Words {
  std::string_view french;
  std::string_view german;
};

// French needs no lookup and is also the answer after the switch, so a value outside the
// enumeration gives French rather than nothing. Italian is looked up from the French and German
// words together.
std::string say(const Words& words, ExportLanguage language) {
  switch (language) {
    case ExportLanguage::German:
      return std::string(words.german);
    case ExportLanguage::Italian:
      return std::string(views::translate_to_italian(words.french, words.german));
    case ExportLanguage::French:
      break;
  }
  return std::string(words.french);
}

// Title and cell rule stand in one record, so adding, moving or dropping a column changes the
// header and the rows together.
template <typename Row>
struct Column {
  Words title;
  std::function<SheetCell(const Row&)> cell;
};

// Walks the columns in the same order as row_of; a sheet must hand both functions the same list or
// its titles stand over the wrong cells.
template <typename Row>
std::vector<std::string> titles_of(const std::vector<Column<Row>>& columns,
                                   ExportLanguage language) {
  std::vector<std::string> titles;
  for (const Column<Row>& column : columns) titles.push_back(say(column.title, language));
  return titles;
}

// Gives one cell per column, blank ones included, because a skipped cell would shift the rest of
// the row to the left.
template <typename Row>
SheetRow row_of(const std::vector<Column<Row>>& columns, const Row& row) {
  SheetRow cells;
  for (const Column<Row>& column : columns) cells.push_back(column.cell(row));
  return cells;
}

// An empty string becomes a cell without a value rather than a cell holding empty text. The other
// cell helpers use the same blank for an absent value.
SheetCell text(const std::string& value) {
  if (value.empty()) return std::monostate{};
  return value;
}

SheetCell mark(bool set) {
  return set ? SheetCell{std::string("x")} : SheetCell{};
}

// Sheet cells hold numbers as double, so whole numbers are exact up to 2^53. Zero is a value and
// is written; only an absent number leaves the cell blank.
template <typename Number>
SheetCell number(const std::optional<Number>& value) {
  if (!value) return std::monostate{};
  return static_cast<double>(*value);
}

// The cell gets the nearest double, not the exact decimal.
SheetCell decimal(const std::optional<base::Decimal>& value) {
  if (!value) return std::monostate{};
  return value->to_double();
}

// --- Participants -----------------------------------------------------------

struct Participant {
  // Both point into the ShowState being exported, which must outlive the row. The person is never
  // null; the contact is null for a person without a contact record.
  const show::Person* person;
  const show::Contact* contact;
};

// Takes the field as a pointer to member, so the null check for a missing contact is written once
// for all contact columns.
SheetCell contact_field(const Participant& p, std::string show::Contact::*field) {
  return p.contact == nullptr ? SheetCell{} : text(p.contact->*field);
}

// Built on the first call and shared by later ones. That works because the cell rules capture
// nothing: language enters only when titles_of picks the titles.
const std::vector<Column<Participant>>& participant_columns() {
  using P = Participant;
  static const std::vector<Column<P>> columns = {
      {{"Licence", "Lizenz"},
       [](const P& p) { return SheetCell{static_cast<double>(p.person->id)}; }},
      {{"Titre", "Anrede"},
       [](const P& p) { return contact_field(p, &show::Contact::salutation); }},
      {{"Prénom", "Vorname"}, [](const P& p) { return text(p.person->first_name); }},
      {{"Nom", "Name"}, [](const P& p) { return text(p.person->last_name); }},
      {{"Rue", "Strasse"}, [](const P& p) { return contact_field(p, &show::Contact::street); }},
      {{"NPA", "PLZ"}, [](const P& p) { return contact_field(p, &show::Contact::postcode); }},
      {{"Lieu", "Ort"}, [](const P& p) { return text(p.person->town); }},
      {{"Pays", "Land"}, [](const P& p) { return contact_field(p, &show::Contact::country); }},
      {{"E-mail", "E-Mail"}, [](const P& p) { return contact_field(p, &show::Contact::email); }},
      {{"Téléphone", "Telefon"},
       [](const P& p) { return contact_field(p, &show::Contact::phone_private); }},
      {{"Mobile", "Mobile"},
       [](const P& p) { return contact_field(p, &show::Contact::phone_mobile); }},
      {{"Langue", "Sprache"},
       [](const P& p) { return contact_field(p, &show::Contact::language); }},
      {{"Société", "Verein"}, [](const P& p) { return text(p.person->club); }},
      {{"Licences", "Lizenzen"}, [](const P& p) { return text(p.person->licences); }},
  };
  return columns;
}

// --- Entries ----------------------------------------------------------------

struct EntryRow {
  // The state and the entry are always set. The published class and the rider are null when the
  // entry names one that the state does not hold, and the columns that use them must allow for
  // that.
  const ShowState* state;
  const show::Entry* entry;
  const show::PublishedClass* published;
  const show::Person* rider;
};

// Takes the first source that applies: the guest horse, then the name in the first of the horses
// on the entry, then the horse looked up by its number. A guest horse that is set wins even with
// an empty name, which leaves the cell blank.
std::string entry_horse(const EntryRow& row) {
  const show::Entry& entry = *row.entry;
  if (entry.guest_horse) return *entry.guest_horse;
  if (!entry.horses_on_entry.empty()) {
    const nlohmann::json& first = entry.horses_on_entry.front();
    // The JSON is checked for its shape before it is read; a first element that is no object, or
    // whose name is missing or no string, falls through to the lookup by number instead of
    // throwing.
    if (first.is_object()) {
      const auto name = first.find("pferdename");
      if (name != first.end() && name->is_string()) return name->get<std::string>();
    }
  }
  if (entry.horse) {
    const auto horse = row.state->horses.find(*entry.horse);
    if (horse != row.state->horses.end()) return horse->second.name;
  }
  return {};
}

// Searches each class's start list for this entry and joins what it finds. Start number 12 at
// order 5 in one class and no number at order 7 in another give "<label> #12 (5) · <label> #–
// (7)". An entry on no list gives an empty text and so a blank cell.
std::string entry_starts(const EntryRow& row) {
  std::string starts;
  for (const auto& [class_id, list] : row.state->start_lists) {
    // Stops at the entry's first start in a list, so a class adds at most one item.
    const auto start = std::find_if(list.begin(), list.end(),
                                    [&](const show::Start& s) { return s.entry == row.entry->id; });
    if (start == list.end()) continue;
    if (!starts.empty()) starts += " · ";
    starts += show::class_label(row.state->classes, class_id) + " #" +
              (start->start_number ? std::to_string(*start->start_number) : std::string("–")) +
              " (" + std::to_string(start->order) + ")";
  }
  return starts;
}

// Blank both for an entry whose published class is not in the state and for a field that is empty.
SheetCell published_field(const EntryRow& row, std::string show::PublishedClass::*field) {
  return row.published == nullptr ? SheetCell{} : text(row.published->*field);
}

SheetCell rider_field(const EntryRow& row, std::string show::Person::*field) {
  return row.rider == nullptr ? SheetCell{} : text(row.rider->*field);
}

// Shared between calls like the participants' columns. Whatever a cell needs beyond the entry must
// come through EntryRow, since the rules capture nothing.
const std::vector<Column<EntryRow>>& entry_columns() {
  using R = EntryRow;
  static const std::vector<Column<R>> columns = {
      {{"Épreuve", "Prüfung"},
       [](const R& r) { return published_field(r, &show::PublishedClass::number); }},
      {{"Date", "Datum"},
       [](const R& r) { return published_field(r, &show::PublishedClass::date); }},
      {{"Licence", "Lizenz"},
       [](const R& r) { return SheetCell{static_cast<double>(r.entry->rider)}; }},
      {{"Cavalier", "Reiter"},
       [](const R& r) {
         // The check also keeps a lone space out of the cell when the rider is not known. The
         // licence number beside it comes from the entry itself and is still written then.
         return r.rider == nullptr ? SheetCell{}
                                   : text(r.rider->first_name + " " + r.rider->last_name);
       }},
      {{"Lieu", "Ort"}, [](const R& r) { return rider_field(r, &show::Person::town); }},
      {{"Société", "Verein"}, [](const R& r) { return rider_field(r, &show::Person::club); }},
      {{"N° cheval", "Pferde-Nr."}, [](const R& r) { return number(r.entry->horse); }},
      {{"Cheval", "Pferd"}, [](const R& r) { return text(entry_horse(r)); }},
      {{"Statut", "Status"}, [](const R& r) { return text(r.entry->fed_status); }},
      {{"NP", "NS"},
       [](const R& r) { return mark(r.entry->status == show::EntryStatus::NotStarting); }},
      {{"HC", "HC"}, [](const R& r) { return mark(r.entry->hors_concours); }},
      {{"Niveau", "Stufe"}, [](const R& r) { return number(r.entry->stage); }},
      {{"Équipe", "Equipe"},
       [](const R& r) {
         // An entry without a team and one whose team the state does not hold both leave the cell
         // blank.
         if (!r.entry->team) return SheetCell{};
         const auto team = r.state->teams.find(*r.entry->team);
         return team == r.state->teams.end() ? SheetCell{} : text(team->second.name);
       }},
      {{"Départs (épreuve, n°, ordre)", "Starts (Prüfung, Nr., Reihenfolge)"},
       [](const R& r) { return text(entry_starts(r)); }},
      {{"Finance payée", "Nenngeld bezahlt"},
       [](const R& r) { return decimal(r.entry->fee_paid); }},
      {{"Place org.", "Org.-Platz"}, [](const R& r) { return mark(r.entry->organiser_place); }},
      {{"Changement de cavalier", "Reiterwechsel"},
       [](const R& r) { return mark(r.entry->rider_changed); }},
      {{"Note du secrétariat", "Notiz des Sekretariats"},
       [](const R& r) { return text(r.entry->comment); }},
  };
  return columns;
}

// --- Start list and ranking -------------------------------------------------

using ListStarter = views::StartLineStarter;

// Reads only the starter's own fields, so a row needs no lookup in the state. A starter without a
// time or a number keeps its row with that cell blank.
const std::vector<Column<ListStarter>>& start_list_columns() {
  using S = ListStarter;
  static const std::vector<Column<S>> columns = {
      {{"Heure", "Zeit"}, [](const S& s) { return s.time ? text(*s.time) : SheetCell{}; }},
      {{"N°", "Nr."}, [](const S& s) { return number(s.start_number); }},
      {{"Cavalier", "Reiter"}, [](const S& s) { return text(s.rider); }},
      {{"Lieu", "Ort"}, [](const S& s) { return text(s.town); }},
      {{"Société", "Verein"}, [](const S& s) { return text(s.club); }},
      {{"Cheval", "Pferd"}, [](const S& s) { return text(s.horse); }},
      {{"NP", "NS"}, [](const S& s) { return mark(s.not_starting); }},
      {{"HC", "HC"}, [](const S& s) { return mark(s.hors_concours); }},
  };
  return columns;
}

// The columns of a class's ranking, those of its ranking tab in the words
// and scales of the tab and the print (`show::class_value_scales`): a
// dressage ranking by its percentage (a driven dressage, whose total counts
// penalties, by that total); every other one by its total, headed by what
// the total counts (penalties, points, or the seconds of an open test ranked
// by time), and its time, unless the total is the time itself or no line
// has one; a cross's and a marathon's times in minutes and seconds, as the
// tab and the print write them.
// The word of a line that is out, in the sheet's language, as the ranking
// tab and the print write it in place of the line's total.
std::string out_word(const std::string& reason, ExportLanguage language) {
  // A reason without known words is shown as it stands, so the line never loses the mark that it
  // is out.
  const std::optional<views::ReasonWords> words = views::reason_words(reason);
  return words ? say({words->french, words->german}, language) : reason;
}

// Unlike the fixed lists above, this one is built anew for each ranking, because its columns
// depend on the view's scales and lines. The cell rules capture the language by value and nothing
// of the view, so the list stays valid after the call.
std::vector<Column<views::RankingLine>> ranking_columns(const views::RankingView& view,
                                                        ExportLanguage language) {
  using L = views::RankingLine;
  std::vector<Column<L>> columns = {
      {{"Rang", "Rang"}, [](const L& l) { return number(l.rank); }},
      {{"Classé", "Klassiert"}, [](const L& l) { return mark(l.placed); }},
      {{"Cavalier", "Reiter"}, [](const L& l) { return text(l.rider); }},
      {{"Société", "Verein"}, [](const L& l) { return text(l.club); }},
      {{"Cheval", "Pferd"}, [](const L& l) { return text(l.horse); }},
  };
  const show::ValueScales& scales = view.scales;
  // Either sign is enough: the discipline, or a single line with a percentage. A class of another
  // discipline is thus still headed by "%" once one of its lines has one.
  const bool dressage =
      view.class_row.discipline == "CD" ||
      std::ranges::any_of(view.lines, [](const L& l) { return l.percentage.has_value(); });
  // With fixed scales a dressage goes on to the total column below and then leaves without a time
  // column. Otherwise it ends here with six columns, the last one the percentage.
  if (dressage && !scales.fixed) {
    columns.push_back({{"%", "%"}, [language](const L& l) {
                         return l.out ? text(out_word(*l.out, language)) : decimal(l.percentage);
                       }});
    return columns;
  }
  // Penalties are the fallback for every count other than points and seconds.
  const Words total = scales.counts == "points"    ? Words{"Points", "Punkte"}
                      : scales.counts == "seconds" ? Words{"Secondes", "Sekunden"}
                                                   : Words{"Pénalités", "Strafpunkte"};
  // A line that is out gets a word in this otherwise numeric column, even if it also carries a
  // total.
  columns.push_back({total, [language](const L& l) {
                       return l.out ? text(out_word(*l.out, language)) : decimal(l.faults);
                     }});
  // The time as the tab shows it: not beside the seconds themselves, nor
  // beside a driven dressage's marks or where no line has one (a multitest).
  if (dressage || scales.counts == "seconds" ||
      std::ranges::none_of(view.lines, [](const L& l) { return l.time.has_value(); })) {
    // A ranking without lines also ends here, since none_of holds for an empty range; its sheet
    // then has a header without a time column.
    return columns;
  }
  // With the clock scale the time is written as formatted text, otherwise as a number that a
  // spreadsheet can calculate with.
  if (scales.clock) {
    columns.push_back({{"Temps", "Zeit"}, [](const L& l) {
                         return l.time ? text(views::format_class_number(*l.time)) : SheetCell{};
                       }});
  } else {
    columns.push_back({{"Temps", "Zeit"}, [](const L& l) { return decimal(l.time); }});
  }
  return columns;
}

}  // namespace

// The match is exact and case-sensitive: "de" gives German, while "DE", an empty code or an
// unknown one gives French. It does not fail.
ExportLanguage export_language(std::string_view code) {
  if (code == "de") return ExportLanguage::German;
  if (code == "it") return ExportLanguage::Italian;
  return ExportLanguage::French;
}

// Leaves the rules for names to timing_sheet_name, so these exports and the timing files name
// their sheets alike.
std::string clean_sheet_name(std::string_view name) {
  return timing_sheet_name(name);
}

// All four exports end here. The titles take row 0 and the data starts at row 1, so rows[0] lands
// on the second row of the sheet. Without rows the workbook still has its header. The rows must
// match the titles in length and order; nothing here checks that.
std::string write_sheet_workbook(std::string_view sheet_name,
                                 const std::vector<std::string>& titles,
                                 const std::vector<SheetRow>& rows) {
  WorkbookWriter writer(clean_sheet_name(sheet_name));
  for (std::size_t i = 0; i < titles.size(); ++i) {
    writer.text(0, static_cast<std::uint16_t>(i), titles[i], true);
  }
  for (std::size_t r = 0; r < rows.size(); ++r)
    writer.row(static_cast<std::uint32_t>(r + 1), rows[r]);
  // Layout comes after all cells are written, and finish, which gives the bytes, comes last.
  writer.freeze_first_row();
  writer.fit_columns();
  return writer.finish();
}

std::string export_participants_sheet(const ShowState& state, ExportLanguage language) {
  // A set, so a rider with several entries appears once. It also puts the riders in order of their
  // number before they are sorted by name.
  std::set<std::uint64_t> riders;
  for (const auto& [id, entry] : state.entries) riders.insert(entry.rider);
  std::vector<const show::Person*> persons;
  for (const std::uint64_t id : riders) {
    const auto person = state.persons.find(id);
    // A rider whose person record is not in the state is left out of this sheet, whereas the
    // entries sheet keeps the entry and blanks the name.
    if (person != state.persons.end()) persons.push_back(&person->second);
  }
  // The stable sort keeps riders whose names compare equal in order of their number, so the same
  // state gives the same order.
  std::stable_sort(persons.begin(), persons.end(),
                   [](const show::Person* a, const show::Person* b) {
                     return show::compare_person_names(*a, *b);
                   });
  std::vector<SheetRow> rows;
  for (const show::Person* person : persons) {
    const auto contact = state.contacts.find(person->id);
    rows.push_back(
        row_of(participant_columns(),
               Participant{person, contact == state.contacts.end() ? nullptr : &contact->second}));
  }
  return write_sheet_workbook(say({"Participants", "Teilnehmer"}, language),
                              titles_of(participant_columns(), language), rows);
}

std::string export_entries_sheet(const ShowState& state, ExportLanguage language) {
  // The rendered row travels with its keys, because the class number and the name cannot be picked
  // out of finished cells by type.
  struct Keyed {
    std::string class_key;
    std::string name_key;
    SheetRow row;
  };
  std::vector<Keyed> keyed;
  for (const auto& [id, entry] : state.entries) {
    const auto published = state.published_classes.find(entry.published);
    const auto rider = state.persons.find(entry.rider);
    const EntryRow row{&state, &entry,
                       published == state.published_classes.end() ? nullptr : &published->second,
                       rider == state.persons.end() ? nullptr : &rider->second};
    std::string class_key = row.published == nullptr ? std::string() : row.published->number;
    // Zeros on the left make text order follow the size of plain numbers: "9" becomes "000009" and
    // sorts before "000012", while unpadded "12" would come before "9". Numbers of six or more
    // characters stay as they are. An entry without a published class gets "000000" and so comes
    // near the top.
    if (class_key.size() < 6) class_key.insert(0, 6 - class_key.size(), '0');
    // Last name first and in lower case, so capitals do not affect the order. An unknown rider has
    // an empty key and leads its class.
    const std::string name_key =
        row.rider == nullptr ? std::string()
                             : lower_case(row.rider->last_name + " " + row.rider->first_name);
    keyed.push_back({std::move(class_key), name_key, row_of(entry_columns(), row)});
  }
  // The class decides first and the name only within it; entries equal in both keep the order they
  // have in the state.
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    return std::tie(a.class_key, a.name_key) < std::tie(b.class_key, b.name_key);
  });
  std::vector<SheetRow> rows;
  // Moves the rows out, so keyed must not be read for its rows afterwards.
  for (Keyed& k : keyed) rows.push_back(std::move(k.row));
  return write_sheet_workbook(say({"Inscriptions", "Nennungen"}, language),
                              titles_of(entry_columns(), language), rows);
}

// The rows follow the order of the view's lines; nothing is sorted here. For class number 12 the
// German sheet is named from "Start 12", which write_sheet_workbook still passes through the name
// cleaning.
std::string export_start_list_sheet(const ShowState& state, const std::string& class_id,
                                    ExportLanguage language) {
  const views::StartListView view = views::build_start_list_view(state, class_id, true);
  std::vector<SheetRow> rows;
  for (const views::StartLine& line : view.lines) {
    // The view's lines can hold other kinds besides starters; those give no row, so the sheet can
    // have fewer rows than the view has lines.
    if (const auto* starter = std::get_if<ListStarter>(&line.value)) {
      rows.push_back(row_of(start_list_columns(), *starter));
    }
  }
  return write_sheet_workbook(say({"Départ", "Start"}, language) + " " + view.class_row.number,
                              titles_of(start_list_columns(), language), rows);
}

// No value means that nothing is refused. An unknown class also gives no value, so a caller cannot
// take that as proof that the class exists.
std::optional<std::string> ranking_sheet_refusal(const ShowState& state,
                                                 const std::string& class_id) {
  const auto cls = state.classes.find(class_id);
  if (cls == state.classes.end()) return std::nullopt;
  return show::class_ranking_refusal(state, cls->second);
}

std::string export_ranking_sheet(const ShowState& state, const std::string& class_id,
                                 ExportLanguage language) {
  // Asked before the view is built, so a refused ranking yields no workbook; the refusal's text
  // becomes the failure's message.
  if (auto refusal = ranking_sheet_refusal(state, class_id)) throw base::Failure(*refusal);
  const views::RankingView view = views::build_ranking_view(state, class_id);
  // Built once and used for both the rows and the titles, since the number of columns varies with
  // the view: a dressage by percentage has six, a ranking with a total and a time has seven.
  const std::vector<Column<views::RankingLine>> columns = ranking_columns(view, language);
  std::vector<SheetRow> rows;
  for (const views::RankingLine& line : view.lines) rows.push_back(row_of(columns, line));
  return write_sheet_workbook(
      say({"Classement", "Rangliste"}, language) + " " + view.class_row.number,
      titles_of(columns, language), rows);
}

}  // namespace corvano::timing
