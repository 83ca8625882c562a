// The gallery of rules, for kesh gallery's page and the hunt page alike: the run's settings,
// filters by class and by a range of any numeric field, a sort by any field either way (most
// complex first by default), and the cards of the rules that pass, a page of them at a time.
'use strict';
window.KeshGallery = (() => {
  const { element, card, moreComplex, CLASS_NAMES, CLASS_COLOURS } = window.KeshCards;
  const PAGE = 48;  // cards shown before "more"

  // Mounts a gallery in `box`. `run`: { title, settings, site, density, ring, picture, fields,
  // types }; `picture(row, from)` makes a picture's element. Returns { show(rows) }.
  function mount(box, run, picture) {
    const numeric = run.fields.filter((f, k) => (run.types[k] === 'integer' || run.types[k] === 'number') &&
                                                 !['place', 'number', 'line_seed', 'class'].includes(f));
    const classes = new Set(['1', '2', '3', '4', '']);
    const ranges = {};  // field -> [low, high], either may be null
    let sortField = 'complexity', ascending = true, shown = PAGE, rows = [];
    const cards = new Map();  // place -> card

    const count = element('span', { class: 'count' });
    const classBoxes = element('fieldset', {}, element('legend', { text: 'class' }),
      ...['4', '3', '2', '1', ''].map((c) => {
        const box = element('input', { type: 'checkbox', checked: '', 'data-class': c });
        box.addEventListener('change', () => { box.checked ? classes.add(c) : classes.delete(c); again(); });
        return element('label', { style: c ? `color: ${CLASS_COLOURS[c]}` : '' }, box, c ? `${c} ${CLASS_NAMES[c]}` : 'none');
      }));
    const rangeRows = numeric.map((field) => {
      const bound = (k) => {
        const input = element('input', { type: 'number', step: 'any', size: 8, 'data-field': field, 'data-bound': k ? 'high' : 'low' });
        input.addEventListener('input', () => {
          ranges[field] = ranges[field] || [null, null];
          ranges[field][k] = input.value === '' ? null : Number(input.value);
          again();
        });
        return input;
      };
      return element('tr', {}, element('td', { text: field }), element('td', {}, bound(0)), element('td', {}, bound(1)));
    });
    const rangeTable = element('details', {}, element('summary', { text: 'ranges of the columns' }),
      element('table', {}, element('tr', {}, element('th', { text: 'field' }), element('th', { text: 'from' }),
                                      element('th', { text: 'to' })), ...rangeRows));
    const sortSelect = element('select', { 'aria-label': 'sort by' },
      element('option', { value: 'complexity', text: 'how complex it looks' }),
      element('option', { value: 'name', text: 'name' }),
      ...run.fields.filter((f) => f !== 'rule').map((f) => element('option', { value: f, text: f })));
    sortSelect.addEventListener('change', () => { sortField = sortSelect.value; again(); });
    const direction = element('button', { type: 'button', class: 'direction', title: 'the other way' });
    direction.addEventListener('click', () => { ascending = !ascending; again(); });
    const grid = element('div', { class: 'cards' });
    const more = element('button', { type: 'button', text: 'more' });
    more.addEventListener('click', () => { shown += PAGE; draw(); });

    box.replaceChildren(
      element('div', { class: 'settings' }, run.settings),
      element('div', { class: 'controls' }, classBoxes, rangeTable,
        element('label', {}, 'sort by ', sortSelect), direction, count),
      grid, more);

    function passes(row) {
      if (!classes.has(row.class === null || row.class === undefined ? '' : String(row.class))) return false;
      for (const [field, [low, high]] of Object.entries(ranges)) {
        const v = row[field];
        if ((low !== null || high !== null) && (v === null || v === undefined)) return false;
        if (low !== null && v < low) return false;
        if (high !== null && v > high) return false;
      }
      return true;
    }

    const key = (r) => (sortField === 'name' ? r.rule_name || '#' + r.place : r[sortField]);
    const empty = (r) => { const v = key(r); return v === null || v === undefined || v === ''; };
    function order(a, b) {
      if (sortField === 'complexity') return moreComplex(a, b);
      const x = key(a), y = key(b);
      return typeof x === 'number' && typeof y === 'number' ? x - y : String(x).localeCompare(String(y));
    }

    function again() { shown = PAGE; draw(); }

    function draw() {
      const sign = ascending ? 1 : -1;
      const passing = rows.filter(passes).sort((a, b) => {
        // Empty values stay last whichever way the sort goes.
        if (sortField !== 'complexity' && empty(a) !== empty(b)) return empty(a) ? 1 : -1;
        return sign * order(a, b) || a.place - b.place;
      });
      direction.textContent = ascending ? (sortField === 'complexity' ? 'most complex first' : 'ascending')
                                        : (sortField === 'complexity' ? 'least complex first' : 'descending');
      count.textContent = `${passing.length} of ${rows.length} rules`;
      const wanted = passing.slice(0, shown).map((row) => {
        if (!cards.has(row.place)) cards.set(row.place, card(row, run, picture));
        return cards.get(row.place);
      });
      const same = wanted.length === grid.children.length && wanted.every((c, k) => grid.children[k] === c);
      if (!same) grid.replaceChildren(...wanted);
      more.hidden = passing.length <= shown;
    }

    return {
      show(next) {
        rows = next;
        draw();
      },
    };
  }

  return { mount };
})();
