#!/usr/bin/env python3
"""The listen log's lines read by Python's json and zlib modules: each line is
one JSON object whose crc is zlib.crc32 of the line's bytes before ,"crc"; the
texts come back as they were given; the worked example of docs/listen-log.md
is what the recorder writes.

    listen_lines_by_python.py LISTEN_LINES DOCS_LISTEN_LOG_MD
"""
import datetime
import json
import re
import subprocess
import sys
import zlib

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def read_line(line):
    """The object of one line, after checking its bytes and its checksum."""
    check(line.endswith(b"\n") and line.count(b"\n") == 1, "one LF, at the end: %r" % line)
    body = line[:-1]
    check(not re.search(rb"[\x00-\x1f]", body), "a raw control byte: %r" % body)
    text = body.decode("utf-8")  # raises on invalid UTF-8
    obj = json.loads(text)
    check(isinstance(obj, dict), "not an object: %r" % text)
    at = body.rindex(b',"crc":"')
    check(body[at:] == b',"crc":"%08x"}' % zlib.crc32(body[:at]), "checksum: %r" % text)
    check(obj["crc"] == "%08x" % zlib.crc32(body[:at]), "crc field: %r" % text)
    return obj


def lines_of(tool, which):
    out = subprocess.run([tool, which], check=True, stdout=subprocess.PIPE).stdout
    return out.splitlines(keepends=True)


def utc_ms(obj):
    moment = datetime.datetime.strptime(obj["time"], "%Y-%m-%dT%H:%M:%S.%fZ")
    moment = moment.replace(tzinfo=datetime.timezone.utc)
    return round(moment.timestamp() * 1000)


def check_texts(tool):
    expected = [
        "tab\t, LF\n, CR\r, NUL\x00, \x01 and \x1f",
        '"quoted" \\ back\\slash / slash',
        "\U0001F3B5 \U0001F600",
        "\u041a\u0438\u043d\u043e - \u0413\u0440\u0443\u043f\u043f\u0430",
        "\u5b87\u591a\u7530\u30d2\u30ab\u30eb",
        "Caf\ufffd \ufffd\ufffd \ufffd\ufffd\ufffd",
        "\u2028 and \u2029",
    ]
    objects = [read_line(line) for line in lines_of(tool, "texts")]
    check(len(objects) == len(expected), "%d lines of texts" % len(objects))
    for obj, title in zip(objects, expected):
        check(obj["title"] == title, "title %r, not %r" % (obj["title"], title))
        check(obj["event"] == "begin" and obj["player_key"] == "key", "begin: %r" % obj)
        check(utc_ms(obj) == obj["id"] == 1798254000000, "time: %r" % obj)
    check(bytes.fromhex(objects[-1]["stored"]) == bytes(range(256)), "every stored byte")


def check_example(tool, doc):
    written = lines_of(tool, "example")
    with open(doc, "rb") as page:
        block = re.search(rb"```jsonl\n(.*?)```", page.read(), re.S)
    check(block is not None, "no jsonl block in " + doc)
    shown = block.group(1).splitlines(keepends=True) if block else []
    check(shown == written, "the page's example is not what the recorder writes")
    objects = [read_line(line) for line in shown]
    check(objects[0] == {"format": "plog listen log", "version": 1, "crc": objects[0]["crc"]},
          "header: %r" % objects[0])
    kinds = [obj.get("event") for obj in objects[1:]]
    check(kinds == ["begin", "pause", "resume", "end", "begin", "stop"], "kinds %r" % kinds)
    for obj in objects[1:]:
        if obj["event"] == "begin":
            check(utc_ms(obj) == obj["id"], "a begin's id is its time: %r" % obj)
    check(bytes.fromhex(objects[5]["stored"]).decode("cp437") == "Beyonc\u00e9 - Halo",
          "stored in code page 437: %r" % objects[5])


def main():
    tool, doc = sys.argv[1], sys.argv[2]
    check_texts(tool)
    check_example(tool, doc)
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
