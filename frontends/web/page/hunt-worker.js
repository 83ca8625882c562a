// A survey worker of the hunt page: runs kesh-survey.wasm, the survey's kernels, and makes
// the rows of the places the page hands it, one message a row, and the pictures of its cards.
'use strict';

let survey = null;  // the module's calls, once it has started
const early = [];   // messages that came before

self.Module = {
  onRuntimeInitialized() {
    const call = (name, returns, types) => (...args) => Module.ccall(name, returns, types, args);
    survey = {
      open: call('kesh_survey_open', 'string', ['string', 'string', 'string', 'number', 'number', 'number']),
      header: call('kesh_survey_header', 'string', []),
      size: call('kesh_survey_size', 'number', []),
      columns: call('kesh_survey_columns', 'string', []),
      types: call('kesh_survey_types', 'string', []),
      row: call('kesh_survey_row', 'string', ['number']),
      picture: call('kesh_survey_picture', 'string', ['number', 'number', 'number', 'number', 'number']),
    };
    postMessage({ type: 'ready', columns: survey.columns() });
    early.splice(0).forEach(take);
  },
  print: (text) => postMessage({ type: 'status', text }),
  printErr: (text) => postMessage({ type: 'status', text }),
};
importScripts('kesh-survey.js');

// A pasted list of rules is a rule file in the module's folder, named as the page says.
function open(m) {
  if (m.list !== undefined) Module.FS.writeFile(m.listName, m.list);
  const error = survey.open(m.rules, m.columns, String(m.seed), m.generations, m.window, m.density);
  postMessage(error ? { type: 'opened', error }
                    : { type: 'opened', header: survey.header(), size: survey.size(), types: survey.types().split(',') });
}

function take(m) {
  switch (m.type) {
    case 'open': open(m); break;
    case 'rows':
      for (const place of m.places) postMessage({ type: 'row', place, line: survey.row(place) });
      postMessage({ type: 'idle' });
      break;
    case 'picture':
      postMessage({ type: 'picture', id: m.id, cells: survey.picture(m.place, m.width, m.height, m.from, m.filtered ? 1 : 0),
                    width: m.width, height: m.height });
      break;
  }
}

onmessage = (e) => (survey ? take(e.data) : early.push(e.data));
