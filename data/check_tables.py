#!/usr/bin/env python3
"""Checks the committed table files.

    python3 check_tables.py [DATA_DIR]

1. Runs make_tables.py into a temporary folder and compares each of the four
   files byte for byte with the committed one.
2. Reads each committed file the way the program's table loader does
   (Windows-1252, CR LF lines, delimiter chosen from the first two lines,
   quote rules) and checks row and column counts, the header, the number
   notation, that both notations hold the same rows, and a few names with
   accents and apostrophes.
Prints every failure and exits with 1 if there was any.
"""

import os
import re
import subprocess
import sys
import tempfile

CANDIDATES = [",", ";", "#", "\t", "|"]


# --- a model of the program's loader ---------------------------------------

def count_runs(line, ch):
    """Occurrences of ch where a run counts once if odd, not at all if even,
    and once whatever its length when it ends the line."""
    count, i = 0, 0
    while i < len(line):
        if line[i] != ch:
            i += 1
            continue
        start = i
        while i < len(line) and line[i] == ch:
            i += 1
        if i == len(line) or (i - start) % 2 == 1:
            count += 1
    return count


def find_delimiter(l1, l2):
    for counter in (count_runs, lambda line, ch: line.count(ch)):
        chosen, best = None, 0
        for ch in CANDIDATES:
            a, b = counter(l1, ch), counter(l2, ch)
            if a == b and a > best:
                chosen, best = ch, a
        if chosen:
            return chosen
    chosen, best = None, 0
    for ch in CANDIDATES:
        most = max(l1.count(ch), l2.count(ch))
        if most > best:
            chosen, best = ch, most
    return chosen


def closing_quote(text):
    i = 0
    while True:
        i = text.find('"', i)
        if i < 0 or text[i + 1:i + 2] != '"':
            return i
        i += 2


def split_line(line, delimiter):
    if delimiter is None:
        return [line]
    fields = []
    while delimiter in line:
        if line.startswith('"'):
            line = line[1:]
            end = closing_quote(line)
            if end < 0:
                raise ValueError(f"unterminated quote in {line!r}")
            field, line = line[:end], line[end + 1:]
            cut = line.find(delimiter)
            line = "" if cut < 0 else line[cut + 1:]
        else:
            cut = line.find(delimiter)
            field, line = line[:cut], line[cut + 1:]
        fields.append(field.replace('""', '"'))
    if line:
        if line.startswith('"'):
            line = line[1:]
        if line.endswith('"'):
            line = line[:-1]
        fields.append(line.replace('""', '"'))
    return fields


def load_table(data):
    """Returns (delimiter, rows) as the program would see them."""
    text = data.decode("cp1252")
    lines = text.split("\r\n")
    if lines and lines[-1] == "":
        lines.pop()
    for number, line in enumerate(lines, start=1):
        if "\r" in line or "\n" in line:
            raise ValueError(f"line {number}: a line end other than CR LF")
    delimiter = find_delimiter(lines[0] if lines else "", lines[1] if len(lines) > 1 else "")
    return delimiter, [split_line(line, delimiter) for line in lines]


# --- the checks ---------------------------------------------------------------

TABLES = {
    # name: (delimiter, decimal, header, lines with header, number columns)
    "satelite.csv": (",", ".", ["Satelite", "Posição"], 166, [1]),
    "satelite_vg.csv": (";", ",", ["Satelite", "Posição"], 166, [1]),
    "municipios.csv": (",", ".", ["Cidade", "Estado", "Latitude", "Longitude", "Altitude"], 5572, [2, 3, 4]),
    "municipios_vg.csv": (";", ",", ["Cidade", "Estado", "Latitude", "Longitude", "Altitude"], 5572, [2, 3, 4]),
}

# Rows that must be present, point notation.
EXPECTED_CITIES = [
    ["Pau D'Arco", "PA"], ["Pau D'Arco", "TO"], ["Olhos-d'Água", "MG"],
    ["Acrelândia", "AC"], ["Mojuí dos Campos", "PA"], ["Boa Esperança do Norte", "MT"],
    ["Paraná", "RN"], ["Paranã", "TO"], ["Itaú de Minas", "MG"],
]
EXPECTED_ROWS = {
    "municipios.csv": [["São Paulo", "SP", "-23.567387", "-46.570383", "784"]],
    "satelite.csv": [["Star One D2", "-70.1"], ["SGDC-1", "-74.85"], ["Türksat 4A", "42.0"],
                     ["Intelsat 32e (SKY Brasil-1)", "-43.2"]],
}
# The first city in sheet order whose name starts with the prefix (case
# ignored, accents kept), as the city sheet's type-ahead picks it.
TYPE_AHEAD = [("curiti", ["Curitiba", "PR"]), ("são paulo", ["São Paulo", "SP"]),
              ("pau d", ["Pau D'Arco", "PA"]), ("itaú", ["Itaú", "RN"])]

