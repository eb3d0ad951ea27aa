#!/usr/bin/env python3
"""Writes the built-in practice event: the three answers of the federation's
organiser-software interface (getStammdaten, getOffizielle, getVeranstaltung)
for a fictional three-day show in Switzerland, as one JSON object.

Every person, horse, place, club and address in it is invented. The output
is the same on every run (a fixed seed, no clock), so the committed file can
be checked against a fresh run:

    python3 scripts/make_practice_sample.py lib/office/data/practice_sample.json
"""

import json
import random
import sys

SEED = 20260605
rng = random.Random(SEED)

FIRST_DAY = "2026-06-05"
DAYS = ["2026-06-05", "2026-06-06", "2026-06-07"]
CHANGED = "2026-04-20T09:15:00+02:00"

# ---------------------------------------------------------------- names ---

FIRST_DE_F = ["Anna", "Laura", "Sarah", "Lea", "Julia", "Nina", "Lara", "Jana", "Selina", "Michelle",
              "Sandra", "Andrea", "Corinne", "Nadine", "Fabienne", "Ramona", "Melanie", "Martina",
              "Carmen", "Daniela", "Stefanie", "Tanja", "Janine", "Alina", "Svenja", "Noemi"]
FIRST_DE_M = ["Lukas", "Simon", "Thomas", "Daniel", "Reto", "Beat", "Urs", "Martin", "Stefan",
              "Andreas", "Marco", "Roger", "Patrick", "Christian", "Adrian", "Samuel", "Jonas",
              "Kevin", "Fabian", "Pascal", "Matthias", "Werner", "Hansruedi", "Ueli"]
FIRST_FR_F = ["Camille", "Chloé", "Léa", "Manon", "Émilie", "Céline", "Mélanie", "Aurélie",
              "Justine", "Margaux", "Océane", "Noémie", "Valérie", "Sophie", "Élodie", "Coralie",
              "Joëlle", "Delphine", "Maude", "Anaïs"]
FIRST_FR_M = ["Julien", "Nicolas", "Mathieu", "Jérôme", "Olivier", "Laurent", "Sébastien",
              "Pierre", "François", "Grégoire", "Yannick", "Cédric", "Loïc", "Raphaël", "Thierry",
              "Baptiste", "Étienne", "Maxime"]
FIRST_IT_F = ["Giulia", "Chiara", "Sara", "Francesca", "Martina", "Elisa", "Alessia", "Valentina",
              "Federica", "Paola", "Luana", "Noemi"]
FIRST_IT_M = ["Luca", "Marco", "Matteo", "Alessandro", "Davide", "Fabio", "Giorgio", "Lorenzo",
              "Nicola", "Paolo", "Stefano", "Mattia"]

LAST_DE = ["Müller", "Meier", "Schmid", "Keller", "Weber", "Huber", "Schneider", "Steiner",
           "Fischer", "Gerber", "Brunner", "Baumann", "Frei", "Zimmermann", "Moser", "Widmer",
           "Wyss", "Graf", "Roth", "Suter", "Bachmann", "Kälin", "Bühler", "Lüthi", "Zürcher",
           "Hofstetter", "Aebischer", "Schürch", "Ammann", "Bösiger", "Rüegg", "Egli", "Häfliger",
           "Schärer", "Imhof", "Flückiger", "Jäggi", "Kunz", "Marti", "Wüthrich"]
LAST_FR = ["Favre", "Rochat", "Bonvin", "Perrin", "Chappuis", "Dubois", "Jaquet", "Monnier",
           "Cuendet", "Golay", "Pittet", "Rossier", "Berset", "Vuilleumier", "Chevalley",
           "Décosterd", "Mottier", "Pasche", "Reymond", "Thévenaz", "Maillard", "Morand",
           "Sauthier", "Clément"]
LAST_IT = ["Rossi", "Bernasconi", "Bianchi", "Ferrari", "Lurati", "Pedrazzini", "Quadri",
           "Sulmoni", "Gianella", "Pellandini", "Rezzonico", "Cattaneo", "Fumagalli", "Galli",
           "Maggi", "Tognola"]

# (town, postcode, canton, language)
TOWNS_DE = [("Bern", "3000", "BE"), ("Thun", "3600", "BE"), ("Burgdorf", "3400", "BE"),
            ("Langenthal", "4900", "BE"), ("Zürich", "8000", "ZH"), ("Winterthur", "8400", "ZH"),
            ("Uster", "8610", "ZH"), ("Luzern", "6000", "LU"), ("Sursee", "6210", "LU"),
            ("Aarau", "5000", "AG"), ("Lenzburg", "5600", "AG"), ("Zofingen", "4800", "AG"),
            ("St. Gallen", "9000", "SG"), ("Wil", "9500", "SG"), ("Frauenfeld", "8500", "TG"),
            ("Solothurn", "4500", "SO"), ("Olten", "4600", "SO"), ("Basel", "4000", "BS"),
            ("Liestal", "4410", "BL"), ("Zug", "6300", "ZG"), ("Schwyz", "6430", "SZ"),
            ("Chur", "7000", "GR"), ("Herisau", "9100", "AR"), ("Schaffhausen", "8200", "SH")]
TOWNS_FR = [("Lausanne", "1000", "VD"), ("Yverdon-les-Bains", "1400", "VD"), ("Morges", "1110", "VD"),
            ("Payerne", "1530", "VD"), ("Avenches", "1580", "VD"), ("Nyon", "1260", "VD"),
            ("Genève", "1200", "GE"), ("Carouge", "1227", "GE"), ("Fribourg", "1700", "FR"),
            ("Bulle", "1630", "FR"), ("Romont", "1680", "FR"), ("Neuchâtel", "2000", "NE"),
            ("La Chaux-de-Fonds", "2300", "NE"), ("Delémont", "2800", "JU"),
            ("Porrentruy", "2900", "JU"), ("Sion", "1950", "VS"), ("Martigny", "1920", "VS")]
TOWNS_IT = [("Lugano", "6900", "TI"), ("Bellinzona", "6500", "TI"), ("Locarno", "6600", "TI"),
            ("Mendrisio", "6850", "TI"), ("Biasca", "6710", "TI"), ("Chiasso", "6830", "TI")]

STREETS_DE = ["Bahnhofstrasse", "Dorfstrasse", "Hauptstrasse", "Kirchweg", "Feldweg", "Gartenstrasse",
              "Schulhausstrasse", "Reitweg", "Mühleweg", "Sonnenbergstrasse"]
STREETS_FR = ["Rue de la Gare", "Chemin des Prés", "Route de Lausanne", "Rue du Village",
              "Chemin du Manège", "Avenue de la Forêt", "Rue des Écuries"]
STREETS_IT = ["Via Cantonale", "Via San Gottardo", "Via alla Chiesa", "Via dei Cavalli",
              "Via Ronchetto", "Via Lago"]


def club_name(town, language):
    if language == "fr":
        return rng.choice(["Société Hippique de ", "Club Équestre de ", "Manège de "]) + town
    if language == "it":
        return rng.choice(["Società Ippica ", "Club Equestre ", "Scuderia "]) + town
    return rng.choice(["Reitverein ", "Kavallerieverein ", "Pferdesportverein ", "Reitclub "]) + town


CLUBS = {}
for town, _, _ in TOWNS_DE:
    CLUBS[town] = club_name(town, "de")
for town, _, _ in TOWNS_FR:
    CLUBS[town] = club_name(town, "fr")
