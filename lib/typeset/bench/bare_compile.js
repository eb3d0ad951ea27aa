// The floor of a print: the Typst engine alone, as a bare script drives it.
// It loads the print helper's fonts, then for every folder named on its
// command line maps the folder's main.typ, common.typ and data.json as the
// shadow files of the same names, compiles /main.typ and exports the PDF,
// and writes one line with the milliseconds of the mapping, the compile and
// the export. The first WARM folders are compiled but not reported.
//
//   node bare_compile.js WARM FOLDER...
'use strict';

const fs = require('fs');
const path = require('path');
const node = path.join(__dirname, '..', 'node');
const { NodeCompiler } = require(path.join(node, 'node_modules', '@myriaddreamin', 'typst-ts-node-compiler'));
const { fontFiles } = require(path.join(node, 'fonts.js'));

const compiler = NodeCompiler.create({ workspace: '/', fontArgs: [{ fontBlobs: fontFiles() }] });
const [warm, ...folders] = process.argv.slice(2);
folders.forEach((folder, i) => {
  const files = ['main.typ', 'common.typ', 'data.json'].map((name) => [name, fs.readFileSync(path.join(folder, name))]);
  const started = process.hrtime.bigint();
  for (const [name, bytes] of files) compiler.mapShadow('/' + name, bytes);
  const result = compiler.compile({ mainFilePath: '/main.typ' });
  const error = result.takeError();
  if (error) throw new Error(JSON.stringify(compiler.fetchDiagnostics(error)));
  compiler.pdf(result.result);
  const ms = Number(process.hrtime.bigint() - started) / 1e6;
  if (i >= Number(warm)) process.stdout.write(ms + '\n');
});
