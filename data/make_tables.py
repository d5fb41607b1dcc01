#!/usr/bin/env python3
"""Writes the four table files that Parvolin reads at start.

    python3 make_tables.py [OUTPUT_DIR]

Reads municipios-source.csv and satelites-source.csv (UTF-8, comma, decimal
point) from the folder of this script and writes, into OUTPUT_DIR (default:
the same folder):

    satelite.csv       Satelite,Posição                           decimal point
    municipios.csv     Cidade,Estado,Latitude,Longitude,Altitude  decimal point
    satelite_vg.csv    the same with ';' between fields           decimal comma
    municipios_vg.csv  the same with ';' between fields           decimal comma

All four are Windows-1252 with CR LF after every line, the form the program
reads without any conversion.

Order of the rows:
  * satellites: only those with visivel_brasil = 1, by orbital position from
    west to east (numeric value of the position); equal positions by name
    (collation below), and rows still equal keep the source order;
  * cities: every municipality, by name (collation below), then by state
    abbreviation. Ordering by name lets the type-ahead of the city sheet land
    on the plain name first: "curiti" reaches Curitiba before Curitibanos,
    "são paulo" reaches São Paulo (SP) before São Paulo das Missões.
Name collation: first the name with accents removed (Unicode NFD, combining
marks dropped) and case folded, compared character by character by code
point (so space < apostrophe < hyphen < letters); names equal under that rule
are ordered by their exact text, by code point.

Numbers keep the digits of the source exactly; the _vg files only change the
decimal point to a comma. A field is quoted when it holds the file's
delimiter or a double quote (a double quote inside is doubled). The script
fails with a message for a name that Windows-1252 cannot hold, a field with a
line break, or a number that is not plain decimal notation.
"""

import csv
import os
import re
import sys
import unicodedata

ENCODING = "cp1252"
LINE_END = "\r\n"
NUMBER = re.compile(r"-?[0-9]+(\.[0-9]+)?")

SATELLITE_HEADER = ["Satelite", "Posição"]
CITY_HEADER = ["Cidade", "Estado", "Latitude", "Longitude", "Altitude"]

# (file name, delimiter, decimal separator)
VARIANTS = [("", ",", "."), ("_vg", ";", ",")]


class TableError(Exception):
    pass


def collation_key(name):
    decomposed = unicodedata.normalize("NFD", name)
    base = "".join(c for c in decomposed if not unicodedata.combining(c))
    return (base.casefold(), name)


def read_source(path):
    with open(path, encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f))


def number_text(text, decimal, where):
    if not NUMBER.fullmatch(text):
        raise TableError(f"{where}: '{text}' is not a plain decimal number")
    return text.replace(".", decimal)


# Both row builders give (text fields, number fields) pairs.
def satellite_rows(source_dir):
    rows = read_source(os.path.join(source_dir, "satelites-source.csv"))
    visible = [r for r in rows if r["visivel_brasil"] == "1"]
    for r in visible:
        number_text(r["longitude"], ".", f"satellite {r['nome']!r}")
    # sorted() is stable: rows equal in position and name keep source order.
    visible.sort(key=lambda r: (float(r["longitude"]), collation_key(r["nome"])))
    return [([r["nome"]], [r["longitude"]]) for r in visible]


def city_rows(source_dir):
    rows = read_source(os.path.join(source_dir, "municipios-source.csv"))
    rows.sort(key=lambda r: (collation_key(r["nome"]), r["uf"]))
    return [([r["nome"], r["uf"]], [r["latitude"], r["longitude"], r["altitude"]])
            for r in rows]


def field_text(field, delimiter, where):
    if "\r" in field or "\n" in field:
        raise TableError(f"{where}: field {field!r} holds a line break")
    if delimiter in field or '"' in field:
        return '"' + field.replace('"', '""') + '"'
    return field


def encode_line(fields, delimiter, where):
    line = delimiter.join(field_text(f, delimiter, where) for f in fields)
    try:
        data = line.encode(ENCODING)
    except UnicodeEncodeError as e:
        raise TableError(f"{where}: {line!r} cannot be written in Windows-1252 ({e.reason})")
    if data.decode(ENCODING) != line:
        raise TableError(f"{where}: {line!r} does not survive Windows-1252")
    return data + LINE_END.encode(ENCODING)


def table_bytes(header, records, delimiter, decimal, name):
    """records: (text fields, number fields) pairs; numbers get the decimal."""
    out = [encode_line(header, delimiter, f"{name} header")]
    for number, (texts, numbers) in enumerate(records, start=2):
        where = f"{name} line {number}"
        fields = texts + [number_text(n, decimal, where) for n in numbers]
        out.append(encode_line(fields, delimiter, where))
    return b"".join(out)


def build_tables(source_dir):
    """Returns {file name: bytes} for the four table files."""
    satellites = satellite_rows(source_dir)
    cities = city_rows(source_dir)
    tables = {}
    for suffix, delimiter, decimal in VARIANTS:
        for base, header, records in (("satelite", SATELLITE_HEADER, satellites),
                                      ("municipios", CITY_HEADER, cities)):
            name = f"{base}{suffix}.csv"
            tables[name] = table_bytes(header, records, delimiter, decimal, name)
    return tables


def main(argv):
    if len(argv) > 2:
        print(__doc__.splitlines()[2], file=sys.stderr)
        return 2
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = argv[1] if len(argv) == 2 else here
    try:
        tables = build_tables(here)
    except TableError as e:
        print(f"make_tables: {e}", file=sys.stderr)
        return 1
    os.makedirs(out_dir, exist_ok=True)
    for name, data in tables.items():
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
