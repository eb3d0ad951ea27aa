// The office's print helper: one long-lived process that typesets Typst
// templates into PDF. The office starts it on its first print and speaks to
// it over its standard input and output; it ends when its input closes.
//
// Request: one line of JSON {"main", "common", "data", "images": [{"path",
// "size"}]} giving the sizes in bytes of the template, the common page
// layout, the print's data.json and its images, followed by exactly those
// bytes in that order. Every file is an in-memory shadow file of the print's
// world, so nothing of a print touches the disk, and no file's bytes are
// quoted or encoded on the way.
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

// The fixed assets stay mapped; a print's own images are dropped before the
// next print maps its own.
for (const asset of ASSETS) compiler.mapShadow(asset.path, asset.bytes);
let mappedImages = [];

function typeset(files) {
  for (const path of mappedImages) compiler.unmapShadow(path);
  mappedImages = files.images.map((image) => image.path);
  compiler.mapShadow('/main.typ', files.main);
  compiler.mapShadow('/common.typ', files.common);
  compiler.mapShadow('/data.json', files.data);
  for (const image of files.images) compiler.mapShadow(image.path, image.bytes);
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

function answer(files) {
  let outcome;
  try {
    outcome = typeset(files);
  } catch (failure) {
    outcome = { error: String(failure && failure.message ? failure.message : failure) };
  }
  if (outcome.error !== undefined) {
    output.write(JSON.stringify({ ok: false, error: outcome.error }) + '\n');
    return;
  }
  // The line and the PDF go out in one write.
  output.cork();
  output.write(
    JSON.stringify({ ok: true, pages: outcome.pages, size: outcome.pdf.length, seconds: outcome.seconds }) + '\n',
  );
  // The engine's caches keep what recent prints laid out, so that a print
  // much like one before is quick; what ten prints did not use is dropped.
  // That sweep runs once the PDF is on its way, not before the answer.
  output.write(outcome.pdf, () => compiler.evictCache(10));
  output.uncork();
}

// The sizes of a request's files from its head line, or none when the line
// is not a head; the files follow the line in this order.
function sizesOf(line) {
  let head;
  try {
    head = JSON.parse(line);
  } catch {
    return null;
  }
  const size = (value) => (Number.isSafeInteger(value) && value >= 0 ? value : -1);
  if (!head || typeof head !== 'object' || !Array.isArray(head.images)) return null;
  const sizes = [size(head.main), size(head.common), size(head.data)];
  const images = head.images.map((image) => ({ path: String(image && image.path), size: size(image && image.size) }));
  if (sizes.includes(-1) || images.some((image) => image.size < 0)) return null;
  return { sizes, images, total: sizes.concat(images.map((image) => image.size)).reduce((a, b) => a + b, 0) };
}

// The bytes read and not yet used, as a list of chunks.
let chunks = [];
let buffered = 0;
let head = null;

function take(count) {
  const all = chunks.length === 1 ? chunks[0] : Buffer.concat(chunks, buffered);
  chunks = count < all.length ? [all.subarray(count)] : [];
  buffered = all.length - count;
  return all.subarray(0, count);
}

function serve() {
  for (;;) {
    if (head === null) {
      const newline = chunks.length ? Buffer.concat(chunks, buffered).indexOf(10) : -1;
      if (newline < 0) return;
      const line = take(newline + 1).toString('utf8', 0, newline);
      head = sizesOf(line);
      if (head === null) {
        // The bytes after a head that cannot be read cannot be told apart
        // from the next request: the helper answers and ends, and the
        // office starts another for the next print.
        output.write(JSON.stringify({ ok: false, error: 'the print helper got an unreadable request' }) + '\n', () =>
          process.exit(1),
        );
        process.stdin.pause();
        return;
      }
    }
    if (buffered < head.total) return;
    const bytes = take(head.total);
    let at = 0;
    const next = (size) => bytes.subarray(at, (at += size));
    const [main, common, data] = head.sizes.map(next);
    const images = head.images.map((image) => ({ path: image.path, bytes: next(image.size) }));
    head = null;
    answer({ main, common, data, images });
  }
}

process.stdin.on('data', (chunk) => {
  chunks.push(chunk);
  buffered += chunk.length;
  serve();
});
process.stdin.on('end', () => output.end(() => process.exit(0)));
// Tell the office the fonts are loaded and requests may come.
output.write(JSON.stringify({ ok: true, ready: true }) + '\n');
