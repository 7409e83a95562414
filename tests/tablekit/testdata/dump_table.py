"""Prints every record of a table, one field a line, as an independent reader sees it."""
import datetime
import sys

import dbf


def show(value):
    if value is None or value is dbf.Null or isinstance(value, type(dbf.Null)):
        return "NULL"
    if isinstance(value, bool):
        return "T" if value else "F"
    if isinstance(value, (datetime.date, dbf.Date)):
        return value.strftime("%Y%m%d")
    if isinstance(value, str):
        return "'" + value + "'"
    if isinstance(value, float):
        return repr(value)
    return str(value)


table = dbf.Table(sys.argv[1])
table.open(dbf.READ_ONLY)
print("fields " + " ".join(table.field_names))
for number, record in enumerate(table, start=1):
    for name in table.field_names:
        print("%d %s %s" % (number, name, show(record[name])))
table.close()
