// The driving control sheets print: one sheet per starter of a cones or
// derby phase, one per starter and obstacle of a marathon phase, with the
// penalty catalogue of the obstacle sheet and the words of the forms.

#include "corvano/typeset/control_sheets_print.hpp"

#include "corvano/base/failure.hpp"
#include "corvano/edits/shared_text.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/driving_counts.hpp"
#include "corvano/typeset/print_values.hpp"
#include "corvano/views/start_list_view.hpp"
#include "joined.hpp"
#include "print_words.hpp"

namespace corvano::typeset {

namespace {

using nlohmann::json;

// clang-format off
constexpr PrintWord kLabels[] = {
    {"discipline", "Discipline attelage", "Disziplin Fahren"},
    {"title_cones", "Maniabilité – feuille de contrôle", "Kegelfahren – Kontrollblatt"},
    {"title_derby", "Derby de terrain – feuille de contrôle", "Geländederby – Kontrollblatt"},
    {"obstacle_marathon", "Terrain – feuille de contrôle de l’obstacle", "Gelände – Hindernis-Kontrollblatt"},
    {"obstacle_derby", "Derby de terrain – feuille de contrôle de l’obstacle", "Geländederby – Hindernis-Kontrollblatt"},
    {"name", "Concurrent·e", "Konkurrent/in"},
    {"carriage", "N° de l’attelage", "Gespann-Nr."},
    {"class", "Épreuve", "Prüfung"},
    {"width", "Largeur de la voiture", "Wagenbreite"},
    {"allowance", "Supplément", "Zuschlag"},
    {"gate", "Écartement des cônes", "Spurbreite"},
    {"signature", "Signature du juge", "Unterschrift Richter/in"},
    {"driven", "Temps effectif", "Gefahrene Zeit"},
    {"obstacle_faults", "Fautes d’obstacles", "Hindernisfehler"},
    {"allowed", "Temps accordé", "Erlaubte Zeit"},
    {"other", "Autres pénalités", "Andere Fehler"},
    {"over", "Dépassement du temps", "Zeitüberschreitung"},
    {"time_penalty", "× 0,5 = pénalités de temps", "× 0.5 = Zeitstrafe"},
    {"seconds", "s", "Sek."},
    {"penalties", "pénalités", "Strafpunkte"},
    {"penalty_seconds", "Secondes de pénalité", "Strafsekunden"},
    {"total", "Total", "Total"},
    {"total_rounds", "Total des manches", "Total der Umgänge"},
    {"description", "Description", "Beschreibung"},
    {"notes", "Notes", "Notizen"},
    {"total_points", "Total points de pénalité", "Total Strafpunkte"},
    {"total_seconds", "Total secondes de pénalité", "Total Strafsekunden"},
    {"clock_1", "1re montre", "1. Uhr"},
    {"clock_2", "2e montre", "2. Uhr"},
    {"course_time", "Temps du parcours (1/100 s)", "Gefahrene Zeit (1/100 s)"},
    {"neutralised", "Neutralisation sans faute du meneur", "Neutralisation ohne Verschulden des Fahrers"},
    {"rounded", "Temps arrondi à la seconde suivante", "Zeit auf die ganze Sekunde"},
    {"total_time", "Total temps", "Total Zeit"},
    {"gates_order", "Ordre de passage des portes", "Durchfahrtsreihenfolge der Tore"},
    {"obstacle", "Obstacle n°", "Hindernis-Nr."},
};

// In this and the following pairs the French text must come first and the German second, because
// long_text picks them by index.
constexpr std::string_view kInfoDerby[] = {
    "Dans l’épreuve partielle D, les pénalités suivantes (en secondes) sont attribuées :",
    "In Teilprüfung D (Geländehindernis) werden den Konkurrenten folgende Strafsekunden vergeben:"};
constexpr std::string_view kInfoPoints[] = {
    "Dans l’épreuve partielle B, les points de pénalité suivants sont attribués :",
    "In Teilprüfung B (Geländehindernis) werden den Konkurrenten folgende Strafpunkte vergeben:"};
constexpr std::string_view kTiming[] = {
    "Chronométrage aux obstacles : le juge d’obstacle mesure le temps en 1/100 de seconde, à partir du moment où la première partie de l’attelage pénètre dans la zone de pénalité jusqu’au moment où la première partie la quitte.",
    "Zeitmessung an den Hindernissen: Der Hindernisrichter nimmt die Zeit in 1/100 Sekunden. Die Zeit ist von dem Moment an zu nehmen, in dem der erste Teil des Gespannes in die Strafzone einfährt, bis zu dem Moment, in dem der erste Teil des Gespannes sie wieder verlässt."};
// clang-format on

// The long driving texts are German in Italian prints.
std::string_view long_text(const std::string_view (&texts)[2], Language language) {
  // Everything but French takes the second text, which is how Italian ends up with German.
  return language == Language::French ? texts[0] : texts[1];
}

// A raw record's value as printed: a text unchanged, a whole number of zero
// or more in decimal, anything else empty.
std::string raw_value_text(const json& record, std::string_view key) {
  if (!record.is_object()) return "";
  const auto found = record.find(key);
  if (found == record.end()) return "";
  if (found->is_string()) return found->get<std::string>();
  // The unsigned test comes first because the library also counts unsigned values as integers, and
  // one above the signed 64-bit range would turn negative in the branch below. Fractions, negative
  // numbers, booleans and null all print as empty.
  if (found->is_number_unsigned()) return std::to_string(found->get<std::uint64_t>());
  if (found->is_number_integer() && found->get<std::int64_t>() >= 0) {
    return std::to_string(found->get<std::int64_t>());
  }
  return "";
}

// The default covers the marathon. The one caller has already refused every kind but marathon,
// cones and derby, so a newly admitted kind needs a case here or it would be announced as a
// marathon.
std::string_view kind_name(show::PhaseKind kind) {
  switch (kind) {
    case show::PhaseKind::Cones:
      return "cones";
    case show::PhaseKind::Derby:
      return "derby";
    default:
      return "marathon";
  }
}

}  // namespace

// Numbers from 1, not 0: a count of 3 gives 1, 2, 3. A count of 0 gives no passes, and with them
// no sheets.
std::vector<std::uint32_t> obstacle_passes(std::uint32_t count) {
  std::vector<std::uint32_t> passes;
  passes.reserve(count);
  for (std::uint32_t number = 1; number <= count; ++number) passes.push_back(number);
  return passes;
}

// The allowed time is looked up under "round:licence", the round in decimal, so round 2 searches a
// key beginning "2:". Without a licence, a table or a matching key the text stays empty; the bonus
// is not printed on its own.
json cones_round_row(std::uint32_t round, const ConesRoundContext& context) {
  std::string allowed;
  if (context.licence && context.allowed != nullptr) {
    const auto found = context.allowed->find(std::to_string(round) + ":" + *context.licence);
    if (found != context.allowed->end()) {
      // The bonus is added to the class's value before formatting: 150 with a bonus of 5 gives
      // 155.
      allowed = format_score_value(found->second + context.bonus);
    }
  }
  return json{{"label", round == 1 ? print_word("1re manche", "1. Umgang", context.language)
                                   : print_word("2e manche", "2. Umgang", context.language)},
              {"allowed", std::move(allowed)}};
}

json cones_round_rows(std::uint32_t count, const ConesRoundContext& context) {
  json rounds = json::array();
  for (std::uint32_t round = 1; round <= count; ++round) {
    rounds.push_back(cones_round_row(round, context));
  }
  return rounds;
}

// First checks that the class is a driving phase with such sheets, then collects the starters,
// writes one sheet per pass and starter, and last adds the catalogue and the words of the form.
// The class and kind checks must stay in front, because the phase and the counted settings are
// read without further tests after them.
PrintDocument build_control_sheets_print(const show::ShowState& state, std::string_view class_id,
                                         Language language, std::string_view printed) {
  const auto word = [language](std::string_view fr, std::string_view de) {
    return print_word(fr, de, language);
  };
  const auto found = state.classes.find(std::string(class_id));
  // The call has to throw, since the iterator is dereferenced right after it.
  if (found == state.classes.end()) base::fail("unknown class {}", class_id);
  const show::Class& cls = found->second;
  // The phase is tested first because the kind is read through the optional; the same test is what
  // allows `cls.phase->kind` below.
  const bool fits =
      cls.phase && show::class_is_driving(state, cls) &&
      (cls.phase->kind == show::PhaseKind::Marathon || cls.phase->kind == show::PhaseKind::Cones ||
       cls.phase->kind == show::PhaseKind::Derby);
  if (!fits) {
    throw base::Failure(
        word("Les feuilles de contrôle sont pour la maniabilité, le derby et le "
             "terrain.",
             "Kontrollblätter gibt es für Kegelfahren, Derby und Gelände."));
  }
  const show::PhaseKind kind = cls.phase->kind;
  // As many obstacles and rounds as the class counts.
  const show::DrivingSettings settings = show::counted_driving_settings(state, cls);
  const show::PublishedClass* published = show::class_published(state, cls);
  // The text ends in a blank because each sheet appends its entry's turnout. Without a published
  // class the category is empty, but the colon and the slash remain.
  const std::string class_head = show::reference_class(state, cls).number + ": " +
                                 (published != nullptr ? published->category_text : "") + " / " +
                                 word("Attelage", "Gespann") + " ";

  const views::StartListView view = views::build_start_list_view(state, class_id, true);
  // These pointers lead into `view.lines`, so the view must stay alive and unchanged until the
  // last sheet is written. Lines that are not starters and starters marked as not starting are
  // passed over.
  std::vector<const views::StartLine::Starter*> starters;
  for (const views::StartLine& line : view.lines) {
    const auto* starter = std::get_if<views::StartLine::Starter>(&line.value);
    if (starter != nullptr && !starter->not_starting) starters.push_back(starter);
  }

  // A cones or derby sheet has no obstacle number: one pass without one.
  std::vector<std::optional<std::uint32_t>> passes;
  if (kind == show::PhaseKind::Marathon) {
    for (std::uint32_t number : obstacle_passes(*settings.obstacles)) {
      passes.emplace_back(number);
    }
  } else {
    passes.emplace_back(std::nullopt);
  }

  json sheets = json::array();
  // The obstacle is the outer loop, so the sheets come out sorted by obstacle and, within it, in
  // starting order. With 3 obstacles and 20 starters there are 60 sheets, and those of obstacle 2
  // begin with the 21st.
  for (const std::optional<std::uint32_t>& obstacle : passes) {
    for (const views::StartLine::Starter* starter : starters) {
      // The view is built from the same state: its entry is always there.
      const show::Entry& entry = state.entries.at(starter->entry);
      std::vector<std::string> licences;
      // A rider who is not among the persons still gets a sheet, but with no licences and, for
      // cones, with an empty allowed time.
      const auto person = state.persons.find(entry.rider);
      if (person != state.persons.end()) licences = edits::driving_licences(person->second);
      const std::string turnout = raw_value_text(entry.record, "fahren_gespann");

      // A marathon sheet keeps this array empty, a derby gets a single row without texts, and
      // cones get one row per counted round.
      json rounds = json::array();
      if (kind == show::PhaseKind::Derby) {
        rounds.push_back(json{{"label", ""}, {"allowed", ""}});
      } else if (kind == show::PhaseKind::Cones) {
        ConesRoundContext context;
        if (person != state.persons.end()) {
          context.licence = show::driving_licence_of_entry(state, cls, entry);
        }
        // The context only points to the table; `settings` lives until the end of the function and
        // so outlasts it.
        context.allowed = &settings.allowed;
        // The turnout text taken from the entry's record is the key, exactly as it is printed in
        // the class line. One that the class has no bonus for keeps the context's default.
        if (const auto bonus = settings.bonus.find(turnout); bonus != settings.bonus.end()) {
          context.bonus = bonus->second;
        }
        context.language = language;
        rounds = cones_round_rows(*settings.rounds, context);
      }
      // The carriage text keeps its " / " even without a start number, so it then begins with the
      // slash. An obstacle of null marks a cones or derby sheet.
      sheets.push_back(
          json{{"name", rider_name_parts(state, entry).name},
               {"carriage", (starter->start_number ? std::to_string(*starter->start_number) : "") +
                                " / " + joined(licences, ",")},
               {"class", class_head + turnout},
               {"width", raw_value_text(entry.record, "wagenbreite")},
               {"rounds", std::move(rounds)},
               {"obstacle", obstacle ? json(*obstacle) : json(nullptr)}});
    }
  }
  // Reached when every starter is marked as not starting or the list has none, and also for a
  // marathon that counts 0 obstacles.
  if (sheets.empty()) throw base::Failure(word("Personne au départ.", "Niemand am Start."));

  // Stays an empty array for cones, so the key "catalogue" is there for every kind.
  json catalogue = json::array();
  const std::string elimination = word("Élimination", "Elimination");
  if (kind == show::PhaseKind::Marathon) {
    catalogue = control_sheet_penalty_lines(marathon_obstacle_penalties(), language, elimination);
  } else if (kind == show::PhaseKind::Derby) {
    catalogue = driving_penalty_texts(derby_obstacle_penalties(), language, elimination);
  }

  std::string title =
      word("Feuilles de contrôle", "Kontrollblätter") + " " + class_number_for_title(cls, language);
  // The head reads the title here, before it is moved into the document at the end; the two steps
  // must not be swapped.
  json data = print_event_head(state, language, title, printed);
  data["kind"] = kind_name(kind);
  data["sheets"] = std::move(sheets);
  data["catalogue"] = std::move(catalogue);
  // Set whatever the kind is: only a derby gets the text on seconds, so a cones print carries the
  // one on points too.
  data["info"] = long_text(kind == show::PhaseKind::Derby ? kInfoDerby : kInfoPoints, language);
  data["timing"] = long_text(kTiming, language);
  // Indexing with "labels" creates the entry in the data, which is then filled with the table's
  // words in the print language.
  set_print_words(data["labels"], kLabels, language);
  return PrintDocument{.title = std::move(title), .data = std::move(data), .template_number = 13};
}

}  // namespace corvano::typeset
