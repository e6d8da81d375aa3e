/*
 * Holds the two fixed parts of the play history page as text built into the program: the opening
 * up to an open body, with the styles, and the script that works the page. The script looks up the
 * page's elements as it runs, so it must come after them. On load it draws the calendars that
 * carry their dates, then shows the period named by the address's hash, or `all` where the hash
 * names none. For a chosen range it reads the plays once, keeps them, and counts the range anew at
 * each change of its dates.
 */
#include "export/page_assets.h"

#include "common/version.h"

namespace {

// The raw literal is closed around PLOG_VERSION, which must itself be a string literal for the
// pieces to join into one array. The `js` class under which periods are hidden is set by the
// script, so without script every period stays in view. `--heat` is a bare triple because it is
// used inside rgb(), while `--bar` is a whole colour. Calendar levels 1 to 3 fade the heat colour
// by opacity; level 4 has no rule of its own and shows it in full, and a day without a level keeps
// the card colour. Bars keep 2px so that a small count still shows.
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
// [plays a day], "ms": [milliseconds played a day, only where known]}; every
// play's title and album from #plays (export/range_plays.h), read the first
// time a range is counted.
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
  // The plays in order, from #plays: each play's title and album, each
  // title's artist, and where each day's plays begin.
  var plays = null;
  function readPlays() {
    if (plays) return plays;
    plays = JSON.parse(document.getElementById('plays').textContent);
    var digit = new Int32Array(128);
    '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_'.split('').forEach(
        function (c, i) { digit[c.charCodeAt(0)] = i; });
    function numbers(text, count) {
      var out = new Int32Array(count), width = count ? text.length / count : 1, at = 0;
      for (var i = 0; i < count; ++i) {
        var n = 0;
        for (var j = 0; j < width; ++j) n = n * 64 + digit[text.charCodeAt(at++)];
        out[i] = n;
      }
      return out;
    }
    var starts = new Int32Array(data.plays.length + 1);
    for (var i = 0; i < data.plays.length; ++i) starts[i + 1] = starts[i] + data.plays[i];
    var count = starts[data.plays.length];
    plays.starts = starts;
    plays.seq = numbers(plays.seq, count);
    plays.by = numbers(plays.by, plays.titles.length);
    plays.album = plays.album ? numbers(plays.album, count) : null;
    // Each artist's first play, which makes it new in a range that holds it.
    plays.firstOf = new Int32Array(plays.artists.length).fill(-1);
    for (var i = count - 1; i >= 0; --i) {
      var artist = plays.by[plays.seq[i]] - 1;
      if (artist >= 0) plays.firstOf[artist] = i;
    }
    // Plays of one stamp: the first of the run stands for them all, and their
    // keys' order comes from the page (titles, artists, albums).
    plays.group = null;
    if (plays.ties.length) {
      plays.group = new Int32Array(count);
      plays.rank = [new Int32Array(count), new Int32Array(count), new Int32Array(count)];
      for (var i = 0; i < count; ++i) plays.group[i] = i;
      for (var t = 0; t < plays.ties.length;) {
        var first = plays.ties[t], length = plays.ties[t + 1];
        t += 2;
        for (var p = first; p < first + length; ++p, t += 3) {
          plays.group[p] = first;
          for (var k = 0; k < 3; ++k) plays.rank[k][p] = plays.ties[t + k];
        }
      }
    }
    return plays;
  }
  // One kind of key counted over a range: its keys in order of first play in
  // the range, the plays of each and the place of its last play.
  function Counted(size, kind) {
    this.keys = [];
    this.plays = new Int32Array(size);
    this.last = new Int32Array(size);
    this.kind = kind;
  }
  Counted.prototype.add = function (key, at) {
    if (this.plays[key]++ === 0) this.keys.push(key);
    this.last[key] = at;
  };
  // Most plays first; among equals the one played last, then by bytes.
  Counted.prototype.before = function (a, b) {
    if (this.plays[a] !== this.plays[b]) return this.plays[a] > this.plays[b];
    var p = readPlays(), la = this.last[a], lb = this.last[b];
    if (!p.group) return la > lb;
    if (p.group[la] !== p.group[lb]) return p.group[la] > p.group[lb];
    return p.rank[this.kind][la] < p.rank[this.kind][lb];
  };
  Counted.prototype.top = function (keys) {
    var top = [], self = this, rows = 25;
    keys.forEach(function (key) {
      if (top.length === rows && !self.before(key, top[rows - 1])) return;
      var at = top.length;
      while (at > 0 && self.before(key, top[at - 1])) --at;
      top.splice(at, 0, key);
      if (top.length > rows) top.pop();
    });
    return top;
  };
  function tally(from, to) {
    var p = readPlays(), days = data.plays.length;
    var lo = p.starts[Math.max(0, Math.min(days, from - data.first))];
    var hi = p.starts[Math.max(0, Math.min(days, to + 1 - data.first))];
    var t = {titles: new Counted(p.titles.length, 0), artists: new Counted(p.artists.length, 1),
             albums: new Counted(p.albums.length, 2)};
    for (var i = lo; i < hi; ++i) {
      var title = p.seq[i], artist = p.by[title] - 1;
      t.titles.add(title, i);
      if (artist >= 0) t.artists.add(artist, i);
      if (p.album && p.album[i] > 0) t.albums.add(p.album[i] - 1, i);
    }
    t.news = t.artists.keys.filter(function (artist) { return p.firstOf[artist] >= lo; });
    return t;
  }
  function list(heading, counted, keys, show) {
    var section = make('section');
    section.appendChild(make('h3', '', heading));
    if (!keys.length) {
      section.appendChild(make('p', 'none', 'None in this period.'));
      return section;
    }
    var table = make('table', 'top'), most = counted.plays[keys[0]];
    keys.forEach(function (key, i) {
      var row = make('tr'), name = make('td', 'name'), shown = make('div');
      var bar = make('td', 'bar'), length = make('span'), n = counted.plays[key];
      row.appendChild(make('td', 'rank', String(i + 1)));
      show(key, shown);
      name.appendChild(shown);
      row.appendChild(name);
      row.appendChild(make('td', 'count', grouped(n)));
      length.style.width = (100 * n / most).toFixed(1) + '%';
      length.title = grouped(n) + ' plays';
      bar.appendChild(length);
      row.appendChild(bar);
      table.appendChild(row);
    });
    section.appendChild(table);
    return section;
  }
  function topLists(t) {
    var p = readPlays(), columns = make('div', 'columns');
    function artist(key, box) { box.textContent = p.artists[key]; }
    columns.appendChild(list('Top titles', t.titles, t.titles.top(t.titles.keys),
                             function (key, box) {
      var by = p.by[key] - 1;
      box.textContent = by >= 0 ? p.artists[by] + ' - ' + p.titles[key] : p.titles[key];
    }));
    columns.appendChild(list('Top artists', t.artists, t.artists.top(t.artists.keys), artist));
    if (p.albums.length) {
      columns.appendChild(list('Top albums', t.albums, t.albums.top(t.albums.keys),
                               function (key, box) {
        var album = p.albums[key];
        box.textContent = album[0];
        if (album[1]) {
          box.appendChild(document.createTextNode(' '));
          box.appendChild(make('span', 'none', 'by ' + album[1]));
        }
      }));
    }
    return [columns, list('New artists of the range', t.artists, t.artists.top(t.news), artist)];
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
    if (data.ms && ms > 0) figure('Hours listened', grouped(Math.round(ms / 3600000)));
    if (busiest >= 0) figure('Busiest day', text(busiest), grouped(at(data.plays, busiest)) + ' plays');
    var t = tally(from, to);
    figure('Distinct titles', grouped(t.titles.keys.length));
    figure('Distinct artists', grouped(t.artists.keys.length));
    figure('New artists', grouped(t.news.length));
    out.appendChild(figures);
    var box = make('div', 'calendar');
    out.appendChild(box);
    calendar(box, from, to);
    topLists(t).forEach(function (e) { out.appendChild(e); });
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

// The view's length is found at compile time by looking for the first zero byte, so the text must
// hold none before its end. constinit makes the build fail if that cannot be done before the
// program runs, so the view is ready even for the initializers of other globals. It points into an
// array that lives as long as the program, so copies of it stay valid.
constinit const std::string_view kPageHead(kHead);
// The plays per day must add up to the plays encoded in #plays: the sum sets how many digits each
// number has, and running sums turn days into places. Days of 2, 0 and 3 plays give starts 0, 2,
// 2, 5, so the last two days hold places 2 to 4. Numbers are in base 64, highest digit first: `1A`
// is 1 * 64 + 10 = 74. Artist and album numbers are one above their index, 0 meaning none.
// Calendar columns start on Monday: day 0, a Thursday, goes (0 + 3) % 7 = 3 days back.
constinit const std::string_view kPageScript(kScript);
