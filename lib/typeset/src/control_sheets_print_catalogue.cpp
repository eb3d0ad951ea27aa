// The obstacle penalties of the driving rules, as the control sheets print
// them: the marathon's and the derby's catalogues and their printed lines.

#include "corvano/typeset/control_sheets_print.hpp"

namespace corvano::typeset {

namespace {

using nlohmann::json;

// clang-format off
constexpr PenaltyRow kMarathon[] = {
    {"Chute d’un élément tombant",
     "Fall eines abwerfbaren Elementes",
     "2"},
    {"La meneuse ou le meneur ou la ou le groom empêchent un élément renversable de tomber en le touchant (partie du corps)",
     "Verhindern durch Fahrer:in oder Beifahrer:in durch Berührung (Körperteil), dass ein abwerfbares Element herunterfällt",
     "10"},
    {"Fouet manquant sur la voiture dans chaque phase (y compris l’entrée et la sortie d’un obstacle sans fouet dans la main)",
     "Fehlende Peitsche auf dem Wagen in jeder Phase (inkl. Einfahren oder Verlassen eines Hindernisses ohne Peitsche in der Hand)",
     "5"},
    {"Déposer intentionnellement le fouet dans l’obstacle",
     "Absichtliches Ablegen der Peitsche im Hindernis",
     "5"},
    {"Traits, chaînettes ou porte-limonières manquants ou déchirés à la sortie et pas corrigé dans les 30 mètres après la sortie d’obstacle",
     "Fehlende oder zerrissene Zugstrangen, Aufhalter oder Landenträger, wenn nicht korrigiert innerhalb von 30 Metern nach dem Ausfahren aus einem Hindernis",
     "10"},
    {"Assistance d’une aide (fouet, guides) (l’aide a toutefois le droit de tenir les guides lorsque l’attelage est à l’arrêt)",
     "Mithilfe der Beifahrerin oder des Beifahrers (Peitsche, Leine) (Beifahrer:innen dürfen die Leinen halten, wenn sich das Gespann im Zwangshalt befindet)",
     "20"},
    {"Le fait de ne pas passer les fanions rouges et blancs à l’entrée d’un obstacle",
     "Nichtdurchfahren der roten und weissen Flaggen bei der Einfahrt eines Hindernisses",
     ""},
    {"Le fait de ne pas passer les fanions rouges et blancs à la sortie d’un obstacle",
     "Nichtdurchfahren der roten und weissen Flaggen bei der Ausfahrt eines Hindernisses",
     ""},
    {"Passer une porte dans le mauvais sens ou dans le mauvais ordre (y compris l’omission d’une porte) sans corriger l’erreur",
     "Durchfahren der Tore in der falschen Reihenfolge oder Richtung (inkl. Auslassen eines Tores) ohne Korrektur",
     ""},
    {"Passer une porte dans le mauvais sens ou dans le mauvais ordre et corriger l’erreur avant de quitter l’obstacle",
     "Durchfahren der Tore in der falschen Reihenfolge oder Richtung mit Korrektur vor Verlassen des Hindernisses",
     "20"},
    {"Passer les fanions rouges et blancs à la sortie avant que toutes les portes d’un obstacle soient franchies correctement",
     "Durchfahren der roten und weissen Flaggen bei der Ausfahrt, bevor alle Tore eines Hindernisses korrekt gefahren sind",
     ""},
    {"Mise des pieds à terre (les deux pieds) d’un ou des deux aides dans l’obstacle, par événement",
     "Absteigen (beide Füsse am Boden) eines oder beider Beifahrer:innen im Hindernis, pro Vorkommnis",
     "5"},
    {"Mise des pieds à terre (les deux pieds) de la meneuse ou du meneur dans l’obstacle",
     "Absteigen der Fahrerin oder des Fahrers im Hindernis (beide Füsse am Boden)",
     "20"},
    {"Renversement du véhicule dans une phase ou un obstacle",
     "Kippen des Wagens in einer Phase oder in einem Hindernis",
     ""},
    {"Dételer et mener un cheval séparément au travers de toute partie de l’obstacle",
     "Ausspannen und durch ein Hindernis Führen eines Pferdes",
     ""},
    {"Dépassement du temps limite de cinq minutes par obstacle",
     "Überschreiten der Höchstzeit von fünf Min. im Hindernis",
     ""},
    {"Aide de complaisance",
     "Fremde Hilfe",
     ""},
    {"Le fait de ne pas s’arrêter immédiatement et de faire les corrections nécessaires lorsqu’un cheval passe par-dessus un trait",
     "Nicht sofort anhalten und korrigieren, wenn ein Pferd über die Stange tritt",
     "20"},
    {"Le fait de ne pas s’arrêter immédiatement lorsqu’un cheval passe par-dessus le timon, le maître palonnier, la limonière et/ou les traits d’un cheval de volée, etc.",
     "Nicht sofort anhalten und korrigieren, wenn ein Pferd über die Lande, Deichsel, Vorwaage, Strange eines Vorpferdes etc. tritt",
     ""},
    {"Une aide grimpe par-dessus les chevaux et/ou le timon",
     "Beifahrer:in klettert über Pferde und/oder Deichsel",
     "20"},
};

constexpr PenaltyRow kDerby[] = {
    {"Chute d’une balle ou d’un élément tombant",
     "Abwerfen eines Balles oder eines fallenden Elementes",
     "10"},
    {"La meneuse ou le meneur ou un·e aide empêche un élément renversable de tomber en le touchant (partie du corps)",
     "Verhindern durch Fahrer:in oder Beifahrer:in, dass ein abwerfbares Element herunterfällt (durch Berührung mit einem Körperteil)",
     "10"},
    {"Renverser n’importe quel élément d’un obstacle pas encore franchi selon l’épreuve partielle C et que cet obstacle doive être reconstruit (le chronomètre est arrêté)",
     "Umwerfen eines beliebigen Teils eines noch nicht passierten Hindernisses gemäss Teilprüfung C, sodass dieses wieder aufgebaut werden muss (Zeitmessung wird angehalten)",
     "10 + 10"},
    {"Renverser ou déplacer un obstacle ou une partie d’un obstacle multiple selon l’épreuve partielle C, lors d’un passage incorrect et que cet obstacle doive être reconstruit (le chronomètre est arrêté)",
     "Umwerfen oder Verschieben eines Hindernisses oder eines Teils eines Mehrfachhindernisses gemäss Teilprüfung C bei nicht korrekter Durchfahrt, sodass dieses Hindernis wieder aufgebaut werden muss (Zeitmessung wird angehalten)",
     "10 + 10"},
    {"Erreur corrigée dans un obstacle selon l’épreuve partielle B",
     "Korrigiertes Verfahren in einem Hindernis gemäss Teilprüfung B",
     "40"},
    {"Ne pas suivre l’ordre de franchissement des obstacles, erreur non corrigée dans un obstacle selon l’épreuve partielle B",
     "Falsche Reihenfolge der Hindernisse oder nicht korrigiertes Verfahren in einem Hindernis gemäss Teilprüfung B",
     ""},
    {"Repasser un obstacle selon l’épreuve partielle C",
     "Erneutes Durchfahren eines Hindernisses gemäss Teilprüfung C",
     ""},
    {"Ne pas franchir un passage obligatoire",
     "Nichtpassieren eines Kontrolltores",
     ""},
    {"1re mise pied à terre d’une aide ou de la meneuse ou du meneur (le chronomètre n’est pas arrêté)",
     "1. Absteigen von Beifahrer:in oder Fahrer:in (Zeitmessung wird nicht angehalten)",
     "10"},
    {"2e mise pied à terre d’une aide ou de la meneuse ou du meneur (le chronomètre n’est pas arrêté)",
     "2. Absteigen von Beifahrer:in oder Fahrer:in (Zeitmessung wird nicht angehalten)",
     "20"},
    {"3e mise pied à terre d’une aide ou de la meneuse ou du meneur",
     "3. Absteigen von Beifahrer:in oder Fahrer:in",
     ""},
    {"Renversement du véhicule",
     "Umkippen des Wagens",
     ""},
    {"Si la ou le concurrent·e dépose ou perd le fouet durant l’épreuve, pour chaque événement",
     "Ablegen oder Verlieren der Peitsche während der Prüfung, pro Ereignis",
     "5"},
    {"Chute d’un cheval (épaule et hanche touchant le sol ou l’obstacle)",
     "Sturz eines Pferdes (Schulter und Hüfte auf Boden oder Hindernis)",
     "dq"},
    {"Utilisation du frein et/ou des guides et/ou du fouet par une aide",
     "Bedienen von Bremse und/oder von Leinen und/oder Peitsche durch den Beifahrer oder die Beifahrerin",
     ""},
    {"Aide de complaisance",
     "Fremde Hilfe durch Dritte",
     ""},
    {"Dételer et mener un cheval séparément au travers de tout ou partie de l’obstacle",
     "Ausspannen und Führen eines Pferdes durch ein ganzes oder ein Teil eines Hindernisses",
     ""},
};
// clang-format on

json penalty_lines(std::span<const PenaltyRow> rows, Language language,
                   std::string_view elimination, bool disqualification) {
  json lines = json::array();
  for (const PenaltyRow& row : rows) {
    std::string penalty(row.penalty);
    if (penalty.empty()) {
      penalty = elimination;
    } else if (disqualification && penalty == "dq") {
      penalty = print_word("Disqualification du cheval, élimination du meneur",
                           "Disqualifikation Pferd, Elimination Fahrer", language);
    }
    lines.push_back(json{{"text", language == Language::French ? row.french : row.german},
                         {"penalty", std::move(penalty)}});
  }
  return lines;
}

}  // namespace

std::span<const PenaltyRow> marathon_obstacle_penalties() {
  return kMarathon;
}

std::span<const PenaltyRow> derby_obstacle_penalties() {
  return kDerby;
}

json control_sheet_penalty_lines(std::span<const PenaltyRow> rows, Language language,
                                 std::string_view elimination) {
  return penalty_lines(rows, language, elimination, false);
}

json driving_penalty_texts(std::span<const PenaltyRow> rows, Language language,
                           std::string_view elimination) {
  return penalty_lines(rows, language, elimination, true);
}

}  // namespace corvano::typeset
