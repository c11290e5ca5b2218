/*
 * Prints reports through a QPainter on a QPrinter: a logger's records as ruled table blocks, or a
 * diagram picture below information sections for its source loggers. Positions are millimetres
 * inside the margins; the margins are added before the values go to px. beginnen must succeed
 * before anything is drawn. Header then sets the usable size and returns the band between the
 * header rule and the footer rule. ReportLogger places blocks side by side and starts a new page
 * when the next block does not fit. A process-wide observer may be told the page number after each
 * block.
 */
#include "Bericht.h"
#include "print/DruckLog.h"

#include "shell/core/DateiLesen.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "shell/core/ZeitBasis.h"
#include "shell/ui/frm_WaitProgress.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProgressBar>
#include <cmath>

namespace kv {

namespace {
// One observer serves every Bericht in the program. It is empty until SetzeBlockBeobachter sets
// it, and while empty it is never called.
std::function<void(int)>& blockBeobachter() {
    static std::function<void(int)> f;
    return f;
}

// Line widths of the drawing: the heavier one for header and footer rules, the thin one for the grid.
constexpr double kLinieDick = 0.3, kLinieDuenn = 0.15;
// Fewest millimetres a diagram picture keeps below the information blocks of its sources.
constexpr double kDiagrammMindesthoehe = 100;
// A diagram with more distinct source loggers than this is refused with a message before the
// printer is opened.
constexpr int kMaxDiagrammQuellen = 21;
constexpr int kKleinsteTabellenschrift = 5; // points
constexpr double kZellenabstand = 2;         // millimetres between the columns of the info blocks

QString seitenText(int seite) {
    // The number is formatted with a leading blank, so two blanks follow the word.
    return LeseText(948) + QStringLiteral("  ") + QString::number(seite);
}

// Rounds and splits into tens and units: 23.4 rounds to 23 and gives "2.3"; 105 gives "10.5".
QString versionText(double progVersion) {
    const int v = int(std::lround(progVersion));
    return QString::number(v / 10) + u'.' + QString::number(v - 10 * (v / 10));
}

// Picture size in millimetres from its own resolution (96 dpi when it has none).
QSizeF bildMass(const QImage& b) {
    // Dots per metre divided by 1000 gives dots per millimetre; the fallback is about 3.78. A
    // 378-pixel-wide picture without resolution data is therefore 100 mm wide.
    const double px = b.dotsPerMeterX() > 0 ? b.dotsPerMeterX() / 1000.0 : 96 / 25.4;
    const double py = b.dotsPerMeterY() > 0 ? b.dotsPerMeterY() / 1000.0 : 96 / 25.4;
    return {b.width() / px, b.height() / py};
}
} // namespace

// Passing an empty function switches the observer off again.
void SetzeBlockBeobachter(std::function<void(int)> f) { blockBeobachter() = std::move(f); }

// Widths are measured in millimetres with the printer's metrics for the given font. CRLF and LF
// both become CR, and the text is split there; empty lines stay as empty entries. Each long line
// is repeatedly cut to its longest fitting prefix and then moved back to just after the last
// space, hyphen, comma, semicolon or period, so that the break character ends the earlier line.
QStringList KommentarUmbrechen(const QString& text, double breite, const QFont& font, QPrinter& drucker) {
    const QFontMetricsF fm(font, &drucker);
    const double dpmm = drucker.resolution() / 25.4;
    auto mm = [&](const QString& t) { return fm.horizontalAdvance(t) / dpmm; };
    QStringList aus;
    QString quelle = text;
    quelle.replace(QStringLiteral("\r\n"), QStringLiteral("\r")).replace(u'\n', u'\r');
    for (const QString& zeile : quelle.split(u'\r')) {
        QString rest = zeile;
        // A line narrower than the width is kept whole. A line exactly as wide passes through the
        // loop below and is kept whole on its first pass.
        if (mm(rest) < breite) {
            aus << rest;
            continue;
        }
        while (!rest.isEmpty()) {
            if (mm(rest) <= breite) {
                aus << rest;
                break;
            }
            // The longest prefix that fits (at least one character, so a very narrow width ends).
            int n = 1;
            while (n < rest.size() && mm(rest.left(n + 1)) <= breite) ++n;
            // With "abc def" and only "abc d" fitting, n is 5. The space at index 3 gives a cut at
            // 4, so "abc " is printed and "def" is carried on. Index 0 is never taken as a break,
            // so a cut always leaves at least one character.
            int schnitt = n;
            for (int i = n - 1; i > 0; --i) {
                const QChar c = rest.at(i);
                if (c == u' ' || c == u'-' || c == u',' || c == u';' || c == u'.') {
                    schnitt = i + 1;
                    break;
                }
            }
            aus << rest.left(schnitt);
            rest = rest.mid(schnitt);
        }
    }
    return aus;
}

Bericht::Bericht(QPrinter& drucker, const DruckVorgaben& v) : drucker_(drucker), v_(v) {}

// The painter is ended here only if still active. The report methods end it themselves on their
// normal paths.
Bericht::~Bericht() {
    if (p_ && p_->isActive()) p_->end();
    delete p_;
}

// Creates a fresh painter. On failure the message names the output file, or the printer when there
// is none, and the caller must stop. dpmm_ is pixels per millimetre: at 600 dpi it is about 23.6.
// The page counter restarts at 1.
bool Bericht::beginnen(const QString& fehlerTitel) {
    p_ = new QPainter;
    if (!p_->begin(&drucker_)) {
        const QString ziel = drucker_.outputFileName().isEmpty() ? drucker_.printerName() : drucker_.outputFileName();
        Meldung(LeseText(702) + QStringLiteral("  75: ") + ziel, MB_OK + MB_ICONWARNING, fehlerTitel);
        return false;
    }
    dpmm_ = drucker_.resolution() / 25.4;
    seite_ = 1;
    qCDebug(lcPrint).noquote() << "report to" << (drucker_.outputFileName().isEmpty() ? drucker_.printerName() : drucker_.outputFileName())
                               << "at" << drucker_.resolution() << "dpi";
    return true;
}

void Bericht::RaenderSetzen() {
    // Usable width and height in whole millimetres: the paintable rectangle minus the margins. For
    // example, 200 mm printable width with 15 and 10 mm margins gives W_ of 175.
    const QRectF druckbar = drucker_.pageLayout().paintRect(QPageLayout::Millimeter);
    W_ = std::round(druckbar.width() - v_.links - v_.rechts);
    H_ = std::round(druckbar.height() - v_.oben - v_.unten);
}

// Uses the metrics set by the latest fontSetzen, so a measurement taken before a font change does
// not match the text printed after it.
double Bericht::breite(const QString& t) const { return fm_.horizontalAdvance(t) / dpmm_; }

double Bericht::TH() const { return fm_.height() / dpmm_; }

// y is the top of the text line. Adding the ascent puts the baseline one ascent lower, so the text
// hangs below y.
void Bericht::text(double x, double y, const QString& t) {
    p_->drawText(QPointF(px(x + v_.links), px(y + v_.oben) + fm_.ascent()), t);
}

// Painter font and metrics are always changed together. The metrics are bound to the printer so
// that measurements match the printed size.
void Bericht::fontSetzen(const QFont& f) {
    p_->setFont(f);
    fm_ = QFontMetricsF(f, &drucker_);
}

void Bericht::textRechts(double xRechts, double y, const QString& t) { text(xRechts - breite(t), y, t); }

void Bericht::linie(double x1, double y1, double x2, double y2) {
    p_->drawLine(QPointF(px(x1 + v_.links), px(y1 + v_.oben)), QPointF(px(x2 + v_.links), px(y2 + v_.oben)));
}

void Bericht::setzeFont(int pt, bool fett) {
    QFont f(v_.schrift.isEmpty() ? QApplication::font().family() : v_.schrift);
    f.setPointSize(pt);
    f.setBold(fett);
    fontSetzen(f);
}

// Takes the first installed family named Courier or Courier New, compared case-insensitively.
// Otherwise it uses the configured face, or the application font if that is empty. The size is
// always 8 points.
void Bericht::kommentarFont() {
    // A fixed-pitch face keeps column layouts that users type into comments.
    QString name = v_.schrift;
    for (const QString& fam : QFontDatabase::families()) {
        const QString g = fam.toUpper();
        if (g == QStringLiteral("COURIER") || g == QStringLiteral("COURIER NEW")) {
            name = fam;
            break;
        }
    }
    QFont f(name.isEmpty() ? QApplication::font().family() : name);
    f.setPointSize(8);
    fontSetzen(f);
}

// Pictures are right-aligned to the usable width. obenBuendig decides whether y is the top or the
// bottom edge. The return value is the height drawn in millimetres, or 0 when nothing was drawn.
// Header adds this height for the top picture and subtracts it for the footer picture.
double Bericht::bildZeichnen(const QString& datei, double y, bool obenBuendig) {
    // A device or FIFO named as a picture would never finish loading.
    if (datei.isEmpty() || !IstNormaleDatei(datei)) return 0;
    const QImage b(datei);
    if (b.isNull()) return 0; // a missing or unreadable picture is left out
    const QSizeF m = bildMass(b);
    const double oben = obenBuendig ? y : y - m.height();
    p_->drawImage(QRectF(px(W_ - m.width() + v_.links), px(oben + v_.oben), px(m.width()), px(m.height())), b);
    return m.height();
}

// Returns the widest text of the column, rounded to whole millimetres, or -1 for an empty grid.
// Rows without that column count as empty text.
int Bericht::SpaltenbreiteErmitteln(const QList<GitterZeile>& gitter, int spalte) const {
    if (gitter.isEmpty()) return -1;
    double w = 0;
    for (const GitterZeile& z : gitter) w = std::max(w, breite(z.zellen.value(spalte)));
    return int(std::lround(w));
}

// y moves down one text line per visible row. Hidden rows still widen the columns but print
// nothing. versatz shifts only where the text is drawn and leaves y unchanged.
void Bericht::gitterDrucken(const QList<GitterZeile>& gitter, double& y, double versatz) {
    int spalten = 0;
    for (const GitterZeile& z : gitter) spalten = std::max<int>(spalten, z.zellen.size());
    // Each column is as wide as its widest text, not rounded down to whole millimetres, and keeps
    // a gap of its own to the next, so neighbouring cells never run into each other.
    QList<double> breiten;
    for (int c = 0; c < spalten; ++c) {
        double w = 0;
        for (const GitterZeile& z : gitter) w = std::max(w, breite(z.zellen.value(c)));
        breiten << w + kZellenabstand;
    }
    for (int r = 0; r < gitter.size(); ++r) {
        if (!gitter[r].sichtbar) continue;
        double x = 0;
        for (int c = 0; c < spalten; ++c) {
            QString t = gitter[r].zellen.value(c);
            // A caption repeated from the row above is printed once.
            if (c == 0 && r > 0 && t == gitter[r - 1].zellen.value(0)) t.clear();
            text(x, y + versatz, t);
            x += breiten[c];
        }
        y += TH();
    }
}

// The value column starts 3 mm past the width of text 919, the same indent that the ID line uses.
void Bericht::typZeile(const LoggerQuelle& q, double y) {
    const double einzug = breite(LeseText(919)) + 3;
    const QString typ = q.daten->P_LoggerTyp();
    const QString version = versionText(q.daten->ProgVersion);
    if (!typ.trimmed().isEmpty()) {
        text(0, y, LeseText(918));
        text(einzug, y, typ + u' ' + LeseText(935) + u' ' + version);
    } else {
        text(0, y, LeseText(935));
        text(einzug, y, version);
    }
}

// Recomputes the margins on each page. It draws the top picture and the title, and on the first
// page of a logger report also the comment, info and settings. It then draws the header rule and
// builds the footer upward from the bottom. ende lies just below the header rule, fussOben is the
// top of the footer, and the font is left at 8 points.
Bericht::Kopf Bericht::Header(const LoggerQuelle* logger) {
    RaenderSetzen();
    p_->setPen(QPen(Qt::black, px(kLinieDick)));
    setzeFont(12, true);
    double y = 0;
    y += bildZeichnen(v_.kopfBild, y, true);
    if (v_.titel) {
        text(0, y, logger ? logger->name : titel_);
        y += 1.1 * TH();
    }
    // Later pages of a logger report repeat only the picture and title. A diagram report passes
    // nullptr and prints titel_.
    if (logger && seite_ == 1) {
        const LoggerDaten& d = *logger->daten;
        if (v_.bemerkung) {
            kommentarFont();
            QString k = d.P_DatenKommentar();
            while (!k.isEmpty() && k.back().isSpace()) k.chop(1);
            if (!k.isEmpty()) {
                const QStringList zeilen = KommentarUmbrechen(k, W_, p_->font(), drucker_);
                for (const QString& z : zeilen) {
                    text(0, y, z);
                    y += TH();
                }
            }
        }
        setzeFont(8, false);
        if (v_.info || v_.einstellungen) y += 0.5 * TH();
        if (v_.info) {
            text(0, y, LeseText(919));
            text(breite(LeseText(919)) + 3, y, logger->idText);
            y += TH();
            typZeile(*logger, y);
            y += 1.5 * TH();
        }
        if (v_.einstellungen) gitterDrucken(EinstellungsZeilen(d), y, 0);
        if (v_.info) gitterDrucken(InfoZeilen(d), y, 0.5 * TH());
    }
    y += 0.5 * TH();
    linie(0, y, W_, y);
    setzeFont(8, false);
    Kopf k;
    k.ende = y + 0.01;

    // With the print date, two lines are reserved: the date line, and below it the page number
    // that seitenNummer draws at H_ minus one line.
    y = H_ - 1;
    if (v_.druckdatum) {
        y -= 2 * TH();
        textRechts(W_, y, LeseText(947) + QStringLiteral(": ") + DatumText(Jetzt()));
    } else {
        // The page number sits at the bottom; the rule must stay above it.
        y -= TH();
    }
    y -= 0.4 * TH();
    linie(0, y, W_, y);
    y -= bildZeichnen(v_.fussBild, y, false);
    k.fussOben = y;
    return k;
}

void Bericht::seitenNummer() {
    setzeFont(8, false);
    textRechts(W_, H_ - TH(), seitenText(seite_));
}

// Prints records erster to letzter inclusive. Each pass builds one block of heading rows plus as
// many records as fit in the band, then measures it. A first block that is too wide is rebuilt in
// a smaller face. A block that does not fit beside earlier ones moves to a new page; otherwise it
// is drawn and the record counter moves past it. A cancel ends the loop before the block is drawn
// and skips the statistics.
bool Bericht::ReportLogger(const LoggerQuelle& q, qint32 erster, qint32 letzter) {
    const LoggerDaten& d = *q.daten;
    frm_WaitProgress& warten = frm_WaitProgress::instanz();
    warten.setWindowTitle(LeseText(254));
    warten.ProgressBar()->setVisible(false);
    warten.setShowCancel(true);
    warten.show();
    const QString fehlerTitel = LeseText(3) + QStringLiteral(": ") + q.caption;
    auto fertig = [&](bool ok) {
        warten.ProgressBar()->setVisible(true);
        frm_WaitProgress::entladen();
        return ok;
    };
    if (!beginnen(fehlerTitel)) return fertig(false);

    const int serien = d.P_Daten_Serien();
    const int kopfzeilen = d.LoggerBezeichner ? 2 : 1;
    qint32 satz = erster;
    double x0 = 0;
    // A table wider than the page is printed in a smaller face, down to kKleinsteTabellenschrift.
    int tabellenPt = 8;
    bool neueSeite = true;
    Kopf k;
    double R = 0;
    while (satz <= letzter) {
        if (neueSeite) {
            warten.setWindowTitle(LeseText(254) + QStringLiteral(": ") + seitenText(seite_));
            k = Header(&q);
            setzeFont(tabellenPt, false);
            // The row height is the text height plus 0.5 mm above and below: a 3 mm face gives 4
            // mm rows.
            R = 0.5 + TH() + 0.5;
            neueSeite = false;
        }
        // Whole rows only: a row cut by the footer would overprint it.
        const int N = int(std::floor((k.fussOben - k.ende) / R));
        // If no more than the heading rows fit, no record could ever be printed, so the report
        // ends with a message.
        if (N <= kopfzeilen) {
            Meldung(LeseText(702) + QStringLiteral("  0: ") + LeseText(712), MB_OK + MB_ICONWARNING, fehlerTitel);
            p_->end();
            return fertig(false);
        }

        // The cells of this block, heading first.
        QList<QStringList> zellen;
        QList<QList<QColor>> farben;
        QStringList kopf{LeseText(909), LeseText(910)}, einheit{QString(), QString()};
        for (int s = 1; s <= serien; ++s) {
            // With identifiers, the identifier heads each column and a second row gives its unit.
            // Without them, a single heading row shows the unit in brackets.
            kopf << (d.LoggerBezeichner ? d.P_Bezeichner(s) : u'[' + d.P_Daten_Einheit(s) + u']');
            einheit << u'[' + d.P_Daten_Einheit(s) + u']';
        }
        zellen << kopf;
        if (kopfzeilen == 2) zellen << einheit;
        for (int i = 0; i < kopfzeilen; ++i) farben << QList<QColor>(serien + 2, Qt::black);
        qint32 r = satz;
        while (r <= letzter && zellen.size() < N) {
            const double t = NormalzeitZuOrtszeit(d.P_Daten_T(r));
            // The repeated autumn hour shows its offset, so a printed night reads without a calendar.
            QStringList z{DatumText(t), ZeitTextEindeutig(d.P_Daten_T(r))};
            QList<QColor> f(serien + 2, Qt::black);
            const double* werte = d.Datensatz(r);
            for (int s = 1; s <= serien; ++s) {
                const double v = werte[s - 1];
                // Values above FehlerwertgrenzeExport print as error text without colour. Other
                // values use the channel's decimals: red at or above the maximum limit, otherwise
                // blue at or below the minimum.
                if (v > FehlerwertgrenzeExport) {
                    z << FehlerwertText(v);
                } else {
                    z << ZahlMitStellen(v, d.Kanal[s - 1].DP);
                    const KanalAlarm& a = d.Alarm[s - 1];
                    if (v >= a.MaxGrenze)
                        f[s + 1] = Qt::red;
                    else if (v <= a.MinGrenze)
                        f[s + 1] = Qt::blue;
                }
            }
            zellen << z;
            farben << f;
            ++r;
        }

        // Lets the cancel button on the wait window be handled between blocks.
        QCoreApplication::processEvents();
        if (warten.Cancel) break;

        // Each cell's width is measured once: it sizes its column and right-aligns the value.
        QList<QList<double>> breiten;
        breiten.reserve(zellen.size());
        for (const QStringList& z : zellen) {
            QList<double> b;
            b.reserve(z.size());
            for (const QString& t : z) b << breite(t);
            breiten << b;
        }
        QList<double> kanten{0};
        for (int c = 0; c < serien + 2; ++c) {
            double w = 0;
            for (const QList<double>& b : breiten) w = std::max(w, b[c]);
            // Edges accumulate each column's widest cell plus 2 mm, rounded to whole millimetres.
            // Widths of 18.3 and 10.6 give edges 0, 20 and 33, and a right edge of 35.
            kanten << std::round(kanten.last() + 2 + w);
        }
        const double rechts = kanten.last() + 2;
        // The face only shrinks while the block would be the first on the page, one point per pass
        // down to 5. The row height changes with it, so the block is rebuilt. At 5 points it is
        // printed as it is.
        if (x0 == 0 && rechts > W_ && tabellenPt > kKleinsteTabellenschrift) {
            --tabellenPt;
            setzeFont(tabellenPt, false);
            R = 0.5 + TH() + 0.5;
            continue;
        }
        // A later block needs its width plus 4 mm of room after the blocks already placed.
        // Otherwise the page is numbered and closed, and the same records start the next page.
        if (x0 + rechts + 4 > W_ && x0 != 0) {
            // The block does not fit beside the ones already on this page.
            seitenNummer();
            drucker_.newPage();
            ++seite_;
            x0 = 0;
            neueSeite = true;
            continue;
        }

        p_->setPen(QPen(Qt::black, px(kLinieDuenn)));
        const double y0 = k.ende;
        linie(x0, y0, x0 + rechts, y0);
        for (int zeile = 0; zeile < zellen.size(); ++zeile) {
            const double y = y0 + zeile * R;
            for (int c = 0; c < zellen[zeile].size(); ++c) {
                p_->setPen(farben[zeile][c]);
                // Date and time are left-aligned 2 mm inside their column. Values are
                // right-aligned to their column's right edge, kanten[c+1].
                if (c < 2)
                    text(x0 + kanten[c] + 2, y + 0.5, zellen[zeile][c]);
                else
                    text(x0 + kanten[c + 1] - breiten[zeile][c], y + 0.5, zellen[zeile][c]);
            }
            p_->setPen(QPen(Qt::black, px(kLinieDuenn)));
            // Identifier and unit form one heading: no rule between them.
            if (!(kopfzeilen == 2 && zeile == 0)) linie(x0, y + R, x0 + rechts, y + R);
            linie(x0, y, x0, y + R);
            linie(x0 + rechts, y, x0 + rechts, y + R);
        }
        // The next block starts at this block's right edge, with no gap, and continues from the
        // first record not yet printed.
        x0 += rechts;
        satz = r;
        if (blockBeobachter()) blockBeobachter()(seite_);
    }
    if (v_.statistik && !warten.Cancel) statistikDrucken(q, erster, letzter);
    seitenNummer();
    p_->end();
    return fertig(true);
}

// Sets titel_ for the header and collects each source logger once. It prints one information
// section per source while room for the picture remains, then hands the rest of the band to the
// drawing callback. The report fails if there is no callback or it returns false.
bool Bericht::ReportDiagramm(const DiagrammQuelle& q) {
    frm_WaitProgress& warten = frm_WaitProgress::instanz();
    warten.setWindowTitle(LeseText(255));
    warten.setShowCancel(false);
    warten.ProgressBar()->setValue(10);
    warten.show();
    titel_ = q.name;
    const QString fehlerTitel = LeseText(3) + QStringLiteral(": ") + q.name;
    auto fertig = [&](bool ok) {
        frm_WaitProgress::entladen();
        return ok;
    };

    // Each logger window once, in the order its first series appears.
    QList<const LoggerQuelle*> quellen;
    for (const LoggerQuelle& s : q.serienQuellen) {
        bool bekannt = false;
        // Sources count as the same when they share one data object. Sources without data are left
        // out.
        for (const LoggerQuelle* b : quellen) bekannt = bekannt || b->daten == s.daten;
        if (!bekannt && s.daten) quellen << &s;
    }
    if (quellen.size() > kMaxDiagrammQuellen) {
        Meldung(LeseText(702) + QStringLiteral("  9: ") + QString::number(quellen.size()), MB_OK + MB_ICONWARNING,
                fehlerTitel);
        return fertig(false);
    }
    if (!beginnen(fehlerTitel)) return fertig(false);
    Kopf k = Header(nullptr);

    for (const LoggerQuelle* s : quellen) {
        // Once less than kDiagrammMindesthoehe millimetres would remain above the footer, no
        // further sections are printed, and the remaining sources are skipped.
        if (k.ende > k.fussOben - kDiagrammMindesthoehe) break;
        const LoggerDaten& d = *s->daten;
        QString kommentar = d.P_DatenKommentar();
        while (!kommentar.isEmpty() && kommentar.back().isSpace()) kommentar.chop(1);
        const bool mitKommentar = v_.bemerkung && !kommentar.isEmpty();
        double y = k.ende;
        setzeFont(8, false);
        if (v_.info || mitKommentar) {
            y += 0.5 * TH();
            // The caption line is printed only for sources that come from a file.
            if (s->datei) {
                text(0, y, s->caption);
                y += TH();
            }
            text(0, y, LeseText(919));
            text(breite(LeseText(919)) + 3, y, s->idText);
            y += 1.5 * TH();
        }
        if (v_.info) {
            y += 0.5 * TH();
            typZeile(*s, y);
        }
        if (mitKommentar) {
            kommentarFont();
            const QStringList zeilen = KommentarUmbrechen(kommentar, W_, p_->font(), drucker_);
            // Comment lines start 1.2 lines below y, but y advances only by their count in lines.
            for (int i = 0; i < zeilen.size(); ++i) text(0, y + 1.2 * TH() + i * TH(), zeilen[i]);
            y += zeilen.size() * TH();
        }
        // Here each grid row moves down one line before it is printed.
        if (v_.einstellungen) {
            setzeFont(8, false);
            y += 0.5 * TH();
            gitterDrucken(EinstellungsZeilen(d), y, TH());
        }
        if (v_.info) {
            setzeFont(8, false);
            gitterDrucken(InfoZeilen(d), y, TH());
        }
        if (v_.info || v_.einstellungen || mitKommentar) {
            y += 1.1 * TH();
            linie(0, y, W_, y);
        }
        k.ende = y;
    }

    // The picture paints its own white background: it starts a millimetre below the rule above it.
    const QRectF bild(px(v_.links), px(k.ende + 1 + v_.oben), px(W_ - 1), px(k.fussOben - k.ende - 4));
    const bool ok = q.zeichnen && q.zeichnen(*p_, bild);
    if (!ok) {
        p_->end();
        return fertig(false);
    }
    p_->end();
    // The progress bar goes from 10 at the start to 100 on success.
    warten.ProgressBar()->setValue(100);
    return fertig(true);
}

} // namespace kv
