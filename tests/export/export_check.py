#!/usr/bin/env python3
"""Checks of plogx's output by tools of their own (tests/export/*.sh).

  export_check.py make-log LOG EXPECTED     writes a play log and what its page must show
  export_check.py check-page EXPECTED DOM PNG [DOM PNG ...]
                                            checks the rendered DOMs (measured by
                                            page_measure.js) and their screenshots
  export_check.py check-listens LOG LISTENS parses each line of the JSON Lines as JSON and
                                            matches it with the log's plays (TZ=UTC)
  export_check.py check-csv LOG CSV         reads the CSV export with Python's csv module and
                                            matches each row with the log's plays (TZ=UTC)
  export_check.py check-scrobbler LOG FILE  reads the scrobbler log as tab-separated fields
                                            with Python's csv module and matches its entries
  export_check.py check-listen-log FORMAT LISTEN_LOG EXPORT
                                            reads the listen log with Python's json module and
                                            matches every field of each of its listens in the
                                            export of FORMAT (csv, scrobbler, listenbrainz with
                                            --all-plays, taken: listenbrainz without)
  export_check.py grow-log LOG PLAYS        appends plays to LOG until it holds PLAYS, every
                                            100th in the second of the one before
  export_check.py check-sent LOG FOLDER     parses each request body in FOLDER as JSON and
                                            matches their listens, each once, with the plays
"""
import csv
import datetime
import html.parser
import json
import random
import re
import struct
import sys
import zlib

# Stored titles are code page 437 bytes.
TITLES = [b'Daft Punk - One More Time', b'Caf\x82 Tacuba - Eres', b'Miles Davis - So What',
          b'Nina Simone - Feeling Good', b'No artist here', b'<b>Bold</b> & Co - Tag',
          b'Back\\slash "quoted", comma - Tab\there\x01\x7f \xe4\xe8\r\nline',
          b'The Longest Named Orchestra of All - ' + b'an unusually long title that goes on ' * 5]
# The days of the range the page is asked to count.
RANGE = ('2026-01-01', '2026-03-31')


