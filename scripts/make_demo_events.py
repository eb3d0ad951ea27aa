#!/usr/bin/env python3
"""Writes the two demonstration events of the web service's stand-in
(web_service_fake): for each, the three answers of the federation's
organiser-software interface (getStammdaten, getOffizielle, getVeranstaltung),
as the practice sample holds them, under "riding" and "driving":

- the riding event: an eventing class of dressage, cross country and jumping,
  and an eventing class of dressage and jumping only (ranked by rank points);
- the driving event: a class of dressage and derby, a class of an open test
  and a class of a multitest.

Both are small and reuse the practice sample's maker for persons, horses,
programmes and the master data lists; every name in them is invented. The
output is the same on every run:

    python3 scripts/make_demo_events.py lib/office/tests/data/demo_events.json
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_practice_sample as practice  # noqa: E402

SEED = 20260912
CHANGED = practice.CHANGED

# Scoring tables the office gives the phases of an eventing class: 35 for
# the cross (ridden against an ideal time), 14 for the jumping phase.
CROSS_TABLE = 35
JUMPING_PHASE_TABLE = 14


def table_row(table_id, code, de, fr, it, definition):
    return {"id": table_id, "code": code, "bezeichnung_de": de, "bezeichnung_fr": fr,
            "bezeichnung_it": it, "bewertung_json": json.dumps(definition, ensure_ascii=False),
            "aktiv": True, "updated_at": CHANGED}


def phase_tables():
    cross = {"sichtbare_felder": practice.R1,
             "bloecke": [practice.round_block(practice.R1, ideal=True)]}
    return [
        table_row(JUMPING_PHASE_TABLE, "CC_SPRINGEN", "Concours Complet Springen",
                  "Concours complet saut", "Concorso completo salto",
                  practice.table_definition("single")),
        table_row(CROSS_TABLE, "CC_CROSS", "Concours Complet Gelände", "Concours complet cross",
                  "Concorso completo cross", cross),
    ]


def programme_row(programme_id, name, titles, discipline, level, movements, collective, cycle):
    definition, total = practice.programme_definition(name, level, movements, collective,
                                                      "standard", cycle)
    definition.update(zip(("titel_de", "titel_fr", "titel_it"), titles))
    return {"id": programme_id, "name": name, "disziplin_id": discipline, "max_punkte": total,
            "programm_json": json.dumps(definition, ensure_ascii=False), "aktiv": True,
            "updated_at": CHANGED}


def master_data(categories, programmes, organiser):
    """The lists of a federation answer: reasons, disciplines and functions
    whole, the scoring tables of the phases, and only the categories and
    programmes the event's classes use."""
    full = practice.master_data()["data"]["stammdaten"]
    rows = [practice.CATEGORY_IDS[code] for code in categories]
    kept = [dict(row) for row in full["pruefungskategorien"] if row["id"] in rows]
    for row in kept:
        row["programm_id"] = categories[row["code"]]
    return {"data": {"stammdaten": {
        "aufgabegruende": full["aufgabegruende"],
        "disziplinen": full["disziplinen"],
        "etiketten_vorlagen": [],
        "programme": programmes,
        "pruefungsfunktionen": full["pruefungsfunktionen"],
        "pruefungskategorien": kept,
        "veranstalter": [organiser],
        "veranstaltungsfunktionen": full["veranstaltungsfunktionen"],
        "wertungen": phase_tables() if "CCN" in categories else [],
    }}}


def officials_answer(persons, titles):
    rows = []
    for person, title in zip(persons, titles):
        rows.append({"id": person["id"], "vorname": person["vorname"],
                     "nachname": person["nachname"], "ort": person["ort"],
                     "kanton": person["_kanton"],
                     "rollen": [{"rolle_bezeichnung_de": title[0], "rolle_bezeichnung_fr": title[1],
                                 "rolle_bezeichnung_it": title[2]}],
                     "email": person["email"], "telefon_mobil": person["telefon_mobil"]})
    return {"data": {"offizielle": rows}}


def participations(persons, functions, first_id):
    return [{"id": first_id + index, "person_id": person["id"],
             "veranstaltungsfunktion_id": function, "verantwortlicher": index == 0,
             "anzahl_einsatztage": "2.0", "nummer": person["telefon_mobil"], "veltra_id": None}
            for index, (person, function) in enumerate(zip(persons, functions))]