for town, _, _ in TOWNS_IT:
    CLUBS[town] = club_name(town, "it")


def pick_language():
    roll = rng.random()
    return "de" if roll < 0.55 else ("fr" if roll < 0.88 else "it")


def make_name(language, female):
    if language == "fr":
        first = rng.choice(FIRST_FR_F if female else FIRST_FR_M)
        last = rng.choice(LAST_FR)
    elif language == "it":
        first = rng.choice(FIRST_IT_F if female else FIRST_IT_M)
        last = rng.choice(LAST_IT)
    else:
        first = rng.choice(FIRST_DE_F if female else FIRST_DE_M)
        last = rng.choice(LAST_DE)
    return first, last


def make_town(language):
    towns = TOWNS_FR if language == "fr" else TOWNS_IT if language == "it" else TOWNS_DE
    return rng.choice(towns)


def street(language):
    streets = STREETS_FR if language == "fr" else STREETS_IT if language == "it" else STREETS_DE
    return "%s %d" % (rng.choice(streets), rng.randint(1, 60))


def mail_name(text):
    table = str.maketrans("äöüéèêàâçëïîôûÄÖÜÉÈ", "aoueeeaaceiiouAOUEE")
    return "".join(c for c in text.translate(table).lower() if c.isalnum())


def salutation(language, female):
    if language == "fr":
        return "Madame" if female else "Monsieur"
    if language == "it":
        return "Signora" if female else "Signor"
    return "Frau" if female else "Herr"


# ---------------------------------------------------------- master data ---

DISCIPLINES = [
    (1, "CS", "Springen", "Saut", "Salto"),
    (2, "CD", "Dressur", "Dressage", "Dressage"),
    (3, "CA", "Fahren", "Attelage", "Attacchi"),
    (4, "CC", "Concours Complet", "Concours complet", "Concorso completo"),
    (5, "CV", "Voltige", "Voltige", "Volteggio"),
    (6, "CE", "Endurance", "Endurance", "Endurance"),
    (7, "RE", "Reining", "Reining", "Reining"),
    (8, "GY", "Gymkhana", "Gymkhana", "Gymkhana"),
    (9, "VK", "Vierkampf", "Tétrathlon", "Tetrathlon"),
    (10, "PA", "Para-Dressur", "Para-dressage", "Para-dressage"),
]


def disciplines():
    return [{"id": i, "code": c, "bezeichnung_de": de, "bezeichnung_fr": fr, "bezeichnung_it": it,
             "aktiv": True, "updated_at": CHANGED} for i, c, de, fr, it in DISCIPLINES]


REASONS = {
    1: [("ausgeschieden", "éliminé", "eliminato"), ("aufgegeben", "abandon", "ritirato"),
        ("verzichtet", "renoncé", "rinuncia"), ("disqualifiziert", "disqualifié", "squalificato"),
        ("zurückgezogen", "retiré", "ritirato dal concorso"),
        ("ausgeschieden Sturz Reiter", "éliminé chute du cavalier", "eliminato caduta del cavaliere"),
        ("ausgeschieden Verweigerung", "éliminé refus", "eliminato rifiuto"),
        ("ausgeschieden Zeitüberschreitung", "éliminé temps dépassé", "eliminato tempo superato"),
        ("nicht gestartet", "non parti", "non partito")],
    2: [("ausgeschieden", "éliminé", "eliminato"), ("aufgegeben", "abandon", "ritirato"),
        ("verzichtet", "renoncé", "rinuncia"), ("disqualifiziert", "disqualifié", "squalificato"),
        ("zurückgezogen", "retiré", "ritirato dal concorso"),
        ("eliminiert Lahmheit", "éliminé boiterie", "eliminato zoppia"),
        ("nicht gestartet", "non parti", "non partito")],
    3: [("ausgeschieden", "éliminé", "eliminato"), ("aufgegeben", "abandon", "ritirato"),
        ("verzichtet", "renoncé", "rinuncia"), ("disqualifiziert", "disqualifié", "squalificato"),
        ("zurückgezogen", "retiré", "ritirato dal concorso"),
        ("ausgeschieden falscher Kurs", "éliminé erreur de parcours", "eliminato errore di percorso"),
        ("ausgeschieden Umwerfen", "éliminé renversement", "eliminato ribaltamento"),
        ("nicht gestartet", "non parti", "non partito")],
    4: [("ausgeschieden", "éliminé", "eliminato"), ("aufgegeben", "abandon", "ritirato"),
        ("verzichtet", "renoncé", "rinuncia"), ("disqualifiziert", "disqualifié", "squalificato"),
        ("zurückgezogen", "retiré", "ritirato dal concorso"),
        ("ausgeschieden Verfassungsprüfung", "éliminé inspection vétérinaire",
         "eliminato ispezione veterinaria")],
    5: [("ausgeschieden", "éliminé", "eliminato"), ("aufgegeben", "abandon", "ritirato"),
        ("verzichtet", "renoncé", "rinuncia"), ("disqualifiziert", "disqualifié", "squalificato"),
        ("zurückgezogen", "retiré", "ritirato dal concorso")],
}


def reasons():
    rows = []
    next_id = 1
    for discipline, names in REASONS.items():
        for de, fr, it in names:
            rows.append({"id": next_id, "disziplin_id": discipline, "bezeichnung_de": de,
                         "bezeichnung_fr": fr, "bezeichnung_it": it, "updated_at": CHANGED})
            next_id += 1
    return rows


def block(defined, times, penalties, prog=False, ideal=False):
    return {"definierte_felder": defined, "zeit": times, "strafpunkte": penalties, "prog": prog,
            "idealzeit": ideal, "resultate": []}


R1 = ["zeit_initial_1", "strafpunkte_initial_1"]
R2 = ["zeit_initial_2", "strafpunkte_initial_2"]
S1 = ["zeit_stechen_1", "strafpunkte_stechen_1"]
S2 = ["zeit_stechen_2", "strafpunkte_stechen_2"]


def round_block(fields, penalties=None, prog=False, ideal=False):
    return block(fields, [fields[0]], penalties or [fields[1]], prog, ideal)


def table_definition(kind):
    """The field definition of a jumping scoring table, blocks most advanced first."""
    if kind == "single":
        blocks = [round_block(R1)]
    elif kind == "jump_off":
        blocks = [round_block(S1), round_block(R1)]
    elif kind == "two_jump_offs":
        blocks = [round_block(S2), round_block(S1), round_block(R1)]
    elif kind == "two_phase":
        blocks = [round_block(R2), round_block(R1)]
    elif kind == "two_phase_jump_off":
        blocks = [round_block(S1), round_block(R2), round_block(R1)]
    elif kind == "two_rounds":
        blocks = [block(R2, ["zeit_initial_2"], ["strafpunkte_initial_1", "strafpunkte_initial_2"]),
                  round_block(R1)]
    elif kind == "two_rounds_jump_off":
        blocks = [round_block(S1),
                  block(R2, ["zeit_initial_2"], ["strafpunkte_initial_1", "strafpunkte_initial_2"]),
                  round_block(R1)]
    elif kind == "time":
        blocks = [block(["zeit_initial_1"], ["zeit_initial_1"], [])]
    elif kind == "ideal":
        blocks = [round_block(R1, prog=True, ideal=True)]
    elif kind == "points":
        blocks = [round_block(R1, prog=True)]
    else:
        raise ValueError(kind)
    visible = []
    for b in reversed(blocks):
        for field in b["definierte_felder"]:
            if field not in visible:
                visible.append(field)
    definition = {"sichtbare_felder": visible, "bloecke": blocks}
    if kind.startswith("two_phase"):
        definition["ist_phase"] = True
    return definition


