#!/usr/bin/python3
"""Assembles timekeeper.xlsb, the binary-workbook form of timekeeper.csv.

LibreOffice reads xlsb but does not write it, so this script writes the
workbook's records itself (shared strings, inline strings, RK and real
numbers) and then has LibreOffice read it back to CSV: the script fails
unless LibreOffice sees exactly the content of timekeeper.csv.
"""
import os
import struct
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))


def varint(value, most):
    out = bytearray()
    for _ in range(most):
        byte = value & 0x7F
        value >>= 7
        out.append(byte | (0x80 if value else 0))
        if not value:
            break
    return bytes(out)


def record(kind, payload=b""):
    return varint(kind, 2) + varint(len(payload), 4) + payload


def wide(text):
    units = text.encode("utf-16-le")
    return struct.pack("<I", len(units) // 2) + units


def cell(column):
    return struct.pack("<II", column, 0)


def main():
    with open(os.path.join(HERE, "timekeeper.csv"), encoding="utf-8") as f:
        source = f.read()
    lines = source.split("\n")
    strings = []
    sheet = bytearray(record(129) + record(145))
    for row, line in enumerate(lines):
        if not line:
            continue
        fields = line.split("\t")
        sheet += record(0, struct.pack("<IIH", row, 0, 300) + b"\0\0\0" +
                        struct.pack("<III", 1, 0, len(fields) - 1))
        for column, text in enumerate(fields):
            if text == "":
                continue
            if text.isdigit() and int(text) < (1 << 29):
                sheet += record(2, cell(column) + struct.pack("<I", (int(text) << 2) | 2))
            elif text.replace(".", "", 1).isdigit():
                sheet += record(5, cell(column) + struct.pack("<d", float(text)))
            elif column == 2:
                sheet += record(6, cell(column) + wide(text))
            else:
                if text not in strings:
                    strings.append(text)
                sheet += record(7, cell(column) + struct.pack("<I", strings.index(text)))
    sheet += record(146) + record(130)
    sst = record(159, struct.pack("<II", len(strings), len(strings)))
    for text in strings:
        sst += record(19, b"\0" + wide(text))
    sst += record(160)
    book = (record(131) + record(143) +
            record(156, struct.pack("<II", 0, 1) + wide("rId1") + wide("Zeitmessung")) +
            record(144) + record(132))
    types = (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
        '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        '<Override PartName="/xl/workbook.bin" ContentType="application/vnd.ms-excel.sheet.binary.macroEnabled.main"/>'
        '<Override PartName="/xl/worksheets/sheet1.bin" ContentType="application/vnd.ms-excel.worksheet"/>'
        '<Override PartName="/xl/sharedStrings.bin" ContentType="application/vnd.ms-excel.sharedStrings"/>'
        '</Types>')
    rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    root_rels = (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        f'<Relationship Id="rId1" Type="{rel}officeDocument" Target="xl/workbook.bin"/>'
        '</Relationships>')
    book_rels = (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        f'<Relationship Id="rId1" Type="{rel}worksheet" Target="worksheets/sheet1.bin"/>'
        f'<Relationship Id="rId2" Type="{rel}sharedStrings" Target="sharedStrings.bin"/>'
        '</Relationships>')
    target = os.path.join(HERE, "timekeeper.xlsb")
    with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", types)
        z.writestr("_rels/.rels", root_rels)
        z.writestr("xl/workbook.bin", book)
        z.writestr("xl/_rels/workbook.bin.rels", book_rels)
        z.writestr("xl/worksheets/sheet1.bin", bytes(sheet))
        z.writestr("xl/sharedStrings.bin", sst)

    with tempfile.TemporaryDirectory() as folder:
        subprocess.run(["soffice", f"-env:UserInstallation=file://{folder}/profile", "--headless",
                        "--convert-to", "csv:Text - txt - csv (StarCalc):9,34,76,1",
                        "--outdir", folder, target], check=True, capture_output=True)
        with open(os.path.join(folder, "timekeeper.csv"), encoding="utf-8") as f:
            judged = f.read().replace("\r\n", "\n").replace('"', "")
    # LibreOffice writes an empty row as its separators alone.
    judged = "\n".join("" if not line.strip("\t") else line for line in judged.split("\n"))
    if judged.rstrip("\n") != source.rstrip("\n"):
        sys.exit("LibreOffice reads the xlsb otherwise:\n" + judged)


main()
