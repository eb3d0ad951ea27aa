#!/usr/bin/env bash
# Makes the two logo images that the dressage judges' sheets print, from
# Typst markup, through the print helper's typesetting engine and pdftoppm:
# lib/typeset/node/assets/redaz-ozaruzevez.png (the federation's mark,
# 852 x 852 pixels) and lib/typeset/node/assets/fei.png (the FEI mark as a
# word mark). Run it again after changing a mark; the images are committed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
node_dir="$root/lib/typeset/node"
out="$node_dir/assets"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

cat > "$work/federation.typ" <<'TYP'
#set page(width: 120pt, height: 120pt, margin: 0pt, fill: none)
#set text(font: ("Liberation Sans", "DejaVu Sans"), fill: white)
#let navy = rgb("#00283c")
#place(center + horizon, circle(radius: 60pt, fill: navy))
#place(center + horizon, circle(radius: 53pt, stroke: 1.6pt + white))
#place(center + horizon, dy: -4pt, text(size: 46pt, weight: "bold", tracking: -1pt, "RO"))
#place(center + horizon, dy: 30pt, text(size: 6.2pt, weight: "bold", tracking: 0.6pt, "REDAZ OZARUZEVEZ"))
TYP

cat > "$work/fei.typ" <<'TYP'
#set page(width: 66pt, height: 30pt, margin: 0pt, fill: none)
#set text(font: ("Liberation Sans", "DejaVu Sans"), fill: rgb("#00283c"))
#place(center + horizon, dy: 1pt, text(size: 27pt, weight: "bold", tracking: 1pt, "FEI"))
TYP

WORK="$work" node -e '
const fs = require("fs");
const { NodeCompiler } = require(process.argv[1] + "/node_modules/@myriaddreamin/typst-ts-node-compiler");
const compiler = NodeCompiler.create({ workspace: "/" });
for (const name of ["federation", "fei"]) {
  const file = process.env.WORK + "/" + name + ".typ";
  const result = compiler.compile({ mainFilePath: file });
  const error = result.takeError();
  if (error) throw new Error(name + ": the mark could not be typeset");
  fs.writeFileSync(process.env.WORK + "/" + name + ".pdf", compiler.pdf(result.result));
}
' "$node_dir"

pdftoppm -png -singlefile -scale-to 852 "$work/federation.pdf" "$out/redaz-ozaruzevez"
pdftoppm -png -singlefile -scale-to-x 440 -scale-to-y 200 "$work/fei.pdf" "$out/fei"
ls -l "$out"
