// The page of the workbench: shows the frames the program's worker posts, sends it the
// browser's keys and files, downloads what it saves, keeps its last session in the browser's
// storage, and answers window.kesh for tests and scripts.
'use strict';
(() => {
  const BASE_WIDTH = 640, BASE_HEIGHT = 400;  // text doubled down, graphics doubled both ways
  const STORAGE_KEY = 'kesh.last-session';
  const STATUS_TIME = 4000;
  // URL parameters and the program's options they stand for.
  const OPTIONS = [['seed', '--seed'], ['rule', '--rule'], ['line', '--line'], ['clock', '--clock'], ['keys', '--keys']];

  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d');
  const statusLine = document.getElementById('status');
  const picker = document.getElementById('picker');
  // The last frame at the adapter's resolution, as the native headless PNG has it.
  const base = document.createElement('canvas');
  const baseContext = base.getContext('2d');

  let worker = null;
  let frame = null;
  let waiting = false;
  let eventsSent = 0, eventsTaken = 0;
  let ended = false;
  let linkQuery = '';
  let statusTimer = null;

  function showStatus(text) {
    statusLine.textContent = text;
    clearTimeout(statusTimer);
    statusTimer = setTimeout(() => { statusLine.textContent = ''; }, STATUS_TIME);
  }

  function fitCanvas() {
    const room = Math.min(window.innerWidth / BASE_WIDTH, canvas.parentElement.clientHeight / BASE_HEIGHT);
    // A whole scale where the window has room for one, else the largest fit.
    const scale = room >= 1 ? Math.floor(room) : Math.max(room, 0.1);
    canvas.style.width = BASE_WIDTH * scale + 'px';
    canvas.style.height = BASE_HEIGHT * scale + 'px';
  }

  function draw() {
    if (!frame) return;
    context.imageSmoothingEnabled = false;
    context.fillStyle = '#000';
    context.fillRect(0, 0, BASE_WIDTH, BASE_HEIGHT);
    const across = BASE_WIDTH / frame.width, down = BASE_HEIGHT / frame.height;
    context.drawImage(base, 0, 0, frame.width, frame.height, 0, 0, BASE_WIDTH, BASE_HEIGHT);
    const c = frame.cursor;
    if (c) {
      context.fillStyle = '#' + c.rgb.toString(16).padStart(6, '0');
      context.fillRect(c.x * across, c.y * down, c.width * across, c.height * down);
    }
  }

  function showFrame(message) {
    frame = message;
    base.width = message.width;
    base.height = message.height;
    baseContext.putImageData(new ImageData(message.rgba, message.width, message.height), 0, 0);
    draw();
  }

  function download(name, blob) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }

  function two(n) { return String(n).padStart(2, '0'); }

  // kesh-YYYYMMDD-HHMMSS.png, as the window names its screenshots.
  function savePng() {
    if (!frame) return;
    const t = new Date();
    const name = `kesh-${t.getFullYear()}${two(t.getMonth() + 1)}${two(t.getDate())}-` +
                 `${two(t.getHours())}${two(t.getMinutes())}${two(t.getSeconds())}.png`;
    base.toBlob((blob) => { download(name, blob); showStatus('saved ' + name); }, 'image/png');
  }

  function currentLink() { return linkQuery ? location.origin + location.pathname + '?' + linkQuery : ''; }

  function copyLink() {
    const link = currentLink();
    if (!link) return;
    const said = () => showStatus('link copied: the current rule and line');
    if (navigator.clipboard && window.isSecureContext) {
      navigator.clipboard.writeText(link).then(said, () => showStatus(link));
    } else {
      showStatus(link);
    }
  }

  function send(message) {
    if (!worker || ended) return;
    ++eventsSent;
    worker.postMessage(message);
  }

  // A file counts as sent at once, while it is still being read, so that waitingForKey()
  // waits for it.
  function sendFile(file) {
    if (!worker || ended) return;
    ++eventsSent;
    file.arrayBuffer().then((bytes) => worker.postMessage({ type: 'file', name: fileName(file.name), bytes }),
                            () => { --eventsSent; showStatus('cannot read ' + file.name); });
  }

  // A name the program can type at its prompt: letters, digits, '.', '-', '_'.
  function fileName(name) {
    const safe = name.replace(/[^A-Za-z0-9._-]/g, '_').replace(/^\.+/, '').slice(0, 100);
    return safe || 'file';
  }


  function onMessage(e) {
    const m = e.data;
    switch (m.type) {
      case 'frame': showFrame(m); break;
      case 'waiting': waiting = m.waiting; eventsTaken = m.eventsTaken; break;
      case 'status': showStatus(m.text); break;
      case 'download': download(m.name, new Blob([m.bytes])); break;
      case 'link': linkQuery = m.query; break;
      case 'session':
        try {
          localStorage.setItem(STORAGE_KEY, m.text);
        } catch (error) {
          showStatus('the browser keeps no session here: ' + error.message);
        }
        break;
      case 'ended':
        ended = true;
        waiting = false;
        if (m.status === 0) showStatus('KESH has ended: any key starts it again');
        // The last word stays: the end, or why the program could not start.
        clearTimeout(statusTimer);
        break;
    }
  }

  function start() {
    const params = new URLSearchParams(location.search);
    const args = [];
    for (const [name, option] of OPTIONS) if (params.has(name)) args.push(option, params.get(name));
    let session = null;
    if (params.has('resume')) {
      session = localStorage.getItem(STORAGE_KEY);
      if (session) args.push('--resume');
      else showStatus('no session is kept in this browser yet');
    }
    try {
      worker = new Worker('kesh-worker.js');
    } catch (error) {
      // Opened from the disk (file://), the browser starts no worker.
      statusLine.textContent = 'KESH runs from a web server (scripts/serve-web DIR): ' + error.message;
      return;
    }
    worker.onmessage = onMessage;
    worker.onerror = (e) => showStatus('the program failed: ' + e.message);
    worker.postMessage({ type: 'start', arguments: args, session });
  }

  // Keys the page keeps for itself; every other key goes to the program.
  function pageKey(e) {
    if (e.key === 'F12') savePng();
    else if (e.key === 'F9') copyLink();
    else if (e.ctrlKey && !e.altKey && (e.key === 'o' || e.key === 'O')) picker.click();
    else return false;
    return true;
  }

  document.addEventListener('keydown', (e) => {
    if (e.isComposing || e.metaKey) return;
    if (e.key === 'F11' || e.key === 'F5') return;  // the browser's full screen and reload
    e.preventDefault();
    if (pageKey(e)) return;
    if (ended) {
      location.href = location.pathname;
      return;
    }
    send({ type: 'key', key: e.key, ctrl: e.ctrlKey, alt: e.altKey });
  });
  picker.addEventListener('change', () => {
    if (picker.files.length) sendFile(picker.files[0]);
    picker.value = '';
  });
  document.addEventListener('dragover', (e) => e.preventDefault());
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    if (e.dataTransfer.files.length) sendFile(e.dataTransfer.files[0]);
  });
  window.addEventListener('resize', fitCanvas);

  window.kesh = {
    // The program waits for a key and every key sent has reached it.
    waitingForKey: () => !ended && frame !== null && waiting && eventsTaken === eventsSent,
    // The screen as a PNG data URL: the pixels and size of `kesh --headless ... --png`.
    screenPng: () => base.toDataURL('image/png'),
    // The link that starts the page on the current rule and line (F9 copies it).
    link: currentLink,
  };

  fitCanvas();
  canvas.focus();
  start();
})();
