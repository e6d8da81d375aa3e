#include "export/page_assets.h"

#include "common/version.h"

namespace {

constexpr char kHead[] = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="color-scheme" content="light dark">
<meta name="generator" content="plogx )" PLOG_VERSION R"(">
<title>Play history</title>
<style>
:root { color-scheme: light dark; --fg: #1d1f24; --muted: #5b6170; --bg: #ffffff;
  --card: #f1f3f7; --grid: #d5d9e2; --bar: #2f6fdb; --heat: 47, 111, 219; }
@media (prefers-color-scheme: dark) {
  :root { --fg: #e6e8ee; --muted: #a0a6b4; --bg: #16181d; --card: #22252c; --grid: #3a3f4a;
    --bar: #6ea2ff; --heat: 110, 162, 255; }
}
* { box-sizing: border-box; }
body { margin: 0; background: var(--bg); color: var(--fg);
  font: 16px/1.45 system-ui, -apple-system, "Segoe UI", Roboto, "Noto Sans", sans-serif; }
main { max-width: 980px; margin: 0 auto; padding: 16px; }
h1 { font-size: 1.6em; margin: 0.2em 0 0.4em; }
h1 small { display: block; font-size: 0.6em; font-weight: 400; color: var(--muted); }
h2 { font-size: 1.3em; margin: 1.4em 0 0.4em; }
h3 { font-size: 1.1em; margin: 1.4em 0 0.4em; }
nav.periods { display: flex; flex-wrap: wrap; gap: 6px; margin: 0 0 8px; }
nav.periods a { padding: 4px 10px; border-radius: 14px; background: var(--card); color: var(--fg);
  text-decoration: none; font-size: 0.9em; }
nav.periods a[aria-current] { background: var(--bar); color: var(--bg); }
.js section.period { display: none; }
.js section.period.shown { display: block; }
.figures { display: grid; grid-template-columns: repeat(auto-fit, minmax(150px, 1fr)); gap: 8px;
  margin: 0; }
.figures div { background: var(--card); border-radius: 8px; padding: 10px 12px; }
.figures dt { color: var(--muted); font-size: 0.85em; }
.figures dd { margin: 0; font-size: 1.35em; font-weight: 600; }
.figures dd span { white-space: nowrap; }
.figures dd small { display: block; font-size: 0.65em; font-weight: 400; color: var(--muted); }
.chart { display: grid; grid-template-columns: 4em 1fr; }
.chart .values { position: relative; height: 220px; }
.chart .values span { position: absolute; right: 6px; transform: translateY(50%); }
.chart .plot { height: 220px; border-left: 1px solid var(--muted);
  border-bottom: 1px solid var(--muted); }
.chart svg { display: block; width: 100%; height: 100%; }
.chart .bar { fill: var(--bar); }
.chart .grid { stroke: var(--grid); stroke-width: 1px; vector-effect: non-scaling-stroke; }
.axis { position: relative; height: 1.6em; grid-column: 2; }
.axis span { position: absolute; white-space: nowrap; }
.chart, .heat, .calendar, .axis { font-size: 12px; color: var(--muted);
  font-variant-numeric: tabular-nums; }
.heat { display: grid; grid-template-columns: 3em 1fr; }
.heat .days { display: grid; grid-template-rows: repeat(7, 1fr); height: 180px; }
.heat .days span { align-self: center; }
.heat svg { display: block; width: 100%; height: 180px; }
.heat rect { fill: rgb(var(--heat)); }
.columns { display: grid; grid-template-columns: repeat(auto-fit, minmax(300px, 1fr));
  column-gap: 24px; }
table.top { width: 100%; border-collapse: collapse; table-layout: fixed; }
table.top td { padding: 3px 4px; vertical-align: top; }
table.top td.rank { width: 2.2em; color: var(--muted); text-align: right; }
table.top td.name div { overflow-wrap: anywhere; display: -webkit-box; -webkit-box-orient: vertical;
  -webkit-line-clamp: 2; line-clamp: 2; overflow: hidden; }
table.top td.count { width: 4.5em; text-align: right; font-variant-numeric: tabular-nums; }
table.top td.bar { width: 20%; }
@media (max-width: 600px) { table.top td.bar { width: 12%; } }
table.top td.bar span { display: block; height: 0.8em; margin-top: 0.35em; border-radius: 2px;
  background: var(--bar); min-width: 2px; }
.calendar { display: grid; gap: 2px; margin: 4px 0; justify-content: start; }
.calendar i { display: block; aspect-ratio: 1; border-radius: 2px; background: var(--card); }
.calendar i.out { visibility: hidden; }
.calendar i[data-l] { background: rgb(var(--heat)); }
.calendar i[data-l="1"] { opacity: 0.3; }
.calendar i[data-l="2"] { opacity: 0.55; }
.calendar i[data-l="3"] { opacity: 0.8; }
.calendar b { font-weight: 400; overflow: hidden; white-space: nowrap; }
form.range { display: flex; flex-wrap: wrap; gap: 8px 16px; align-items: end; }
form.range label { display: grid; font-size: 0.9em; color: var(--muted); }
form.range input { font: inherit; }
.none { color: var(--muted); }
footer { color: var(--muted); font-size: 0.85em; margin-top: 2em; }
</style>
</head>
<body>
)";

// Plain script, run once the page is read. The plays per day come from the
// element #days: {"first": the first day's number (days since 1970), "plays":
// [plays a day], "ms": [milliseconds played a day, only where known]}.
constexpr char kScript[] = R"(<script>
(function () {
  'use strict';
  var data = JSON.parse(document.getElementById('days').textContent);
  var DAY = 86400000;
  var MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov',
                'Dec'];
  var most = Math.max.apply(null, data.plays.concat([1]));
  function text(day) { return new Date(day * DAY).toISOString().slice(0, 10); }
  function dayOf(text) { return Math.floor(Date.parse(text) / DAY); }
  function at(list, day) {
    var i = day - data.first;
    return list && i >= 0 && i < list.length ? list[i] : 0;
  }
  function grouped(n) { return String(n).replace(/\B(?=(\d{3})+(?!\d))/g, ','); }
  function make(tag, cls, content) {
    var e = document.createElement(tag);
    if (cls) e.className = cls;
    if (content) e.textContent = content;
    return e;
  }
  // Weeks as columns, Monday on top; a month's name over its weeks.
  function calendar(box, from, to) {
    box.textContent = '';
    var start = from - (from + 3) % 7, weeks = Math.floor((to - start) / 7) + 1;
    box.style.gridTemplateColumns = 'repeat(' + weeks + ', minmax(0, 18px))';
    var marks = [];
    for (var day = from; day <= to; ++day) {
      var d = new Date(day * DAY);
      if (day === from || d.getUTCDate() === 1) {
        marks.push([Math.floor((day - start) / 7), d.getUTCMonth()]);
      }
    }
    marks.forEach(function (m, i) {
      var end = i + 1 < marks.length ? marks[i + 1][0] : weeks;
      if (end - m[0] < 2) return;  // a name wider than its one week would be cut
      var label = make('b', '', MONTHS[m[1]]);
      label.style.gridColumn = (m[0] + 1) + ' / ' + (end + 1);
      label.style.gridRow = '1';
      box.appendChild(label);
    });
    for (var day = start; day < start + weeks * 7; ++day) {
      var cell = make('i');
      cell.style.gridColumn = String(Math.floor((day - start) / 7) + 1);
      cell.style.gridRow = String((day - start) % 7 + 2);
      if (day < from || day > to) {
        cell.className = 'out';
      } else {
        var plays = at(data.plays, day);
        cell.title = text(day) + ': ' + grouped(plays) + (plays === 1 ? ' play' : ' plays');
        if (plays > 0) cell.dataset.l = String(Math.min(4, Math.ceil(4 * plays / most)));
      }
      box.appendChild(cell);
    }
  }
  var boxes = document.querySelectorAll('.calendar[data-from]');
  for (var i = 0; i < boxes.length; ++i) {
    calendar(boxes[i], dayOf(boxes[i].dataset.from), dayOf(boxes[i].dataset.to));
  }
  var range = document.getElementById('range');
  var form = range.querySelector('form');
  function count() {
    var from = dayOf(form.from.value), to = dayOf(form.to.value);
    var out = range.querySelector('.result');
    out.textContent = '';
    if (isNaN(from) || isNaN(to) || to < from) {
      out.appendChild(make('p', 'none', 'Choose a first and a last day.'));
      return;
    }
    var plays = 0, days = 0, ms = 0, busiest = -1;
    for (var day = from; day <= to; ++day) {
      var n = at(data.plays, day);
      plays += n;
      ms += at(data.ms, day);
      if (n > 0) ++days;
      if (n > 0 && (busiest < 0 || n > at(data.plays, busiest))) busiest = day;
    }
    var figures = make('dl', 'figures');
    function figure(name, value, note) {
      var box = make('div'), dd = make('dd');
      box.appendChild(make('dt', '', name));
      dd.appendChild(make('span', '', value));
      if (note) dd.appendChild(make('small', '', note));
      box.appendChild(dd);
      figures.appendChild(box);
    }
    figure('Plays', grouped(plays));
    figure('Days with plays', grouped(days));
    if (data.ms) figure('Hours listened', grouped(Math.round(ms / 3600000)));
    if (busiest >= 0) figure('Busiest day', text(busiest), grouped(at(data.plays, busiest)) + ' plays');
    out.appendChild(figures);
    var box = make('div', 'calendar');
    out.appendChild(box);
    calendar(box, from, to);
  }
  form.addEventListener('input', count);
  var links = document.querySelectorAll('nav.periods a');
  function show() {
    var hash = location.hash.slice(1), wanted = hash.split('=')[0];
    var target = document.getElementById(wanted);
    if (!target || !target.classList.contains('period')) wanted = 'all';
    if (wanted === 'range' && hash.indexOf('=') > 0) {
      var ends = hash.split('=')[1].split('..');
      form.from.value = ends[0];
      form.to.value = ends[1] || ends[0];
    }
    var sections = document.querySelectorAll('section.period');
    for (var i = 0; i < sections.length; ++i) {
      sections[i].classList.toggle('shown', sections[i].id === wanted);
    }
    for (var i = 0; i < links.length; ++i) {
      if (links[i].getAttribute('href') === '#' + wanted) {
        links[i].setAttribute('aria-current', 'true');
      } else {
        links[i].removeAttribute('aria-current');
      }
    }
    if (wanted === 'range') count();
  }
  window.addEventListener('hashchange', show);
  document.documentElement.classList.add('js');
  show();
})();
</script>
)";

}  // namespace

constinit const std::string_view kPageHead(kHead);
constinit const std::string_view kPageScript(kScript);
