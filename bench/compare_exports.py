#!/usr/bin/env python3
"""Compares the text exports of two versions, as kept by `PlateExport_bench --keep DIR`.

    bench/compare_exports.py BEFORE_DIR AFTER_DIR

Every *.a.vusk file of BEFORE_DIR is compared with the file of the same name in AFTER_DIR,
line by line, the date of writing in the stream's header emptied (as the plate export test
does). Per file one line: the entity records counted in each and "same" or the first line
that differs. The exit status is 0 when every file is the same, 1 otherwise.
"""
import re
import sys
from pathlib import Path

DATE = re.compile(r'^(<RQ_XMLDataStream-.*? Date=")[^"]*(")')
# An entity record opens with its class tag and its identifier: <CurvedEdge UID="7">.
ENTITY = re.compile(r'^<[A-Za-z_][A-Za-z0-9_]* UID="')


def lines_without_date(path):
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        return [DATE.sub(r"\1\2", line.rstrip("\n")) for line in f]


def entity_count(lines):
    return sum(1 for line in lines if ENTITY.match(line))


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    before_dir, after_dir = Path(argv[1]), Path(argv[2])
    names = sorted(p.name for p in before_dir.glob("*.a.vusk"))
    if not names:
        print(f"no *.a.vusk files in {before_dir}", file=sys.stderr)
        return 2
    same = True
    for name in names:
        after_path = after_dir / name
        if not after_path.exists():
            print(f"{name}: missing in {after_dir}")
            same = False
            continue
        before, after = lines_without_date(before_dir / name), lines_without_date(after_path)
        first = next((i for i, (a, b) in enumerate(zip(before, after)) if a != b), None)
        if first is None and len(before) != len(after):
            first = min(len(before), len(after))
        counts = f"{entity_count(before)} / {entity_count(after)} entities, {len(before)} / {len(after)} lines"
        if first is None:
            print(f"{name}: same ({counts})")
            continue
        same = False
        was = before[first] if first < len(before) else "(end of file)"
        now = after[first] if first < len(after) else "(end of file)"
        print(f"{name}: differs at line {first + 1} ({counts})\n  was: {was}\n  now: {now}")
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
