// Measures the page as Chromium laid it out, period by period, and leaves the
// findings as JSON in <pre id="measured"> for export_check.py. Appended to a
// copy of the page by page_in_chromium.sh, after the page's own script. Each
// year is chosen as a range in the range's form, as a reader would, and so is
// each range an address ending in #check=NAME:FIRST..LAST,NAME:FIRST..LAST
// asks for; each is measured under its name. In a frame (a phone's width,
// narrower than Chromium's smallest window), the findings go into the page
// around it.
(function () {
  'use strict';
  // From the start of the load to the page laid out, scripts run.
  document.body.getBoundingClientRect();
  var found = {rendered_ms: performance.now(), periods: {}, range: {}};
  function visible(e) { return e.getClientRects().length > 0; }
  function overlaps(a, b) {
    return a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 &&
           b.top < a.bottom - 0.5;
  }
  // The layout, figures and top lists of the period shown.
  function measure(shown) {
    var m = {lines: 0, smallest: 100, smallest_text: '', overlaps: [], labels: 0, cells: 0};
    shown.querySelectorAll('td.name div').forEach(function (name) {
      var line = parseFloat(getComputedStyle(name).lineHeight);
      m.lines = Math.max(m.lines, Math.round(name.getBoundingClientRect().height / line));
    });
    shown.querySelectorAll('*').forEach(function (e) {
      var own = Array.prototype.some.call(e.childNodes, function (n) {
        return n.nodeType === 3 && n.textContent.trim() !== '';
      });
      if (!own || !visible(e)) return;
      var size = parseFloat(getComputedStyle(e).fontSize);
      if (size < m.smallest) { m.smallest = size; m.smallest_text = e.textContent.trim(); }
    });
    shown.querySelectorAll('.axis, .calendar').forEach(function (axis) {
      var labels = axis.querySelectorAll('span, b');
      m.labels += labels.length;
      m.cells += axis.querySelectorAll('i[title]').length;
      for (var i = 0; i < labels.length; ++i) {
        for (var j = i + 1; j < labels.length; ++j) {
          // A label's own text must fit its box too: a clipped one would hide it.
          var a = labels[i].getBoundingClientRect(), b = labels[j].getBoundingClientRect();
          if (overlaps(a, b)) m.overlaps.push(labels[i].textContent + '/' + labels[j].textContent);
        }
        if (labels[i].scrollWidth > labels[i].clientWidth + 1 && labels[i].tagName === 'B') {
          m.overlaps.push(labels[i].textContent + ' clipped');
        }
      }
    });
    m.figures = {};
    shown.querySelectorAll(':scope > dl.figures > div, :scope > .result > dl.figures > div')
        .forEach(function (f) {
          m.figures[f.querySelector('dt').textContent] = f.querySelector('dd').textContent;
        });
    // Each top list as its rows of name and plays, in the order shown; [] for an empty one.
    m.lists = [];
    shown.querySelectorAll('section').forEach(function (list) {
      m.lists.push(Array.prototype.map.call(list.querySelectorAll('tr'), function (row) {
        return [row.querySelector('td.name').textContent, row.querySelector('td.count').textContent];
      }));
    });
    return m;
  }
  var sections = document.querySelectorAll('section.period');
  var initial = document.querySelector('section.period.shown');
  sections.forEach(function (shown) {
    sections.forEach(function (s) { s.classList.toggle('shown', s === shown); });
    found.periods[shown.id] = measure(shown);
  });
  // Each year chosen as a range, and the ranges the address asks for.
  var range = document.getElementById('range');
  if (range) {
    var asked = [];
    sections.forEach(function (s) {
      if (/^y[0-9]+$/.test(s.id)) asked.push([s.id, s.id.slice(1) + '-01-01', s.id.slice(1) + '-12-31']);
    });
    var address = /#check=(.*)/.exec(location.hash);
    (address ? address[1].split(',') : []).forEach(function (one) {
      var parts = /(.*):(.*)\.\.(.*)/.exec(one);
      asked.push([parts[1], parts[2], parts[3]]);
    });
    var form = range.querySelector('form');
    sections.forEach(function (s) { s.classList.toggle('shown', s === range); });
    asked.forEach(function (one) {
      form.from.value = one[1];
      form.to.value = one[2];
      var start = performance.now();
      form.dispatchEvent(new Event('input'));
      found.range[one[0]] = measure(range);
      found.range[one[0]].counted_ms = performance.now() - start;
    });
  }
  sections.forEach(function (s) { s.classList.toggle('shown', s === initial); });
  found.background = getComputedStyle(document.body).backgroundColor;
  var into = window.parent === window ? document : window.parent.document;
  var out = into.createElement('pre');
  out.id = 'measured';
  out.textContent = JSON.stringify(found);
  into.body.appendChild(out);
})();
