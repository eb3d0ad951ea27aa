// The floor of a print: the Typst engine alone, as a bare script drives it.
// It loads the print helper's fonts, then reads folder names from its
// standard input, one a line; for each it maps the folder's main.typ,
// common.typ and data.json as the shadow files of the same names, compiles
// /main.typ, exports the PDF and writes one line with the milliseconds of
// the mapping, the compile and the export.
//
//   echo /tmp/doc | node bare_compile.js
'use strict';

const fs = require('fs');
const path = require('path');
const readline = require('readline');
const node = path.join(__dirname, '..', 'node');
const { NodeCompiler } = require(path.join(node, 'node_modules', '@myriaddreamin', 'typst-ts-node-compiler'));
const { fontFiles } = require(path.join(node, 'fonts.js'));

const compiler = NodeCompiler.create({ workspace: '/', fontArgs: [{ fontBlobs: fontFiles() }] });
readline.createInterface({ input: process.stdin }).on('line', (folder) => {
  const files = ['main.typ', 'common.typ', 'data.json'].map((name) => [name, fs.readFileSync(path.join(folder, name))]);
  const started = process.hrtime.bigint();
  for (const [name, bytes] of files) compiler.mapShadow('/' + name, bytes);
  const result = compiler.compile({ mainFilePath: '/main.typ' });
  const error = result.takeError();
  if (error) throw new Error(JSON.stringify(compiler.fetchDiagnostics(error)));
  compiler.pdf(result.result);
  process.stdout.write(Number(process.hrtime.bigint() - started) / 1e6 + '\n');
});
