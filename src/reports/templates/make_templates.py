#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Builds the report template workbooks (.xlsx) into the folder given.

Each template has two sheets: "Отчет", the printed report, whose formulas
read the data sheet, and "Данные", the data sheet that the program fills
(A1:CC80). The data sheet's cells are:
  B1 device type, B2 serial number, B3 scheme, B10 subscriber, B11 address,
  A8/D8 first and last day, E8/F8 device date and time, E9 energy total,
  E10/F10 mass totals M1/M2, E11 hours on, V6 energy unit;
  from row 15 one row per hour (24) or per day (up to 46): A time or date
  (empty in a gap row), C..BN the archive values of the row (G energy,
  O/P masses M1/M2, S/T/U temperatures t1/t2/t3, AA/AB pressures p1/p2,
  AK hours of the period, AL working hours), AR the day "dd.MM" (daily);
  B12 the records the report could not place, when there are any. A value
  that is no number is the text "---" there.
Output is byte-for-byte reproducible.
"""
import re
import sys
import zipfile
from pathlib import Path
from xml.sax.saxutils import escape

DATA = "'Данные'!"
STAMP = (1980, 1, 1, 0, 0, 0)

# Report columns: (header, data column, number style, summary) where summary
# is "sum", "avg" or None; the data column "dM" is M1 - M2.
Q = ('="Q, "&' + DATA + '$V$6', "G", 5, "sum")
M1 = ("M1, т", "O", 5, "sum")
M2 = ("M2, т", "P", 5, "sum")
DM = ("M1−M2, т", "dM", 5, "sum")
T1 = ("t1, °C", "S", 6, "avg")
T2 = ("t2, °C", "T", 6, "avg")
T3 = ("tхв, °C", "U", 6, "avg")
P1 = ("p1, МПа", "AA", 5, "avg")
P2 = ("p2, МПа", "AB", 5, "avg")
TON = ("Tнар, ч", "AK", 6, "sum")
TRUN = ("Tраб, ч", "AL", 6, "sum")

GROUPS = {
    "KXA_1": ("одноканальная", [Q, M1, T1, T2, P1, TON, TRUN]),
    "KXA_2_no_T3": ("двухканальная без t3", [Q, M1, M2, T1, T2, P1, P2, TON, TRUN]),
    "KXA_rash": ("с расходом теплоносителя", [Q, M1, M2, DM, T1, T2, P1, P2, TON, TRUN]),
    "KXB_rash_v": ("открытая с водоразбором", [Q, M1, M2, DM, T1, T2, T3, P1, P2, TON, TRUN]),
}

FIRST_DATA_ROW = 15
HEADER_ROW = 13
HOURLY_ROWS = 24
DAILY_ROWS = 46


def col_name(n):
    name = ""
    while n:
        n, r = divmod(n - 1, 26)
        name = chr(65 + r) + name
    return name


def text_cell(ref, text, style=0):
    return (f'<c r="{ref}" s="{style}" t="inlineStr"><is><t xml:space="preserve">'
            f"{escape(text)}</t></is></c>")


def formula_cell(ref, formula, style=0, is_text=False):
    kind = ' t="str"' if is_text else ""
    return f'<c r="{ref}" s="{style}"{kind}><f>{escape(formula)}</f></c>'


def header_cell(ref, header):
    if header.startswith("="):
        return formula_cell(ref, header[1:], 3, True)
    return text_cell(ref, header, 3)


# The no-value markers of the readings as the data sheet holds them (raw -1
# scaled by 0.01, 0xFFFF by 0.001), with the decimals to compare them at.
NO_VALUE = {"S": ("-0.01", 2), "T": ("-0.01", 2), "U": ("-0.01", 2),
            "AA": ("65.535", 3), "AB": ("65.535", 3)}
NO_VALUE_TEXT = '"---"'


def value_formula(column, data_row, key_column):
    """A record row's value; a no-value marker or a value that is no number
    (the data sheet's "---") shows "---", which sums and averages skip."""
    if column == "dM":
        m1, m2 = f"{DATA}O{data_row}", f"{DATA}P{data_row}"
        value = f"IF(AND(ISNUMBER({m1}),ISNUMBER({m2})),{m1}-{m2},{NO_VALUE_TEXT})"
    else:
        cell = f"{DATA}{column}{data_row}"
        value = cell
        if column in NO_VALUE:
            marker, decimals = NO_VALUE[column]
            value = f"IF(ROUND({cell},{decimals})={marker},{NO_VALUE_TEXT},{cell})"
        value = f"IF(ISNUMBER({cell}),{value},{NO_VALUE_TEXT})"
    return f'IF({DATA}${key_column}{data_row}="","",{value})'


def report_sheet(kind, scheme_text, columns):
    hourly = kind == "h"
    count = HOURLY_ROWS if hourly else DAILY_ROWS
    last_col = col_name(len(columns) + 1)
    rows = []
    title = ("Отчет о теплопотреблении за сутки" if hourly else "Отчет о теплопотреблении за период")
    rows.append([text_cell("A1", f"{title} (схема {scheme_text})", 1)])
    info = [
        ("Прибор", f'{DATA}B1&" № "&{DATA}B2'),
        ("Схема", f"{DATA}B3"),
        # A blank cell read alone shows 0; joined to "" it stays blank.
        ("Абонент", f'""&{DATA}B10'),
        ("Адрес установки", f'""&{DATA}B11'),
        ("Отчетный период", f"{DATA}A8" if hourly else f'{DATA}A8&" – "&{DATA}D8'),
        ("Показания прибора на", f'{DATA}E8&" "&{DATA}F8'),
    ]
    for i, (label, formula) in enumerate(info, start=2):
        rows.append([text_cell(f"A{i}", label + ":", 2), formula_cell(f"B{i}", formula, 8, True)])
    totals = [
        (8, '="Q итого, "&' + DATA + "V6", f"{DATA}E9"),
        (9, "M1 итого, т", f"{DATA}E10"),
        (10, "M2 итого, т", f"{DATA}F10"),
        (11, "Время наработки, ч", f"{DATA}E11"),
    ]
    for r, label, formula in totals:
        label_cell = (formula_cell(f"A{r}", label[1:], 2, True) if label.startswith("=")
                      else text_cell(f"A{r}", label, 2))
        rows.append([label_cell, formula_cell(f"B{r}", formula, 9)])
    rows.append([text_cell("A12", "Программа: ", 0), formula_cell("B12", f"{DATA}A10", 0, True)])

    header = [text_cell(f"A{HEADER_ROW}", "Время" if hourly else "Дата", 3)]
    for i, (title_text, _, _, _) in enumerate(columns, start=2):
        header.append(header_cell(f"{col_name(i)}{HEADER_ROW}", title_text))
    rows.append(header)

    first = HEADER_ROW + 1
    key = "A"
    for k in range(count):
        r = first + k
        data_row = FIRST_DATA_ROW + k
        if hourly:
            cells = [text_cell(f"A{r}", f"{k:02d}:00–{k + 1:02d}:00", 4)]
        else:
            cells = [formula_cell(f"A{r}", f'IF({DATA}$AR{data_row}="","",{DATA}$AR{data_row})', 4, True)]
        for i, (_, column, style, _) in enumerate(columns, start=2):
            cells.append(formula_cell(f"{col_name(i)}{r}", value_formula(column, data_row, key), style))
        rows.append(cells)
    last = first + count - 1
    total_row = last + 1
    cells = [text_cell(f"A{total_row}", "Итого", 7)]
    for i, (_, _, _, summary) in enumerate(columns, start=2):
        c = col_name(i)
        span = f"{c}{first}:{c}{last}"
        formula = f"SUM({span})" if summary == "sum" else f'IFERROR(AVERAGE({span}),"")'
        cells.append(formula_cell(f"{c}{total_row}", formula, 7))
    rows.append(cells)
    # Records that found their period's row taken by another one.
    rows.append([formula_cell(f"A{total_row + 1}",
                              f'IF(N({DATA}B12)>0,"Записей, не вошедших в отчет: "&{DATA}B12,"")', 0, True)])
    signature = total_row + 2
    rows.append([text_cell(f"A{signature}", "Ответственный за учет: ____________________", 0)])

    sheet_rows = []
    for cells in rows:
        number = "".join(ch for ch in cells[0].split('r="')[1].split('"')[0] if ch.isdigit())
        sheet_rows.append(f'<row r="{number}">' + "".join(cells) + "</row>")
    cols = ('<cols><col min="1" max="1" width="22" customWidth="1"/>'
            f'<col min="2" max="{len(columns) + 1}" width="11" customWidth="1"/></cols>')
    return (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
        'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
        '<sheetPr><pageSetUpPr fitToPage="1"/></sheetPr>'
        f'<dimension ref="A1:{last_col}{signature}"/>'
        '<sheetViews><sheetView workbookViewId="0" tabSelected="1"/></sheetViews>'
        '<sheetFormatPr defaultRowHeight="15"/>' + cols +
        "<sheetData>" + "".join(sheet_rows) + "</sheetData>"
        f'<mergeCells count="1"><mergeCell ref="A1:{last_col}1"/></mergeCells>'
        '<pageMargins left="0.5" right="0.4" top="0.5" bottom="0.5" header="0.3" footer="0.3"/>'
        '<pageSetup paperSize="9" orientation="portrait" fitToWidth="1" fitToHeight="1"/>'
        "</worksheet>")


def print_area(sheet_xml):
    """The report sheet's used rectangle (its dimension): all that prints of the workbook."""
    first, last = re.search(r'<dimension ref="([A-Z]+[0-9]+):([A-Z]+[0-9]+)"/>', sheet_xml).groups()
    absolute = lambda ref: re.sub(r"([A-Z]+)([0-9]+)", r"$\1$\2", ref)
    return f"'Отчет'!{absolute(first)}:{absolute(last)}"


def data_sheet():
    note = text_cell("A82", "Лист данных: ячейки A1:CC80 заполняет программа VUDEro.", 0)
    return (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
        'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
        '<dimension ref="A82"/>'
        '<sheetViews><sheetView workbookViewId="0"/></sheetViews>'
        '<sheetFormatPr defaultRowHeight="15"/>'
        f'<sheetData><row r="82">{note}</row></sheetData>'
        '<pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/>'
        "</worksheet>")


STYLES = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    '<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
    '<numFmts count="1"><numFmt numFmtId="164" formatCode="0.000"/></numFmts>'
    '<fonts count="3">'
    '<font><sz val="10"/><name val="DejaVu Sans"/><family val="2"/></font>'
    '<font><b/><sz val="10"/><name val="DejaVu Sans"/><family val="2"/></font>'
    '<font><b/><sz val="13"/><name val="DejaVu Sans"/><family val="2"/></font>'
    "</fonts>"
    '<fills count="3"><fill><patternFill patternType="none"/></fill>'
    '<fill><patternFill patternType="gray125"/></fill>'
    '<fill><patternFill patternType="solid"><fgColor rgb="FFDDE6F0"/><bgColor indexed="64"/></patternFill></fill>'
    "</fills>"
    '<borders count="2"><border><left/><right/><top/><bottom/><diagonal/></border>'
    '<border><left style="thin"><color auto="1"/></left><right style="thin"><color auto="1"/></right>'
    '<top style="thin"><color auto="1"/></top><bottom style="thin"><color auto="1"/></bottom><diagonal/></border>'
    "</borders>"
    '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
    '<cellXfs count="10">'
    '<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>'
    '<xf numFmtId="0" fontId="2" fillId="0" borderId="0" xfId="0" applyFont="1" applyAlignment="1">'
    '<alignment horizontal="center"/></xf>'
    '<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1"/>'
    '<xf numFmtId="0" fontId="1" fillId="2" borderId="1" xfId="0" applyFont="1" applyFill="1" '
    'applyBorder="1" applyAlignment="1"><alignment horizontal="center" vertical="center" wrapText="1"/></xf>'
    '<xf numFmtId="0" fontId="0" fillId="0" borderId="1" xfId="0" applyBorder="1" applyAlignment="1">'
    '<alignment horizontal="center"/></xf>'
    '<xf numFmtId="164" fontId="0" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyBorder="1"/>'
    '<xf numFmtId="2" fontId="0" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyBorder="1"/>'
    '<xf numFmtId="164" fontId="1" fillId="2" borderId="1" xfId="0" applyNumberFormat="1" applyFont="1" '
    'applyFill="1" applyBorder="1"/>'
    '<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0" applyAlignment="1">'
    '<alignment horizontal="left"/></xf>'
    '<xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1" applyAlignment="1">'
    '<alignment horizontal="left"/></xf>'
    "</cellXfs>"
    '<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>'
    "</styleSheet>")

