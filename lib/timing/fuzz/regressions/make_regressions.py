#!/usr/bin/env python3
"""Writes the regression inputs of the fuzz targets that read outside files:
small files that once crashed the office, blew its memory up or hung it.
Run from anywhere: python3 lib/timing/fuzz/regressions/make_regressions.py
The timekeeper files start from the LibreOffice fixtures of the tests."""
import io
import os
import zipfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "..", ".."))
DATA = os.path.join(ROOT, "lib", "timing", "tests", "data")


def write(target_folder, name, data):
    os.makedirs(target_folder, exist_ok=True)
    with open(os.path.join(target_folder, name), "wb") as out:
        out.write(data if isinstance(data, bytes) else data.encode())


def edited(fixture, part, edit):
    source = zipfile.ZipFile(os.path.join(DATA, fixture))
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as out:
        for item in source.infolist():
            data = source.read(item.filename)
            if item.filename == part:
                data = edit(data.decode()).encode()
            out.writestr(item, data)
    return buffer.getvalue()


deep = 1_000_000
timing = os.path.join(ROOT, "lib", "timing", "fuzz", "regressions", "timekeeper_file")
write(timing, "xlsx-deep-shared-string", edited(
    "timekeeper.xlsx", "xl/sharedStrings.xml",
    lambda xml: xml.replace("</si>", "<r><t>" + "<x>" * deep + "</x>" * deep + "</t></r></si>", 1)))
write(timing, "xlsx-deep-inline-string", edited(
    "timekeeper.xlsx", "xl/worksheets/sheet1.xml",
    lambda xml: xml.replace("</sheetData>", '<row r="9"><c r="A9" t="inlineStr"><is><t>'
                            + "<x>" * deep + "</x>" * deep + "</t></is></c></row></sheetData>")))
write(timing, "ods-deep-spans", edited(
    "timekeeper.ods", "content.xml",
    lambda xml: xml.replace("<text:p>Start-Nr", "<text:p>" + "<text:span>" * deep
                            + "</text:span>" * deep + "Start-Nr", 1)))
write(timing, "ods-deep-groups", edited(
    "timekeeper.ods", "content.xml",
    lambda xml: xml.replace("<table:table-row ", "<table:table-row-group>" * deep
                            + "</table:table-row-group>" * deep + "<table:table-row ", 1)))
write(timing, "ods-repeated-cells", edited(
    "timekeeper.ods", "content.xml",
    lambda xml: xml.replace("<table:table-row ", '<table:table-row table:number-rows-repeated="1048576">'
                            '<table:table-cell table:number-columns-repeated="16384" '
                            'office:value-type="float" office:value="1"/></table:table-row>'
                            "<table:table-row ", 1)))
long_text = edited("timekeeper.xlsx", "xl/sharedStrings.xml",
                   lambda xml: xml.replace(">Reiter<", ">" + "r" * 1_000_000 + "<"))
source = zipfile.ZipFile(io.BytesIO(long_text))
buffer = io.BytesIO()
with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as out:
    for item in source.infolist():
        data = source.read(item.filename)
        if item.filename == "xl/worksheets/sheet1.xml":
            data = data.decode().replace("</sheetData>", '<row r="20">' + '<c t="s"><v>2</v></c>' * 5000
                                         + "</row></sheetData>").encode()
        out.writestr(item, data)
write(timing, "xlsx-cells-share-one-long-text", buffer.getvalue())
write(timing, "text-of-separators", "Start-Nr,Name Pferd\n" + "," * 600_000)

office = os.path.join(ROOT, "lib", "office", "fuzz", "regressions", "command_request")
write(office, "deep-arguments", '{"show":' + "[" * 30_000 + "]" * 30_000 + "}")
write(office, "long-show-name", '{"show":"' + "x" * 20_000 + '","token":"abcd"}')

veltra = os.path.join(ROOT, "lib", "veltra", "fuzz", "regressions", "veltra_export")
write(veltra, "long-title", 'Veltra: 3.3.15\n{"veranstaltungen":[{"id":1,"erste_titelzeile":"'
      + "t" * 70_000 + '"}]}')
events = ",".join('{"id":%d}' % i for i in range(1, 5_001))
entries = ",".join('{"veranstaltung_id":%d}' % i for i in range(1, 5_001))
write(veltra, "many-events", 'Veltra: 3.3.15\n{"veranstaltungen":[' + events + '],"nennungen":['
      + entries + "]}")
