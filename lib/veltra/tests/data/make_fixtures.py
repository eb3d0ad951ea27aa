#!/usr/bin/env python3
"""Writes the Veltra export fixtures of the tests: small fictional events, the
JSON body percent-encoded as Veltra writes it (every byte outside the
unreserved ASCII letters, digits and -_.~ as %XX). Run it from this folder."""
import json


def encode(body: bytes) -> str:
    keep = b"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.~"
    return "".join(chr(b) if b in keep else "%{:02X}".format(b) for b in body)


def write(name: str, version: str, stores: dict) -> None:
    body = json.dumps(stores, ensure_ascii=False, separators=(",", ":")).encode("utf-8")
    with open(name, "w", encoding="ascii", newline="") as out:
        out.write("Veltra: " + version + "\r\n" + encode(body) + "\n")


# Two events; the second's id is a string, records refer to ids as numbers or
# strings alike.
write("two_events.txt", "3.3.15", {
    "veranstaltungen": [
        {"id": 7, "nr": 4711, "erste_titelzeile": "Concours de Sautherin", "von": "2024-05-01",
         "bis": "2024-05-03", "access_key": " REDACTED "},
        {"id": "8", "nr": "4712", "erste_titelzeile": "Springtage Wolfenau", "von": "2024-06-07",
         "bis": "2024-06-09", "access_key": "k-4712-fictional"},
    ],
    "nennungen": [
        {"id": 1, "veranstaltung_id": 7}, {"id": 2, "veranstaltung_id": "7"},
        {"id": 3, "veranstaltung_id": 8},
    ],
    "resultate": [{"id": 10, "veranstaltung_id": 7}],
    "disziplinen": [{"id": 1, "code": "S"}],
    "localstore": {"7": {"note": "Zélie"}, "9": {}},
    "unused_store": [1, 2, 3],
})

# One ended event with results: a jumping class and a dressage class, both
# final, with a rank set by hand, a judge's total and marks with a penalty, a
# combined ranking over both whose record holds an e-mail and a telephone
# number, and a result of a class the file does not hold.
R = {"veranstaltung_id": 11}
write("ended_results.txt", "3.3.15", {
    "veranstaltungen": [
        {"id": 11, "nr": 6200, "erste_titelzeile": "Concours de Valfleur", "ort": "Valfleur",
         "von": "2024-08-03", "bis": "2024-08-03"},
    ],
    "nennungen": [
        dict(R, id=1, reiter_id=51, reiter_nachname="Aubry", ausschreibung_pruefung_id=400,
             startnummer=1),
        dict(R, id=2, reiter_id=52, reiter_nachname="Berset", ausschreibung_pruefung_id=400,
             startnummer=2),
    ],
    "ausschreibung_pruefungen": [
        dict(R, id=400, nummer="1", disziplin_id=1, datum="2024-08-03T00:00:00.000Z"),
        dict(R, id=401, nummer="2", disziplin_id=2, datum="2024-08-03T00:00:00.000Z"),
    ],
    "pruefungen": [
        dict(R, id=500, ausschreibung_pruefung_id=400, nummer="1", name="Prix de Valfleur",
             wertung_id=3, definitiv=True),
        dict(R, id=501, ausschreibung_pruefung_id=401, nummer="2", name="Dressage L",
             definitiv=True),
    ],
    "starter": [
        dict(R, id=1, pruefung_id=500, nennung_id=1, reihenfolge=1),
        dict(R, id=2, pruefung_id=500, nennung_id=2, reihenfolge=2),
        dict(R, id=3, pruefung_id=501, nennung_id=1, reihenfolge=1),
        dict(R, id=4, pruefung_id=501, nennung_id=2, reihenfolge=2),
    ],
    "offizielle_zuweisungen": [dict(R, id=70, pruefung_id=501, person_id=60, rolle_id=1)],
    "offizielle": [{"id": 60, "vorname": "Nadia", "nachname": "Roth"}],
    "resultate": [
        dict(R, id=1, pruefung_id=500, starter_id=1,
             details={"zeit_initial_1": "1:02.5", "strafpunkte_initial_1": 0}),
        dict(R, id=2, pruefung_id=500, starter_id=2, customRang=1,
             details={"zeit_initial_1": 70.1, "strafpunkte_initial_1": 4}),
        dict(R, id=3, pruefung_id=501, starter_id=3, details={"70": 68.5}),
        dict(R, id=4, pruefung_id=501, starter_id=4, details={"70": {"1": 7, "2": 6.5}},
             strafpunkte={"70": {"fehler": [{"checked": True, "strafpunkte": 2}]}}),
        dict(R, id=5, pruefung_id=999, starter_id=1),
    ],
    "finalpruefungen": [
        dict(R, id=1, titel="Coupe de Valfleur", nummer=3,
             teilpruefungen=[{"id": 500, "sorter": 1}, {"id": 501, "sorter": 2, "istDressur": True}],
             email="cup@example.invalid", telefon_mobil="079 000 00 09"),
    ],
    "disziplinen": [{"id": 1, "code": "S"}, {"id": 2, "code": "D"}],
    "pruefungsfunktionen": [{"id": 1, "code": "RI"}],
})