# (code, German, French, Italian, kind); kind None: the program's own
# definition of the code, or no jumping definition (other disciplines).
SCORING_TABLES = [
    ("A", "Fehler/Zeit", "Fautes/temps", "Errori/tempo", "single"),
    ("AAZ", "Fehler/Zeit mit 1 Stechen", "Fautes/temps avec 1 barrage",
     "Errori/tempo con 1 barrage", "jump_off"),
    ("A2AZ", "Fehler/Zeit mit 2 Stechen", "Fautes/temps avec 2 barrages",
     "Errori/tempo con 2 barrage", "two_jump_offs"),
    ("AOC", "Fehler/Zeit ohne Stechen", "Fautes/temps sans barrage", "Errori/tempo senza barrage",
     "single"),
    ("AMZ", "Fehler/Zeit mit Stechen unmittelbar", "Fautes/temps avec barrage immédiat",
     "Errori/tempo con barrage immediato", "jump_off"),
    ("2PHAC", "Zwei Phasen A/C", "Deux phases A/C", "Due fasi A/C", "two_phase"),
    ("2PHAZ", "Zwei Phasen A/A mit Zeit", "Deux phases A/A au chrono", "Due fasi A/A a tempo",
     "two_phase"),
    ("2PHAOC", "Zwei Phasen ohne Zeit/C", "Deux phases sans chrono/C", "Due fasi senza tempo/C",
     "two_phase"),
    ("2PHAOAZ", "Zwei Phasen ohne Zeit/mit Zeit", "Deux phases sans chrono/au chrono",
     "Due fasi senza tempo/a tempo", "two_phase"),
    ("2PHCAZP", "Zwei Phasen spezial", "Deux phases spéciales", "Due fasi speciali",
     "two_phase"),
    ("2PHAZPAZP", "Zwei Phasen spezial mit Stechen", "Deux phases spéciales avec barrage",
     "Due fasi speciali con barrage", "two_phase_jump_off"),
    ("C", "Zeitspringen", "Barème C", "Tabella C", "time"),
    # The program's own definition of ZEIT ranks the higher points first, then
    # the faster time: a points table against the clock.
    ("ZEIT", "Punktespringen mit Zeit", "Saut aux points au chrono", "Salto a punti a tempo", None),
    ("PUIS", "Mächtigkeitsspringen", "Puissance", "Potenza", None),
    ("C1AZ", "Zeitspringen mit Stechen", "Barème C avec barrage", "Tabella C con barrage", None),
    ("AZ2RUSAZ2", "Zwei Umgänge mit Siegerrunde", "Deux manches avec tour final",
     "Due manche con giro finale", None),
    ("2RU", "Zwei Umgänge", "Deux manches", "Due manche", "two_rounds"),
    ("2RUAZ", "Zwei Umgänge mit Stechen", "Deux manches avec barrage", "Due manche con barrage",
     "two_rounds_jump_off"),
    ("STIL", "Stilspringen", "Saut de style", "Salto di stile", "points"),
    ("STILMIDEAL", "Stilspringen mit Idealzeit", "Saut de style au temps idéal",
     "Salto di stile a tempo ideale", None),
    ("IDEAL", "Idealzeitspringen", "Temps idéal", "Tempo ideale", "ideal"),
    ("PUNKTE", "Punktespringen", "Saut aux points", "Salto a punti", "points"),
    ("JOKER", "Jokerspringen", "Joker", "Joker", "points"),
    ("GLUECK", "Glücksspringen", "Chance", "Fortuna", "points"),
    ("SIEGER", "Springen mit Siegerrunde", "Saut avec tour final", "Salto con giro finale",
     "two_rounds_jump_off"),
    ("KNOCK", "Knock-out", "Knock-out", "Knock-out", "single"),
    ("STAFETTE", "Stafette", "Relais", "Staffetta", "single"),
    ("MANNSCHAFT", "Mannschaftsspringen", "Saut par équipes", "Salto a squadre", "jump_off"),
    ("MANN2RU", "Mannschaftsspringen zwei Umgänge", "Saut par équipes deux manches",
     "Salto a squadre due manche", "two_rounds"),
    ("DERBY", "Derby", "Derby", "Derby", "jump_off"),
    ("SIXBAR", "Six Barres", "Six barres", "Six barres", "two_jump_offs"),
    ("AKKU", "Akkumulatorspringen", "Accumulateur", "Accumulatore", "points"),
    ("ZONE", "Zonenspringen", "Saut par zones", "Salto a zone", "points"),
    ("ZWEIKAMPF", "Zweikampf", "Duel", "Duello", "jump_off"),
    ("Gymk", "Gymkhana", "Gymkhana", "Gymkhana", None),
    ("Rücke", "Rückenspringen", "Saut en arrière", "Salto all'indietro", None),
    ("FAHREN_HI", "Hindernisfahren Fehler/Zeit", "Maniabilité fautes/temps",
     "Maneggevolezza errori/tempo", "single"),
    ("FAHREN_HIAZ", "Hindernisfahren mit Stechen", "Maniabilité avec barrage",
     "Maneggevolezza con barrage", "jump_off"),
    ("FAHREN_C", "Hindernisfahren Zeit", "Maniabilité barème C", "Maneggevolezza tabella C",
     "time"),
    ("FAHREN_2PH", "Hindernisfahren zwei Phasen", "Maniabilité deux phases",
     "Maneggevolezza due fasi", "two_phase"),
    ("FAHREN_DERBY", "Fahrderby", "Derby d'attelage", "Derby attacchi", "single"),
    ("CROSS", "Geländeritt", "Cross", "Cross", "single"),
    ("VIERKAMPF", "Vierkampf Springen", "Tétrathlon saut", "Tetrathlon salto", "single"),
    ("WESTERN", "Trail", "Trail", "Trail", "points"),
]

TABLE_IDS = {}


def scoring_tables():
    rows = []
    for index, (code, de, fr, it, kind) in enumerate(SCORING_TABLES):
        table_id = 101 + index
        TABLE_IDS[code] = table_id
        definition = json.dumps(table_definition(kind), ensure_ascii=False) if kind else ""
        rows.append({"id": table_id, "code": code, "bezeichnung_de": de, "bezeichnung_fr": fr,
                     "bezeichnung_it": it, "bewertung_json": definition, "aktiv": True,
                     "updated_at": CHANGED})
    return rows


