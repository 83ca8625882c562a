// The page of the workbench: shows the frames the program's worker posts, sends it the
// browser's keys and files, downloads what it saves, keeps its last session in the browser's
// storage, and answers window.kesh for tests and scripts.
'use strict';
(() => {
  const BASE_WIDTH = 640, BASE_HEIGHT = 400;  // text doubled down, graphics doubled both ways
  const STORAGE_KEY = 'kesh.last-session';
  const STATUS_TIME = 4000;
  // URL parameters and the program's options they stand for.
  const OPTIONS = [['seed', '--seed'], ['rule', '--rule'], ['line', '--line'], ['clock', '--clock'], ['keys', '--keys'], ['steps', '--steps']];
  // The Ctrl combinations some menu reads (Ctrl-J, K, L move, Ctrl-S saves, Ctrl-Left and
  // Right scale); every other Ctrl, Alt or Meta combination is the browser's.
  const PROGRAM_CTRL_KEYS = new Set(['j', 'k', 'l', 's', 'ArrowLeft', 'ArrowRight']);
  // Keys no menu reads, kept for the browser: focus, find again, reload, the address bar,
  // caret browsing, its menu, full screen.
  const BROWSER_KEYS = new Set(['Tab', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F10', 'F11']);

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
  let lastStatus = '';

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

  // Where the page has no clipboard (plain http from another machine), the link stands in a
  // field, selected, for the user's own copy.
  function showLinkField(link) {
    const field = document.getElementById('linkText');
    field.value = link;
    document.getElementById('linkBox').hidden = false;
    field.focus();
    field.select();
  }

  function copyLink() {
    const link = currentLink();
    if (!link) return;
    const said = () => showStatus('link copied: the current rule and line');
    if (navigator.clipboard && window.isSecureContext) {
      navigator.clipboard.writeText(link).then(said, () => showLinkField(link));
    } else {
      showLinkField(link);
    }
  }

  function closeLinkField() {
    document.getElementById('linkBox').hidden = true;
    canvas.focus();
  }

  // The program could not start: which parameter is at fault and why, in full, and a link
  // that starts with the others.
  function showFault(text) {
    const params = new URLSearchParams(location.search);
    let message = text.replace(/^kesh: /, '').replace(/ \(kesh --help shows the usage\)$/, '');
    const bad = OPTIONS.find(([, option]) => message.includes(option));
    // "--rule: not a rule ..." and "bad --seed: x ..." say the option first: the page says the parameter.
    if (bad) message = message.replace(new RegExp(`^(bad )?${bad[1]}:? ?`), '');
    for (const [name, option] of OPTIONS) message = message.split(option).join(`the parameter ${name}`);
    document.getElementById('faultText').textContent =
      bad ? `${bad[0]}=${params.get(bad[0]) ?? ''}: ${message}` : message;
    if (bad) params.delete(bad[0]);
    const rest = params.toString();
    document.getElementById('faultLink').href = location.pathname + (rest ? '?' + rest : '');
    document.getElementById('fault').hidden = false;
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
      case 'status': showStatus(m.text); lastStatus = m.text; break;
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
        if (m.status === 2) showFault(lastStatus);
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

  // Whether a key is the program's: plain keys, and the combinations a menu reads; AltGr
  // (Ctrl with Alt where the system says so) types its character.
  function programKey(e) {
    if (e.metaKey || BROWSER_KEYS.has(e.key)) return false;
    const altGraph = (e.getModifierState && e.getModifierState('AltGraph')) || (e.ctrlKey && e.altKey);
    if (altGraph) return [...e.key].length === 1;
    if (e.altKey) return false;
    if (e.ctrlKey) return PROGRAM_CTRL_KEYS.has(e.key.length === 1 ? e.key.toLowerCase() : e.key);
    return true;
  }

  // Keys the page keeps for itself; every other key goes to the program.
  function pageKey(e) {
    if (e.key === 'F12') savePng();
    else if (e.key === 'F9') copyLink();
    else if (e.ctrlKey && !e.altKey && (e.key === 'o' || e.key === 'O')) picker.click();
    else return false;
    return true;
  }

  function typeKey(key, ctrl = false, alt = false) {
    // Once the program has ended a key starts it again: anew, or after a fault with the good
    // parameters kept.
    if (ended) {
      location.href = document.getElementById('fault').hidden ? location.pathname
                                                             : document.getElementById('faultLink').href;
      return;
    }
    send({ type: 'key', key, ctrl, alt });
  }

  document.addEventListener('keydown', (e) => {
    if (e.isComposing || e.target === document.getElementById('linkText')) return;
    // A phone's keyboard names most keys "Unidentified": their text comes as input.
    if (e.target === typing && e.key === 'Unidentified') return;
    const ownKey = !e.ctrlKey && !e.altKey && !e.metaKey && (e.key === 'F12' || e.key === 'F9');
    const openKey = e.ctrlKey && !e.altKey && !e.metaKey && (e.key === 'o' || e.key === 'O');
    if (!ownKey && !openKey && !programKey(e)) return;
    e.preventDefault();
    if (pageKey(e)) return;
    typeKey(e.key, e.ctrlKey, e.altKey);
  });
  // What the system keyboard types into the field goes to the program, a character a key.
  const typing = document.getElementById('typing');
  typing.addEventListener('input', () => {
    for (const c of typing.value) typeKey(c);
    typing.value = '';
  });
  // A tap: the field takes the focus (the canvas would take it after the touch's own events).
  canvas.addEventListener('touchend', (e) => {
    e.preventDefault();
    typing.focus();
  });
  for (const button of document.querySelectorAll('#touchKeys button')) {
    // Pressed without taking the focus, so the system keyboard stays up.
    button.addEventListener('pointerdown', (e) => e.preventDefault());
    button.addEventListener('click', () => typeKey(button.dataset.key));
  }
  document.getElementById('keysButton').addEventListener('click', () => {
    typeKey('F1');
    canvas.focus();
  });
  document.getElementById('linkClose').addEventListener('click', closeLinkField);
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
    // What the page says when the program could not start ("" while it runs).
    fault: () => (document.getElementById('fault').hidden ? '' : document.getElementById('faultText').textContent),
  };

  fitCanvas();
  canvas.focus();
  start();
})();