def pack(t):
    date = ((t.year - 1980) << 9) | (t.month << 5) | t.day
    time = (t.hour << 11) | (t.minute << 5) | (t.second // 2)
    return struct.pack('<I', (date << 16) | time)


def shown(stored):
    """A stored title's bytes as the page shows them: control characters as blanks."""
    return ''.join(' ' if ord(c) < 0x20 or ord(c) == 0x7f else c for c in stored.decode('cp437'))


def artist_of(title):
    artist, dash, rest = title.partition(b' - ')
    return artist if dash and artist and rest else None


def range_shown(plays, first, last):
    """The figures and top lists (titles, artists, new artists) the page shows for the plays,
    (moment, title) in order, of the days first to last."""
    chosen = [(at, moment, title) for at, (moment, title) in enumerate(plays)
              if first <= moment.date() <= last]
    begin = chosen[0][0] if chosen else len(plays)
    first_of = {}
    for at, (_, title) in enumerate(plays):
        first_of.setdefault(artist_of(title), at)
    titles, artists = {}, {}
    for _, moment, title in chosen:
        titles[title] = (titles.get(title, (0,))[0] + 1, moment)
        if artist_of(title):
            artists[artist_of(title)] = (artists.get(artist_of(title), (0,))[0] + 1, moment)
    news = {artist: n for artist, n in artists.items() if first_of[artist] >= begin}

    def top(counts):  # most plays first, then the one played last, then by bytes
        ranked = sorted(counts.items(), key=lambda item: (-item[1][0], -item[1][1].timestamp(),
                                                          item[0]))
        return [[shown(key), '{:,}'.format(n)] for key, (n, _) in ranked[:25]]
    on_day = {}
    for _, moment, _ in chosen:
        on_day[moment.date()] = on_day.get(moment.date(), 0) + 1
    figures = {'Plays': '{:,}'.format(len(chosen)), 'Days with plays': str(len(on_day))}
    if on_day:
        busiest = max(on_day.values())
        figures['Busiest day'] = '%s%d plays' % (
            min(day for day, n in on_day.items() if n == busiest).isoformat(), busiest)
    figures.update({'Distinct titles': '{:,}'.format(len(titles)),
                    'Distinct artists': '{:,}'.format(len(artists)),
                    'New artists': '{:,}'.format(len(news))})
    return {'figures': figures, 'lists': [top(titles), top(artists), top(news)]}


def make_log(log, expected):
    rnd = random.Random(7)
    t = datetime.datetime(2025, 11, 3, 8, 0, 0)
    counts, days, years, plays = {}, set(), {}, []
    with open(log, 'wb') as f:
        for _ in range(3000):
            t += datetime.timedelta(seconds=rnd.randint(120, 30000))
            title = TITLES[min(int(rnd.expovariate(0.7)), len(TITLES) - 1)]
            # Now and then two plays of one stamp, whose order only their bytes tell.
            for title in [title] + ([TITLES[(TITLES.index(title) + 3) % len(TITLES)]]
                                    if rnd.random() < 0.05 else []):
                f.write(pack(t) + bytes([len(title)]) + title)
                counts[title] = counts.get(title, 0) + 1
                days.add(t.date())
                years[t.year] = years.get(t.year, 0) + 1
                plays.append((t, title))
    top = sorted(counts.items(), key=lambda item: -item[1])
    artists = {title.split(b' - ')[0] for title in counts if b' - ' in title}
    # Three months, the busiest of their days alone, and days before the first play.
    ranges = {'asked': RANGE}
    asked = range_shown(plays, *(datetime.date.fromisoformat(day) for day in RANGE))
    day = asked['figures']['Busiest day'][:10]
    ranges.update({'day': (day, day), 'empty': ('2025-01-01', '2025-01-31')})
    # A day whose two plays of one stamp are the last of their titles, played as often that day.
    for (moment, one), (same, other) in zip(plays, plays[1:]):
        of_day = [title for at, title in plays if at.date() == moment.date()]
        last = {title: at for at, title in plays if at.date() == moment.date()}
        if same == moment and of_day.count(one) == of_day.count(other) and \
                last[one] == last[other] == moment:
            ranges['tie'] = (moment.date().isoformat(),) * 2
    assert 'tie' in ranges, 'no day of two plays of one stamp'
    json.dump({'figures': {'Plays': '{:,}'.format(len(plays)),
                           'Distinct titles': str(len(counts)),
                           'Distinct artists': str(len(artists)),
                           'Last play': t.strftime('%Y-%m-%d %H:%M'),
                           'Days with plays': '{:,}'.format(len(days))},
               'top': [[title.decode('cp437'), '{:,}'.format(n)] for title, n in top[:3]],
               'years': {str(year): '{:,}'.format(n) for year, n in years.items()},
               'checks': ','.join('%s:%s..%s' % (name, *ends) for name, ends in ranges.items()),
               'ranges': {name: range_shown(plays, *(datetime.date.fromisoformat(end)
                                                     for end in ends))
                          for name, ends in ranges.items()}},
              open(expected, 'w'))


class Page(html.parser.HTMLParser):
    """The figures (dt -> dd text) and the rows of the first top list."""

    def __init__(self):
        super().__init__()
        self.figures, self.rows, self.cell_class, self.key = {}, [], None, None
        self.tables, self.scripts, self.fetched, self.svgs, self.text = 0, 0, 0, 0, None
        self.measured, self.in_measured = '', False

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == 'script':
            self.scripts += 1
        if attrs.get('src') or attrs.get('href', '#').find('://') >= 0:
            self.fetched += 1
        if tag == 'pre' and attrs.get('id') == 'measured':
            self.in_measured = True
        if tag == 'svg':
            self.svgs += 1
        if tag == 'table':
            self.tables += 1
        if tag in ('dt', 'dd'):
            self.text = ''
        if tag == 'tr' and self.tables == 1:
            self.rows.append([])
        if tag == 'td' and self.tables == 1:
            self.cell_class, self.text = attrs.get('class'), ''

    def handle_endtag(self, tag):
        if tag == 'dt':
            self.key, self.text = self.text, None
        elif tag == 'dd':
            # The first figures are those of all time.
            self.figures.setdefault(self.key, self.text)
            self.text = None
        elif tag == 'pre':
            self.in_measured = False
        elif tag == 'td' and self.tables == 1 and self.text is not None:
            if self.cell_class in ('name', 'count'):
                self.rows[-1].append(self.text)
            self.text = None

    def handle_data(self, data):
        if self.text is not None:
            self.text += data
        if self.in_measured:
            self.measured += data


def png_pixels(path):
    """(width, height, rows of RGB tuples) of an 8-bit RGB or RGBA PNG."""
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
    pos, idat = 8, b''
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, color = struct.unpack('>IIBB', body[:10])
            assert depth == 8 and color in (2, 6), 'unexpected PNG kind'
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    raw, size = zlib.decompress(idat), 3 if color == 2 else 4
    stride, previous, rows = width * size, bytearray(width * size), []
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - size] if i >= size else 0
            up, corner = previous[i], previous[i - size] if i >= size else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[x * size:x * size + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def check_page(expected, *views):
    """Each view is a DOM and a screenshot: the first at a desktop's width in the light scheme
    with the range chosen, the second at a phone's in the dark scheme."""
    want = json.load(open(expected))
    failures, notes = [], []
    for view, (dom, png) in enumerate(zip(views[::2], views[1::2])):
        page = Page()
        page.feed(open(dom, encoding='utf-8').read())
        measured = json.loads(page.measured)
        where = '%s: ' % dom.rsplit('/', 1)[-1]
        # The phone's view is a frame around the same page, which leaves only its findings.
        for name, value in want['figures'].items() if view == 0 else ():
            if page.figures.get(name) != value:
                failures.append(where + 'figure %s: %r, not %r' % (name, page.figures.get(name), value))
        for i, row in enumerate(want['top'] if view == 0 else ()):
            if i >= len(page.rows) or page.rows[i] != row:
                failures.append(where + 'top row %d: %r, not %r' % (i + 1, page.rows[i:i + 1], row))
        if view == 0 and (page.scripts != 4 or page.fetched or page.svgs < 2):
            failures.append(where + '%d scripts, %d things fetched and %d charts'
                            % (page.scripts, page.fetched, page.svgs))
        periods, ranges = measured['periods'], measured['range']
        for year, plays in want['years'].items():
            shown = periods.get('y' + year, {}).get('figures', {}).get('Plays')
            if shown != plays:
                failures.append(where + 'plays of %s: %r, not %r' % (year, shown, plays))
        laid_out = list(periods.items()) + [('range ' + name, m) for name, m in ranges.items()]
        for name, period in sorted(laid_out):
            if period['lines'] > 2:
                failures.append(where + '%s: a title on %d lines' % (name, period['lines']))
            if period['smallest'] < 12:
                failures.append(where + '%s: %r in %gpx' % (name, period['smallest_text'],
                                                          period['smallest']))
            if period['overlaps']:
                failures.append(where + '%s: labels overlap: %s' % (name, period['overlaps']))
            if re.fullmatch(r'(range )?y[0-9]+', name) and period['cells'] < 365:
                failures.append(where + '%s: a calendar of %d days' % (name, period['cells']))
        if periods['all']['labels'] < 3:
            failures.append(where + 'all time: %d axis labels' % periods['all']['labels'])
        for name, shown_range in sorted(want['ranges'].items()):
            got = ranges.get(name, {})
            for part in ('figures', 'lists'):
                if got.get(part) != shown_range[part]:
                    failures.append(where + 'range %s: %s %r, not %r' % (
                        name, part, got.get(part), shown_range[part]))
        if ranges.get('asked', {}).get('cells') != 90:
            failures.append(where + 'range: a calendar of %r days'
                            % ranges.get('asked', {}).get('cells'))
        # A year chosen as a range shows what the year's own section shows.
        for year in want['years']:
            as_range, own = ranges.get('y' + year, {}), periods['y' + year]
            for part in ('figures', 'lists'):
                if as_range.get(part) != own[part]:
                    failures.append(where + '%s as a range: %s %r, not %r' % (
                        year, part, as_range.get(part), own[part]))
        # The light scheme's background is white, the dark one's nearly black.
        light = measured['background'] == 'rgb(255, 255, 255)'
        if light != (view == 0):
            failures.append(where + 'background %s' % measured['background'])
        width, height, rows = png_pixels(png)
        background = rows[0][0]
        drawn = sum(1 for row in rows for pixel in row if pixel != background)
        # The bars and the heat map's cells are blue.
        blue = sum(1 for row in rows for r, g, b in row if b > r + 60 and b > g + 30)
        if drawn < width * height // 25 or blue < width * height // 100:
            failures.append(where + 'screenshot: %d drawn and %d blue of %d pixels'
                            % (drawn, blue, width * height))
        notes.append('%s %d periods and %d ranges, rendered in %.0f ms, a range counted in %.0f ms'
                     % (where, len(periods), len(ranges), measured['rendered_ms'],
                        max(m['counted_ms'] for m in ranges.values())))
    for failure in failures:
        print('page: ' + failure)
    if not failures:
        print('page: figures, top rows, periods, ranges, labels and charts as they must be; '
              + '; '.join(notes))
    return 1 if failures else 0


def read_plays(log):
    """(moment, stored title, artist or '', title) of each whole record, in UTC."""
    data, pos, plays = open(log, 'rb').read(), 0, []
    while pos + 5 <= len(data):
        stamp, length = struct.unpack('<IB', data[pos:pos + 5])
        if pos + 5 + length > len(data):
            break
        title = data[pos + 5:pos + 5 + length].decode('cp437')
        date, time = stamp >> 16, stamp & 0xFFFF
        moment = datetime.datetime(1980 + (date >> 9), (date >> 5) & 15, date & 31, time >> 11,
                                   (time >> 5) & 63, (time & 31) * 2,
                                   tzinfo=datetime.timezone.utc)
        artist, dash, track = title.partition(' - ')
        if not dash or not artist or not track:
            artist, track = '', title
        plays.append((moment, title, artist, track))
        pos += 5 + length
    return plays


def report(what, failures, parsed, plays, done):
    if parsed != plays:
        failures.append('%d read, %d plays; first differing: %r' % (
            len(parsed), len(plays),
            next(((a, b) for a, b in zip(parsed, plays) if a != b), None)))
    for failure in failures:
        print(what + ': ' + failure)
    if not failures:
        print(what + ': ' + done % len(parsed))
    return 1 if failures else 0


def check_csv(log, export):
    plays = [(m.strftime('%Y-%m-%dT%H:%M:%S'), m.strftime('%Y-%m-%dT%H:%M:%SZ'), artist, track,
              title) for m, title, artist, track in read_plays(log)]
    with open(export, encoding='utf-8', newline='') as text:
        rows = [tuple(row) for row in csv.reader(text, strict=True)]
    failures = []
    if rows[:1] != [('local_time', 'utc_time', 'artist', 'title', 'stored_title')]:
        failures.append('the header is %r' % (rows[:1],))
    return report('csv', failures, rows[1:], plays, '%d rows read by the csv module')


def field(text):
    """A text as a field of the scrobbler log: a tab or a line end becomes a blank."""
    return text.replace('\r\n', ' ').replace('\t', ' ').replace('\r', ' ').replace('\n', ' ')


def check_scrobbler(log, export):
    plays = [(field(artist) or '[unknown]', field(track), int(m.timestamp()))
             for m, _, artist, track in read_plays(log)]
    with open(export, encoding='utf-8', newline='') as text:
        lines = text.read().split('\n')
    failures = [] if lines[-1] == '' else ['the last line has no line end']
    if lines[:3] != ['#AUDIOSCROBBLER/1.1', '#TZ/UTC', lines[2]] or \
            not lines[2].startswith('#CLIENT/plog '):
        failures.append('the opening is %r' % (lines[:3],))
    parsed = []
    for number, row in enumerate(csv.reader(lines[3:-1], delimiter='\t', quoting=csv.QUOTE_NONE),
                                 4):
        if len(row) != 8 or row[1] != '' or row[3] != '' or row[5] != 'L' or row[7] != '':
            failures.append('line %d: %r' % (number, row))
            continue
        parsed.append((row[0], row[2], int(row[6])))
    return report('scrobbler', failures, parsed, plays, '%d entries read as tab-separated fields')


def check_listens(log, listens):
    plays = [(int(m.timestamp()), artist or '[unknown]', track)
             for m, _, artist, track in read_plays(log)]
    lines = open(listens, 'rb').read().split(b'\n')
    failures = [] if lines[-1] == b'' else ['the last line has no line end']
    parsed = []
    for number, line in enumerate(lines[:-1], 1):
        try:
            listen = json.loads(line.decode('ascii'))
            meta = listen['track_metadata']
            parsed.append((listen['listened_at'], meta['artist_name'], meta['track_name']))
            if meta['additional_info']['submission_client'] != 'plog':
                failures.append('line %d: no submission client' % number)
        except (ValueError, KeyError, TypeError) as error:
            failures.append('line %d: %s' % (number, error))
    return report('listens', failures, parsed, plays,
                  '%d lines parsed as JSON, each the play of its record')


def grow_log(log, count):
    try:
        have = len(read_plays(log))
    except FileNotFoundError:
        have = 0
    start = datetime.datetime(2026, 1, 1)
    with open(log, 'ab') as f:
        for i in range(have, count):
            t = start + datetime.timedelta(seconds=200 * (i - (i > 0 and i % 100 == 0)))
            title = b'Artist %d - Track %d' % (i % 7, i)
            f.write(pack(t) + bytes([len(title)]) + title)


def check_sent(log, folder):
    import collections
    import os
    plays = collections.Counter((int(m.timestamp()), artist, track)
                                for m, _, artist, track in read_plays(log))
    sent, failures = collections.Counter(), []
    for name in sorted(os.listdir(folder)):
        body = json.load(open(os.path.join(folder, name), encoding='ascii'))
        if body['listen_type'] != 'import' or not 0 < len(body['payload']) <= 1000:
            failures.append('%s: %d listens of type %s' % (name, len(body['payload']),
                                                           body['listen_type']))
        for listen in body['payload']:
            meta = listen['track_metadata']
            sent[(listen['listened_at'], meta['artist_name'], meta['track_name'])] += 1
    twice = [listen for listen, n in sent.items() if n > 1]
    if twice:
        failures.append('%d listens sent more than once, as %r' % (len(twice), twice[0]))
    sorted_sent, sorted_plays = sorted(set(sent)), sorted(plays)
    return report('sent', failures, sorted_sent, sorted_plays,
                  '%d listens sent, each once, in ' + str(len(os.listdir(folder))) + ' requests')


def read_listens(log):
    """Each listen of a listen log, its begin and the time played its last later line tells,
    read by Python's json module; the stored title is the record's, or the texts in 437."""
    listens, by_id = [], {}
    for line in open(log, 'rb').read().split(b'\n')[1:-1]:
        event = json.loads(line.decode('utf-8'))
        if event['event'] != 'begin':
            by_id[event['id']]['played'] = event['played_ms']
            continue
        moment = datetime.datetime.strptime(event['time'], '%Y-%m-%dT%H:%M:%S.%fZ')
        sign, hours, minutes = event['offset'][0], event['offset'][1:3], event['offset'][4:6]
        offset = datetime.timedelta(hours=int(hours), minutes=int(minutes))
        moment = moment.replace(microsecond=0)
        artist, title = event.get('artist', ''), event['title']
        if 'stored' in event:
            stored = bytes.fromhex(event['stored']).decode('cp437')
        else:
            text = artist + ' - ' + title if artist else title
            stored = text.encode('cp437', errors='replace')[:255].decode('cp437')
        listen = {'utc': moment.replace(tzinfo=datetime.timezone.utc),
                  'local': moment + offset if sign == '+' else moment - offset,
                  'artist': artist, 'title': title, 'stored': stored,
                  'album': event.get('album', ''), 'length': event.get('length_ms', -1),
                  'played': -1, 'player': event.get('player', '')}
        by_id[event['id']] = listen
        listens.append(listen)
    for listen, following in zip(listens, listens[1:] + [None]):
        listen['gap'] = -1 if following is None else int(
            (following['utc'] - listen['utc']).total_seconds())
    return listens


def skipped(listen):
    """The services' rule: played less than 30 s, or less than half and less than 4 minutes."""
    played, length = listen['played'], listen['length']
    return played >= 0 and (played < 30000 or
                            (length >= 0 and played * 2 < length and played < 240000))


def check_listen_log(kind, log, export):
    listens, failures = read_listens(log), []

    def seconds(ms):
        return '' if ms < 0 else str(ms // 1000)

    if kind == 'csv':
        with open(export, encoding='utf-8', newline='') as text:
            rows = [tuple(row) for row in csv.reader(text, strict=True)]
        header = ('local_time', 'utc_time', 'artist', 'title', 'stored_title', 'album',
                  'length_seconds', 'played_seconds', 'player')
        if rows[:1] != [header]:
            failures.append('the header is %r' % (rows[:1],))
        wanted = [(l['local'].strftime('%Y-%m-%dT%H:%M:%S'),
                   l['utc'].strftime('%Y-%m-%dT%H:%M:%SZ'), l['artist'], l['title'], l['stored'],
                   l['album'], seconds(l['length']), seconds(l['played']), l['player'])
                  for l in listens]
        return report('csv of the listen log', failures, rows[1:], wanted,
                      '%d rows read by the csv module, each field that of its listen')
    if kind == 'scrobbler':
        def duration(l):
            if l['length'] > 0:
                return l['length'] // 1000
            return l['gap'] if 0 <= l['gap'] <= 1800 else 0
        lines = open(export, encoding='utf-8', newline='').read().split('\n')
        rows = [tuple(row) for row in
                csv.reader(lines[3:-1], delimiter='\t', quoting=csv.QUOTE_NONE)]
        wanted = [(field(l['artist']) or '[unknown]', field(l['album']), field(l['title']), '',
                   str(duration(l)), 'S' if skipped(l) else 'L', str(int(l['utc'].timestamp())),
                   '') for l in listens]
        return report('scrobbler log of the listen log', failures, rows, wanted,
                      '%d entries read as tab-separated fields, each that of its listen')
    parsed = []
    for line in open(export, 'rb').read().split(b'\n')[:-1]:
        listen = json.loads(line.decode('ascii'))
        meta = listen['track_metadata']
        info = meta['additional_info']
        parsed.append((listen['listened_at'], meta['artist_name'], meta['track_name'],
                       meta.get('release_name'), info.get('media_player'), info.get('duration_ms'),
                       info['submission_client']))
    wanted = [(int(l['utc'].timestamp()), l['artist'] or '[unknown]', l['title'],
               l['album'] or None, l['player'] or None, l['length'] if l['length'] > 0 else None,
               'plog') for l in listens if kind == 'listenbrainz' or not skipped(l)]
    return report('listens of the listen log (%s)' % kind, failures, parsed, wanted,
                  '%d lines parsed as JSON, each field that of its listen')


if __name__ == '__main__':
    if sys.argv[1] == 'make-log':
        make_log(sys.argv[2], sys.argv[3])
    elif sys.argv[1] == 'check-listens':
        sys.exit(check_listens(sys.argv[2], sys.argv[3]))
    elif sys.argv[1] == 'check-csv':
        sys.exit(check_csv(sys.argv[2], sys.argv[3]))
    elif sys.argv[1] == 'check-scrobbler':
        sys.exit(check_scrobbler(sys.argv[2], sys.argv[3]))
    elif sys.argv[1] == 'check-listen-log':
        sys.exit(check_listen_log(sys.argv[2], sys.argv[3], sys.argv[4]))
    elif sys.argv[1] == 'grow-log':
        grow_log(sys.argv[2], int(sys.argv[3]))
    elif sys.argv[1] == 'check-sent':
        sys.exit(check_sent(sys.argv[2], sys.argv[3]))
    else:
        sys.exit(check_page(*sys.argv[2:]))