# Dressage movements: (German text, French text, Italian text).
MOVEMENTS = [
    ("Einreiten im Arbeitstrab, Halten, Grüssen", "Entrée au trot de travail, arrêt, salut",
     "Entrata al trotto di lavoro, alt, saluto"),
    ("Arbeitstrab, Zirkel rechte Hand", "Trot de travail, cercle à main droite",
     "Trotto di lavoro, circolo a mano destra"),
    ("Arbeitstrab, Zirkel linke Hand", "Trot de travail, cercle à main gauche",
     "Trotto di lavoro, circolo a mano sinistra"),
    ("Mittelschritt", "Pas moyen", "Passo medio"),
    ("Freier Schritt am langen Zügel", "Pas libre rênes longues", "Passo libero a redini lunghe"),
    ("Arbeitsgalopp rechts", "Galop de travail à droite", "Galoppo di lavoro a destra"),
    ("Arbeitsgalopp links", "Galop de travail à gauche", "Galoppo di lavoro a sinistra"),
    ("Übergang Galopp – Trab", "Transition galop – trot", "Transizione galoppo – trotto"),
    ("Mitteltrab", "Trot moyen", "Trotto medio"),
    ("Schulterherein rechts", "Épaule en dedans à droite", "Spalla in dentro a destra"),
    ("Schulterherein links", "Épaule en dedans à gauche", "Spalla in dentro a sinistra"),
    ("Traversale rechts", "Appuyer à droite", "Appoggiata a destra"),
    ("Traversale links", "Appuyer à gauche", "Appoggiata a sinistra"),
    ("Kurzkehrt rechts", "Demi-pirouette au pas à droite", "Mezza piroetta al passo a destra"),
    ("Kurzkehrt links", "Demi-pirouette au pas à gauche", "Mezza piroetta al passo a sinistra"),
    ("Einfacher Galoppwechsel", "Changement de pied simple", "Cambio di galoppo semplice"),
    ("Mittelgalopp", "Galop moyen", "Galoppo medio"),
    ("Fliegender Galoppwechsel", "Changement de pied en l'air", "Cambio di galoppo al volo"),
    ("Zügel aus der Hand kauen lassen", "Laisser le cheval étendre l'encolure",
     "Lasciare allungare l'incollatura"),
    ("Rückwärtsrichten", "Reculer", "Rinculare"),
    ("Kontergalopp", "Contre-galop", "Galoppo rovescio"),
    ("Mittellinie, Halten, Grüssen", "Ligne du milieu, arrêt, salut", "Linea centrale, alt, saluto"),
]
COLLECTIVE = [
    ("Grundgangarten", "Allures", "Andature"),
    ("Schwung", "Impulsion", "Impulso"),
    ("Durchlässigkeit", "Soumission", "Sottomissione"),
    ("Sitz und Einwirkung des Reiters", "Position et assiette du cavalier",
     "Posizione e assetto del cavaliere"),
]
DRIVING_MOVEMENTS = [
    ("Einfahren, Halten, Grüssen", "Entrée, arrêt, salut", "Entrata, alt, saluto"),
    ("Arbeitstrab", "Trot de travail", "Trotto di lavoro"),
    ("Schritt", "Pas", "Passo"),
    ("Starker Trab", "Trot allongé", "Trotto allungato"),
    ("Volte rechts", "Volte à droite", "Volta a destra"),
    ("Volte links", "Volte à gauche", "Volta a sinistra"),
    ("Schlangenlinie", "Serpentine", "Serpentina"),
    ("Rückwärtsrichten", "Reculer", "Rinculare"),
    ("Halten, Grüssen", "Arrêt, salut", "Alt, saluto"),
]
DRIVING_COLLECTIVE = [
    ("Gänge", "Allures", "Andature"),
    ("Anspannung und Beschirrung", "Attelage et harnachement", "Attacco e bardatura"),
    ("Fahrtechnik und Leinenführung", "Conduite et maniement des guides",
     "Tecnica di guida e uso delle redini"),
]

PENALTIES = [
    ("Verreiten 1. Mal", "1re erreur de parcours", "1° errore di percorso", 2),
    ("Verreiten 2. Mal", "2e erreur de parcours", "2° errore di percorso", 4),
    ("Fehler in der Ausführung", "Erreur d'exécution", "Errore di esecuzione", 2),
]


def theme(de, fr, it):
    """A movement's description, in the three languages of the programme: as
    the parts of the row's "thema" (the movements' shape) and as the row's own
    language texts (the shape of collective marks), so either reading finds it."""
    texts = {"thema_de": de, "thema_fr": fr, "thema_it": it}
    return {"thema": [dict(texts)], **texts}


def programme_definition(name, level, movements, collective, kind, cycle):
    count = min(len(movements), 8 + level * 2)
    chosen = [movements[(cycle + i) % len(movements)] for i in range(count)]
    fields = []
    total = 0
    for number, (de, fr, it) in enumerate(chosen, start=1):
        coefficient = 2 if (number + cycle) % 5 == 0 else 1
        total += 10 * coefficient
        field = {"nummer": number, **theme(de, fr, it)}
        if coefficient != 1:
            field["koeffizient"] = coefficient
        if kind == "children":
            field["teilnote"] = "A" if number <= count // 2 else "B"
        fields.append(field)
    collective_fields = []
    for offset, (de, fr, it) in enumerate(collective):
        number = count + 1 + offset
        total += 20
        collective_fields.append({"nummer": number, **theme(de, fr, it), "koeffizient": 2})
    titles = {"de": name, "fr": name, "it": name}
    definition = {
        "titel_de": titles["de"], "titel_fr": titles["fr"], "titel_it": titles["it"],
        "tabellen": [],
    }
    if kind == "kuer":
        definition["kuer"] = True
        half = len(fields) // 2
        definition["tabellen"].append({"titel_de": "Technische Ausführung (A)",
                                       "titel_fr": "Exécution technique (A)",
                                       "titel_it": "Esecuzione tecnica (A)", "layout": "lektionen",
                                       "felder": fields[:half]})
        definition["tabellen"].append({"titel_de": "Künstlerische Gestaltung (B)",
                                       "titel_fr": "Présentation artistique (B)",
                                       "titel_it": "Presentazione artistica (B)", "layout": "lektionen",
                                       "felder": fields[half:]})
    else:
        if kind == "children":
            definition["children"] = True
        definition["tabellen"].append({"titel_de": "Lektionen", "titel_fr": "Mouvements",
                                       "titel_it": "Movimenti", "layout": "lektionen", "felder": fields})
    definition["tabellen"].append({"titel_de": "Gesamteindruck", "titel_fr": "Notes d'ensemble",
                                   "titel_it": "Voti d'insieme", "layout": "noten",
                                   "felder": collective_fields})
    definition["tabellen"].append({
        "titel_de": "Strafpunkte", "titel_fr": "Pénalités", "titel_it": "Penalità",
        "layout": "strafpunkte",
        "felder": [{"beschreibung_de": de, "beschreibung_fr": fr, "beschreibung_it": it,
                    "strafe_de": "%d Punkte" % points, "strafe_fr": "%d points" % points,
                    "strafe_it": "%d punti" % points, "strafpunkte": points}
                   for de, fr, it, points in PENALTIES]})
    definition["max_punkte"] = total
    return definition, total


PROGRAMME_IDS = {}


