"""Checks an imported data object against the engine's result files, reading the tables with
python3-dbf (a reader written independently of our table kit) and the result files by position.

usage: check_import.py <object directory> <descriptor name> <result file directory> [points file]
Prints one line per fault and, at the end, "checked <records> records" when there was none.
"""
import os
import stat
import sys

import dbf

MISSING = 9999.0
faults = []


def fault(text):
    faults.append(text)
    if len(faults) < 40:
        print("FAULT " + text)


def is_null(value):
    return value is None or value is dbf.Null or isinstance(value, type(dbf.Null))


def read_result_file(path):
    with open(path, "r", newline="") as f:
        text = f.read()
    lines = text.split("\n")
    count = int(lines[0])
    body = [line for line in lines[1:] if line != ""]
    blocks = []
    for start in range(0, len(body), count):
        block = []
        for line in body[start:start + count]:
            assert len(line) == 83, (path, line)
            block.append({
                "obs": int(line[0:4]),
                "id": int(line[4:12]),
                "name": line[13:33],
                "type": int(line[34]),
                "values": [float(line[36:48]), float(line[48:59]), float(line[59:67]),
                           float(line[67:75]), float(line[75:83])],
            })
        block.sort(key=lambda r: (r["type"], r["id"]))
        blocks.append(block)
    return count, blocks


def stored(line, k):
    """Value k (0 conc, 1 log C, 2 log K, 3 % total, 4 coefficient) as the tables must hold it."""
    value = line["values"][k]
    if k == 0 and line["type"] in (3, 5):
        return None
    if k == 1 and line["type"] == 3:
        return None
    if k == 1 and line["type"] == 4:
        return 0.0
    if value == MISSING:
        return None
    return value


def same(seen, expected, where):
    if expected is None:
        if not is_null(seen):
            fault("%s: %r where null is expected" % (where, seen))
    elif is_null(seen) or seen != expected:
        fault("%s: %r where %r is expected" % (where, seen, expected))


def open_table(path):
    table = dbf.Table(path)
    table.open(dbf.READ_ONLY)
    return table


def check_species(path, blocks):
    table = open_table(path)
    expected = [line for block in blocks for line in block]
    if len(table) != len(expected):
        fault("%s: %d records where %d are expected" % (path, len(table), len(expected)))
    names = [f.lower() for f in table.field_names]
    if names != ["obs", "speciesid", "name", "type", "conc", "logc", "logk", "%total", "stoch"]:
        fault("%s: fields %s" % (path, names))
    for number, (record, line) in enumerate(zip(table, expected), start=1):
        where = "%s record %d" % (os.path.basename(path), number)
        same(record[0], line["obs"], where + " Obs")
        same(record[1], line["id"], where + " SpeciesID")
        if record[2].rstrip() != line["name"].rstrip():
            fault("%s Name: %r where %r is expected" % (where, record[2], line["name"]))
        same(record[3], line["type"], where + " Type")
        for k in range(5):
            same(record[4 + k], stored(line, k), where + " value %d" % (k + 1))
    table.close()
    return len(expected)


def column_name(line):
    mark = "S" if line["type"] in (4, 5) else str(line["type"])
    return (mark + ":" + line["name"])[:10]


def check_variables(path, blocks):
    table = open_table(path)
    columns = blocks[0][:252]
    key = lambda line: (line["type"] == 7, line["id"])
    keys = [key(line) for line in columns]
    if len(table.field_names) != 2 + len(columns):
        fault("%s: %d fields where %d are expected" % (path, len(table.field_names), 2 + len(columns)))
    for j, line in enumerate(columns):
        name = table.field_names[2 + j]
        want = column_name(line)
        if name.lower() != want.lower() and "~" not in name:
            fault("%s field %d: %r where %r is expected" % (path, 3 + j, name, want))
    if len(table) != 4 * len(blocks):
        fault("%s: %d records where %d are expected" % (path, len(table), 4 * len(blocks)))
    records = list(table)
    for b, block in enumerate(blocks):
        by_key = {key(line): line for line in block}
        for k in range(4):
            record = records[4 * b + k]
            where = "%s observation %d row %d" % (os.path.basename(path), b + 1, k + 1)
            same(record[0], block[0]["obs"], where + " Obs")
            same(record[1], k + 1, where + " Variables")
            for j, column in enumerate(keys):
                line = by_key.get(column)
                same(record[2 + j], None if line is None else stored(line, k),
                     where + " column %d" % (j + 3))
    table.close()
    return len(records)


def check_multirun(path, points, rows):
    table = open_table(path)
    values = []
    with open(points) as f:
        for line in f:
            words = line.split()
            if words:
                values.append([float(w) for w in words])
    if len(table) != rows:
        fault("%s: %d records where %d are expected" % (path, len(table), rows))
    for r, record in enumerate(table):
        for j in range(len(table.field_names)):
            same(record[j], values[r][j], "%s row %d column %d" % (path, r + 1, j + 1))
    fields = " ".join(table.field_names)
    table.close()
    print("multirun fields " + fields)
    return rows


def writable(path):
    return bool(os.stat(path).st_mode & stat.S_IWUSR)


def main():
    directory, descriptor, results = sys.argv[1], sys.argv[2], sys.argv[3]
    points = sys.argv[4] if len(sys.argv) > 4 else None
    with open(os.path.join(directory, descriptor)) as f:
        lines = f.read().split("\n")
    version, observations = [int(w) for w in lines[0].split()]
    kind = int(lines[1])
    tables = int(lines[2])
    components = [int(w) for w in lines[3].split()]
    n = components[0]
    ids = components[1:]
    counts = [int(w) for w in lines[4].split()]
    sizes = [int(w) for w in lines[5].split()]
    header, log, multirun = lines[6], lines[7], lines[8]
    names = lines[9:9 + tables]
    if tables != 2 * n or len(ids) != n or ids != sorted(ids):
        fault("descriptor counts: tables %d, components %s" % (tables, components))
    if sizes[0] != sum(sizes[1:]):
        fault("total size %d is not the sum %d" % (sizes[0], sum(sizes[1:])))
    records = 0
    for i, component in enumerate(ids):
        count, blocks = read_result_file(os.path.join(results, "1dex.%d" % component))
        if len(blocks) != observations:
            fault("1dex.%d holds %d blocks" % (component, len(blocks)))
        if counts[1 + i] != count or counts[1 + n + i] != count:
            fault("species counts of %d: %s" % (component, counts))
        for table in (names[i], names[n + i]):
            path = os.path.join(directory, table)
            if os.path.getsize(path) != sizes[1 + names.index(table)]:
                fault("%s: size %d, descriptor %d" % (table, os.path.getsize(path),
                                                      sizes[1 + names.index(table)]))
            if writable(path):
                fault("%s is writable" % table)
            index = path[:-4] + ".cdx"
            if not os.path.exists(index) or not writable(index):
                fault("%s: no writable index" % table)
        records += check_species(os.path.join(directory, names[i]), blocks)
        records += check_variables(os.path.join(directory, names[n + i]), blocks)
    for name in (header, log, descriptor):
        if writable(os.path.join(directory, name)):
            fault("%s is writable" % name)
    if multirun != "NULL":
        records += check_multirun(os.path.join(directory, multirun), points, observations)
        if writable(os.path.join(directory, multirun)):
            fault("%s is writable" % multirun)
    if kind != 0 and multirun == "NULL":
        fault("a MultiRun object without its table")
    if not faults:
        print("checked %d records" % records)


main()
