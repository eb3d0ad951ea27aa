// The office's print helper: one long-lived process that typesets Typst
// templates into PDF. The office starts it on its first print and speaks to
// it over its standard input and output; it ends when its input closes.
//
// Request: one line of JSON {"main", "common", "data", "images": [{"path",
// "bytes" (base64)}]}; every file is an in-memory shadow file of the print's
// world, so nothing of a print touches the disk.
// Answer: one line of JSON, {"ok": true, "pages", "size", "seconds"}
// followed by exactly `size` bytes of PDF, or {"ok": false, "error"};
// "seconds" is the engine's own time for the compile and the export.
//
// The fonts are read once, when the helper starts (fonts.js).
'use strict';

const fs = require('fs');
const path = require('path');
const { NodeCompiler } = require('@myriaddreamin/typst-ts-node-compiler');
const { fontFiles } = require('./fonts.js');

const compiler = NodeCompiler.create({ workspace: '/', fontArgs: [{ fontBlobs: fontFiles() }] });
const SOURCES = new Set(['/main.typ', '/common.typ']);

// The fixed images every print may show (the federation's and the FEI's
// logos on the judges' sheets), read once from the helper's assets folder.
const ASSETS = ['redaz-ozaruzevez.png', 'fei.png'].map((name) => ({
  path: '/assets/' + name,
  bytes: fs.readFileSync(path.join(__dirname, 'assets', name)),
}));

// "main.typ:LINE: message" for a place in one of the two sources, else the
// message alone; errors only, in the engine's order, joined with "; ".
function diagnosticText(error) {
  let diagnostics;
  try {
    diagnostics = compiler.fetchDiagnostics(error);
  } catch {
    diagnostics = error.shortDiagnostics || [];
  }
  const texts = [];
  for (const d of diagnostics) {
    if (d.severity !== undefined && d.severity !== 1 && d.severity !== 'error') continue;
    if (SOURCES.has(d.path) && d.range && d.range.start) {
      texts.push(`${d.path.slice(1)}:${d.range.start.line + 1}: ${d.message}`);
    } else {
      texts.push(String(d.message));
    }
  }
  return texts.length ? texts.join('; ') : 'the print could not be typeset';
}

function typeset(request) {
  compiler.resetShadow();
  compiler.mapShadow('/main.typ', Buffer.from(request.main, 'utf8'));
  compiler.mapShadow('/common.typ', Buffer.from(request.common, 'utf8'));
  compiler.mapShadow('/data.json', Buffer.from(request.data, 'utf8'));
  for (const asset of ASSETS) compiler.mapShadow(asset.path, asset.bytes);
  for (const image of request.images || []) {
    compiler.mapShadow(image.path, Buffer.from(image.bytes, 'base64'));
  }
  const started = process.hrtime.bigint();
  const result = compiler.compile({ mainFilePath: '/main.typ' });
  const error = result.takeError();
  if (error || !result.result) return { error: error ? diagnosticText(error) : 'no document' };
  const document = result.result;
  const pages = document.numOfPages;
  let pdf;
  try {
    pdf = compiler.pdf(document);
  } catch (exported) {
    return { error: String(exported && exported.message ? exported.message : exported) };
  }
  return { pages, pdf, seconds: Number(process.hrtime.bigint() - started) / 1e9 };
}

const output = process.stdout;
let pending = '';
const queue = [];

function answer(line) {
  let request;
  try {
    request = JSON.parse(line);
  } catch {
    output.write(JSON.stringify({ ok: false, error: 'the print helper got an unreadable request' }) + '\n');
    return;
  }
  let outcome;
  try {
    outcome = typeset(request);
  } catch (failure) {
    outcome = { error: String(failure && failure.message ? failure.message : failure) };
  }
  if (outcome.error !== undefined) {
    output.write(JSON.stringify({ ok: false, error: outcome.error }) + '\n');
    return;
  }
  output.write(
    JSON.stringify({ ok: true, pages: outcome.pages, size: outcome.pdf.length, seconds: outcome.seconds }) + '\n',
  );
  // The engine's caches keep what recent prints laid out, so that a print
  // much like one before is quick; what ten prints did not use is dropped.
  // That sweep runs once the PDF is on its way, not before the answer.
  output.write(outcome.pdf, () => compiler.evictCache(10));
}

process.stdin.setEncoding('utf8');
process.stdin.on('data', (chunk) => {
  pending += chunk;
  let newline;
  while ((newline = pending.indexOf('\n')) >= 0) {
    queue.push(pending.slice(0, newline));
    pending = pending.slice(newline + 1);
  }
  while (queue.length) answer(queue.shift());
});
process.stdin.on('end', () => output.end(() => process.exit(0)));
// Tell the office the fonts are loaded and requests may come.
output.write(JSON.stringify({ ok: true, ready: true }) + '\n');
