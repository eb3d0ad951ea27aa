// The head of every print: language, print words, long dates, the printed
// stamp and the file name of a title.

#include "corvano/typeset/print_head.hpp"

#include <array>

#include "corvano/base/failure.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/edits/shared_text.hpp"
#include "corvano/fedapi/swiss_date.hpp"
#include "corvano/views/italian.hpp"

namespace corvano::typeset {

namespace {

using nlohmann::json;

// There is no Italian column: print_word derives the Italian from the French and German pair.
struct Word {
  std::string_view key;
  std::string_view french;
  std::string_view german;
};

// The words the common page layout and every template may print.
constexpr Word kPrintWords[] = {
    {"printed", "Imprimé le", "Gedruckt am"},
    {"page", "Page", "Seite"},
    {"time", "Heure", "Zeit"},
    {"number", "N°", "Nr."},
    {"rider", "Cavalier", "Reiter"},
    {"horse", "Cheval", "Pferd"},
    {"carried", "Qualif.", "Qualif."},
    {"rank", "Rang", "Rang"},
    {"class", "Épreuve", "Prüfung"},
    {"judge", "Juge", "Richter"},
    {"movement", "Mouvement", "Lektion"},
    {"mark", "Note", "Note"},
    {"remarks", "Remarques", "Bemerkungen"},
    {"penalties", "Pénalités", "Strafpunkte"},
    {"total", "Total", "Total"},
    {"signature", "Signature", "Unterschrift"},
    {"tie_break", "Départage", "Entscheid"},
    {"participants", "Participants", "Teilnehmer"},
    {"classes", "Épreuves", "Prüfungen"},
    {"schedule", "Horaire", "Zeitplan"},
    {"starters", "Partants", "Starter"},
    {"judges", "Juges", "Richter"},
    {"date", "Date", "Datum"},
    {"fee", "Finance d\u2019inscription", "Nenngeld"},
    {"licence", "Licence", "Lizenz"},
    {"address", "Adresse", "Adresse"},
    {"phone", "Téléphone", "Telefon"},
    {"passport", "N° de passeport", "Pass-Nr."},
    {"signalement", "Signalement", "Signalement"},
    {"pedigree", "Origines", "Abstammung"},
    {"level", "Niveau", "Stufe"},
    {"seconds", "Sec.", "Sek."},
    {"points", "Points", "Punkte"},
    {"round_1", "1re manche", "1. Umgang"},
    {"round_2", "2e manche", "2. Umgang"},
    {"jump_off", "Barrage", "Stechen"},
    {"officials_plan", "Plan des officiels", "Einsatzplan der Offiziellen"},
    {"official", "Officiel", "Offizielle:r"},
    {"event_roles", "Au concours", "Am Turnier"},
};

// Index 0 is Sunday; French, German, Italian.
constexpr std::array<std::array<std::string_view, 3>, 7> kWeekdays{{
    {"dimanche", "Sonntag", "domenica"},
    {"lundi", "Montag", "lunedì"},
    {"mardi", "Dienstag", "martedì"},
    {"mercredi", "Mittwoch", "mercoledì"},
    {"jeudi", "Donnerstag", "giovedì"},
    {"vendredi", "Freitag", "venerdì"},
    {"samedi", "Samstag", "sabato"},
}};

// Row is month minus one. The column is the numeric value of Language, here and in kWeekdays, so
// the order of the columns must match the enum.
constexpr std::array<std::array<std::string_view, 3>, 12> kMonths{{
    {"janvier", "Januar", "gennaio"},
    {"février", "Februar", "febbraio"},
    {"mars", "März", "marzo"},
    {"avril", "April", "aprile"},
    {"mai", "Mai", "maggio"},
    {"juin", "Juni", "giugno"},
    {"juillet", "Juli", "luglio"},
    {"août", "August", "agosto"},
    {"septembre", "September", "settembre"},
    {"octobre", "Oktober", "ottobre"},
    {"novembre", "November", "novembre"},
    {"décembre", "Dezember", "dicembre"},
}};

// A whole decimal number within 32 signed bits: an optional sign, digits.
std::optional<std::int64_t> read_date_part(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  // Catches the empty text as well as a sign with nothing after it.
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Stopping inside the loop keeps a long run of digits from overflowing the 64 bits. One more
    // than the positive limit passes here so that -2147483648 can be read; without the minus sign
    // the check after the loop rejects it.
    if (value > 2147483648LL) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > 2147483647LL) return std::nullopt;
  return value;
}

}  // namespace

// The match is exact, so "DE", an empty code and any unknown code all mean French.
Language parse_language_code(std::string_view code) {
  if (code == "de") return Language::German;
  if (code == "it") return Language::Italian;
  return Language::French;
}