def workbook(area):
    # The data sheet is hidden and the report sheet has a print area, so a
    # printout or a PDF of the workbook is the report page alone.
    return (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
        'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
        '<workbookPr/>'
        '<bookViews><workbookView activeTab="0"/></bookViews>'
        '<sheets><sheet name="Отчет" sheetId="1" r:id="rId1"/>'
        '<sheet name="Данные" sheetId="2" state="hidden" r:id="rId2"/></sheets>'
        f'<definedNames><definedName name="_xlnm.Print_Area" localSheetId="0">{escape(area)}</definedName>'
        '</definedNames>'
        '<calcPr calcId="191029"/>'
        "</workbook>")

WORKBOOK_RELS = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" '
    'Target="worksheets/sheet1.xml"/>'
    '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" '
    'Target="worksheets/sheet2.xml"/>'
    '<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" '
    'Target="styles.xml"/>'
    "</Relationships>")

ROOT_RELS = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" '
    'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" '
    'Target="xl/workbook.xml"/>'
    "</Relationships>")

CONTENT_TYPES = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/>'
    '<Override PartName="/xl/workbook.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
    '<Override PartName="/xl/worksheets/sheet1.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
    '<Override PartName="/xl/worksheets/sheet2.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
    '<Override PartName="/xl/styles.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>'
    "</Types>")


def write_template(path, kind, scheme_text, columns):
    report = report_sheet(kind, scheme_text, columns)
    parts = [
        ("[Content_Types].xml", CONTENT_TYPES),
        ("_rels/.rels", ROOT_RELS),
        ("xl/workbook.xml", workbook(print_area(report))),
        ("xl/_rels/workbook.xml.rels", WORKBOOK_RELS),
        ("xl/styles.xml", STYLES),
        ("xl/worksheets/sheet1.xml", report),
        ("xl/worksheets/sheet2.xml", data_sheet()),
    ]
    tmp = path.with_suffix(".tmp")
    with zipfile.ZipFile(tmp, "w") as z:
        for name, text in parts:
            info = zipfile.ZipInfo(name, STAMP)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            z.writestr(info, text.encode("utf-8"))
    tmp.replace(path)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_templates.py OUTPUT_FOLDER")
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for base, (scheme_text, columns) in GROUPS.items():
        for kind in ("d", "h"):
            write_template(out / f"{base}_{kind}.xlsx", kind, scheme_text, columns)


if __name__ == "__main__":
    main()
