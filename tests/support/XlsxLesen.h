#pragma once
// A workbook as an independent reader sees it (Python's openpyxl, from Debian's python3-openpyxl):
// per sheet its name, frozen cell and every row's cells. A date-time cell comes as {"d": ISO text,
// "f": number format}, a number as {"n": value, "f": number format}, text as {"s": text}, an empty
// cell as null. An empty array when the reader is missing or cannot read the file.

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

inline QJsonArray XlsxLesen(const QString& datei) {
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (python.isEmpty()) return {};
    const QString skript = QStringLiteral(
        "import json, sys, datetime, openpyxl\n"
        // Read from an open file: openpyxl judges a path by its ending, a workbook by its content.
        "wb = openpyxl.load_workbook(open(sys.argv[1], 'rb'))\n"
        "out = []\n"
        "for ws in wb.worksheets:\n"
        "    rows = []\n"
        "    for row in ws.iter_rows():\n"
        "        cells = []\n"
        "        for c in row:\n"
        "            v = c.value\n"
        "            if isinstance(v, datetime.datetime):\n"
        "                cells.append({'d': v.isoformat(), 'f': c.number_format})\n"
        "            elif isinstance(v, (int, float)) and not isinstance(v, bool):\n"
        "                cells.append({'n': v, 'f': c.number_format})\n"
        "            elif v is None:\n"
        "                cells.append(None)\n"
        "            else:\n"
        "                cells.append({'s': str(v)})\n"
        "        rows.append(cells)\n"
        "    out.append({'name': ws.title, 'freeze': ws.freeze_panes, 'rows': rows})\n"
        "print(json.dumps(out))\n");
    QProcess p;
    p.start(python, {QStringLiteral("-c"), skript, datei});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

// The index of the first row whose first cell is the text t; -1 when none.
inline int XlsxZeileMit(const QJsonArray& zeilen, const QString& t) {
    for (int r = 0; r < zeilen.size(); ++r)
        if (zeilen[r].toArray().at(0).toObject().value(QStringLiteral("s")).toString() == t) return r;
    return -1;
}

// The texts of one row (empty for cells that hold no text).
inline QStringList XlsxTexte(const QJsonArray& zeile) {
    QStringList l;
    for (const QJsonValue& z : zeile) l << z.toObject().value(QStringLiteral("s")).toString();
    return l;
}
