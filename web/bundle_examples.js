// Writes the example data files and scenario files into one script for the page, so that the
// page needs no file access to offer them.
// Usage: node bundle_examples.js <output.js> <data file>...
'use strict';
const fs = require('fs');
const path = require('path');

const [output, ...files] = process.argv.slice(2);
// Latin-1 keeps every byte of a file as one character.
const examples = files.map((file) => ({
  name: path.basename(file),
  text: fs.readFileSync(file, 'latin1'),
}));
fs.writeFileSync(output, '// The example data files of drawdown.\n' +
                 `const drawdownExamples = ${JSON.stringify(examples)};\n`);