# Cases of the loader's own rules, so that the model above is checked too.
LOADER_CASES = [
    # (first line, second line, delimiter, second line's fields)
    ("Satelite;Posição", "Star One D2;-70,1", ";", ["Star One D2", "-70,1"]),
    ("Satelite,Posição", "Star One D2;-70,1", ",", ["Star One D2;-70", "1"]),
    ("a;b", '"x;""y"" z";-1,5', ";", ['x;"y" z', "-1,5"]),
    ("a,b,c", '"Rio, o ""Grande""",RN,-5.1', ",", ['Rio, o "Grande"', "RN", "-5.1"]),
    ("a", "b", None, ["b"]),
]


def check_regeneration(data_dir, failures):
    with tempfile.TemporaryDirectory() as out:
        run = subprocess.run([sys.executable, os.path.join(data_dir, "make_tables.py"), out],
                             capture_output=True, text=True)
        if run.returncode != 0:
            failures.append(f"make_tables.py failed: {run.stderr.strip()}")
            return
        for name in TABLES:
            with open(os.path.join(out, name), "rb") as f:
                fresh = f.read()
            with open(os.path.join(data_dir, name), "rb") as f:
                committed = f.read()
            if fresh != committed:
                at = next((i for i, (a, b) in enumerate(zip(fresh, committed)) if a != b),
                          min(len(fresh), len(committed)))
                failures.append(f"{name}: regenerated file differs from the committed one at byte {at}")


def check_loader_model(failures):
    for l1, l2, delimiter, fields in LOADER_CASES:
        got = find_delimiter(l1, l2)
        if got != delimiter or split_line(l2, got) != fields:
            failures.append(f"loader model: {l1!r} / {l2!r} gave {got!r} {split_line(l2, got)!r}")


def check_table(name, data, failures):
    delimiter, decimal, header, lines, number_columns = TABLES[name]
    number = re.compile(r"-?[0-9]+(" + re.escape(decimal) + r"[0-9]+)?")
    try:
        found, rows = load_table(data)
    except (UnicodeDecodeError, ValueError) as e:
        failures.append(f"{name}: cannot be read: {e}")
        return None
    if found != delimiter:
        failures.append(f"{name}: the loader would choose {found!r}, not {delimiter!r}")
    if len(rows) != lines:
        failures.append(f"{name}: {len(rows)} lines, expected {lines}")
    if rows and rows[0] != header:
        failures.append(f"{name}: header {rows[0]!r}")
    for line, row in enumerate(rows[1:], start=2):
        if len(row) != len(header) or "" in row:
            failures.append(f"{name} line {line}: fields {row!r}")
            continue
        for c in number_columns:
            if not number.fullmatch(row[c]):
                failures.append(f"{name} line {line}: {row[c]!r} is not a number with {decimal!r}")
    return rows


def to_point(rows, number_columns):
    return [[f.replace(",", ".") if c in number_columns else f for c, f in enumerate(row)]
            for row in rows]


def check_content(tables, failures):
    for point, comma in (("satelite.csv", "satelite_vg.csv"), ("municipios.csv", "municipios_vg.csv")):
        if tables[point] and tables[comma] and tables[point] != to_point(tables[comma], TABLES[comma][4]):
            failures.append(f"{point} and {comma} do not hold the same rows")
    for name, expected in EXPECTED_ROWS.items():
        for row in expected:
            if row not in tables[name]:
                failures.append(f"{name}: row {row!r} missing")
    cities = [row[:2] for row in tables["municipios.csv"][1:]]
    for row in EXPECTED_CITIES:
        if row not in cities:
            failures.append(f"municipios.csv: {row!r} missing")
    for prefix, expected in TYPE_AHEAD:
        first = next((c for c in cities if c[0].lower().startswith(prefix)), None)
        if first != expected:
            failures.append(f"municipios.csv: first city starting with {prefix!r} is {first!r}")
    positions = [float(row[1]) for row in tables["satelite.csv"][1:]]
    if positions != sorted(positions):
        failures.append("satelite.csv: positions are not ordered from west to east")


def main(argv):
    data_dir = argv[1] if len(argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    failures = []
    check_loader_model(failures)
    check_regeneration(data_dir, failures)
    tables = {}
    for name in TABLES:
        with open(os.path.join(data_dir, name), "rb") as f:
            tables[name] = check_table(name, f.read(), failures) or []
    if all(tables.values()):
        check_content(tables, failures)
    for f in failures:
        print("FAIL:", f)
    if not failures:
        print("table files: all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
