"""Opens tables with python3-dbf (a reader written independently of our table kit) and prints,
per table, its name, record count, field names and a digest of every record's values.

usage: count_records.py <directory> <table>...
"""
import hashlib
import os
import sys

import dbf

directory = sys.argv[1]
for name in sys.argv[2:]:
    try:
        table = dbf.Table(os.path.join(directory, name))
        table.open(dbf.READ_ONLY)
    except Exception as error:  # noqa: BLE001 - any failure to open is the fault reported
        print("FAULT %s cannot be opened: %s" % (name, error))
        continue
    digest = hashlib.sha1()
    for record in table:
        digest.update(repr(tuple(record)).encode())
    print("%s %d %s %s" % (name, len(table), ",".join(table.field_names), digest.hexdigest()))
    table.close()