def programmes():
    names = []
    for level, prefix, count in [(0, "FB", 9), (1, "GA", 9), (1, "L", 20), (2, "M", 20),
                                 (3, "S", 16), (3, "FEI", 8), (1, "JP", 6), (0, "R", 10)]:
        for i in range(1, count + 1):
            names.append(("%s %02d" % (prefix, i), level, 2, "standard"))
    for name, level in [("Kür L", 1), ("Kür M", 2), ("Kür S", 3), ("Kür GA", 1), ("Kür FEI Junioren", 3),
                        ("Kür FEI Grand Prix", 3)]:
        names.append((name, level, 2, "kuer"))
    for name in ["TdJ Fuerz", "TdJ EinRei", "TdJ Einste", "TdJ DresPr"]:
        names.append((name, 0, 2, "children"))
    names.append(("AChoix", 1, 2, "standard"))
    names.append(("AlaCarte", 1, 2, "standard"))
    for prefix, count in [("Fahren DA", 12), ("Fahren DP", 10), ("Fahren DE", 8)]:
        for i in range(1, count + 1):
            names.append(("%s %d" % (prefix, i), 1 + i % 3, 3, "driving"))
    names.append(("Para Grade I", 0, 10, "standard"))
    names.append(("Para Grade II", 1, 10, "standard"))
    assert len(names) == 142, len(names)
    rows = []
    for index, (name, level, discipline, kind) in enumerate(names):
        programme_id = 501 + index
        PROGRAMME_IDS[name] = programme_id
        if kind == "driving":
            definition, total = programme_definition(name, level, DRIVING_MOVEMENTS,
                                                     DRIVING_COLLECTIVE, "standard", index)
        else:
            definition, total = programme_definition(name, level, MOVEMENTS, COLLECTIVE, kind, index)
        rows.append({"id": programme_id, "name": name, "disziplin_id": discipline,
                     "max_punkte": total, "programm_json": json.dumps(definition, ensure_ascii=False),
                     "aktiv": True, "updated_at": CHANGED})
    return rows


CLASS_FUNCTIONS = [
    (1, "P", "Präsident der Jury", "Président du jury", "Presidente della giuria"),
    (2, "R", "Richter", "Juge", "Giudice"),
    (3, "DRI", "Dressurrichter", "Juge de dressage", "Giudice di dressage"),
    (4, "DRITdj", "Dressurrichter Jugendtag", "Juge de dressage jour des jeunes",
     "Giudice di dressage giornata dei giovani"),
    (5, "RW", "Richter am Wassergraben", "Juge à la rivière", "Giudice alla riviera"),
    (6, "A", "Aufsicht Abreitplatz", "Surveillant du paddock", "Sorvegliante del campo prova"),
]

EVENT_FUNCTIONS = [
    (1, "OKP", "OK-Präsident", "Président du comité d'organisation", "Presidente del comitato"),
    (2, "TL", "Turnierleiter", "Directeur du concours", "Direttore del concorso"),
    (3, "SEK", "Sekretariat", "Secrétariat", "Segretariato"),
    (4, "TD", "Technischer Delegierter", "Délégué technique", "Delegato tecnico"),
    (5, "JP", "Jurypräsident", "Président du jury", "Presidente di giuria"),
    (6, "RI", "Richter", "Juge", "Giudice"),
    (7, "PB", "Parcoursbauer", "Constructeur de parcours", "Costruttore di percorsi"),
    (8, "PBA", "Parcoursbauer Assistent", "Assistant constructeur", "Assistente costruttore"),
    (9, "TA", "Turniertierarzt", "Vétérinaire de concours", "Veterinario del concorso"),
    (10, "HS", "Hufschmied", "Maréchal-ferrant", "Maniscalco"),
    (11, "ST", "Steward", "Steward", "Steward"),
    (12, "ZN", "Zeitnehmer", "Chronométreur", "Cronometrista"),
    (13, "SPK", "Speaker", "Speaker", "Speaker"),
    (14, "SAN", "Sanität", "Samaritains", "Samaritani"),
    (15, "DTD", "Dressur Tages-TD", "DT du jour dressage", "DT del giorno dressage"),
    (16, "FR", "Fahrrichter", "Juge d'attelage", "Giudice di attacchi"),
    (17, "FTD", "Fahren Technischer Delegierter", "Délégué technique attelage",
     "Delegato tecnico attacchi"),
    (18, "HPB", "Hindernisbauer Fahren", "Constructeur d'obstacles attelage",
     "Costruttore di ostacoli attacchi"),
    (19, "AP", "Aufsichtsperson Abreitplatz", "Surveillant paddock", "Sorvegliante campo prova"),
    (20, "PC", "Pressechef", "Responsable presse", "Responsabile stampa"),
    (21, "ME", "Meldestelle", "Bureau des inscriptions", "Ufficio iscrizioni"),
    (22, "SPO", "Sponsoring", "Sponsoring", "Sponsorizzazione"),
]


def functions(rows):
    return [{"id": i, "code": c, "bezeichnung_de": de, "bezeichnung_fr": fr, "bezeichnung_it": it,
             "aktiv": True, "updated_at": CHANGED} for i, c, de, fr, it in rows]


CATEGORIES = [
    (1, "B70", 1), (2, "B80", 1), (3, "B90", 1), (4, "B100", 1), (5, "R100", 1), (6, "R105", 1),
    (7, "R110", 1), (8, "N115", 1), (9, "R120", 1), (10, "N120", 1), (11, "N125", 1),
    (12, "N130", 1), (13, "FB", 2), (14, "GA", 2), (15, "L", 2), (16, "M", 2), (17, "S", 2),
    (18, "FEI", 2), (19, "E1", 3), (20, "E2", 3), (21, "Z1", 3), (22, "T", 3), (23, "CCN", 4),
    (24, "CV1", 5), (25, "CEN", 6),
]
CATEGORY_PROGRAMMES = {"FB": "FB 04", "GA": "GA 05", "L": "L 12", "M": "M 12", "S": "S 05",
                       "FEI": "FEI 03", "E1": "Fahren DA 3", "E2": "Fahren DP 2", "Z1": "Fahren DA 6"}


def categories():
    rows = []
    for category_id, code, discipline in CATEGORIES:
        programme = CATEGORY_PROGRAMMES.get(code)
        rows.append({"id": category_id, "code": code, "disziplin_id": discipline,
                     "bezeichnung_de": "Kategorie " + code, "bezeichnung_fr": "Catégorie " + code,
                     "bezeichnung_it": "Categoria " + code,
                     "programm_id": PROGRAMME_IDS[programme] if programme else None,
                     "aktiv": True, "updated_at": CHANGED})
    return rows


CATEGORY_IDS = {code: category_id for category_id, code, _ in CATEGORIES}


def master_data():
    tables = scoring_tables()
    programme_rows = programmes()
    return {"data": {"stammdaten": {
        "aufgabegruende": reasons(),
        "disziplinen": disciplines(),
        "etiketten_vorlagen": [],
        "programme": programme_rows,
        "pruefungsfunktionen": functions(CLASS_FUNCTIONS),
        "pruefungskategorien": categories(),
        "veranstalter": [{"id": 1, "name": "Société Hippique d'Exercice", "ort": "Avenches",
                          "postleitzahl": "1580", "updated_at": CHANGED}],
        "veranstaltungsfunktionen": functions(EVENT_FUNCTIONS),
        "wertungen": tables,
    }}}


# ------------------------------------------------------------ officials ---

# (German role title from the federation's list, event function id or None)
OFFICIAL_ROLES = [
    ("Springrichter National", 6), ("Springrichter National", 6), ("Springrichter National", 6),
    ("Springen Jurypräsident", 5), ("Springrichter Anwärter", None),
    ("Springen Parcoursbauer Brevet II", 7), ("Springen Parcoursbauer Assistent", 8),
    ("Springen Parcoursbauer Brevet I", None), ("Dressurrichter L", 6), ("Dressurrichter L", 6),
    ("Dressurrichter M", 6), ("Dressurrichter M*", 6), ("Dressurrichter S*", 6),
    ("Dressurrichter Anwärter L", None), ("Dressur Tages-TD", 15), ("Dressur Turnierleiter", 2),
    ("Fahrrichter", 16), ("Fahrrichter", 16), ("Fahrrichter Anwärter", None),
    ("Fahren Technischer Delegierter", 17), ("Fahren Parcoursbauer National", 18),
    ("Fahren Jurypräsident", 5), ("Turniertierarzt", 9), ("Turniertierarzt", None),
    ("Steward", 11), ("Steward", 11), ("Aufsichtsperson Abreitplatz", 19),
    ("Dressur Aufsichtsperson Abreitplatz", None), ("Stilrichter Einsteigerprüfungen", None),
    ("Springrichter National", 4), ("Dressurrichter L+", None), ("Vereinstrainer", None),
    ("Experte Reiten", None), ("Lizenzrichter Reiten", None), ("Springen Parcoursbauer Brevet I", 7),
]

