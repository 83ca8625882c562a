// The program's worker: runs kesh.wasm (through kesh.js) and carries messages between it and
// the page. The program waits for keys through Asyncify, so this worker's event loop runs
// whenever it waits or yields, and the page is never held up by a long computation.
'use strict';

const STATE_FOLDER = '/state';  // $XDG_STATE_HOME: the session is kept in kesh/last-session
const FILES_FOLDER = '/files';  // the program's current folder

const events = [];  // "k" or "f", Ctrl and Alt as 0/1, then the key's or the file's name
let wake = null;
const channel = new MessageChannel();
let resumeAfterYield = null;
channel.port1.onmessage = () => {
  const resume = resumeAfterYield;
  resumeAfterYield = null;
  if (resume) resume();
};

function queue(event) {
  events.push(event);
  if (wake) wake();
}

self.keshWorker = {
  showFrame(rgb, width, height, cursor) {
    const rgba = new Uint8ClampedArray(width * height * 4);
    for (let i = 0, j = 0; i < rgb.length; i += 3, j += 4) {
      rgba[j] = rgb[i];
      rgba[j + 1] = rgb[i + 1];
      rgba[j + 2] = rgb[i + 2];
      rgba[j + 3] = 255;
    }
    postMessage({ type: 'frame', width, height, rgba, cursor }, [rgba.buffer]);
  },
  tellWaiting(waiting, eventsTaken) { postMessage({ type: 'waiting', waiting, eventsTaken }); },
  showStatus(text) { postMessage({ type: 'status', text }); },
  offerDownload(name, bytes) { postMessage({ type: 'download', name, bytes }, [bytes.buffer]); },
  keepSession(bytes) { postMessage({ type: 'session', text: new TextDecoder().decode(bytes) }); },
  offerLink(query) { postMessage({ type: 'link', query }); },
  tellEnded(status) { postMessage({ type: 'ended', status }); },
  takeEvent() { return events.length ? events.shift() : null; },
  waitForEvent(milliseconds) {
    if (events.length) return Promise.resolve();
    return new Promise((resolve) => {
      let timer = null;
      wake = () => {
        wake = null;
        if (timer !== null) clearTimeout(timer);
        resolve();
      };
      if (milliseconds >= 0) timer = setTimeout(wake, milliseconds);
    });
  },
  // A message to ourselves comes back after the messages already queued, without the delay
  // that browsers add to nested timers.
  yieldToPage() {
    return new Promise((resolve) => {
      resumeAfterYield = resolve;
      channel.port2.postMessage(0);
    });
  },
};

function start(message) {
  self.Module = {
    arguments: message.arguments,
    preRun: [() => {
      Module.ENV.XDG_STATE_HOME = STATE_FOLDER;
      Module.FS.mkdirTree(STATE_FOLDER + '/kesh');
      Module.FS.mkdirTree(FILES_FOLDER);
      if (message.session) Module.FS.writeFile(STATE_FOLDER + '/kesh/last-session', message.session);
    }],
    print: (text) => postMessage({ type: 'status', text }),
    printErr: (text) => postMessage({ type: 'status', text }),
  };
  importScripts('kesh.js');
}

onmessage = (e) => {
  const message = e.data;
  if (message.type === 'start') {
    start(message);
  } else if (message.type === 'key') {
    queue('k' + (message.ctrl ? 1 : 0) + (message.alt ? 1 : 0) + message.key);
  } else if (message.type === 'file') {
    Module.FS.mkdirTree(FILES_FOLDER);
    Module.FS.writeFile(FILES_FOLDER + '/' + message.name, new Uint8Array(message.bytes));
    queue('f00' + message.name);
  }
};
