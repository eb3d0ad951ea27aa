// The built-in table of officials' role titles: the German title the
// federation gives a role, its French and Italian titles, and its place in
// the order of roles. The order numbers group the roles by field: 1000s and
// 2000s youth sport and coaching, 3022 the aspirant, 5000s dressage, 6000s
// jumping, 7000s eventing, 8000s driving (and the endurance jury president),
// 9000s vaulting and tetrathlon, 10000s endurance, gymkhana and reining,
// 11000s instructors, licence examiners and experts, 12000s course
// designers, 13000s FEI stewards, 14000s veterinarians, 15000s trainers.

#include <unicode/uchar.h>

#include "corvano/base/utf8.hpp"
#include "corvano/fedapi/master_data.hpp"

namespace corvano::fedapi {
namespace {

// Stands for a role without a place in the order. It differs from the number 0, which one row of
// the table carries as a real value: a comparison of optionals puts a role without a number before
// the one with 0.
constexpr std::optional<std::uint32_t> kNone = std::nullopt;

// Each row gives the order number, then the German, French and Italian titles. The German title is
// what role_by_german_title searches by, so changing its words, its case or its punctuation
// changes which titles are recognised. The order number is no key: 14080 stands for both "Pass
// Veterinär" and "Veterinär Concours EV Voltige FEI", and 15020 for both "Vereinstrainer" and
// "Nachwuchstrainer". The rows do not follow the numbers either, since the table begins with
// 11060, 11070 and 3022.
const RoleTitle kRoleTitles[] = {
    {11060, "Ausbilder Brevet klassisch", "Instructeur brevet classique",
     "Istruttore di Brevetto monta classica"},
    {11070, "Ausbilder Behindertensport", "Instructeur sport handicap",
     "Istruttore sport per disabili"},
    {3022, "Anwärter", "Aspirant", "Aspirante"},
    {1063, "J+S COACH", "J+S COACH", "G+S COACH"},
    {13040, "Steward FEI Dressage", "Steward FEI Dressage", "Steward FEI Dressage"},
    {13041, "General Steward FEI Dressage", "General Steward FEI Dressage",
     "General Steward FEI Dressage"},
    {13080, "Steward FEI Endurance", "Steward FEI Endurance", "Steward FEI Endurance"},
    {10010, "Endurancerichter", "Juge d'endurance", "Giudice di endurance"},
    {10020, "Endurancerichter International FEI", "Juge international FEI endurance",
     "Giudice internazionale FEI endurance"},
    {5030, "Dressurrichter International FEI", "Juge international FEI dressage",
     "Giudice internazionale FEI dressage"},
    {5090, "Dressurrichter L", "Juge de dressage L", "Giudice di dressage L"},
    {5095, "Dressurrichter Anwärter L", "Juge de dressage aspirant L",
     "Giudice di dressage aspirante L"},
    {5080, "Dressurrichter M", "Juge de dressage M", "Giudice di dressage M"},
    {5075, "Dressurrichter M*", "Juge de dressage M*", "Giudice di dressage M*"},
    {5060, "Dressurrichter S*", "Juge de dressage S*", "Giudice di dressage S*"},
    {5050, "Dressurrichter S grosse Tour", "Juge de dressage S grand tour",
     "Giudice di dressage S grand tour"},
    {5055, "Dressurrichter S kleine Tour", "Juge de dressage S petit tour",
     "Giudice di dressage S piccolo tour"},
    {5010, "Dressur Turnier-TD", "DT de concours dressage",
     "Delegato Tecnico del concorso dressage"},
    {1040, "J+S Experte/in Jugendliche Pferdesport", "J+S Expert·e Jeunesse sport équestre",
     "G+S Esperto/a Giovani sport equestre"},
    {13060, "Steward FEI Driving", "Steward FEI Driving", "Steward FEI Driving"},
    {12060, "Fahren Parcoursbauer International FEI",
     "Constructeur de parcours international FEI attelage",
     "Costruttore di percorsi internazionale FEI attacchi"},
    {12070, "Fahren Parcoursbauer National", "Constructeur de parcours national attelage",
     "Costruttore di percorsi nazionale attacchi"},
    {8040, "Fahrrichter", "Juge d'attelage", "Giudice di attacchi"},
    {8045, "Fahrrichter Anwärter", "Juge d'attelage aspirant", "Giudice di attacchi aspirante"},
    {8030, "Fahrrichter Offiziell FEI", "Juge officiel FEI attelage",
     "Giudice ufficiale FEI attacchi"},
    {12090, "Gymkhana Parcoursbauer", "Constructeur de parcours gymkhana",
     "Costruttore di percorsi gymkhana"},
    {10040, "Gymkhana Richter", "Juge de gymkhana", "Giudice di gymkhana"},
    {1010, "J+S Leiter/in Jugendsport Pferdesport",
     "J+S Moniteur·trice Sport des jeunes sport équestre",
     "G+S Monitore/trice Sport giovanile sport equestre"},
    {1020, "J+S Leiter/in Kids", "J+S Moniteur·trice Kids", "G+S Monitore/trice Kids"},
    {11020, "Lizenzprüfungsleiter", "Chef d'examen de licence", "Capo esame di licenza"},
    {11035, "Lizenzrichter Anwärter Reiten", "Juge de licence aspirant équitation",
     "Giudice di licenza aspirante equitazione"},
    {11030, "Lizenzrichter Reiten", "Juge de licence équitation", "Giudice di licenza equitazione"},
    {11040, "Lizenzrichter Fahren", "Juge de licence attelage", "Giudice di licenza attacchi"},
    {13050, "Steward FEI Eventing", "Steward FEI Eventing", "Steward FEI Eventing"},
    {7010, "Eventing Jurypräsident", "Président de jury concours complet",
     "Presidente di giuria concorso completo"},
    {12040, "Eventing Parcoursbauer Cross I", "Constructeur de parcours cross I",
     "Costruttore di percorsi cross I"},
    {12030, "Eventing Parcoursbauer International FEI",
     "Constructeur de parcours international FEI concours complet",
     "Costruttore di percorsi internazionale FEI concorso completo"},
    {7020, "Eventing Richter International FEI", "Juge international FEI concours complet",
     "Giudice internazionale FEI concorso completo"},
    {7040, "Eventing Technischer Delegierter I", "Délégué technique concours complet I",
     "Delegato tecnico concorso completo I"},
    {7030, "Eventing Tech. Delegierter Intern. FEI",
     "Délégué technique international FEI concours complet",
     "Delegato tecnico internazionale FEI concorso completo"},
    {0, "Passbeauftragter Zucht/Zoll", "Agré établ. passeport élevage/zoll",
     "Incaricato ai passaporti allevamento/dogana"},
    {13090, "Steward FEI Reining", "Steward FEI Reining", "Steward FEI Reining"},
    {10060, "Reiningrichter International FEI", "Juge international FEI reining",
     "Giudice internazionale FEI reining"},
    {13010, "Steward FEI Jumping", "Steward FEI Jumping", "Steward FEI Jumping"},
    {13011, "General Steward FEI Jumping", "General Steward FEI Jumping",
     "General Steward FEI Jumping"},
    {6040, "Springen Jurypräsident", "Président de jury saut", "Presidente di giuria di salto"},
    {12025, "Springen Parcoursbauer Assistent", "Constructeur de parcours assistant saut",
     "Costruttore di percorsi assistente salto"},
    {12020, "Springen Parcoursbauer Brevet I", "Constructeur de parcours brevet I saut",
     "Costruttore di percorsi brevetto I salto"},
    {12015, "Springen Parcoursbauer Brevet II", "Constructeur de parcours brevet II saut",
     "Costruttore di percorsi brevetto II salto"},
    {12012, "Springen Parcoursbauer Brevet III", "Constructeur de parcours brevet III saut",
     "Costruttore di percorsi brevetto III salto"},
    {12010, "Springen Parcoursbauer International FEI",
     "Constructeur de parcours international FEI saut",
     "Costruttore di percorsi internazionale FEI salto"},
    {6050, "Springrichter National", "Juge national de saut", "Giudice nazionale di salto"},
    {6060, "Springrichter Anwärter", "Juge de saut aspirant", "Giudice di salto aspirante"},
    {6030, "Springrichter International FEI", "Juge international FEI saut",
     "Giudice internazionale FEI salto"},
    {15010, "SO Trainer Leistungssport / Berufstrainer",
     "Entraîneur sport de performance / professionnel",
     "Allenatore sport di prestazione / professionista"},
    {15015, "Verband Trainer", "Entraîneur de fédération", "Allenatore federale"},
    {15020, "Vereinstrainer", "Entraîneur de société", "Allenatore di società"},
    {15025, "Vereinstrainer Fahren", "Entraîneur de société attelage",
     "Allenatore di società attacchi"},
    {15030, "Vereinstrainer IPV", "Entraîneur de société IPV", "Allenatore di società IPV"},
    {15035, "Vereinstrainer SWRA", "Entraîneur de société SWRA", "Allenatore di società SWRA"},
    {13070, "Steward FEI Vaulting", "Steward FEI Vaulting", "Steward FEI Vaulting"},
    {14040, "Veterinär Concours EV Dressur FEI", "Vétérinaire de concours EV FEI dressage",
     "Veterinario del concorso EV FEI dressage"},
    {14060, "Veterinär Concours EV Endurance FEI", "Vétérinaire de concours EV FEI endurance",
     "Veterinario del concorso EV FEI endurance"},
    {14010, "Veterinär Kontakt CV FEI", "Vétérinaire de contact CV FEI",
     "Veterinario di contatto CV FEI"},
    {14050, "Veterinär Concours EV Fahren FEI", "Vétérinaire de concours EV FEI attelage",
     "Veterinario del concorso EV FEI attacchi"},
    {14030, "Veterinär Concours EV FEI Eventing", "Vétérinaire de concours EV FEI concours complet",
     "Veterinario del concorso EV FEI concorso completo"},
    {14020, "Veterinär Concours EV Springen FEI", "Vétérinaire de concours EV FEI saut",
     "Veterinario del concorso EV FEI salto"},
    {14080, "Pass Veterinär", "Vétérinaire pour les passeports", "Veterinario per i passaporti"},
    {14080, "Veterinär Concours EV Voltige FEI", "Vétérinaire de concours EV FEI voltige",
     "Veterinario del concorso EV FEI volteggio"},
    {9040, "Vierkampfrichter National", "Juge national de tétrathlon",
     "Giudice nazionale di tetrathlon"},
    {9020, "Voltigerichter National", "Juge national de voltige", "Giudice nazionale di volteggio"},
    {9010, "Voltigerichter International FEI", "Juge international FEI voltige",
     "Giudice internazionale FEI volteggio"},
    {5045, "Dressurrichter Para Equestre FEI", "Dressage Judge Para Equestre FEI",
     "Giudice FEI Para-Equestrian dressage"},
    {14081, "Turniertierarzt", "Vétérinaire de concours", "Veterinario del concorso"},
    {2010, "J+S Leiter:in A Reiten", "J+S Moniteur·trice A équitation",
     "G+S Monitore/trice A equitazione"},
    {2020, "J+S Leiter/in B / Vereinstrainer :in Reiten",
     "J+S Moniteur·trice B / Entraîneur·euse de société équitation",
     "G+S Monitore/trice B / Allenatore/trice di società equitazione"},
    {15020, "Nachwuchstrainer", "Entraîneur reléve", "Allenatore promozione giovanile"},
    {12045, "Eventing Parcoursbauer Cross II", "Constructeur de parcours cross II",
     "Costruttore di percorsi cross II"},
    {7045, "Eventing Technischer Delegierter II", "Délégué technique concours complet II",
     "Delegato tecnico concorso completo II"},
    {kNone, "Dressur Tages-TD", "DT du jour Dressage", "Delegato Tecnico del giorno Dressage"},
    {5099, "Dressurrichter Ausland", "Juge de dressage étranger", "Giudice di dressage estero"},
    {1030, "J+S Leiter/in Kindersport Pferdesport",
     "J+S Moniteur·trice Sport des enfants sport équestre",
     "G+S Monitore/trice Sport per bambini sport equestre"},
    {1050, "J+S Experte/in Kindersport-Pferdesport",
     "J+S Expert·e Sport des enfants sport équestre",
     "G+S Esperto/a Sport per bambini sport equestre"},
    {1060, "J+S Ausbildungsverantwortliche/r Pferdesport/Reiten",
     "J+S Responsable de la formation sport équestre/équitation",
     "G+S Responsabile della formazione sport equestre/equitazione"},
    {5098, "Dressurrichter Tag der Jugend", "Juge de dressage Journée de la jeunesse",
     "Giudice di dressage Giornata della gioventù"},
    {11080, "Experte Reiten", "Expert équitation", "Esperto equitazione"},
    {11090, "Experte Fahren", "Expert attelage", "Esperto attacchi"},
    {11010, "Ausbilder Grundausbildung Reiten", "Instructeur formation de base équitation",
     "Istruttore formazione di base equitazione"},
    {11012, "Ausbilder Grundausbildung Fahren", "Instructeur formation de base attelage",
     "Istruttore formazione di base attacchi"},
    {5020, "Dressur Aufsichtsperson Abreitplatz", "Surveillant paddock dressage",
     "Sorvegliante campo prova dressage"},
    {11014, "Ausbilder Grundausbildung Voltige", "Instructeur formation de base voltige",
     "Istruttore formazione di base volteggio"},
    {11095, "Experte Voltige", "Expert voltige", "Esperto volteggio"},
    {8020, "Fahren Technischer Delegierter", "Délégué technique attelage",
     "Delegato tecnico attacchi"},
    {8010, "Fahren Jurypräsident", "Président de jury attelage", "Presidente di giuria attacchi"},
    {5085, "Dressurrichter L+", "Juge de dressage L+", "Giudice di dressage L+"},
    {8037, "Endurance Jurypräsident und Tech. Delegierter",
     "Endurance Président de jury et Délégué technique",
     "Presidente della giuria di endurance e Delegato tecnico"},
    {6070, "Aufsichtsperson Abreitplatz", "Surveillant paddock", "Sorvegliante campo prova"},
    {kNone, "Steward", "Steward", "Steward"},
    {5046, "Dressurrichter Para", "Juge de dressage para", "Giudice di dressage para"},
    {6080, "Stilrichter Einsteigerprüfungen", "Juge de style épreuves débutants",
     "Giudice di stile prove per principianti"},
    {kNone, "Dressur Turnierleiter", "Responsable de concours dressage",
     "Responsabile del concorso dressage"},
    {11082, "Experte Reiten verantwortlich", "Expert équitation responsable",
     "Esperto equitazione responsabile"},
    {11092, "Experte Fahren verantwortlich", "Expert attelage responsable",
     "Esperto attacchi responsabile"},
    {6085, "Stilrichter Stilprüfungen Lizenz", "Juge de style épreuves de style licence",
     "Giudice di stile prove di stile licenza"},
    {2040, "J+S Leiter:in B / Vereinstrainer:in Voltige",
     "J+S Moniteur·trice B / Entraîneur·euse de société voltige",
     "G+S Monitore/trice B / Allenatore/trice di società volteggio"},
    {2030, "J+S Leiter:in A Voltige", "J+S Moniteur·trice A voltige",
     "G+S Monitore/trice A volteggio"},
    {1070, "J+S Expert:in Reiten", "J+S Expert·e équitation", "G+S Esperto/a equitazione"},
    {1075, "J+S Expert:in Voltige", "J+S Expert·e voltige", "G+S Esperto/a volteggio"},
    {1080, "J+S Ausbildungsverantwortliche Voltige", "J+S Responsable de la formation voltige",
     "G+S Responsabile della formazione volteggio"},
    {kNone, "J+S Leiter:in Reiten", "J+S Moniteur·trice Équitation",
     "G+S Monitore/trice Equitazione"},
    {kNone, "J+S Leiter:in Voltige", "J+S Moniteur·trice Voltige", "G+S Monitore/trice Volteggio"},
};

// The words of a title, split at Unicode white space.
std::vector<std::string_view> title_words(std::string_view text) {
  // The views point into the caller's text and copy nothing, so they hold only as long as that
  // text does. This differs from search_query_words in persons.cpp, which has to copy its words
  // because it splits a local string.
  std::vector<std::string_view> words;
  // The byte where the current word began, or npos between words. It is the only state carried
  // from one character to the next.
  std::size_t word_start = std::string_view::npos;
  // The loop has no step of its own: decode_utf8 moves pos past the character it reads. Going by
  // whole characters keeps a letter such as "ä", two bytes in UTF-8, in one piece.
  for (std::size_t pos = 0; pos < text.size();) {
    // Saved before decoding because pos already lies behind the character afterwards. A word must
    // end where the white space starts, and white space can itself take several bytes, as the
    // no-break space does.
    const std::size_t start = pos;
    const char32_t cp = base::decode_utf8(text, pos);
    // Uses the Unicode property and not the C locale, so a no-break space pasted in with a title
    // separates words just like a plain blank. A zero width space does not have the property and
    // stays part of its word.
    if (u_isUWhiteSpace(static_cast<UChar32>(cp))) {
      // Pushes only when a word is open, so leading blanks and runs of blanks give no empty words.
      // In "Pass  Veterinär" with two blanks, the first one at byte 4 closes "Pass" and the second
      // finds no open word.
      if (word_start != std::string_view::npos)
        words.push_back(text.substr(word_start, start - word_start));
      word_start = std::string_view::npos;
    } else if (word_start == std::string_view::npos) {
      // Set only at the first character of a word; the following ones leave it alone, so the word
      // grows without any copying until white space or the end closes it.
      word_start = start;
    }
  }
  // A text that ends without white space still has its last word open. In the example above that
  // word starts at byte 6 and runs to the end, giving "Veterinär". An empty or blank text reaches
  // this point with no open word and returns an empty list.
  if (word_start != std::string_view::npos) words.push_back(text.substr(word_start));
  return words;
}

}  // namespace

// The span covers the table itself, which lives as long as the program, so callers may keep it.
// Rows come in table order; whoever shows roles by their place must sort them, decide where rows
// without a number go, and expect equal numbers.
std::span<const RoleTitle> role_titles() {
  return kRoleTitles;
}

// Finds a role by its German title whatever the white space around and between the words: "  Pass
// Veterinär " finds the row "Pass Veterinär". The row is returned as a copy. An unknown title
// gives no value and is not an error here.
std::optional<RoleTitle> role_by_german_title(std::string_view title) {
  // Split once before the loop, as the same words are compared with each row. The views rest on
  // the title passed in, which outlives this call's use of them.
  const std::vector<std::string_view> words = title_words(title);
  // A blank title has no words and could equal no row, since each row has a German title; leaving
  // here spares the walk through the table.
  if (words.empty()) return std::nullopt;
  // A plain walk from the top, so the first row would win if two German titles had the same words.
  // Each row is split anew on each call, so the cost grows with the table.
  for (const RoleTitle& row : kRoleTitles) {
    // Needs the same number of words and the same bytes in each. "Steward" therefore does not find
    // "Steward FEI Jumping", and "steward" finds nothing. Punctuation counts too: "J+S Leiter:in
    // Reiten" is a row, while "J+S Leiter/in Reiten" is not. White space matters where it splits a
    // word, so "Vereinstrainer :in" is two words and differs from "Vereinstrainer:in". No Unicode
    // normalisation takes place, so an "ä" written as "a" with a combining mark differs from the
    // single character.
    if (title_words(row.title_de) == words) return row;
  }
  return std::nullopt;
}

}  // namespace corvano::fedapi