ROLE_TRANSLATIONS = {
    "Springrichter National": ("Juge national de saut", "Giudice nazionale di salto"),
    "Springen Jurypräsident": ("Président de jury saut", "Presidente di giuria di salto"),
    "Dressurrichter L": ("Juge de dressage L", "Giudice di dressage L"),
    "Fahrrichter": ("Juge d'attelage", "Giudice di attacchi"),
    "Turniertierarzt": ("Vétérinaire de concours", "Veterinario del concorso"),
    "Steward": ("Steward", "Steward"),
}


def officials(persons):
    rows = []
    participations = []
    for index, (title, function) in enumerate(OFFICIAL_ROLES):
        person = persons[index]
        fr, it = ROLE_TRANSLATIONS.get(title, ("", ""))
        roles = [{"rolle_bezeichnung_de": title, "rolle_bezeichnung_fr": fr,
                  "rolle_bezeichnung_it": it}]
        if index % 7 == 3:
            roles.append({"rolle_bezeichnung_de": "Steward", "rolle_bezeichnung_fr": "Steward",
                          "rolle_bezeichnung_it": "Steward"})
        rows.append({"id": person["id"], "vorname": person["vorname"], "nachname": person["nachname"],
                     "ort": person["ort"], "kanton": person["_kanton"], "rollen": roles,
                     "email": person["email"], "telefon_mobil": person["telefon_mobil"]})
        if function is not None and len(participations) < 24:
            participations.append({
                "id": 70001 + len(participations), "person_id": person["id"],
                "veranstaltungsfunktion_id": function, "verantwortlicher": function in (2, 4, 5, 17),
                "anzahl_einsatztage": str(rng.choice([1, 1, 2, 3])) + ".0",
                "nummer": person["telefon_mobil"], "veltra_id": None})
    # The secretariat and the organising committee are persons of the event too.
    return {"data": {"offizielle": rows}}, participations


# -------------------------------------------------------------- persons ---

def make_person(person_id, role):
    language = pick_language()
    female = rng.random() < (0.72 if role == "rider" else 0.45)
    first, last = make_name(language, female)
    town, postcode, canton = make_town(language)
    year = rng.randint(1958, 2011) if role == "rider" else rng.randint(1950, 1995)
    born = "%04d-%02d-%02dT00:00:00+01:00" % (year, rng.randint(1, 12), rng.randint(1, 28))
    licences = []
    if role == "rider":
        licences = rng.choice([["B"], ["R"], ["R", "B"], ["N"], ["N", "R"], ["FB"], ["D"], ["FA"]])
    mobile = "07%d %03d %02d %02d" % (rng.choice([6, 7, 8, 9]), rng.randint(100, 999),
                                      rng.randint(10, 99), rng.randint(10, 99))
    return {
        "id": person_id,
        "anrede": salutation(language, female),
        "vorname": first,
        "nachname": last,
        "strasse": street(language),
        "postleitzahl": postcode,
        "ort": town,
        "land": "SUI",
        "email": "%s.%s%d@example.ch" % (mail_name(first), mail_name(last), person_id % 1000),
        "telefon_privat": "0%d %03d %02d %02d" % (rng.randint(21, 91), rng.randint(100, 999),
                                                  rng.randint(10, 99), rng.randint(10, 99)),
        "telefon_mobil": mobile,
        "sprache": language,
        "geboren_am": born,
        "vereinsname": CLUBS[town],
        "lizenzen": licences,
        "nachwuchsreiter": role == "rider" and year >= 2005,
        "bezahlte_sportjahre": [2025, 2026] if rng.random() < 0.9 else [2025],
        "geaendert_am": CHANGED,
        "_kanton": canton,
        "_language": language,
    }


HORSE_NAMES = ["Aramis", "Bijou", "Cassandra", "Diabolo", "Elfe", "Fleur de Lys", "Galant",
               "Happy Day", "Indigo", "Jolie Fille", "Kalimero", "Lord Bruno", "Mistral",
               "Nuit Étoilée", "Orphée", "Pégase", "Quick-Step", "Rubin", "Sultan", "Tornado",
               "Ulysse", "Valentino", "Wodka", "Xena", "Yasmin", "Zorro", "Amigo", "Baccara",
               "Cornet", "Donnerhall", "Escada", "Fidelio", "Grandeur", "Hermès", "Iris",
               "Jazz", "Kiwi", "Lambada", "Monsieur", "Nabucco", "Obelix", "Picasso", "Quintus",
               "Rocky", "Samba", "Tango", "Urano", "Vivaldi", "Whisky", "Zeus", "Balou",
               "Calvados", "Diamant", "Espoir", "Filou", "Gamin", "Hidalgo", "Ilario", "Jumper",
               "Kaiser", "Lucky", "Merlin", "Napoleon", "Olympia", "Prinz", "Rivaldo", "Stella",
               "Tiffany", "Ulk", "Venus", "Winnetou", "Zafira", "Aladin", "Bonito", "Cosmo",
               "Dolce Vita", "Estrella", "Farfalla", "Girasole", "Luna", "Stellina", "Tempesta",
               "Fulmine", "Brezza", "Cometa", "Dante", "Vento"]
SUFFIXES = ["", " CH", " II", " III", " Z", " du Jura", " vom Moos", " de la Roche", " del Sole",
            " van de Berg", " des Prés", " CS", " HS"]
SIRES = ["Cornet Obolensky", "Casall", "Diamant de Semilly", "For Pleasure", "Quidam de Revel",
         "Balou du Rouet", "Contender", "Chacco-Blue", "Baloubet du Rouet", "Kannan", "Sandro Hit",
         "Donnerhall", "Furst Heinrich", "Jazz", "Florestan", "De Niro", "Sir Donnerhall",
         "Hohenstein", "Libero H", "Nabab de Rêve", "Galoubet A", "Landor S", "Clinton",
         "Darco", "Calido", "Ogano Sitte", "Cartier van de Heffinck"]
DAMS = ["Anouk", "Bella", "Carmen", "Dora", "Elsa", "Fanny", "Gina", "Heidi", "Ilona", "Jasmin",
        "Kira", "Lisa", "Mona", "Nora", "Olga", "Paula", "Rosa", "Sina", "Tina", "Ursi",
        "Vreni", "Wanda", "Zita", "Belle Fleur", "Coquette", "Douce", "Estelle", "Fée"]
COLOURS = ["F", "dF", "B", "dB", "Sch", "R", "Schw", "Fsch"]
BREEDS = ["CH", "KWPN", "HANN", "HOLST", "SF", "OLDBG", "WESTF", "BWP", "FM", "TRAK"]


