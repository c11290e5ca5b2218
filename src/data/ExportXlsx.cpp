#include "data/ExportXlsx.h"

#include "data/LoggerGitter.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "shell/core/ZeitBasis.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <vector>
#include <xlsxwriter.h>

namespace kv {

namespace {

// One cell of the header block: text, a number, or a logger time shown as a date-time cell.
struct Zelle {
    enum Art { Leer, Text, Zahl, Zeit } art = Leer;
    QString text;
    double wert = 0;
};
using Zeile = QList<Zelle>;

Zelle text(const QString& t) { return {Zelle::Text, t, 0}; }
Zelle zahl(double v) { return {Zelle::Zahl, {}, v}; }
Zelle zeit(double logger) { return {Zelle::Zeit, {}, logger}; }

QStringList kommentarZeilen(const QString& kommentar) {
    QString k = kommentar;
    k.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (k.endsWith(u'\n')) k.chop(1);
    if (k.isEmpty()) return {};
    return k.split(u'\n');
}

int zeitbasisText(const ExportFormat& f) {
    return f.datum == ExportDatum::IsoVersatz ? 1954 : f.datum == ExportDatum::IsoUtc ? 1955 : 1962;
}

// The header block of the delimited-text export, line for line; a workbook always names its time base.
QList<Zeile> kopfBlock(const LoggerDaten& d, const QString& fensterTitel, const ExportFormat& f) {
    QList<Zeile> z;
    z << Zeile{text(LeseText(931) + G.ProgrammKennung + u' ' + G.ProgrammVersion)};
    z << Zeile{text(LeseText(961) + fensterTitel)} << Zeile{};
    const QStringList kommentar = kommentarZeilen(d.Kommentar);
    for (const QString& k : kommentar) z << Zeile{text(k)};
    if (kommentar.isEmpty()) z << Zeile{};
    z << Zeile{};
    if (f.geraeteAngaben) {
        const double zehner = std::floor(d.ProgVersion / 10.0);
        z << Zeile{text(LeseText(919)), text(IDText(d.ID))};
        z << Zeile{text(LeseText(918)), text(d.P_LoggerTyp())};
        z << Zeile{text(LeseText(935)), text(QString::number(zehner, 'f', 0) + u'.' +
                                             QString::number(d.ProgVersion - 10.0 * zehner, 'g', 15))};
        z << Zeile{};
    }
    z << Zeile{text(LeseText(907)), zahl(std::max(d.P_Daten_Datensaetze(), 0))};
    z << Zeile{text(LeseText(904)), zeit(d.Kopf().Start)};
    z << Zeile{text(LeseText(905)), zeit(d.Kopf().Stopp)};
    z << Zeile{text(LeseText(1952)), text(ZeitzonenName())};
    z << Zeile{text(LeseText(1953)), text(LeseText(zeitbasisText(f)))};
    z << Zeile{};
    if (f.geraeteAngaben) {
        for (const auto& gitter : {EinstellungsZeilen(d), InfoZeilen(d)}) {
            for (const GitterZeile& g : gitter) {
                if (!g.sichtbar) continue;
                Zeile zeile{Zelle{}};   // the grid starts one column in, as in the text export
                for (const QString& c : g.zellen) zeile << text(c);
                z << zeile;
            }
            z << Zeile{};
        }
    }
    return z;
}

// A sheet name a spreadsheet takes: no []:*?/\, at most 31 characters, numbered when split.
QString blattName(const QString& name, int nummer, int anzahl) {
    static const QRegularExpression verboten(QStringLiteral("[\\[\\]:*?/\\\\]"));
    QString n = QString(name).replace(verboten, QStringLiteral("_")).trimmed();
    if (n.startsWith(u'\'')) n[0] = u'_';
    if (n.isEmpty()) n = QStringLiteral("Data");
    const QString zusatz = anzahl > 1 ? u' ' + QString::number(nummer) : QString();
    return n.left(31 - zusatz.size()) + zusatz;
}

QByteArray utf8(const QString& t) { return t.toUtf8(); }

class Mappe {
public:
    Mappe(const QString& pfad, qint64 zellen) {
        lxw_workbook_options o{};
        o.constant_memory = LXW_TRUE;   // rows go straight to disk: a million records cost no memory
        // A sheet's XML beyond 4 GB needs the zip format's large-file extension; smaller workbooks
        // stay without it for older spreadsheet programs.
        o.use_zip64 = zellen > 80'000'000 ? LXW_TRUE : LXW_FALSE;
        // The rows wait beside the target rather than in a temporary folder that may live in memory.
        tmp_ = QFile::encodeName(QFileInfo(pfad).absolutePath());
        o.tmpdir = tmp_.data();
        pfad_ = QFile::encodeName(pfad);
        mappe_ = workbook_new_opt(pfad_.constData(), &o);
        if (!mappe_) return;
        datum_ = workbook_add_format(mappe_);
        format_set_num_format(datum_, "yyyy-mm-dd hh:mm:ss");
        fett_ = workbook_add_format(mappe_);
        format_set_bold(fett_);
    }
    ~Mappe() {
        if (mappe_) workbook_close(mappe_);
    }
    bool ok() const { return mappe_ != nullptr; }
    lxw_workbook* mappe() { return mappe_; }
    lxw_format* datum() { return datum_; }
    lxw_format* fett() { return fett_; }
    lxw_format* stellen(int dp) {
        dp = std::clamp(dp, 0, 6);
        if (!stellen_[dp]) {
            stellen_[dp] = workbook_add_format(mappe_);
            format_set_num_format(stellen_[dp], dp == 0 ? "0" : ("0." + std::string(size_t(dp), '0')).c_str());
        }
        return stellen_[dp];
    }
    // Closes the workbook; the library's reason when it failed.
    QString schliessen() {
        const lxw_error e = workbook_close(mappe_);
        mappe_ = nullptr;
        return e == LXW_NO_ERROR ? QString() : QString::fromUtf8(lxw_strerror(e));
    }

private:
    QByteArray pfad_, tmp_;
    lxw_workbook* mappe_ = nullptr;
    lxw_format* datum_ = nullptr;
    lxw_format* fett_ = nullptr;
    lxw_format* stellen_[7] = {};
};

void zelleSchreiben(lxw_worksheet* b, Mappe& m, lxw_row_t r, lxw_col_t c, const Zelle& z, const ExportFormat& f) {
    switch (z.art) {
    case Zelle::Leer: break;
    case Zelle::Text: worksheet_write_string(b, r, c, utf8(z.text).constData(), nullptr); break;
    case Zelle::Zahl: worksheet_write_number(b, r, c, z.wert, nullptr); break;
    case Zelle::Zeit: {
        const Zeitpunkt p = NormalzeitEinordnen(z.wert);
        worksheet_write_number(b, r, c, f.datum == ExportDatum::IsoUtc ? p.utc : p.ort, m.datum());
        break;
    }
    }
}

// The columns after number and date: the offset, the UTC time, then per series its value and, where
// the series holds error values, the column with their texts.
struct Spalten {
    bool versatz = false, utc = false;
    QList<bool> fehler;   // per series
    lxw_col_t ersteReihe() const { return lxw_col_t(2 + (versatz ? 1 : 0) + (utc ? 1 : 0)); }
};

Spalten spaltenAus(const LoggerDaten& d, const ExportFormat& f) {
    Spalten s;
    s.versatz = f.datum == ExportDatum::IsoVersatz;
    s.utc = f.utcSpalte && f.datum != ExportDatum::IsoUtc;
    const int S = d.P_Daten_Serien();
    const qint32 N = d.P_Daten_Datensaetze();
    s.fehler = QList<bool>(S, false);
    for (qint32 i = 1; i <= N; ++i) {
        const double* y = d.Datensatz(i);
        for (int k = 0; k < S; ++k)
            if (y[k] > FehlerwertgrenzeExport) s.fehler[k] = true;
    }
    return s;
}

qint64 kopfZeilen(const LoggerDaten& d, const QString& titel, const ExportFormat& f) {
    // The block, the split note and the two title rows.
    return kopfBlock(d, titel, f).size() + 1 + 2;
}

} // namespace

bool IstXlsxPfad(const QString& pfad) { return pfad.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive); }

