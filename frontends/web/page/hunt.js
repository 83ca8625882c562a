// The hunt page: a survey of a set of rules run in Web Workers on the browser's cores with
// the survey's own kernels (kesh-survey.wasm), the rows those of kesh survey for the same set,
// columns and seed; candidates shown as they come, most complex first; the rule-space map;
// the table as kesh survey's CSV. ?rules=SET&seed=N[&columns=C] starts it at once.
// window.keshHunt answers scripts and tests.
'use strict';
(() => {
  const { element, card, drawCells, CLASS_COLOURS, CLASS_NAMES } = window.KeshCards;
  // The settings every row is made with, as kesh survey's defaults.
  const RUN = { generations: 500, window: 100, density: 500 };
  const PICTURE = { width: 256, height: 160, later: 1600 };
  const LIST_NAME = 'rules.txt';  // a pasted list, as the module's rule file
  const $ = (id) => document.getElementById(id);
  const form = $('survey'), progress = $('progress');

  let workers = [];
  let survey = null;  // { rulesText, columns, seed, size, header, fields, types, rows[], made, next, ... }
  let pictureWorker = null, pictureCalls = new Map(), pictureId = 0;
  let gallery = null;  // the candidates' gallery of the survey under way

  // ---- the set text and the form -------------------------------------------------------
  function setFromForm() {
    const kind = $('kind').value;
    if (kind === 'random') {
      const density = $('tableDensity').value.trim();
      return `random:${$('count').value.trim()}` + (density && density !== '500' ? ':' + density : '');
    }
    if (kind === 'file') return 'file:' + LIST_NAME;
    return `${kind}:${$('range').value.trim()}`;
  }

  function showKind() {
    const kind = $('kind').value;
    for (const label of form.querySelectorAll('[data-for]')) label.hidden = !label.dataset.for.split(' ').includes(kind);
  }

  function formFromSet(text) {
    const [kind, ...rest] = text.split(':');
    if (!['random', 'totalistic', 'bornlive', 'elementary'].includes(kind)) return;
    $('kind').value = kind;
    if (kind === 'random') {
      $('count').value = rest[0] || '';
      $('tableDensity').value = rest[1] || '500';
    } else {
      $('range').value = rest.join(':');
    }
    showKind();
  }

  // ---- rows -----------------------------------------------------------------------------
  // One CSV line as csvLine writes it: fields with ',', '"' or a line end quoted, '"' doubled.
  function csvFields(line) {
    const fields = [];
    let field = '', quoted = false;
    for (let i = 0; i < line.length; ++i) {
      const c = line[i];
      if (quoted) {
        if (c === '"' && line[i + 1] === '"') { field += '"'; ++i; } else if (c === '"') quoted = false; else field += c;
      } else if (c === '"') quoted = true;
      else if (c === ',') { fields.push(field); field = ''; } else if (c !== '\n') field += c;
    }
    fields.push(field);
    return fields;
  }

  function rowObject(line) { return KeshCards.rowOf(survey.fields, survey.types, csvFields(line)); }

  // ---- workers ---------------------------------------------------------------------------
  function workerCount(size) {
    return Math.max(1, Math.min(navigator.hardwareConcurrency || 4, 16, size));
  }

  function stopWorkers() {
    workers.forEach((w) => w.terminate());
    workers = [];
  }

  function openMessage() {
    const m = { type: 'open', rules: survey.rulesText, columns: survey.columnsText, seed: survey.seed, ...RUN };
    if (survey.list !== undefined) Object.assign(m, { list: survey.list, listName: LIST_NAME });
    return m;
  }

  function newWorker(onMessage) {
    const w = new Worker('hunt-worker.js');
    w.onmessage = (e) => onMessage(w, e.data);
    w.onerror = (e) => fail('a survey worker failed: ' + e.message);
    return w;
  }

  // Hands a worker its next few places: a few at a time, fewer near the end so that the
  // last rows still spread over every worker.
  function handOut(w) {
    if (!survey || survey.stopped || survey.next >= survey.size) return false;
    const left = survey.size - survey.next;
    const take = Math.max(1, Math.min(8, Math.floor(left / (workers.length * 4))));
    const places = [];
    for (let k = 0; k < take; ++k) places.push(survey.next++);
    w.postMessage({ type: 'rows', places });
    return true;
  }

  function onSurveyMessage(w, m) {
    if (!survey) return;
    switch (m.type) {
      case 'opened':
        if (m.error) return fail(m.error);
        if (!survey.header) {
          Object.assign(survey, { header: m.header, size: m.size, types: m.types,
                                  fields: csvFields(m.header.trimEnd().split('\n').pop()) });
          survey.rows = new Array(m.size).fill(null);
          gallery = window.KeshGallery.mount($('candidates'), galleryRun(), picture);
          if (m.size === 0) return finish();
          startOthers();
        }
        // Two hands of places at a time, so that a worker never waits for its next.
        handOut(w);
        handOut(w);
        break;
      case 'row':
        if (m.line.startsWith('!')) return fail(`place ${m.place}: ${m.line.slice(1)}`);
        survey.rows[m.place] = { line: m.line, row: rowObject(m.line) };
        ++survey.made;
        scheduleShow();
        break;
      case 'idle':
        if (!handOut(w) && survey.made === survey.size) finish();
        break;
      case 'status': showStatus(m.text); break;
    }
  }

  // The first worker opens the survey (and so checks the set); the others start once it has.
  function startOthers() {
    survey.workers = workerCount(survey.size);
    for (let k = 1; k < survey.workers; ++k) {
      const w = newWorker(onSurveyMessage);
      w.postMessage(openMessage());
      workers.push(w);
    }
  }

  // The seed as text: the module reads it as kesh survey does, to its 64 bits.
  function start(rulesText, seed, columnsText, list) {
    stopWorkers();
    survey = { rulesText, seed, columnsText, list, header: '', rows: [], made: 0, next: 0, size: 0,
               workers: 1, started: performance.now(), stopped: false, done: false };
    $('results').hidden = false;
    $('candidates').replaceChildren();
    gallery = null;
    $('download').disabled = true;
    $('stop').disabled = false;
    progress.textContent = 'starting the survey ...';
    const first = newWorker(onSurveyMessage);
    workers.push(first);
    first.postMessage(openMessage());
    pictureWorker.postMessage(openMessage());
  }

  function finish() {
    survey.done = true;
    stopWorkers();
    $('stop').disabled = true;
    $('download').disabled = false;
    show();
  }

  function fail(text) {
    stopWorkers();
    if (survey) Object.assign(survey, { stopped: true, failed: true });
    $('stop').disabled = true;
    progress.textContent = 'kesh survey: ' + text;
    progress.className = 'fault';
  }

  function showStatus(text) { progress.textContent = text; }

  // ---- what the page shows ---------------------------------------------------------------
  let showPending = false;
  function scheduleShow() {
    if (showPending) return;
    showPending = true;
    setTimeout(() => { showPending = false; show(); }, 200);
  }

  function madeRows() { return survey.rows.filter((r) => r).map((r) => r.row); }

  function show() {
    if (!survey || survey.failed) return;
    const seconds = ((performance.now() - survey.started) / 1000).toFixed(1);
    progress.className = '';
    progress.textContent = `${survey.made} of ${survey.size} rules in ${seconds} s on ${survey.workers} ` +
                           `workers${survey.done ? ': done' : survey.stopped ? ': stopped' : ''}`;
    const rows = madeRows();
    drawMap(rows);
    if (gallery) gallery.show(rows);
  }

  // What the gallery says of the run: the survey's settings line, and how its pictures are made.
  function galleryRun() {
    const settings = survey.header.split('\n').find((l) => l.startsWith('# kesh survey')).slice(2) +
      ` · pictures: ${PICTURE.width} cells of the ring, generations 0 and ${PICTURE.later} on`;
    return { title: 'candidates', settings, site: 'index.html', density: RUN.density, ring: 16384, picture: PICTURE,
             fields: survey.fields, types: survey.types };
  }

  // The worker that draws the cards' pictures; once its module runs it says the survey's
  // columns, for the form's list of them.
  function startPictureWorker() {
    pictureWorker = newWorker((w, m) => {
      if (m.type === 'ready') {
        $('columnList').replaceChildren(...m.columns.trim().split('\n').map((line) => {
          const [name, meaning] = line.split('\t');
          return element('li', {}, element('code', { text: name }), ': ' + meaning);
        }));
        return;
      }
      const draw = pictureCalls.get(m.id);
      pictureCalls.delete(m.id);
      if (draw && m.type === 'picture') draw(m);
    });
  }

  // A canvas that the picture worker draws the stretch into; a filtered stretch whose rule
  // has no background there takes itself and its caption away.
  function picture(row, from, filtered = false) {
    const canvas = element('canvas', { width: PICTURE.width, height: PICTURE.height,
                                       title: `${KeshCards.ruleName(row)}: generations from ${from}` +
                                              (filtered ? ', its background filtered out' : '') });
    const id = ++pictureId;
    pictureCalls.set(id, (m) => {
      if (m.cells === '') canvas.parentElement.remove();
      else drawCells(canvas, m.cells, m.width, m.height);
    });
    pictureWorker.postMessage({ type: 'picture', id, place: row.place, width: PICTURE.width, height: PICTURE.height,
                                from, filtered });
    return canvas;
  }

  // ---- the rule-space map ----------------------------------------------------------------
  const map = $('map');
  let mapPoints = [];
  function drawMap(rows) {
    const context = map.getContext('2d');
    context.fillStyle = '#fff';
    context.fillRect(0, 0, map.width, map.height);
    mapPoints = [];
    if (!survey.fields.includes('ie_mean')) {
      context.fillStyle = '#333';
      context.fillText('the map needs the inputentropy column', 20, 30);
      return;
    }
    // Both axes from 0 to the largest value made, so that the points spread over the map.
    const pad = 30;
    const largest = (field) => Math.max(1e-9, ...rows.map((r) => r[field]).filter((v) => v !== null));
    const right = largest('ie_mean'), top = largest('ie_smooth_dev');
    context.strokeStyle = '#888';
    context.strokeRect(pad, 5, map.width - pad - 5, map.height - pad - 5);
    context.fillStyle = '#333';
    context.fillText('0', pad - 10, map.height - pad + 12);
    context.fillText(right.toPrecision(2) + ' bits', map.width - 50, map.height - pad + 12);
    context.fillText(top.toPrecision(2), 2, 14);
    for (const r of rows) {
      if (r.ie_mean === null || r.ie_smooth_dev === null) continue;
      const x = pad + (r.ie_mean / right) * (map.width - pad - 10), y = map.height - pad - (r.ie_smooth_dev / top) * (map.height - pad - 10);
      context.fillStyle = CLASS_COLOURS[r.class] || '#555';
      context.fillRect(x - 2, y - 2, 4, 4);
      mapPoints.push({ x, y, row: r });
    }
    $('legend').replaceChildren(...Object.entries(CLASS_NAMES).map(([c, name]) =>
      element('span', { class: 'class', style: `background: ${CLASS_COLOURS[c]}`, text: `${c} ${name}` })));
  }

  map.addEventListener('click', (e) => {
    const box = map.getBoundingClientRect();
    const x = (e.clientX - box.left) * (map.width / box.width), y = (e.clientY - box.top) * (map.height / box.height);
    let best = null, distance = 100;
    for (const p of mapPoints) {
      const d = (p.x - x) ** 2 + (p.y - y) ** 2;
      if (d < distance) { best = p; distance = d; }
    }
    if (best) openCard(best.row);
  });

  function openCard(row) {
    $('cardBody').replaceChildren(card(row, galleryRun(), picture));
    $('card').showModal();
  }

  // ---- the table -------------------------------------------------------------------------
  // The rows made so far from place 0 on without a gap, after the header: kesh survey's table.
  function csv() {
    if (!survey || !survey.header) return '';
    let text = survey.header;
    for (const r of survey.rows) {
      if (!r) break;
      text += r.line;
    }
    return text;
  }

  function download() {
    const a = element('a', { href: URL.createObjectURL(new Blob([csv()], { type: 'text/csv' })), download: 'kesh-survey.csv' });
    document.body.append(a);
    a.click();
    a.remove();
  }

  // ---- the page's controls ---------------------------------------------------------------
  $('kind').addEventListener('change', showKind);
  form.addEventListener('submit', (e) => {
    e.preventDefault();
    const rules = setFromForm();
    const seed = $('seed').value.trim() || '1';
    const columns = $('columns').value.trim() || 'class';
    const list = $('kind').value === 'file' ? $('list').value : undefined;
    if (list === undefined) history.replaceState(null, '', `?rules=${encodeURIComponent(rules)}&seed=${seed}` +
                                                 `&columns=${encodeURIComponent(columns)}`);
    start(rules, seed, columns, list);
  });
  $('stop').addEventListener('click', () => {
    if (!survey) return;
    survey.stopped = true;
    stopWorkers();
    $('stop').disabled = true;
    $('download').disabled = false;
    show();
  });
  $('download').addEventListener('click', download);

  window.keshHunt = {
    // The survey has made every row.
    done: () => !!(survey && survey.done),
    // The rows made so far, in place order, as objects with the survey's field names.
    rows: () => (survey ? madeRows() : []),
    // The table as kesh survey writes it (the rows so far from place 0 on).
    csv,
  };

  showKind();
  startPictureWorker();
  const params = new URLSearchParams(location.search);
  if (params.has('columns')) $('columns').value = params.get('columns');
  if (params.has('seed')) $('seed').value = params.get('seed');
  if (params.has('rules')) {
    formFromSet(params.get('rules'));
    start(params.get('rules'), params.get('seed') || '1', $('columns').value, undefined);
  }
})();