# One ended event with private data in every place it can hide: the rider's
# address in the entry and its horse list, an official's address in the event
# record and in the officials' table, the event's access key. The third entry
# has no creation time, so the event as delivered holds the first two alone.
write("ended_event.txt", "3.3.15", {
    "veranstaltungen": [
        {"id": 7, "nr": 4711, "erste_titelzeile": "Concours de Sautherin", "ort": "Sautherin",
         "von": "2024-05-01", "bis": "2024-05-03", "access_key": "k-4711-fictional",
         "offizielle_personen": [
             {"id": 30, "vorname": "Odile", "nachname": "Vautier", "email": "odile@example.invalid",
              "strasse": "Chemin des Vignes 4", "geboren_am": "1970-02-03T00:00:00.000Z"}],
         "beteiligungen": [{"person_id": 31, "nummer": "N-fictional-77"}]},
    ],
    "nennungen": [
        {"id": 1, "veranstaltung_id": 7, "reiter_id": 12, "reiter_vorname": "Léa",
         "erstellt_am": "2024-04-02T09:00:00.000Z", "geaendert_am": "2024-04-03T09:00:00.000Z",
         "reiter_nachname": "Muster", "reiter_strasse": "Rue du Lac 9", "reiter_plz": "1099",
         "email": "lea@example.invalid", "telefon_mobil": "079 000 00 01",
         "bemerkungen": "arrives late", "ausschreibung_pruefung_id": 100,
         "pferde": [{"pferd_id": 731, "pferdename": "Zora", "strasse": "Hof 2"}]},
        {"id": 2, "veranstaltung_id": 7, "reiter_id": 13, "reiter_nachname": "Kern",
         "erstellt_am": "2024-04-02T10:00:00.000Z",
         "ausschreibung_pruefung_id": 100, "pferde": [{"pferd_id": 5, "pferdename": "Gast"}]},
        {"id": 2, "veranstaltung_id": 7, "reiter_id": 14, "ausschreibung_pruefung_id": 100},
    ],
    "ausschreibung_pruefungen": [
        {"id": 100, "veranstaltung_id": 7, "nummer": "1", "disziplin_id": 1,
         "datum": "2024-05-01T00:00:00.000Z", "preisgelder": [200, "100.00"]},
    ],
    "offizielle": [
        {"id": 31, "vorname": "Bruno", "nachname": "Jaquet", "telefon_privat": "021 000 00 02",
         "rollen": [{"rolle_bezeichnung_de": "Richter", "rolle_bezeichnung_fr": "Juge"}]},
    ],
    "disziplinen": [{"id": 1, "code": "S"}],
    "pruefungsfunktionen": [{"id": 1, "code": "RI", "bezeichnung_de": "Richter"}],
})

