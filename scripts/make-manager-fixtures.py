#!/usr/bin/env python3
"""Writes the QSL manager fixtures of the tests from Debian's cqrlog-data.

A slice of qslmgr.csv (call;manager;month) becomes
  tests/common/data/qslmgr/managers.dbf   a dBase III table (CALL, MANAGER, YEAR,
                                          NOTE, AUTHOR) in code page 866, declared
                                          by its language driver byte, with one
                                          deleted record
  tests/common/data/qslmgr/ManagerList.zip  ManagerList.xml in ADO's XML form, alone
The two slices overlap, and both hold calls that the list repeats with another
manager, so an import of both shows which row survives.
"""
import datetime
import os
import struct
import sys
import zipfile
from xml.sax.saxutils import quoteattr

SOURCE = "/usr/share/cqrlog/ctyfiles/qslmgr.csv"
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "tests", "common", "data", "qslmgr")
AUTHOR = "cqrlog-data"


def rows():
    with open(SOURCE, encoding="ascii") as f:
        return [line.rstrip("\n").split(";") for line in f if line.strip()]


def write_dbf(path, records):
    fields = [("CALL", 16), ("MANAGER", 12), ("YEAR", 16), ("NOTE", 114), ("AUTHOR", 11)]
    header_len = 32 + 32 * len(fields) + 1
    record_len = 1 + sum(w for _, w in fields)
    today = datetime.date(2026, 12, 15)
    out = bytearray()
    out += struct.pack("<BBBBIHH", 0x03, today.year - 1900, today.month, today.day, len(records),
                       header_len, record_len)
    reserved = bytearray(20)
    reserved[29 - 12] = 0x65  # language driver: code page 866
    out += reserved
    for name, width in fields:
        out += name.encode("ascii").ljust(11, b"\0") + b"C" + bytes(4) + bytes([width, 0]) + bytes(14)
    out += b"\r"
    for deleted, values in records:
        out += b"*" if deleted else b" "
        for (_, width), value in zip(fields, values):
            data = value.encode("cp866")
            assert len(data) <= width, value
            out += data.ljust(width, b" ")
    out += b"\x1a"
    with open(path, "wb") as f:
        f.write(out)


def write_zip(path, records):
    columns = [("UnUsedIndex", "int", 4), ("Call", "string", 15), ("Manager", "string", 12),
               ("Years", "string", 30), ("Notes", "string", 220), ("Author", "string", 12)]
    lines = ['<xml xmlns:s="uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882"'
             ' xmlns:dt="uuid:C2F41010-65B3-11d1-A29F-00AA00C14882"'
             ' xmlns:rs="urn:schemas-microsoft-com:rowset" xmlns:z="#RowsetSchema">',
             '<s:Schema id="RowsetSchema">',
             '<s:ElementType name="row" content="eltOnly" rs:updatable="true">']
    for number, (name, kind, width) in enumerate(columns, 1):
        lines.append(f'<s:AttributeType name="{name}" rs:number="{number}" rs:nullable="true"'
                     f' rs:writeunknown="true"><s:datatype dt:type="{kind}" dt:maxLength="{width}"/>'
                     '</s:AttributeType>')
    lines += ['<s:extends type="rs:rowbase"/>', '</s:ElementType>', '</s:Schema>', '<rs:data>']
    for key, (call, manager, years) in enumerate(records, 1):
        lines.append(f'<z:row UnUsedIndex="{key}" Call={quoteattr(call)} Manager={quoteattr(manager)}'
                     f' Years={quoteattr(years)} Author={quoteattr(AUTHOR)}/>')
    lines += ['</rs:data>', '</xml>', '']
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        info = zipfile.ZipInfo("ManagerList.xml", date_time=(2026, 12, 15, 0, 0, 0))
        info.compress_type = zipfile.ZIP_DEFLATED
        archive.writestr(info, "\n".join(lines).encode("utf-8"))


def main():
    data = rows()
    os.makedirs(OUT, exist_ok=True)
    dbf = [(False, [call, manager, years, "", AUTHOR]) for call, manager, years in data[0:45]]
    dbf[2][1][3] = "Только direct"  # a note in the table's code page
    dbf.insert(10, (True, ["DELETED1", "NOBODY", "", "", AUTHOR]))
    write_dbf(os.path.join(OUT, "managers.dbf"), dbf)
    write_zip(os.path.join(OUT, "ManagerList.zip"), data[39:70])
    return 0


if __name__ == "__main__":
    sys.exit(main())
