// Cards of rules, for the hunt page and the gallery: a rule's name and hex digits with a copy
// button, its class as a colour, its pictures (the start and a later stretch), its values,
// a link to the workbench on its rule and line, and the command line of the same picture;
// and the order of candidates by how complex they look.
'use strict';
window.KeshCards = (() => {
  // As kesh.plot colours them: 1 uniform, 2 ordered, 3 chaotic, 4 complex.
  const CLASS_NAMES = { 1: 'uniform', 2: 'ordered', 3: 'chaotic', 4: 'complex' };
  const CLASS_COLOURS = { 1: '#999999', 2: '#1f77b4', 3: '#d62728', 4: '#2ca02c' };
  // The fields a card names apart, above its values.
  const NAMED_APART = new Set(['rule', 'rule_name', 'canonical_rule', 'place', 'number', 'line_seed']);

  // The keys of the order, most telling first: class 4, then 3, 2, 1; within a class more
  // kinds of particles, more collisions that give off other particles, more collisions, a
  // wider spread of the input entropy. A field a table lacks counts as 0.
  const CLASS_RANK = { 4: 0, 3: 1, 2: 2, 1: 3 };
  const WITHIN_CLASS = ['particle_kinds', 'productive', 'collisions', 'ie_smooth_dev'];
  function moreComplex(a, b) {
    const ca = CLASS_RANK[a.class] ?? 4, cb = CLASS_RANK[b.class] ?? 4;
    if (ca !== cb) return ca - cb;
    for (const field of WITHIN_CLASS) {
      const d = (Number(b[field]) || 0) - (Number(a[field]) || 0);
      if (d) return d;
    }
    return a.place - b.place;
  }

  function element(tag, attributes = {}, ...children) {
    const e = document.createElement(tag);
    for (const [k, v] of Object.entries(attributes)) {
      if (k === 'text') e.textContent = v;
      else if (k.startsWith('on')) e.addEventListener(k.slice(2), v);
      else e.setAttribute(k, v);
    }
    e.append(...children);
    return e;
  }

  // A row of CSV values as an object: each value typed as the field reference types it
  // (integer, number, boolean, text, list); an empty value is null.
  function rowOf(fields, types, values) {
    const row = {};
    fields.forEach((field, k) => {
      const text = values[k] ?? '', type = types[k];
      row[field] = text === '' ? null : type === 'integer' || type === 'number' ? Number(text)
        : type === 'boolean' ? text === '1' : text;
    });
    return row;
  }

  function ruleName(row) { return row.rule_name || '#' + row.place; }

  function copyButton(text, what) {
    const button = element('button', { type: 'button', title: 'copy ' + what, text: 'copy' });
    button.addEventListener('click', () => {
      const said = () => { button.textContent = 'copied'; setTimeout(() => { button.textContent = 'copy'; }, 1500); };
      if (navigator.clipboard && window.isSecureContext) {
        navigator.clipboard.writeText(text).then(said, () => selectText(button.previousSibling));
      } else {
        selectText(button.previousSibling);
      }
    });
    return button;
  }

  // Where the page has no clipboard, the text is selected for the user's own copy.
  function selectText(node) {
    const range = document.createRange();
    range.selectNodeContents(node);
    const selection = window.getSelection();
    selection.removeAllRanges();
    selection.addRange(range);
  }

  // Cells '0'/'1' row by row, one pixel a cell, black for 1.
  function drawCells(canvas, cells, width, height) {
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext('2d');
    const image = context.createImageData(width, height);
    for (let i = 0; i < width * height; ++i) {
      const v = cells.charCodeAt(i) === 49 ? 0 : 255;
      image.data.set([v, v, v, 255], i * 4);
    }
    context.putImageData(image, 0, 0);
  }

  // The file-name stem of a rule's pictures: its name, else its hex digits.
  function pictureStem(row) { return 'rule-' + (row.rule_name || row.rule).replace(/[^A-Za-z0-9_-]/g, '_'); }

  // The background-filtered stretch under its caption, where there is one.
  function filteredPicture(element_) {
    return element_ ? [element('div', { class: 'filtered' }, element_, element('small', { text: 'its background filtered out' }))] : [];
  }

  // The card of `row`; `run` says how the rows were made ({ density, picture: { width,
  // height, later }, site, ring }); `picture(row, from, filtered)` gives the element that
  // shows the stretch of generations from `from` on, or with `filtered` that stretch without
  // its background (null where there is none to show).
  function card(row, run, picture) {
    const colour = CLASS_COLOURS[row.class] || '#555';
    const name = ruleName(row);
    const line = `random:${run.density}:${row.line_seed}`;
    const workbench = `${run.site}?rule=${encodeURIComponent(row.rule)}&line=${encodeURIComponent(line)}`;
    const p = run.picture;
    const ring = run.ring && run.ring !== 16384 ? ` --ring ${run.ring}` : '';
    const command = `kesh evolve --rule ${row.rule} --line ${line}${ring} --cells 0:${p.width} ` +
                    `--generations ${p.height} --colours 1 -o ${pictureStem(row)}.png`;
    const values = element('dl');
    for (const [field, value] of Object.entries(row)) {
      if (NAMED_APART.has(field) || field === 'class') continue;
      values.append(element('dt', { text: field }), element('dd', { text: value === null ? '' : String(value) }));
    }
    return element('figure', { class: 'card', style: `border-color: ${colour}`, 'data-place': row.place },
      element('div', { class: 'pictures' },
        element('div', {}, picture(row, 0), element('small', { text: `generations 0 to ${p.height - 1}` })),
        element('div', {}, picture(row, p.later), element('small', { text: `${p.later} to ${p.later + p.height - 1}` })),
        ...filteredPicture(picture(row, p.later, true))),
      element('figcaption', {},
        element('b', { text: name }), ' ',
        element('span', { class: 'class', style: `background: ${colour}`,
                          text: row.class ? `class ${row.class} ${CLASS_NAMES[row.class] || ''}` : 'no class' }),
        element('div', { class: 'hex' }, element('code', { text: row.rule }), copyButton(row.rule, 'the rule')),
        element('div', {}, `place ${row.place}, line ${line} `,
          element('a', { href: workbench, target: '_blank', rel: 'noopener', text: 'open in the workbench' })),
        element('div', { class: 'command' }, element('code', { text: command }), copyButton(command, 'the command'))),
      values);
  }

  return { CLASS_NAMES, CLASS_COLOURS, moreComplex, card, drawCells, element, ruleName, pictureStem, rowOf };
})();