# One ended event with classes: a jumping class with start times, a driving
# class run in three phases (dressage, marathon, cones) with its dressage
# judge, and a class not run in phases whose phase row has a starter and a
# dressage judge, which the import notes.
E = {"veranstaltung_id": 9}
write("ended_classes.txt", "3.3.15", {
    "veranstaltungen": [
        {"id": 9, "nr": 5120, "erste_titelzeile": "Fahrtage Lindmoos", "ort": "Lindmoos",
         "von": "2024-06-07", "bis": "2024-06-08"},
    ],
    "nennungen": [
        dict(E, id=1, reiter_id=21, reiter_nachname="Amsler", ausschreibung_pruefung_id=200,
             startnummer=11),
        dict(E, id=2, reiter_id=22, reiter_nachname="Bovet", ausschreibung_pruefung_id=201,
             startnummer=12),
        dict(E, id=3, reiter_id=23, reiter_nachname="Cattin", ausschreibung_pruefung_id=201,
             startnummer="13"),
    ],
    "ausschreibung_pruefungen": [
        dict(E, id=200, nummer="1", disziplin_id=1, datum="2024-06-07T00:00:00.000Z"),
        dict(E, id=201, nummer="2", disziplin_id=2, datum="2024-06-08T00:00:00.000Z"),
    ],
    "pruefungen": [
        dict(E, id=300, ausschreibung_pruefung_id=200, nummer="1", name="Springen",
             datum="2024-06-06T22:00:00.000Z", wertung_id=3, type="time",
             zeit="2024-06-07T07:00:00.000Z", programmDuration=2),
        dict(E, id=301, ausschreibung_pruefung_id=201, nummer="2", name="Kombiniertes Fahren",
             datum="2024-06-07T22:00:00.000Z", fahren=True, wertung_id=5),
        dict(E, id=302, ausschreibung_pruefung_id=200, nummer="3", name="Dressur",
             datum="2024-06-07T22:00:00.000Z"),
    ],
    "zwischenpruefungen": [
        dict(E, id=313, parent_pruefung_id=301, code="HI", sorter=3, wertung_id=6,
             umgang1={"erlaubte_zeit_A": 120}),
        dict(E, id=311, parent_pruefung_id=301, code="CD", sorter=1, programm_id=8),
        dict(E, id=312, parent_pruefung_id=301, code="GE", sorter=2,
             phase_a={"erlaubte_zeit": "45:00"}, phase_b={"anzahl_hindernisse": 8}),
        dict(E, id=321, parent_pruefung_id=302, code="CD"),
    ],
    "starter": [
        dict(E, id=1, pruefung_id=300, nennung_id=1, reihenfolge=2),
        dict(E, id=2, pruefung_id=300, nennung_id=2, reihenfolge=1),
        dict(E, id=3, pruefung_id=301, nennung_id=2, reihenfolge=1),
        dict(E, id=4, pruefung_id=301, nennung_id=3, reihenfolge=2),
        dict(E, id=5, pruefung_id=301, zwischenpruefung_id=311, nennung_id=3, reihenfolge=1),
        dict(E, id=6, pruefung_id=301, zwischenpruefung_id=311, nennung_id=2, reihenfolge=2),
        dict(E, id=7, pruefung_id=301, zwischenpruefung_id=312, nennung_id=2, reihenfolge=1),
        dict(E, id=8, pruefung_id=302, zwischenpruefung_id=321, nennung_id=1, reihenfolge=1),
    ],
    "offizielle_zuweisungen": [
        dict(E, id=1, pruefung_id=300, person_id=40, rolle_id=1),
        dict(E, id=2, pruefung_id=301, person_id=41, rolle_id=2, buchstabe="C"),
        dict(E, id=3, person_id=40, rolle_id=5),
        dict(E, id=4, pruefung_id=302, person_id=41, rolle_id=2),
    ],
    "offizielle": [
        {"id": 40, "vorname": "Rita", "nachname": "Zbinden"},
        {"id": 41, "vorname": "Marc", "nachname": "Perrin"},
    ],
    "disziplinen": [{"id": 1, "code": "S"}, {"id": 2, "code": "F"}],
    "pruefungsfunktionen": [{"id": 1, "code": "RI"}, {"id": 2, "code": "DRI"}],
    "veranstaltungsfunktionen": [{"id": 5, "code": "TD"}],
})
