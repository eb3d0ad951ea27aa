// Show archives (the ZIP files that `export_show` writes and `import_show` reads) opened by the
// tests: a test adds the operations of another computer to the archive of a show and imports it
// back, as that computer's log reaches the show. The operation lines stay the program's own text;
// only the added ones are written here.
//
//   const archive = readShowArchive(path);
//   writeShowArchive(path, { manifest: archive.manifest, lines: [...archive.lines, JSON.stringify(operation)] });

import { execFileSync } from "node:child_process";

const MANIFEST = "manifest.json";
const OPERATIONS = "operations.jsonl";

export function readShowArchive(path) {
  const entry = (name) => execFileSync("unzip", ["-p", path, name], { encoding: "utf8", maxBuffer: 1 << 30 });
  return { manifest: JSON.parse(entry(MANIFEST)), lines: entry(OPERATIONS).split("\n").filter(Boolean) };
}

// Writes the archive anew with deflate: the manifest with its operation count made right, and
// one operation a line.
export function writeShowArchive(path, { manifest, lines }) {
  const script = [
    "import json, sys, zipfile",
    "parts = json.load(sys.stdin)",
    "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as archive:",
    "    for name, text in parts:",
    "        archive.writestr(name, text)",
  ].join("\n");
  const parts = [
    [MANIFEST, JSON.stringify({ ...manifest, operations: lines.length }, null, 2)],
    [OPERATIONS, lines.map((line) => `${line}\n`).join("")],
  ];
  execFileSync("python3", ["-c", script, path], { input: JSON.stringify(parts) });
}