def make_horse(horse_id, owner, co_owner, breeder, pony, driving):
    base = HORSE_NAMES[horse_id % len(HORSE_NAMES)]
    suffix = SUFFIXES[(horse_id // len(HORSE_NAMES)) % len(SUFFIXES)]
    name = (base + suffix).upper() if rng.random() < 0.3 else base + suffix
    if driving and rng.random() < 0.5:
        breed = "FM"
    else:
        breed = rng.choice(BREEDS)
    year = rng.randint(2008, 2020)
    gender = rng.choice(["W", "S", "H"])
    colour = rng.choice(COLOURS)
    height = rng.randint(138, 148) if pony else rng.randint(155, 178)
    ueln = "756%03d%09d" % (rng.choice([1, 2, 4, 9]), horse_id)
    owner_text = "%s %s, %s" % (owner["nachname"], owner["vorname"], owner["ort"])
    record = {
        "id": horse_id,
        "name": name,
        "ueln": ueln,
        "geboren_am": "%04d-%02d-%02d" % (year, rng.randint(1, 12), rng.randint(1, 28)),
        "geschlecht": gender,
        "farbe": colour,
        "rasse": breed,
        "stockmass": height,
        "signalement_label": "%s,%s,%s,%d" % (breed, colour, gender, year),
        "besitzer": owner_text,
        "mitbesitzer": ("%s %s, %s" % (co_owner["nachname"], co_owner["vorname"], co_owner["ort"])
                        if co_owner else None),
        "zuechter": "%s %s, %s" % (breeder["nachname"], breeder["vorname"], breeder["ort"]),
        "vater_name": rng.choice(SIRES),
        "mutter_name": rng.choice(DAMS),
        "vater_der_mutter_name": rng.choice(SIRES),
        "pony": pony,
        "hat_pony_startbewilligung": pony,
        "pony_groessenkategorie": ("C" if height > 140 else "B") if pony else None,
        "zuchtnummer": None,
        "beziehungen": [{"code": "EIG", "person_id": owner["id"]}],
        "geaendert_am": CHANGED,
    }
    return record


# -------------------------------------------------------------- classes ---

# (number, day, discipline id, category, table or programme, German name,
#  entries, team size or None, levels, fee, driving phases)
CLASSES = [
    (1, 0, 1, "B100", ("table", "A"), "Prix d'ouverture B100", 35, None, 0, "30.00", None),
    (2, 0, 1, "R105", ("table", "AAZ"), "Prix de la Broye R105 mit Stechen", 32, None, 0, "35.00", None),
    (3, 0, 1, "R110", ("table", "2PHAC"), "Zweiphasenspringen R110", 28, None, 0, "35.00", None),
    # Table A against the clock: faults, then the time.
    (4, 0, 1, "N115", ("table", "AOC"), "Springen Fehler/Zeit N115", 26, None, 2, "40.00", None),
    (5, 0, 1, "R105", ("table", "MANNSCHAFT"), "Prix des Sociétés (Mannschaften)", 72, 3, 0, "90.00", None),
    (6, 1, 2, "FB", ("programme", "FB 04"), "Dressur FB 04", 25, None, 0, "30.00", None),
    (7, 1, 2, "L", ("programme", "L 12"), "Dressur L 12", 22, None, 0, "35.00", None),
    (8, 1, 2, "GA", ("programme", "GA 05"), "Mannschaftsdressur GA 05", 42, 3, 0, "90.00", None),
    (9, 1, 2, "M", ("programme", "M 12"), "Dressur M 12", 18, None, 0, "40.00", None),
    (10, 2, 3, "E1", ("programme", "Fahren DA 3"), "Einspänner Pferde kombiniert", 16, None, 0, "60.00",
     ["dressur", "gelaende", "hindernis"]),
    (11, 2, 3, "E2", ("programme", "Fahren DP 2"), "Zweispänner Pferde kombiniert", 10, None, 0, "80.00",
     ["dressur", "gelaende", "hindernis"]),
    (12, 2, 3, "T", ("table", "FAHREN_HI"), "Mannschaftsfahren Hindernisfahren", 12, 2, 0, "70.00",
     ["hindernis"]),
    (13, 2, 1, "R120", ("table", "A2AZ"), "Prix du Vully R120 mit 2 Stechen", 19, None, 0, "45.00", None),
    (14, 2, 1, "N125", ("table", "AZ2RUSAZ2"), "Grand Prix Corvano N125", 18, None, 0, "60.00", None),
]

FRENCH_NAMES = {
    1: "Prix d'ouverture B100", 2: "Prix de la Broye R105 avec barrage", 3: "Saut en deux phases R110",
    4: "Barème A au chrono N115", 5: "Prix des Sociétés (équipes)", 6: "Dressage FB 04",
    7: "Dressage L 12", 8: "Dressage par équipes GA 05", 9: "Dressage M 12",
    10: "Attelage à un cheval combiné", 11: "Attelage à deux chevaux combiné",
    12: "Attelage par équipes maniabilité", 13: "Prix du Vully R120 avec 2 barrages",
    14: "Grand Prix Corvano N125",
}


def build():
    master = master_data()

    next_person = [100001]

    def new_person(role):
        person = make_person(next_person[0], role)
        next_person[0] += rng.randint(1, 9)
        return person

    officials_persons = [new_person("official") for _ in range(35)]
    riders = [new_person("rider") for _ in range(278)]
    others = [new_person("other") for _ in range(11)]  # owners, breeders, team leaders
    persons = officials_persons + riders + others
    assert len(persons) == 324

    # Horses: ponies for some young riders, driving horses in pairs.
    horses = []
    next_horse = [300001]
    owners = riders + others

    def new_horse(owner, pony=False, driving=False):
        co_owner = rng.choice(others) if rng.random() < 0.15 else None
        breeder = rng.choice(persons)
        horse = make_horse(next_horse[0], owner, co_owner, breeder, pony, driving)
        next_horse[0] += rng.randint(1, 7)
        horses.append(horse)
        return horse

    rider_horses = {}
    for index, rider in enumerate(riders):
        count = 2 if index % 7 == 3 else 1
        rider_horses[rider["id"]] = [new_horse(rider if rng.random() < 0.7 else rng.choice(owners),
                                               pony=rider["nachwuchsreiter"] and rng.random() < 0.3)
                                     for _ in range(count)]
    drivers = riders[-26:]
    driving_pairs = {}
    for driver in drivers:
        driving_pairs[driver["id"]] = [h for h in rider_horses[driver["id"]]]
    singles = [d for d in drivers if len(driving_pairs[d["id"]]) < 2]
    while len(horses) < 331:
        driver = singles.pop(0) if singles else rng.choice(drivers)
        driving_pairs[driver["id"]].append(new_horse(driver, driving=True))
    assert len(horses) == 331

    jumpers = riders[:150]
    dressage = riders[150:252]
    # Classes and entries.
    classes = []
    entries = []
    teams = []
    next_entry = [800001]
    rider_by_id = {p["id"]: p for p in persons}

    def entry(cls_id, rider, horse_ids, team=None, guest=None, status="definitiv",
              programme=None, stage=None):
        entry_id = next_entry[0]
        next_entry[0] += 1
        person = rider_by_id[rider]
        record = {
            "id": entry_id,
            "ausschreibung_pruefung_id": cls_id,
            "reiter_id": rider,
            "pferd_id": horse_ids[0] if horse_ids else None,
            "pferd2_id": horse_ids[1] if len(horse_ids) > 1 else None,
            "pferd3_id": horse_ids[2] if len(horse_ids) > 2 else None,
            "pferd4_id": None, "pferd5_id": None, "pferd6_id": None,
            "gastpferd_name": guest,
            "status": status,
            "hors_concours": False,
            "equipe_id": team,
            "programm_id": programme,
            "stufe": stage,
            "nenngeld_bezahlt": None,
            "nenner_id": rider,
            "gwp_reiter": rng.choice([None, 0, 12, 35, 80, 150]),
            "gwp_pferd": rng.choice([None, 0, 20, 60]),
            "gwp_paar": None,
            "reiter_strasse": person["strasse"],
            "reiter_plz": person["postleitzahl"],
            "email": person["email"],
            "telefon_mobil": person["telefon_mobil"],
            "geboren_am": person["geboren_am"],
            "bemerkungen": None,
            "begleit_person": None,
            "geaendert_am": CHANGED,
        }
        entries.append(record)
        return record

    team_counter = [1]
    for number, day, discipline, category, scoring, name, count, team_size, levels, fee, phases in CLASSES:
        cls_id = 4000 + number
        item = {
            "id": cls_id,
            "nummer": str(number),
            "disziplin_id": discipline,
            "kategorie_id": CATEGORY_IDS[category],
            "kategorie_text": category,
            "wertung_id": TABLE_IDS[scoring[1]] if scoring[0] == "table" else None,
            "programm_id": PROGRAMME_IDS[scoring[1]] if scoring[0] == "programme" else None,
            "equipe_anzahl_nennungen": team_size,
            "springen_anzahl_stufen": levels,
            "datum": DAYS[day] + "T00:00:00",
            "wertung_text": scoring[1] if scoring[0] == "table" else None,
            "bezeichnung_de": name,
            "bezeichnung_fr": FRENCH_NAMES[number],
            "bemerkungen": "",
            "nenngeld1": fee,
            "fahren_zwischenpruefungen": phases,
            "max_starter": None,
        }
        if discipline == 3:
            # The federation's driving licences that a driving class admits.
            item["fahren_lizenzen"] = ["FA", "FB"]
        classes.append(item)
        if discipline == 3 and number == 11:
            pool = [d for d in drivers if len(driving_pairs[d["id"]]) >= 2]
        elif discipline == 3:
            pool = drivers
        elif discipline == 2:
            pool = dressage
        else:
            pool = jumpers
        programme = PROGRAMME_IDS[scoring[1]] if scoring[0] == "programme" else None
        if team_size:
            team_count = count // team_size
            members = rng.sample(pool, count)
            for t in range(team_count):
                team_id = "E%03d" % team_counter[0]
                team_counter[0] += 1
                town = members[t * team_size]["ort"]
                teams.append({"id": team_id, "ausschreibung_pruefung_id": cls_id,
                              "name": CLUBS[town] + (" %d" % (t % 3 + 1) if t % 4 == 3 else ""),
                              "equipenchef_id": rng.choice(others)["id"]})
                for m in range(team_size):
                    rider = members[t * team_size + m]
                    horse = rng.choice(rider_horses[rider["id"]])
                    entry(cls_id, rider["id"], [horse["id"]], team=team_id, programme=programme)
            continue
        chosen = rng.sample(pool, min(count, len(pool)))
        while len(chosen) < count:
            chosen.append(rng.choice(pool))
        for index, rider in enumerate(chosen):
            if discipline == 3:
                pair = driving_pairs[rider["id"]]
                need = 2 if number == 11 else 1
                horse_ids = [h["id"] for h in pair[:need]]
                entry(cls_id, rider["id"], horse_ids, programme=programme)
                continue
            status = "definitiv"
            roll = rng.random()
            if roll < 0.04:
                status = "abgemeldet"
            elif roll < 0.06:
                status = "zurueckgewiesen"
            if number == 1 and index in (7, 21):
                record = entry(cls_id, rider["id"], [5], guest=rng.choice(["Nougat", "Pistache"]),
                               status=status)
            else:
                horse = rng.choice(rider_horses[rider["id"]])
                record = entry(cls_id, rider["id"], [horse["id"]], status=status,
                               programme=programme, stage=(1 + index % 2) if levels else None)
            if rng.random() < 0.05:
                record["bemerkungen"] = rng.choice(["Startet gerne früh", "Bitte nicht vor 10 Uhr",
                                                    "Pferd ist nachgemeldet", "Partage le box avec 12"])
            if rng.random() < 0.03:
                record["begleit_person"] = rng.choice(riders)["vorname"]

    # Every driver entered in a driving class holds a driving licence: one
    # who holds none is given FA (odd person ids) or FB (even ones).
    driving_classes = {c["id"] for c in classes if c["disziplin_id"] == 3}
    entered = {e["reiter_id"] for e in entries if e["ausschreibung_pruefung_id"] in driving_classes}
    for driver in drivers:
        licences = driver["lizenzen"]
        if driver["id"] in entered and not {"FA", "FB"} & set(licences):
            licences.append("FA" if driver["id"] % 2 else "FB")

    assert len(classes) == 14
    assert len(entries) == 375, len(entries)
    assert len(teams) == 44, len(teams)

    officials_answer, participations = officials(officials_persons)
    assert len(participations) == 24, len(participations)

    event = {
        "id": 1,
        "nr": "EXERCICE",
        "erste_titelzeile": "CONCOURS D'EXERCICE CORVANO",
        "zweite_titelzeile": "Concours national de saut, dressage et attelage",
        "dritte_titelzeile": "",
        "ort": "Avenches",
        "postleitzahl": "1580",
        "veranstalter": "Société Hippique d'Exercice",
        "veranstalter_id": 1,
        "von": DAYS[0],
        "bis": DAYS[2],
        "nennschluss": None,
        "disziplin_code": ["CS", "CD", "CA"],
        "status": "publiziert",
        "offizielle_personen": [
            {"id": p["id"], "vorname": p["vorname"], "nachname": p["nachname"], "ort": p["ort"],
             "anrede": p["anrede"], "strasse": p["strasse"], "postleitzahl": p["postleitzahl"],
             "email": p["email"], "telefon_mobil": p["telefon_mobil"], "sprache": p["sprache"],
             "geboren_am": p["geboren_am"]} for p in officials_persons[:6]],
        "ausschreibung_pruefungen": classes,
        "nennungen": entries,
        "nennungen_fa": [],
        "equipen": teams,
        "beteiligungen": participations,
        "geaendert_am": CHANGED,
    }
    for person in persons:
        person.pop("_kanton")
        person.pop("_language")
    return {
        "getOffizielle": officials_answer,
        "getStammdaten": master,
        "getVeranstaltung": {"data": {"personen": persons, "pferde": horses, "veranstaltung": event},
                             "letzte_aenderung": CHANGED},
    }


def write(value, indent=None):
    """Writes the value as JSON to the file named on the command line, else to
    standard output: keys sorted, compact unless an indent is given."""
    separators = (",", ":") if indent is None else (",", ": ")
    text = json.dumps(value, ensure_ascii=False, indent=indent, separators=separators,
                      sort_keys=True)
    if len(sys.argv) > 1:
        with open(sys.argv[1], "w", encoding="utf-8") as out:
            out.write(text)
            out.write("\n")
    else:
        sys.stdout.write(text + "\n")


def main():
    write(build())


if __name__ == "__main__":
    main()