class Event:
    """Persons, horses and entries of one event, numbered from its own bases."""

    def __init__(self, person_base, horse_base, entry_base):
        self.persons = []
        self.horses = []
        self.entries = []
        self.next_person = person_base
        self.next_horse = horse_base
        self.next_entry = entry_base

    def person(self, role):
        person = practice.make_person(self.next_person, role)
        self.next_person += practice.rng.randint(1, 5)
        self.persons.append(person)
        return person

    def horse(self, owner, driving=False):
        breeder = practice.rng.choice(self.persons)
        horse = practice.make_horse(self.next_horse, owner, None, breeder, False, driving)
        self.next_horse += practice.rng.randint(1, 4)
        self.horses.append(horse)
        return horse

    def entry(self, class_id, rider, horses, programme=None):
        person = rider
        record = {
            "id": self.next_entry, "ausschreibung_pruefung_id": class_id,
            "reiter_id": rider["id"],
            "pferd_id": horses[0]["id"], "pferd2_id": horses[1]["id"] if len(horses) > 1 else None,
            "pferd3_id": None, "pferd4_id": None, "pferd5_id": None, "pferd6_id": None,
            "gastpferd_name": None, "status": "definitiv", "hors_concours": False,
            "equipe_id": None, "programm_id": programme, "stufe": None,
            "nenngeld_bezahlt": None, "nenner_id": rider["id"],
            "gwp_reiter": None, "gwp_pferd": None, "gwp_paar": None,
            "reiter_strasse": person["strasse"], "reiter_plz": person["postleitzahl"],
            "email": person["email"], "telefon_mobil": person["telefon_mobil"],
            "geboren_am": person["geboren_am"], "bemerkungen": None, "begleit_person": None,
            "geaendert_am": CHANGED,
        }
        self.next_entry += 1
        self.entries.append(record)
        return record

    def answer(self, event):
        persons = []
        for person in self.persons:
            person = dict(person)
            person.pop("_kanton")
            person.pop("_language")
            persons.append(person)
        event["ausschreibung_pruefungen"] = event.pop("classes")
        event["nennungen"] = self.entries
        return {"data": {"personen": persons, "pferde": self.horses, "veranstaltung": event},
                "letzte_aenderung": CHANGED}


def published_class(class_id, number, day, discipline, category, name_de, name_fr, fee,
                    table=None, phases=None, driving_phases=None):
    item = {
        "id": class_id, "nummer": str(number), "disziplin_id": discipline,
        "kategorie_id": practice.CATEGORY_IDS[category], "kategorie_text": category,
        "wertung_id": table, "programm_id": None, "equipe_anzahl_nennungen": None,
        "springen_anzahl_stufen": 0, "datum": day + "T00:00:00", "wertung_text": None,
        "bezeichnung_de": name_de, "bezeichnung_fr": name_fr, "bemerkungen": "",
        "nenngeld1": fee, "fahren_zwischenpruefungen": driving_phases, "max_starter": None,
    }
    if phases is not None:
        item["kombipruefung_disziplinen"] = phases
    return item


def event_record(event_id, number, titles, place, postcode, organiser, days, disciplines,
                 officials, participation_rows):
    return {
        "id": event_id, "nr": number, "erste_titelzeile": titles[0],
        "zweite_titelzeile": titles[1], "dritte_titelzeile": "", "ort": place,
        "postleitzahl": postcode, "veranstalter": organiser, "veranstalter_id": 1,
        "von": days[0], "bis": days[-1], "nennschluss": None, "disziplin_code": disciplines,
        "status": "publiziert",
        "offizielle_personen": [
            {key: p[key] for key in ("id", "vorname", "nachname", "ort", "anrede", "strasse",
                                     "postleitzahl", "email", "telefon_mobil", "sprache",
                                     "geboren_am")} for p in officials[:2]],
        "classes": [], "nennungen_fa": [], "equipen": [], "beteiligungen": participation_rows,
        "geaendert_am": CHANGED,
    }


ORGANISER = {"id": 1, "name": "Société Hippique de Démonstration", "ort": "Avenches",
             "postleitzahl": "1580", "updated_at": CHANGED}

DRESSAGE_JUDGE = ("Dressurrichter L", "Juge de dressage L", "Giudice di dressage L")
JUMPING_JUDGE = ("Springrichter National", "Juge national de saut", "Giudice nazionale di salto")
TD = ("Concours Complet Technischer Delegierter", "Délégué technique concours complet",
      "Delegato tecnico concorso completo")
DRIVING_JUDGE = ("Fahrrichter", "Juge d'attelage", "Giudice di attacchi")
DRIVING_TD = ("Fahren Technischer Delegierter", "Délégué technique attelage",
              "Delegato tecnico attacchi")


