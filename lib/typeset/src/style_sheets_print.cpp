// The style judges' sheets: the kind of test told from the category, the
// style judges in the order of their ids, and for each judge slot one page
// per starter with the words, scale and criteria of the kind.

#include "corvano/typeset/style_sheets_print.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <span>

#include "corvano/base/failure.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/placeholder_horse.hpp"
#include "corvano/show/sort_keys.hpp"
#include "corvano/typeset/class_facts.hpp"
#include "corvano/typeset/print_values.hpp"
#include "corvano/views/entry_rows.hpp"
#include "starting_riders.hpp"

namespace corvano::typeset {

namespace {

using nlohmann::json;

// Both members have the same type, so swapping the languages in a table row compiles without
// complaint. French comes first in every table here, as in the calls to print_word.
struct Pair {
  std::string_view french;
  std::string_view german;
};

// A row of a criteria table: a criterion, or a guiding idea of the
// criterion above it.
struct CriteriaRow {
  // True opens a new criterion; false adds an idea to the nearest true row above. The order of the
  // rows is therefore part of the data, and moving one can hand an idea to another criterion.
  bool criterion;
  Pair text;
};

// The first row of each criteria table has to be a criterion, because style_criteria attaches an
// idea to the last criterion it has made. The rows are printed in this order.
constexpr CriteriaRow kLicenceCriteria[] = {
    {true, {"Tenue, présentation", "Tenue, Vorführung"}},
    {false, {"Habillement", "Bekleidung"}},
    {false, {"Harnachement", "Zäumung und Sattlung"}},
    {false, {"Toilettage", "Pflegezustand des Pferdes"}},
    {false, {"Entrée en piste correcte, cheval à la rêne", "Korrektes Einreiten, Pferd am Zügel"}},
    {true, {"Conduite", "Führung"}},
    {false, {"Choix de la ligne", "Linienwahl"}},
    {true, {"Correction dans l'emploi des aides", "Korrekte Hilfengebung"}},
    {false,
     {"Choix et régularité du rythme dans les lignes, les conversions et l'abord de l'obstacle",
      "Regelmässigkeit der gewählten Kadenz auf geraden Linien, in Wendungen und im Anreiten der "
      "Hindernisse"}},
    {false, {"Transitions", "Übergänge"}},
    {false, {"Efficacité", "Einwirkung"}},
    {true, {"Style", "Stil"}},
    {false,
     {"Position du buste, de l'assiette et de la main",
      "Haltung des Oberkörpers, des Sitzes und der Hände"}},
    {false, {"Position de la jambe", "Schenkellage"}},
    {false, {"Regard du cavalier", "Blick des Reiters"}},
    {true, {"Impression générale", "Allgemeiner Eindruck"}},
    {false,
     {"Souplesse et liant dans le mouvement du saut",
      "Losgelassenheit und lockeres Eingehen in die Bewegung beim Springen"}},
    {false, {"Harmonie et légèreté", "Harmonie und Leichtigkeit"}},
};

// Close to the licence table but worded apart, with its own ideas: Conduite has two here and one
// there. A change of wording in one table does not reach the others.
constexpr CriteriaRow kInitiationCriteria[] = {
    {true, {"Tenue, présentation", "Tenue / Vorstellung"}},
    {false, {"Habillement", "Bekleidung"}},
    {false, {"Harnachement", "Zäumung und Sattlung"}},
    {false, {"Toilettage", "Pflegezustand des Pferdes/Ponys"}},
    {false, {"Entrée en piste correcte et salut", "Korrektes Einreiten und Grüssen"}},
    {true, {"Conduite", "Führung"}},
    {false, {"Choix de la ligne", "Linienwahl"}},
    {false,
     {"Conversions : fluidité, position correcte, galop sur le bon pied",
      "Wendungen: fliessend, korrekte Stellung, richtiger Galopp"}},
    {true, {"Correction dans l'emploi des aides", "Hilfengebung"}},
    {false,
     {"Choix et régularité du rythme dans les lignes, les conversions et l'abord de l'obstacle",
      "Regelmässigkeit und Angemessenheit der gewählten Kadenz auf geraden Linien, in Wendungen "
      "und im Anreiten der Hindernisse"}},
    {false, {"Transitions", "Übergänge"}},
    {false, {"Coordination sensible des aides", "Gefühlvolles Zusammenwirken der Hilfen"}},
    {true, {"Assiette, action des aides, style", "Sitz / Einwirkung / Stil"}},
    {false,
     {"Décontraction et souplesse dans le mouvement du saut",
      "Losgelassenheit und lockeres Eingehen in die Bewegung beim Springen"}},
    {false,
     {"Assiette équilibrée, position du buste", "Ausbalancierter Sitz, Haltung des Oberkörpers"}},
    {false,
     {"Jambes tranquilles à la sangle, longueur appropriée des étriers",
      "Sichere Schenkellage am Gurt, passende Bügellänge"}},
    {false, {"Tenue correcte des rênes, mains tranquilles", "Ruhige und korrekte Zügelhaltung"}},
    {false, {"Regard du cavalier / de la cavalière", "Blick der Reiterin/des Reiters"}},
    {true, {"Impression générale", "Allgemeiner Eindruck"}},
    {false, {"Présentation harmonieuse", "Harmonische Vorstellung"}},
    {false,
     {"Comportement approprié avec le cheval (horsemanship)",
      "Angemessener Umgang mit dem Pferd (Horsemanship)"}},
};

// Four criteria instead of the five of the other two tables, because the child's riding and the
// carrying out of the course are judged as Cavalier / cavalière and Exécution. The ideas also
// cover the person who leads the horse.
constexpr CriteriaRow kCavalettiCriteria[] = {
    {true, {"Tenue, présentation", "Tenue / Vorstellung"}},
    {false,
     {"Habillement de l'enfant et de l'accompagnateur/trice", "Bekleidung Kind und Führperson"}},
    {false, {"Harnachement", "Zäumung und Sattlung"}},
    {false, {"Toilettage", "Pflegezustand Pferd/Pony"}},
    {false, {"Entrée en piste correcte et salut", "Korrektes Einreiten und Grüssen"}},
    {true, {"Cavalier / cavalière", "Reiter:in"}},
    {false,
     {"Décontraction et souplesse", "Losgelassenheit und lockeres Eingehen in die Bewegung"}},
    {false,
     {"Assiette équilibrée, position du buste (assiette légère sur les perches / cavaletti)",
      "Ausbalancierter Sitz, Haltung des Oberkörpers (Entlastungssitz bei Stangen/Cavaletti)"}},
    {false,
     {"Jambes à la sangle, longueur appropriée des étriers",
      "Schenkellage am Gurt, passende Bügellänge"}},
    {false, {"Tenue correcte des rênes, mains tranquilles", "Ruhige und korrekte Zügelhaltung"}},
    {false, {"Regard du cavalier / de la cavalière", "Blick der Reiterin/des Reiters"}},
    {false, {"Action du cavalier / de la cavalière", "Einwirkung Reiter:in"}},
    {true, {"Exécution", "Ausführung"}},
    {false,
     {"Comportement de l'accompagnateur/trice avec le poney/cheval et l'enfant (seulement "
      "sécurité de la paire ; la corde ne devrait idéalement pas être tendue pendant tout le "
      "parcours)",
      "Umgang der Führperson mit dem Pony/Pferd und dem Kind (nur Sicherung des Paares / "
      "Führzügel sollte idealerweise die ganze Zeit durchhängen)"}},
    {false, {"Choix de la ligne, conversions", "Linienwahl/Wendungen"}},
    {false,
     {"Choix et régularité du rythme dans les lignes droites, les conversions et à l'abord des "
      "cavaletti/perches",
      "Regelmässigkeit der gewählten Kadenz auf geraden Linien, in Wendungen und im Anreiten der "
      "Cavaletti/Stangen"}},
    {false, {"Choix adapté de l'allure", "Passende Wahl der Gangarten"}},
    {true, {"Impression générale", "Allgemeiner Eindruck"}},
    {false, {"Présentation harmonieuse", "Harmonische Vorstellung"}},
    {false,
     {"Comportement approprié avec le poney/cheval (horsemanship)",
      "Angemessener Umgang mit dem Pferd (Horsemanship)"}},
};

// A mark of the scale with its French words for a licence test and for the
// other kinds, and its German words (the same for every kind).
struct ScaleRow {
  // Kept as text, so it reaches the data as a string and not as a number.
  std::string_view mark;
  std::string_view licence;
  std::string_view other;
  std::string_view german;
};

// Printed from the highest mark down, in this order. The French words of the two columns differ
// only for the marks 3, 2 and 1, such as "Mauvais" against "Mal" for 2.
constexpr ScaleRow kScale[] = {
    {"10", "Excellent", "Excellent", "ausgezeichnet"},
    {"9", "Très bien", "Très bien", "sehr gut"},
    {"8", "Bien", "Bien", "gut"},
    {"7", "Assez bien", "Assez bien", "ziemlich gut"},
    {"6", "Satisfaisant", "Satisfaisant", "befriedigend"},
    {"5", "Suffisant", "Suffisant", "genügend"},
    {"4", "Insuffisant", "Insuffisant", "mangelhaft"},
    {"3", "Assez mauvais", "Assez mal", "ziemlich schlecht"},
    {"2", "Mauvais", "Mal", "schlecht"},
    {"1", "Très mauvais", "Très mal", "sehr schlecht"},
    {"0", "Non exécuté", "Non exécuté", "nicht ausgeführt"},
};

// The key is the name under which the word is stored in the data's labels, so it stays the same in
// both languages and only the text changes.
struct Label {
  std::string_view key;
  Pair text;
};

// Words shared by all three kinds. The rider and horse keys are left out because they depend on
// the kind and come from the two tables below. A key listed twice would keep only its last text.
constexpr Label kLabels[] = {
    {"sheet", {"Feuille de juge", "Richterblatt"}},
    {"place", {"Concours à", "Turnier"}},
    {"date", {"Date", "Datum"}},
    {"judge", {"Juge", "Richter:in"}},
    {"class", {"Épreuve", "Prüfung"}},
    {"start", {"Départ", "Start-Nr."}},
    {"scale", {"Barème des notes", "Notenskala"}},
    {"halves", {"(demi-notes possibles)", "(halbe Noten möglich)"}},
    {"criterion", {"Critère", "Kriterien"}},
    {"ideas", {"Idée directrice", "Leitgedanken"}},
    {"mark", {"Note", "Noten"}},
    {"remarks", {"Observations", "Bemerkungen"}},
    {"total", {"Total", "Total"}},
    {"final", {"Résultat final", "Schlussresultat"}},
    {"judge_1", {"Juge 1", "Richter 1"}},
    {"judge_2", {"Juge 2", "Richter 2"}},
    {"judge_points", {"Points juge", "Punkte Richter:in"}},
    {"faults", {"Fautes", "abzgl. Fehler"}},
    {"points", {"Points", "Punkte"}},
    {"total_points", {"Total", "Total Punkte"}},
    {"time", {"Chrono", "Zeit"}},
    {"rank", {"Rang", "Rang"}},
};

// The rider and horse words: a licence test names rider and horse, the
// others participant and horse or pony.
constexpr Label kLicenceLabels[] = {
    {"rider", {"Cavalier(ière)", "Reiter/in"}},
    {"horse", {"Cheval", "Pferd"}},
};
// Has to hold the same keys as the licence table, or a sheet of one kind would lack a label. It
// also needs the same number of rows, since the two are chosen between as spans whose type
// includes their length.
constexpr Label kOtherLabels[] = {
    {"rider", {"Participant(e)", "Teilnehmer:in"}},
    {"horse", {"Cheval / poney", "Pferd / Pony"}},
};

// The fixed word for the kind in the data, the same in every language. The enum's value is the
// index, so the names have to stay in the order of StyleTestKind.
std::string_view kind_name(StyleTestKind kind) {
  static constexpr std::string_view kNames[] = {"licence", "initiation", "cavaletti"};
  return kNames[static_cast<std::size_t>(kind)];
}

std::string text_of(const Pair& pair, Language language) {
  return print_word(pair.french, pair.german, language);
}

// The words of the text, lower-cased, cut at every character that is
// neither a letter nor a digit.
std::vector<std::string> category_words(std::string_view text) {
  // Lower-casing comes first, so the tests on the words need only know small letters: "E10" and
  // "e10" are the same category.
  const std::string lower = show::lower_case(text);
  // Starts with one empty word so that back() is always valid. "B/E10 - ECAV1" is cut into "b",
  // "e10" and "ecav1".
  std::vector<std::string> words(1);
  std::size_t pos = 0;
  while (pos < lower.size()) {
    const std::size_t start = pos;
    // decode_utf8 moves pos past the character it reads. The bytes from start to pos are then
    // copied as they are, so an accented letter of several bytes stays whole.
    const char32_t cp = base::decode_utf8(lower, pos);
    if (u_isalnum(static_cast<UChar32>(cp))) {
      words.back().append(lower, start, pos - start);
    } else if (!words.back().empty()) {
      words.emplace_back();
    }
  }
  // A text that is empty or ends in a separator leaves an empty last word, which is removed here;
  // an empty category thus gives no words at all.
  if (words.back().empty()) words.pop_back();
  return words;
}

// An e followed by two or three digits and nothing else: "e10" and "e100" match, while "e1",
// "e1000" and "e10a" do not. The length test comes first, so front() is never called on an empty
// word.
bool is_initiation_word(std::string_view word) {
  if (word.size() < 3 || word.size() > 4 || word.front() != 'e') return false;
  return std::all_of(word.begin() + 1, word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A licence test without a time: the scoring table says so by its code,
// else the scoring text by its words.
bool is_untimed(const show::ShowState& state, const show::Class& cls,
                const show::PublishedClass* published) {
  // A matching code settles the question at once. Another code, or a table that is not in the
  // state, does not mean timed; the scoring text is still searched.
  if (cls.scoring_table) {
    const auto table = state.scoring_tables.find(*cls.scoring_table);
    if (table != state.scoring_tables.end() && table->second.code == "STILOZM") return true;
  }
  std::string scoring;
  // The class's own scoring text is preferred, and the published one is read only when the class
  // has none. The two are not combined.
  if (cls.scoring_text) {
    scoring = *cls.scoring_text;
  } else if (published != nullptr && published->scoring_text) {
    scoring = *published->scoring_text;
  }
  const std::string lower = show::lower_case(scoring);
  // Both languages are searched whatever the print's language, since the text is stored in the
  // show's own words. With no text at all the test counts as timed.
  return lower.find("sans chrono") != std::string::npos ||
         lower.find("ohne zeit") != std::string::npos;
}

std::string style_heading(StyleTestKind kind, std::string_view category, bool untimed,
                          Language language) {
  // The first two kinds put the category after a fixed name and take no notice of untimed; only a
  // licence test goes on to the wording below the switch.
  switch (kind) {
    case StyleTestKind::Initiation:
      return print_word("Épreuve d\u2019initiation saut", "Einsteigerprüfung Springen", language) +
             " · " + std::string(category);
    case StyleTestKind::Cavaletti:
      return print_word("Épreuve accompagnée sur cavalettis", "Führzügel-Cavaletti-Prüfung",
                        language) +
             " · " + std::string(category);
    case StyleTestKind::Licence:
      break;
  }
  const std::string word = print_word("Épreuve", "Stilprüfung", language);
  // Each suffix carries its own leading space or comma, as it is joined on without a separator.
  // For category B without a time this gives "Épreuve B avec notes de style, sans chrono" or
  // "Stilprüfung B, ohne Zeitmessung".
  const std::string suffix =
      untimed ? print_word(" avec notes de style, sans chrono", ", ohne Zeitmessung", language)
              : print_word(" avec notes de style", "", language);
  // Only the part before the suffix is trimmed. With an empty category this removes the space left
  // after the word, so the French heading reads "Épreuve avec notes de style" with single spaces.
  return std::string(base::trim_white_space(word + " " + std::string(category))) + suffix;
}

}  // namespace

// Tells the kind from the words of the category text alone. Whole words are compared, so "ecav" or
// "e10" in the middle of a longer word does not count.
StyleTestKind style_test_kind(std::string_view category) {
  const std::vector<std::string> words = category_words(category);
  // Asked before the initiation test, so a category naming both, such as "E10 / ECAV1", is a
  // cavaletti test. Swapping the two tests would change that result.
  if (std::ranges::any_of(
          words, [](const std::string& w) { return w.size() > 3 && w.starts_with("ecav"); })) {
    return StyleTestKind::Cavaletti;
  }
  if (std::ranges::any_of(words, is_initiation_word)) return StyleTestKind::Initiation;
  // Everything else is a licence test, including an empty category, which is also what a class
  // without a published record passes in.
  return StyleTestKind::Licence;
}

std::vector<StyleCriterion> style_criteria(StyleTestKind kind, Language language) {
  // A span is used because the three tables differ in length. The licence table stands unless one
  // of the next two lines replaces it, so a new kind without its own line would get the licence
  // criteria.
  std::span<const CriteriaRow> rows = kLicenceCriteria;
  if (kind == StyleTestKind::Initiation) rows = kInitiationCriteria;
  if (kind == StyleTestKind::Cavaletti) rows = kCavalettiCriteria;
  std::vector<StyleCriterion> out;
  for (const CriteriaRow& row : rows) {
    if (row.criterion) {
      out.push_back({text_of(row.text, language), {}});
    } else {
      // back() needs a criterion already in the list, which holds because each table opens with
      // one.
      out.back().ideas.push_back(text_of(row.text, language));
    }
  }
  return out;
}

// The result points into the state's assignments and owns nothing, so the state has to outlive it
// and keep those assignments. The order is that of the state's container; a caller that needs the
// judges' order has to sort, as the print below does.
std::vector<const show::Assignment*> class_style_judges(const show::ShowState& state,
                                                        const std::string& class_id) {
  std::vector<const show::Assignment*> out;
  for (const auto& [id, assignment] : state.assignments) {
    if (assignment.class_id == class_id && assignment.role == "co-style") {
      out.push_back(&assignment);
    }
  }
  return out;
}

PrintDocument build_style_sheets_print(const show::ShowState& state, const std::string& class_id,
                                       Language language, std::string_view printed) {
  const auto found = state.classes.find(class_id);
  if (found == state.classes.end()) base::fail("unknown class {}", class_id);
  const show::Class& cls = found->second;
  const show::PublishedClass* published = show::class_published(state, cls);
  // A class without a published record has an empty category and is therefore printed with the
  // licence words, criteria and two judge slots.
  const std::string category = published != nullptr ? published->category_text : std::string();
  const StyleTestKind kind = style_test_kind(category);
  // The number of slots follows from the kind alone, not from how many judges are assigned.
  const std::size_t slots = kind == StyleTestKind::Licence ? 2 : 1;

  std::vector<const show::Assignment*> judges = class_style_judges(state, class_id);
  // The order decides who becomes judge 1 and judge 2 on the sheets. Judges whose ids give the
  // same key keep the order they had in the state, so repeated prints agree.
  std::ranges::stable_sort(
      judges, {}, [](const show::Assignment* judge) { return show::text_number_key64(judge->id); });

  std::string title = print_word("Feuilles de juge de style", "Stilrichterblätter", language) +
                      " " + class_number_for_title(cls, language);
  // Supplies the object that all the later members are set on, so it has to come before them. The
  // title is still needed here and is moved away only in the return.
  json data = print_event_head(state, language, title, printed);

  // Read once and used for every slot, so all judges get the same starters in the same order. A
  // class with no starters gives an empty list of pages but still has its scale, criteria and
  // labels.
  const std::vector<StartingRider> starters = starting_riders(state, class_id);
  const std::string judge_word = print_word("Juge", "Richter", language);
  const std::string hors_concours = print_word("Hors concours", "Ausser Konkurrenz", language);
  json pages = json::array();
  // The slot is the outer loop, so all sheets of one judge lie together in start order and can be
  // handed over as a pile. A licence test with 20 starters gives 40 pages, the first 20 for judge
  // 1.
  for (std::size_t slot = 0; slot < slots; ++slot) {
    // A slot with no judge assigned still gets its pages, with the name left empty. Judges beyond
    // the number of slots get none.
    const std::string judge =
        slot < judges.size() ? official_name_for_print(state, judges[slot]->person) : "";
    for (const StartingRider& starter : starters) {
      const show::Entry& entry = state.entries.at(starter.entry);
      // The placeholder horse has an id in the state that means no real horse, so its number is
      // left blank on the sheet just as for an entry without a horse.
      const bool numbered_horse = entry.horse && *entry.horse != show::kPlaceholderHorse;
      // Ids and the start number are written as text, with an empty text where there is none, so
      // every page has the same members and none of them is null.
      pages.push_back(json{
          {"judge_label", judge_word + " " + std::to_string(slot + 1)},
          {"judge", judge},
          {"rider", rider_name_parts(state, entry).name},
          {"rider_id", std::to_string(entry.rider)},
          {"horse", views::horse_name(state, entry)},
          {"horse_id", numbered_horse ? std::to_string(*entry.horse) : std::string()},
          {"number", starter.start_number ? std::to_string(*starter.start_number) : ""},
          {"flag", entry.hors_concours ? hors_concours : std::string()},
      });
    }
  }

  json scale = json::array();
  for (const ScaleRow& row : kScale) {
    const std::string_view french = kind == StyleTestKind::Licence ? row.licence : row.other;
    scale.push_back(json::array({row.mark, print_word(french, row.german, language)}));
  }
  json criteria = json::array();
  // The list is made for this loop alone, so the names can be moved out of it; it is not read
  // again.
  for (StyleCriterion& criterion : style_criteria(kind, language)) {
    criteria.push_back(json{{"name", std::move(criterion.name)}, {"ideas", criterion.ideas}});
  }

  data["kind"] = std::string(kind_name(kind));
  data["heading"] = style_heading(kind, category, is_untimed(state, cls, published), language);
  data["class_number"] = cls.number;
  // The event may be missing from the state; the place is then an empty text and the key is still
  // there.
  data["place"] = state.event ? state.event->place : std::string();
  data["date"] = format_long_date(cls.date, language, true);
  // A class without a logo has an explicit null here, so the member exists either way.
  data["logo"] = cls.logo ? *cls.logo : json(nullptr);
  data["pages"] = std::move(pages);
  data["scale"] = std::move(scale);
  data["criteria"] = std::move(criteria);
  json& labels = data["labels"];
  // Set after the event head has been made, so these words replace any label of the same key it
  // brought along. The rider and horse words follow in the next loop.
  for (const Label& label : kLabels) labels[std::string(label.key)] = text_of(label.text, language);
  for (const Label& label :
       kind == StyleTestKind::Licence ? std::span(kLicenceLabels) : std::span(kOtherLabels)) {
    labels[std::string(label.key)] = text_of(label.text, language);
  }
  // Unlike the start list, this print is handed over as a tree in data.
  return PrintDocument{.title = std::move(title), .data = std::move(data), .template_number = 9};
}

}  // namespace corvano::typeset
