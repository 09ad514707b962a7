#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Reads a written report with openpyxl, a reader independent of the
program's writer, and prints what the tests check, one fact a line
(tab-separated):
  sheets   <name>,<name>,...
  sheet    <name> <protected 0|1> <password: none|match|mismatch>
  book     <lockStructure 0|1> <password: none|match|mismatch> <fullCalcOnLoad 0|1>
  cell     <sheet index> <ref> <n|s|f> <value>       every cell that holds something
With --password P the stored hashes are checked against P (ECMA-376
agile hash: SHA-512 over salt and UTF-16LE password, then spinCount rounds
over the hash and the round's number).
"""
import base64
import hashlib
import sys
import zipfile
import xml.etree.ElementTree as ET

import openpyxl


def password_state(password, algorithm, hash_value, salt_value, spin_count):
    if not hash_value:
        return "none"
    if password is None or algorithm != "SHA-512":
        return "mismatch"
    digest = hashlib.sha512(base64.b64decode(salt_value) + password.encode("utf-16-le")).digest()
    for i in range(int(spin_count)):
        digest = hashlib.sha512(digest + i.to_bytes(4, "little")).digest()
    return "match" if base64.b64encode(digest).decode() == hash_value else "mismatch"


def main():
    path = sys.argv[1]
    password = sys.argv[3] if len(sys.argv) > 3 and sys.argv[2] == "--password" else None
    book = openpyxl.load_workbook(path)
    print("sheets\t" + ",".join(book.sheetnames))
    for ws in book.worksheets:
        p = ws.protection
        state = password_state(password, p.algorithmName, p.hashValue, p.saltValue, p.spinCount)
        print(f"sheet\t{ws.title}\t{int(bool(p.sheet))}\t{state}")
    sec = book.security
    lock = int(bool(sec and sec.lockStructure))
    state = "none" if not sec else password_state(password, sec.workbookAlgorithmName, sec.workbookHashValue,
                                                   sec.workbookSaltValue, sec.workbookSpinCount)
    # Read from the part itself: openpyxl assumes fullCalcOnLoad when it is absent.
    with zipfile.ZipFile(path) as z:
        root = ET.fromstring(z.read("xl/workbook.xml"))
    ns = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
    calc_pr = root.find(ns + "calcPr")
    calc = int(calc_pr is not None and calc_pr.get("fullCalcOnLoad") in ("1", "true"))
    print(f"book\t{lock}\t{state}\t{calc}")
    for index, ws in enumerate(book.worksheets):
        for row in ws.iter_rows():
            for c in row:
                if c.value is None:
                    continue
                kind = "f" if c.data_type == "f" else ("n" if c.data_type == "n" else "s")
                value = repr(float(c.value)) if kind == "n" else str(c.value)
                print(f"cell\t{index}\t{c.coordinate}\t{kind}\t{value}")


if __name__ == "__main__":
    main()