int XlsxBlattAnzahl(const LoggerDaten& d, const ExportFormat& f, qint64 zeilenProBlatt) {
    const qint64 frei = std::max<qint64>(1, zeilenProBlatt - kopfZeilen(d, QString(), f));
    const qint64 N = std::max<qint64>(d.P_Daten_Datensaetze(), 0);
    return int(std::max<qint64>(1, (N + frei - 1) / frei));
}

bool XlsxSchreiben(const QString& pfad, const LoggerDaten& d, const QString& fensterTitel, const QString& name,
                   const ExportFormat& f, const Fortschritt& fortschritt, QString* fehler, qint64 zeilenProBlatt) {
    // Written aside and put in place when complete: a failed export leaves the previous file.
    const QFileInfo ziel(pfad);
    const QString teil = ziel.absoluteDir().filePath(u'.' + ziel.fileName() + QStringLiteral(".part"));
    QFile::remove(teil);
    QString grund;
    {
        Mappe m(teil, qint64(std::max(d.P_Daten_Datensaetze(), 0)) * (d.P_Daten_Serien() + 4));
        if (!m.ok()) {
            if (fehler) *fehler = QStringLiteral("cannot create ") + teil;
            return false;
        }
        const QList<Zeile> kopf = kopfBlock(d, fensterTitel, f);
        const Spalten sp = spaltenAus(d, f);
        const int S = d.P_Daten_Serien();
        const qint32 N = d.P_Daten_Datensaetze();
        const qint64 frei = std::max<qint64>(1, zeilenProBlatt - (kopf.size() + 1 + 2));
        const int blaetter = int(std::max<qint64>(1, (qint64(std::max(N, 0)) + frei - 1) / frei));
        const qint32 schritt = std::max<qint32>(1, N / 100);
        qint32 i = 1;
        int versatz = 0;
        QByteArray versatzText;
        for (int nummer = 1; nummer <= blaetter; ++nummer) {
            lxw_worksheet* b = workbook_add_worksheet(m.mappe(), utf8(blattName(name, nummer, blaetter)).constData());
            if (!b) {
                grund = QStringLiteral("cannot add a sheet");
                break;
            }
            const qint32 bis = qint32(std::min<qint64>(N, i - 1 + frei));
            lxw_row_t r = 0;
            // Column widths and frozen panes are set before the first row: the rows go straight to disk.
            worksheet_set_column(b, 0, 0, 8, nullptr);
            worksheet_set_column(b, 1, 1, 20, nullptr);
            if (sp.versatz) worksheet_set_column(b, 2, 2, 9, nullptr);
            if (sp.utc) worksheet_set_column(b, sp.ersteReihe() - 1, sp.ersteReihe() - 1, 20, nullptr);
            const lxw_row_t titel = lxw_row_t(kopf.size() + (blaetter > 1 ? 1 : 0));
            // The header block stays above; the two title rows stay in sight while the records scroll.
            worksheet_freeze_panes(b, titel + 2, 2);
            for (const Zeile& z : kopf) {
                for (qsizetype c = 0; c < z.size(); ++c) zelleSchreiben(b, m, r, lxw_col_t(c), z[c], f);
                ++r;
            }
            if (blaetter > 1) {
                const QString hinweis = LeseText(1961).arg(blaetter).arg(i).arg(bis);
                worksheet_write_string(b, r++, 0, utf8(hinweis).constData(), m.fett());
            }
            // Title rows: number, date, offset, UTC, then each series (and its error column).
            worksheet_write_string(b, r, 0, utf8(LeseText(908)).constData(), m.fett());
            worksheet_write_string(b, r, 1, utf8(LeseText(909)).constData(), m.fett());
            lxw_col_t c = 2;
            if (sp.versatz) worksheet_write_string(b, r, c++, utf8(LeseText(1963)).constData(), m.fett());
            if (sp.utc) worksheet_write_string(b, r, c++, utf8(LeseText(1958)).constData(), m.fett());
            // Rows are written one after the other (each row goes to disk when the next begins).
            // Each series' column and number format are looked up once, not per cell.
            std::vector<lxw_col_t> wertSpalte;
            std::vector<lxw_format*> wertFormat;
            for (int s = 1; s <= S; ++s) {
                wertSpalte.push_back(c);
                wertFormat.push_back(m.stellen(d.Kanal[s - 1].DP));
                if (d.LoggerBezeichner)
                    worksheet_write_string(b, r, c, utf8(d.Kanal[s - 1].Bezeichner).constData(), m.fett());
                ++c;
                if (sp.fehler[s - 1]) worksheet_write_string(b, r, c++, utf8(LeseText(1960)).constData(), m.fett());
            }
            ++r;
            for (int s = 1; s <= S; ++s)
                worksheet_write_string(b, r, wertSpalte[s - 1], utf8(u'[' + d.Kanal[s - 1].Einheit + u']').constData(),
                                       m.fett());
            ++r;
            for (; i <= bis; ++i, ++r) {
                worksheet_write_number(b, r, 0, i, nullptr);
                const Zeitpunkt p = NormalzeitEinordnen(d.P_Daten_T(i));
                worksheet_write_number(b, r, 1, f.datum == ExportDatum::IsoUtc ? p.utc : p.ort, m.datum());
                lxw_col_t k = 2;
                if (sp.versatz) {
                    // The offset changes twice a year at most: its text is made only then.
                    if (p.versatz != versatz || versatzText.isEmpty()) {
                        versatz = p.versatz;
                        versatzText = utf8(VersatzText(versatz));
                    }
                    worksheet_write_string(b, r, k++, versatzText.constData(), nullptr);
                }
                if (sp.utc) worksheet_write_number(b, r, k++, p.utc, m.datum());
                const double* y = d.Datensatz(i);
                for (int s = 0; s < S; ++s) {
                    // An error value leaves its cell empty: no sum or chart takes the code for a value.
                    if (y[s] > FehlerwertgrenzeExport)
                        worksheet_write_string(b, r, wertSpalte[s] + 1, utf8(FehlerwertText(y[s])).constData(), nullptr);
                    else
                        worksheet_write_number(b, r, wertSpalte[s], y[s], wertFormat[s]);
                }
                if (fortschritt && i % schritt == 0) fortschritt(int(qint64(i) * 100 / std::max(N, 1)));
            }
        }
        const QString zu = m.schliessen();
        if (grund.isEmpty()) grund = zu;
    }
    if (grund.isEmpty()) {
        // Replace the old file only now; a rename over it is refused, so it goes first.
        if (QFile::exists(pfad) && !QFile::remove(pfad)) grund = QStringLiteral("cannot replace ") + pfad;
        else if (!QFile::rename(teil, pfad)) grund = QStringLiteral("cannot rename ") + teil;
    }
    if (!grund.isEmpty()) {
        QFile::remove(teil);
        if (fehler) *fehler = grund;
        return false;
    }
    return true;
}

bool DateiExportXlsx(const LoggerDaten& d, const QString& fensterTitel, const QString& exportName, const ExportFormat& f,
                     const Fortschritt& fortschritt) {
    if (fortschritt) fortschritt(0);
    QString grund;
    if (XlsxSchreiben(exportName, d, fensterTitel, QFileInfo(exportName).completeBaseName(), f, fortschritt, &grund))
        return true;
    Meldung(Laufzeitfehlertext(75, grund), MB_OK + MB_ICONWARNING, fensterTitel);
    return false;
}

bool DateiExportNachEndung(const LoggerDaten& d, const QString& fensterTitel, const QString& exportName,
                           const ExportFormat& f, const Fortschritt& fortschritt) {
    return IstXlsxPfad(exportName) ? DateiExportXlsx(d, fensterTitel, exportName, f, fortschritt)
                                   : DateiExport(d, fensterTitel, exportName, f, fortschritt);
}

} // namespace kv
