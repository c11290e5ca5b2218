/*
 * Checks that a printed PDF is complete before it is copied to the chosen file. PdfVollstaendig
 * reads the startxref offset from the last 64 bytes and follows it to the cross-reference table.
 * It then checks each in-use entry: the entry's offset must lie before the table, and the bytes
 * there must begin with the object number and a blank, with " obj" within 32 bytes. PdfAblegen
 * reads the temporary file, rejects it when that check fails, and otherwise hands the bytes to
 * DateiSicherSchreiben.
 */
#include "PdfAblage.h"

#include "shell/core/SicherSchreiben.h"
#include "shell/core/Texte.h"

#include <QFile>
#include <QRegularExpression>

namespace kv {

bool PdfVollstaendig(const QByteArray& pdf) {
    if (!pdf.startsWith("%PDF-")) return false;
    // "startxref <offset> %%EOF" at the very end
    static const QRegularExpression schluss(QStringLiteral("startxref\\s+(\\d+)\\s+%%EOF\\s*$"));
    const QString ende = QString::fromLatin1(pdf.right(64));
    const QRegularExpressionMatch m = schluss.match(ende);
    if (!m.hasMatch()) return false;
    bool ok = false;
    const qint64 xref = m.captured(1).toLongLong(&ok);
    if (!ok || xref <= 0 || xref >= pdf.size() || !pdf.mid(xref).startsWith("xref")) return false;
    // The table: "first count" sections of 20-byte entries "oooooooooo ggggg n".
    qint64 pos = pdf.indexOf('\n', xref) + 1;
    // pos starts on the line after "xref"; each pass reads one "first count" subsection header and
    // its entries, until a line starting with "trailer" is reached.
    while (pos > 0 && pos < pdf.size() && !pdf.mid(pos).startsWith("trailer")) {
        const qint64 zeilenende = pdf.indexOf('\n', pos);
        if (zeilenende < 0) return false;
        const QList<QByteArray> kopf = pdf.mid(pos, zeilenende - pos).trimmed().split(' ');
        if (kopf.size() != 2) return false;
        const qint64 erste = kopf[0].toLongLong(&ok);
        if (!ok) return false;
        const qint64 anzahl = kopf[1].toLongLong(&ok);
        if (!ok || anzahl < 0) return false;
        pos = zeilenende + 1;
        for (qint64 k = 0; k < anzahl; ++k, pos += 20) {
            const QByteArray eintrag = pdf.mid(pos, 20);
            if (eintrag.size() != 20) return false;
            // Only in-use entries ("n" at byte 17) are checked; free entries are skipped but still
            // advance pos by 20.
            if (eintrag.at(17) != 'n') continue;
            const qint64 ort = eintrag.left(10).toLongLong(&ok);
            if (!ok || ort <= 0 || ort >= xref) return false;
            // Example: in subsection "4 3", the entry with k = 1 must point at bytes starting "5
            // ", as in "5 0 obj".
            const QByteArray erwartet = QByteArray::number(erste + k) + ' ';
            if (!pdf.mid(ort, erwartet.size()).startsWith(erwartet) || pdf.mid(ort, 32).indexOf(" obj") < 0) return false;
        }
    }
    // The loop can also end with pos at 0 (no newline found) or at or past the end of the file;
    // only stopping at a "trailer" line leaves pos inside the file.
    return pos > 0 && pos < pdf.size();
}

bool PdfAblegen(const QString& zwischen, const QString& ziel, QString* fehler) {
    QFile f(zwischen);
    if (!f.open(QIODevice::ReadOnly)) {
        if (fehler) *fehler = f.errorString();
        return false;
    }
    const QByteArray pdf = f.readAll();
    if (!PdfVollstaendig(pdf)) {
        // The temporary file fell short: the disk of the temporary folder is full.
        if (fehler) *fehler = LeseText(1802);
        return false;
    }
    SchreibFehler s;
    if (DateiSicherSchreiben(ziel, pdf, &s)) return true;
    if (fehler) *fehler = s.text;
    return false;
}

} // namespace kv