def riding():
    days = ["2026-09-12", "2026-09-13"]
    event = Event(200001, 400001, 900001)
    officials = [event.person("official") for _ in range(5)]
    riders = [event.person("rider") for _ in range(16)]
    mounts = {rider["id"]: event.horse(rider) for rider in riders}

    dressage = programme_row(701, "CC 01", ("Concours Complet Dressur", "Concours complet dressage",
                                            "Concorso completo dressage"),
                             2, 0, practice.MOVEMENTS, practice.COLLECTIVE, 3)
    master = master_data({"CCN": dressage["id"]}, [dressage], ORGANISER)
    titles = officials_answer(officials, [DRESSAGE_JUDGE, DRESSAGE_JUDGE, JUMPING_JUDGE,
                                          JUMPING_JUDGE, TD])
    record = event_record(2, "DEMO", ["CONCOURS DE DÉMONSTRATION CORVANO",
                                      "Concours complet national"],
                          "Avenches", "1580", ORGANISER["name"], days, ["CC"], officials,
                          participations(officials, [5, 6, 6, 6, 4], 71001))
    classes = [
        published_class(5001, 1, days[0], 4, "CCN", "Concours Complet CCN 100",
                        "Concours complet CCN 100", "120.00", table=CROSS_TABLE,
                        phases=["dressur", "cross", "springen"]),
        published_class(5002, 2, days[1], 4, "CCN", "Concours Complet Dressur und Springen",
                        "Concours complet dressage et saut", "80.00", table=CROSS_TABLE,
                        phases=["dressur", "springen"]),
    ]
    record["classes"] = classes
    for rider in riders[:12]:
        event.entry(5001, rider, [mounts[rider["id"]]])
    for rider in riders[8:]:
        event.entry(5002, rider, [mounts[rider["id"]]])
    return {"getOffizielle": titles, "getStammdaten": master,
            "getVeranstaltung": event.answer(record)}


def driving():
    days = ["2026-09-19", "2026-09-20"]
    event = Event(250001, 450001, 950001)
    officials = [event.person("official") for _ in range(4)]
    drivers = [event.person("rider") for _ in range(18)]
    for driver in drivers:
        driver["lizenzen"] = ["FB"]
    horses = {driver["id"]: event.horse(driver, driving=True) for driver in drivers}

    dressage = programme_row(711, "Fahren DA 2", ("Dressurfahren Einspänner",
                                                  "Dressage attelé à un cheval",
                                                  "Dressage attacchi a un cavallo"),
                             3, 0, practice.DRIVING_MOVEMENTS, practice.DRIVING_COLLECTIVE, 5)
    master = master_data({"E1": dressage["id"], "Z1": None, "T": None}, [dressage], ORGANISER)
    titles = officials_answer(officials, [DRIVING_JUDGE, DRIVING_JUDGE, DRIVING_JUDGE,
                                          DRIVING_TD])
    record = event_record(3, "DEMO-FA", ["CONCOURS D'ATTELAGE DE DÉMONSTRATION CORVANO",
                                         "Concours national d'attelage"],
                          "Avenches", "1580", ORGANISER["name"], days, ["CA"], officials,
                          participations(officials, [16, 16, 16, 17], 72001))
    record["classes"] = [
        published_class(6001, 1, days[0], 3, "E1", "Einspänner Dressur und Derby",
                        "Attelage à un cheval dressage et derby", "60.00",
                        driving_phases=["dressur", "derby"]),
        published_class(6002, 2, days[1], 3, "Z1", "Offene Prüfung Einspänner",
                        "Épreuve libre à un cheval", "40.00", driving_phases=["offene"]),
        published_class(6003, 3, days[1], 3, "T", "Multitest Einspänner",
                        "Multitest à un cheval", "40.00", driving_phases=["multitest"]),
    ]
    for driver in drivers[:10]:
        event.entry(6001, driver, [horses[driver["id"]]])
    for driver in drivers[6:14]:
        event.entry(6002, driver, [horses[driver["id"]]])
    for driver in drivers[12:]:
        event.entry(6003, driver, [horses[driver["id"]]])
    return {"getOffizielle": titles, "getStammdaten": master,
            "getVeranstaltung": event.answer(record)}


def main():
    practice.rng.seed(SEED)
    practice.write({"riding": riding(), "driving": driving()}, indent=1)


if __name__ == "__main__":
    main()
