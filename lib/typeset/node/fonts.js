// The faces every print may use: those of the system's font folders whose
// file names begin with "segoeui", "arial" or "liberationsans" (the engine
// brings its own embedded faces beside them). Read by the print helper once,
// when it starts.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');

const FONT_PREFIXES = ['segoeui', 'arial', 'liberationsans'];
const FONT_FOLDERS = [
  '/usr/share/fonts',
  '/usr/local/share/fonts',
  path.join(process.env.XDG_DATA_HOME || path.join(os.homedir(), '.local', 'share'), 'fonts'),
  path.join(os.homedir(), '.fonts'),
];

function fontFiles() {
  const found = [];
  const walk = (folder, depth) => {
    let entries;
    try {
      entries = fs.readdirSync(folder, { withFileTypes: true });
    } catch {
      return;
    }
    for (const entry of entries) {
      const full = path.join(folder, entry.name);
      if (entry.isDirectory() && depth < 6) {
        walk(full, depth + 1);
      } else if (FONT_PREFIXES.some((prefix) => entry.name.toLowerCase().startsWith(prefix))) {
        try {
          found.push(fs.readFileSync(full));
        } catch {
          // An unreadable font file is skipped.
        }
      }
    }
  };
  for (const folder of FONT_FOLDERS) walk(folder, 0);
  return found;
}

module.exports = { fontFiles };
