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
