#include "data/Export.h"

#include "data/DateiIntern.h"
#include "data/LoggerGitter.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/SicherSchreiben.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "shell/core/ZeitBasis.h"

#include <QHash>
#include <QSaveFile>
#include <cmath>
#include <cstdio>
#include <string>

namespace kv {

namespace {

constexpr char Q = '"';
constexpr size_t kBlock = 4 << 20; // bytes collected before they go to the file

int ganzzahlSchreiben(char* p, quint64 v) {
    char t[20];
    int n = 0;
    do {
        t[n++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    for (int i = 0; i < n; ++i)
        p[i] = t[n - 1 - i];
    return n;
}

// Writes the number text to p (at most 40 bytes); returns its length.
int zahlSchreiben(char* p, double x, char dezimal) {
    char* const anfang = p;
    *p++ = x < 0 ? '-' : ' ';
    const double a = std::abs(x);
    if (a < 9.0e9) {
        // Scaled by 10^6 the value stays below 2^53, so rounding the product is exact arithmetic.
        const quint64 r = quint64(std::nearbyint(a * 1.0e6));
        p += ganzzahlSchreiben(p, r / 1000000);
        quint64 bruch = r % 1000000;
        if (bruch) {
            *p++ = dezimal;
            int stellen = 6;
            while (bruch % 10 == 0)
                bruch /= 10, --stellen;
            for (int i = stellen - 1; i >= 0; --i, bruch /= 10)
                p[i] = char('0' + bruch % 10);
            p += stellen;
        }
        return int(p - anfang);
    }
    // Huge or not finite: rare enough for the C library.
    char t[400];
    int n = std::snprintf(t, sizeof t, "%.6f", a);
    if (n < 0 || n >= int(sizeof t)) n = 0;
    const char* punkt = static_cast<const char*>(std::memchr(t, '.', size_t(n)));
    if (punkt) {
        while (n > 0 && t[n - 1] == '0')
            --n;
        if (t[n - 1] == '.') --n;
    }
    for (int i = 0; i < n && i < 38; ++i)
        *p++ = t[i] == '.' ? dezimal : t[i];
    return int(p - anfang);
}

void zweistellig(std::string& s, int v) {
    s.push_back(char('0' + v / 10));
    s.push_back(char('0' + v % 10));
}

// Days since 1970-01-01 to year, month, day (proleptic Gregorian).
void zivilAusTagen(qint64 z, int& j, int& m, int& t) {
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    t = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    j = int(yoe + era * 400 + (m <= 2));
}

// A number text holds the divider when divider and decimal character are both ",", and it begins
// with the blank of its sign position, which a blank divider would split off as an empty cell. In
// these two formats numbers are quoted; their text stays as it is.
bool ZahlZitiert(const ExportFormat& f) { return f.trenner == f.dezimal || f.trenner == ' '; }

// A cell a spreadsheet would run as a formula: it starts with "=", "+", "@", a tab, a carriage
// return, or a "-" that does not begin a number.
bool FormelGefahr(const QString& t) {
    if (t.isEmpty()) return false;
    const QChar c = t.front();
    if (c == u'=' || c == u'+' || c == u'@' || c == u'\t' || c == u'\r') return true;
    if (c != u'-') return false;
    return t.size() < 2 || t[1] < u'0' || t[1] > u'9';
}

// A text cell: in quotes, a quote inside doubled, a possible formula neutralised by an apostrophe,
// so a reader gets back exactly one cell with exactly that text.
void ExportTextzelleAnhaengen(std::string& s, const QString& t) {
    s.push_back(Q);
    if (FormelGefahr(t)) s.push_back('\'');
    const QByteArray u = t.toUtf8();
    for (char c : u) {
        s.push_back(c);
        if (c == Q) s.push_back(Q);
    }
    s.push_back(Q);
}

// The comment's lines; a line break at its very end closes the last line rather than opening one.
QStringList KommentarZeilen(const QString& kommentar) {
    QString k = kommentar;
    k.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (k.endsWith(u'\n')) k.chop(1);
    if (k.isEmpty()) return {};
    return k.split(u'\n');
}

class Schreiber {
public:
    Schreiber(QIODevice& dev, const ExportFormat& f)
        : dev_(dev), f_(f), zahlZitiert_(ZahlZitiert(f)) {
        s_.reserve(kBlock + 4096);
    }

    void roh(const std::string& t) { s_ += t; }
    void zitiert(const QString& t) { ExportTextzelleAnhaengen(s_, t); }
    void d() { s_.push_back(f_.trenner); }
    void e() { s_ += f_.zeilenende.toStdString(); }
    void zahl(double x) {
        char t[48];
        if (!zahlZitiert_) {
            s_.append(t, size_t(zahlSchreiben(t, x, f_.dezimal)));
            return;
        }
        t[0] = Q;
        int n = 1 + zahlSchreiben(t + 1, x, f_.dezimal);
        t[n++] = Q;
        s_.append(t, size_t(n));
    }
    void ganzzahl(quint64 v) {
        char t[24];
        s_.append(t, size_t(ganzzahlSchreiben(t, v)));
    }

    // A logger time in ISO 8601 with "Z" (the UTC column).
    void utc(double logger) {
        s_.push_back(Q);
        IsoAnhaengen(s_, NormalzeitEinordnen(logger).utc, 0, true);
        s_.push_back(Q);
    }

    // A date serial in logger time, written in the chosen date format as PC clock time.
    void datum(double logger) {
        if (f_.datum == ExportDatum::IsoVersatz || f_.datum == ExportDatum::IsoUtc) {
            const Zeitpunkt p = NormalzeitEinordnen(logger);
            const bool inUtc = f_.datum == ExportDatum::IsoUtc;
            s_.push_back(Q);
            IsoAnhaengen(s_, inUtc ? p.utc : p.ort, p.versatz, inUtc);
            s_.push_back(Q);
            return;
        }
        const double t = NormalzeitZuOrtszeit(logger);
        if (f_.datum == ExportDatum::Zahl) {
            zahl(t);
            return;
        }
        const qint64 sek = SerialSekunden(t);
        qint64 tag = sek / 86400, rest = sek % 86400;
        if (rest < 0) rest += 86400, --tag;
        if (f_.datum == ExportDatum::Text) {
            if (tag != letzterTag_ || tagText_.empty()) {
                letzterTag_ = tag;
                tagText_ = DatumText(double(tag)).toStdString();
                zeittrenner_ = Region().Zeittrenner.toStdString();
            }
            s_.push_back(Q);
            s_ += tagText_;
            s_.push_back(Q);
            d();
            s_.push_back(Q);
            zweistellig(s_, int(rest / 3600));
            s_ += zeittrenner_;
            zweistellig(s_, int(rest / 60 % 60));
            s_ += zeittrenner_;
            zweistellig(s_, int(rest % 60));
            s_.push_back(Q);
            return;
        }
        int j, m, tg;
        zivilAusTagen(tag - 25569, j, m, tg);
        char b[32];
        const int n = std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:%02d", j, m, tg, int(rest / 3600),
                                    int(rest / 60 % 60), int(rest % 60));
        s_.push_back(Q);
        s_.append(b, size_t(std::max(n, 0)));
        s_.push_back(Q);
    }

    bool leeren(bool immer) {
        if (!ok_ || (!immer && s_.size() < kBlock)) return ok_;
        ok_ = GanzSchreiben(dev_, s_.data(), qint64(s_.size()));
        s_.clear();
        return ok_;
    }

private:
    QIODevice& dev_;
    const ExportFormat& f_;
    const bool zahlZitiert_;
    std::string s_;
    bool ok_ = true;
    qint64 letzterTag_ = 0;
    std::string tagText_, zeittrenner_;
};

void gitterSchreiben(Schreiber& w, const QList<GitterZeile>& zeilen) {
    for (const GitterZeile& z : zeilen) {
        if (!z.sichtbar) continue;
        w.d();
        for (const QString& zelle : z.zellen) {
            w.zitiert(zelle);
            w.d();
        }
        w.e();
    }
    w.e();
}

} // namespace

bool ZeitbasisImKopf(const ExportFormat& f) {
    return f.utcSpalte || f.datum == ExportDatum::IsoVersatz || f.datum == ExportDatum::IsoUtc;
}

char TrennerZeichen(int spaltentrenner) {
    switch (spaltentrenner) {
    case 0:
        return ',';
    case 1:
        return '\t';
    case 3:
        return ' ';
    default:
        return ';';
    }
}

QByteArray ZeilenendeBytes(int zeilenende) {
    QByteArray e;
    if (zeilenende & 1) e += '\r';
    if (zeilenende & 2) e += '\n';
    return e;
}

ExportFormat ExportFormatAus(const ExportEinstellungen& e) {
    ExportFormat f;
    f.trenner = TrennerZeichen(e.Spaltentrenner);
    f.dezimal = e.Dezimalpunkt == 1 ? ',' : '.';
    f.zeilenende = ZeilenendeBytes(e.Zeilenende);
    // Only a stored -1 (true) selects a text format; the dialog reads the flags the same way.
    f.datum = e.DatumsformatUnix == -1 ? ExportDatum::JahrMonatTag
              : e.Datumsformat == -1   ? ExportDatum::Text
                                       : ExportDatum::Zahl;
    if (e.DatumsformatIso == 1) f.datum = ExportDatum::IsoVersatz;
    if (e.DatumsformatIso == 2) f.datum = ExportDatum::IsoUtc;
    f.bom = e.BOM != 0;
    return f;
}

void ExportZahlAnhaengen(QByteArray& ziel, double x, char dezimal) {
    char t[48];
    ziel.append(t, zahlSchreiben(t, x, dezimal));
}

QString ExportZahlText(double x, char dezimal) {
    QByteArray b;
    ExportZahlAnhaengen(b, x, dezimal);
    return QString::fromLatin1(b);
}

bool ExportSchreiben(QIODevice& dev, const LoggerDaten& d, const QString& fensterTitel, const ExportFormat& f,
                     const Fortschritt& fortschritt) {
    Schreiber w(dev, f);
    // The byte-order mark tells spreadsheets that the text is UTF-8 ("°C", Czech letters).
    if (f.bom) w.roh("\xEF\xBB\xBF");
    const bool text = f.datum == ExportDatum::Text;
    const int S = d.P_Daten_Serien();
    const qint32 N = d.P_Daten_Datensaetze();

    w.zitiert(LeseText(931) + G.ProgrammKennung + u' ' + G.ProgrammVersion);
    w.e();
    w.zitiert(LeseText(961) + fensterTitel);
    w.e();
    w.e();
    // Each comment line is one cell, so a divider or quote typed into the comment shifts nothing.
    const QStringList kommentar = KommentarZeilen(d.Kommentar);
    for (const QString& zeile : kommentar) {
        w.zitiert(zeile);
        w.e();
    }
    if (kommentar.isEmpty()) w.e();
    w.e();
    if (f.geraeteAngaben) {
        w.zitiert(LeseText(919));
        w.d();
        w.zitiert(IDText(d.ID));
        w.e();
        w.zitiert(LeseText(918));
        w.d();
        w.zitiert(d.P_LoggerTyp());
        w.e();
        const double zehner = std::floor(d.ProgVersion / 10.0);
        w.zitiert(LeseText(935));
        w.d();
        w.zitiert(QString::number(zehner, 'f', 0) + u'.' +
                  QString::number(d.ProgVersion - 10.0 * zehner, 'g', 15));
        w.e();
        w.e();
    }
    w.zitiert(LeseText(907));
    w.d();
    w.ganzzahl(quint64(std::max(N, 0)));
    w.e();
    w.zitiert(LeseText(904));
    w.d();
    w.datum(d.Kopf().Start);
    w.e();
    w.zitiert(LeseText(905));
    w.d();
    w.datum(d.Kopf().Stopp);
    w.e();
    if (text) w.e();
    if (ZeitbasisImKopf(f)) {
        // Which clock the times were read on, so a reader can place them on the time line.
        w.zitiert(LeseText(1952));
        w.d();
        w.zitiert(ZeitzonenName());
        w.e();
        w.zitiert(LeseText(1953));
        w.d();
        w.zitiert(LeseText(f.datum == ExportDatum::IsoVersatz ? 1954 : f.datum == ExportDatum::IsoUtc ? 1955 : 1962));
        w.e();
        w.e();
    }
    if (f.geraeteAngaben) {
        gitterSchreiben(w, EinstellungsZeilen(d));
        gitterSchreiben(w, InfoZeilen(d));
    }

    w.zitiert(LeseText(908));
    w.d();
    w.zitiert(LeseText(909));
    if (text) {
        w.d();
        w.zitiert(LeseText(910));
    }
    if (f.utcSpalte) {
        w.d();
        w.zitiert(LeseText(1958));
    }
    if (d.LoggerBezeichner)
        for (int s = 1; s <= S; ++s) {
            w.d();
            w.zitiert(d.Kanal[s - 1].Bezeichner);
        }
    w.e();
    w.d();
    if (text) w.d();
    if (f.utcSpalte) w.d();
    for (int s = 1; s <= S; ++s) {
        w.d();
        w.zitiert(u'[' + d.Kanal[s - 1].Einheit + u']');
    }
    w.e();

    // Error texts are looked up once per series and code, not once per value.
    QHash<int, std::string> fehlertexte;
    const qint32 schritt = std::max<qint32>(1, N / 100);
    for (qint32 i = 1; i <= N; ++i) {
        w.ganzzahl(quint64(i));
        w.d();
        w.datum(d.P_Daten_T(i));
        if (f.utcSpalte) {
            w.d();
            w.utc(d.P_Daten_T(i));
        }
        const double* y = d.Datensatz(i);
        for (int s = 0; s < S; ++s) {
            w.d();
            if (y[s] > FehlerwertgrenzeExport) {
                const int code = FehlerCode(y[s]);
                auto it = fehlertexte.find(code);
                if (it == fehlertexte.end()) {
                    std::string zelle;
                    ExportTextzelleAnhaengen(zelle, FehlerwertText(y[s]));
                    it = fehlertexte.insert(code, zelle);
                }
                w.roh(it.value());
            } else {
                w.zahl(y[s]);
            }
        }
        w.e();
        if (i % schritt == 0) {
            if (!w.leeren(false)) return false;
            if (fortschritt) fortschritt(int(qint64(i) * 100 / N));
        }
    }
    return w.leeren(true);
}

bool DateiExport(const LoggerDaten& d, const QString& fensterTitel, const QString& exportName,
                 const ExportFormat& f, const Fortschritt& fortschritt) {
    if (fortschritt) fortschritt(0);
    // Written aside and then put in place: an old, longer file leaves nothing behind, and a failed
    // export does not destroy the previous one.
    QSaveFile datei(exportName);
    SchreibFehler fehler;
    const bool geschrieben = datei.open(QIODevice::WriteOnly) && ExportSchreiben(datei, d, fensterTitel, f, fortschritt);
    if (!SaveFileAbschliessen(datei, &fehler, geschrieben)) {
        const int n = intern::Fehlernummer(fehler.art, exportName) ? intern::Fehlernummer(fehler.art, exportName) : 57;
        Meldung(Laufzeitfehlertext(n, fehler.text), MB_OK + MB_ICONWARNING, fensterTitel);
        return false;
    }
    return true;
}

} // namespace kv