std::string_view language_code(Language language) {
  switch (language) {
    case Language::German:
      return "de";
    case Language::Italian:
      return "it";
    case Language::French:
      break;
  }
  return "fr";
}

std::string print_word(std::string_view french, std::string_view german, Language language) {
  switch (language) {
    case Language::German:
      return std::string(german);
    case Language::Italian:
      return std::string(views::translate_to_italian(french, german));
    case Language::French:
      break;
  }
  return std::string(french);
}

// French takes the singular for zero as well as one; German and Italian take it for one only. The
// French and German forms are picked with the same test, so the Italian translation gets a
// matching pair.
std::string counted_print_word(std::uint64_t count, const CountWords& words, Language language) {
  const bool one = count == 1 || (count == 0 && language == Language::French);
  return std::to_string(count) + " " +
         print_word(one ? words.french_one : words.french, one ? words.german_one : words.german,
                    language);
}

std::string_view colon_word(Language language) {
  // French sets a narrow no-break space before the colon.
  return language == Language::French ? "\u202f: " : ": ";
}

// Reads year-month-day, computes the weekday and writes the date in words. A text it cannot read
// comes back whole and unchanged, so callers need no check of their own.
std::string format_long_date(std::string_view date, Language language, bool with_year) {
  std::string_view cut = date;
  // Drops what follows a ten-character date, so "2025-05-03T10:00" reads as "2025-05-03". The cut
  // is made only where byte 10 does not continue a UTF-8 character.
  if (date.size() >= 10 &&
      (date.size() == 10 || (static_cast<unsigned char>(date[10]) & 0xC0) != 0x80)) {
    cut = date.substr(0, 10);
  }
  std::array<std::string_view, 3> pieces;
  std::size_t count = 0;
  std::size_t start = 0;
  while (count < 3) {
    const std::size_t dash = cut.find('-', start);
    // A leading sign is part of the first piece, not a separator.
    pieces[count++] = cut.substr(start, dash == std::string_view::npos ? dash : dash - start);
    if (dash == std::string_view::npos) break;
    start = dash + 1;
  }
  if (count < 3) return std::string(date);
  const auto year = read_date_part(pieces[0]);
  const auto month = read_date_part(pieces[1]);
  const auto day = read_date_part(pieces[2]);
  // The month must be within 1 to 12 before it is used as an index into kMonthTable and kMonths.
  if (!year || !month || !day || *month < 1 || *month > 12) return std::string(date);
  static constexpr int kMonthTable[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count with the previous year, so a leap day comes at the end of the
  // counted year and affects only the dates after it.
  const std::int64_t y = *month <= 2 ? *year - 1 : *year;
  // Modulo 7 this is the weekday with Sunday as 0. For 2025-05-03: 2025 + 506 - 20 + 5 + 0 + 3 =
  // 2519, and 2519 % 7 = 6, a Saturday.
  const std::int64_t sum = y + y / 4 - y / 100 + y / 400 + kMonthTable[*month - 1] + *day;
  // A negative sum (a negative day or year) has no weekday: the date stays.
  if (sum < 0) return std::string(date);
  const auto index = static_cast<std::size_t>(language);
  const std::string_view weekday = kWeekdays[static_cast<std::size_t>(sum % 7)][index];
  const std::string_view month_name = kMonths[static_cast<std::size_t>(*month - 1)][index];
  const std::string year_part = with_year ? " " + std::to_string(*year) : std::string();
  // German reads "Samstag, 3. Mai 2025"; French and Italian share the form without comma and
  // point, "samedi 3 mai 2025".
  if (language == Language::German) {
    return base::fill("{}, {}. {}{}", weekday, *day, month_name, year_part);
  }
  return base::fill("{} {} {}{}", weekday, *day, month_name, year_part);
}

json print_labels(Language language) {
  json labels = json::object();
  for (const Word& word : kPrintWords) {
    labels[std::string(word.key)] = print_word(word.french, word.german, language);
  }
  return labels;
}

// The builders add their own keys to the object returned here, so those must not reuse title,
// language, printed, labels or event.
json print_event_head(const show::ShowState& state, Language language, std::string_view title,
                      std::string_view printed) {
  // Without an event the four keys still exist with empty texts, so a template finds the same
  // fields either way.
  json event = {{"title", ""}, {"place", ""}, {"dates", ""}, {"number", ""}};
  if (state.event) {
    const show::Event& e = *state.event;
    event["title"] = e.title.empty() ? std::string() : e.title.front();
    event["place"] = e.place;
    event["number"] = e.number;
    // A one-day event prints a single date. Otherwise only the last day carries the year:
    // "Freitag, 2. Mai – Sonntag, 4. Mai 2025".
    event["dates"] = e.from == e.to ? format_long_date(e.from, language, true)
                                    : format_long_date(e.from, language, false) + " \u2013 " +
                                          format_long_date(e.to, language, true);
  }
  return json{{"title", std::string(title)},
              {"language", std::string(language_code(language))},
              {"printed", std::string(printed)},
              {"labels", print_labels(language)},
              {"event", std::move(event)}};
}

std::string swiss_local_day(std::uint64_t millis) {
  return fedapi::swiss_local_date_of_millis(millis);
}

std::string printed_stamp(std::uint64_t millis) {
  // Swiss time: UTC+1, and UTC+2 from the last Sunday of March 01:00 UTC to
  // the last Sunday of October 01:00 UTC (the rule of the Swiss local date).
  const auto last_sunday = [](std::int64_t year, std::int64_t month) {
    // Day 31 exists in both months this is called for, March and October; a shorter month would
    // need its own last day.
    const std::int64_t last = fedapi::days_from_civil({year, month, 31});
    // Adding 4 makes Sunday 0, and the second modulo keeps the result from going negative for days
    // before 1970. 31 March 2025 is day 20178: (20178 + 4) % 7 = 1, a Monday, so one day back
    // gives Sunday the 30th.
    return last - ((last + 4) % 7 + 7) % 7;  // 1970-01-01 was a Thursday
  };
  const auto seconds = static_cast<std::int64_t>(millis / 1000);
  // The year is taken in UTC. Around New Year it can differ from the Swiss year, but both switches
  // lie far from there, so the offset comes out the same.
  const std::int64_t year = fedapi::civil_from_days(seconds / 86400).year;
  const std::int64_t summer_from = last_sunday(year, 3) * 86400 + 3600;
  const std::int64_t summer_to = last_sunday(year, 10) * 86400 + 3600;
  const std::int64_t local =
      seconds + (seconds >= summer_from && seconds < summer_to ? 7200 : 3600);
  // Day and time both come from the shifted seconds, so the date moves along: 22:30 UTC on 1 July
  // 2025 prints as "02.07.2025 00:30".
  const fedapi::CivilDate date = fedapi::civil_from_days(local / 86400);
  const std::int64_t minutes = (local % 86400) / 60;
  return base::fill("{:02}.{:02}.{:04} {:02}:{:02}", date.day, date.month, date.year, minutes / 60,
                    minutes % 60);
}

// Letters, digits and a few marks stay, each other character becomes one "-", and a name too long
// for kMaxPrintFileName is shortened with a hash mark. "S/M: 1" gives "S-M- 1.pdf".
std::string sanitize_file_name(std::string_view title) {
  std::string name;
  for (std::size_t pos = 0; pos < title.size();) {
    const std::size_t begin = pos;
    // Moves pos past the character it reads, which is what advances the loop; begin keeps the
    // start so the original bytes can be copied.
    const char32_t cp = base::decode_utf8(title, pos);
    const bool kept = edits::is_alphanumeric(cp) || cp == U' ' || cp == U'.' || cp == U',' ||
                      cp == U'-' || cp == U'_' || cp == U'(' || cp == U')';
    if (kept && cp != base::kReplacementCharacter) {
      name.append(title.substr(begin, pos - begin));
    } else {
      name.push_back('-');
    }
  }
  // Trimming comes before the check for a leading point, so a point behind blanks is caught too.
  name = std::string(base::trim_white_space(name));
  // A leading "." would make a hidden file, an empty name the file ".pdf".
  if (name.empty() || name.front() == '.') name.insert(0, "-");
  constexpr std::string_view kExtension = ".pdf";
  // The limit counts bytes, not characters, and includes the extension.
  if (name.size() + kExtension.size() > kMaxPrintFileName) {
    std::uint32_t hash = 2166136261u;  // FNV-1a of the whole title
    // Hashing the title rather than the cleaned name lets two long titles that differ only after
    // the cut, or only in replaced characters, get different marks.
    for (unsigned char c : title) hash = (hash ^ c) * 16777619u;
    const std::string mark = base::fill("~{:08x}", hash);
    // Room is left for ".pdf" and the nine bytes of the mark. The loop then steps back while the
    // first dropped byte continues a character, so no UTF-8 sequence is split; the name can only
    // get shorter by this.
    std::size_t keep = kMaxPrintFileName - kExtension.size() - mark.size();
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    name = name.substr(0, keep) + mark;
  }
  return name + std::string(kExtension);
}

}  // namespace corvano::typeset
