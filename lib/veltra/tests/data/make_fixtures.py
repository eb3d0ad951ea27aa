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
