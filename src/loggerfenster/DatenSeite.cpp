/*
 * Builds and drives a logger window's data page. The constructor makes an information grid plus a
 * frame that holds the table, a vertical scroll bar and an alarm legend, and routes bar, wheel and
 * paging keys to a refill. ZeigeTabelle fills the information grid and sizes the columns; the
 * first time, it also writes headings and measures every error value. The table has only as many
 * rows as fit its height. ZeilenFuellen takes the first record from the scroll state sbl_ and
 * writes the records from daten_, so setzeDaten must come before the page is shown. Anordnen
 * places the widgets, then bereichEinrichten sets the scroll range from the record count and the
 * row count.
 */
#include "loggerfenster/DatenSeite.h"

#include "data/LoggerDaten.h"
#include "loggerfenster/Gitter.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "shell/core/ZeitBasis.h"
#include "shell/ui/Twips.h"
#include "shell/ui/frm_WaitProgress.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>
#include <cmath>

namespace kv {

namespace {

// Rounds to the nearest integer. A tie follows the current floating-point rounding mode, which by
// default goes to even, so 2.5 gives 2 and 13.5 gives 14.
qint32 runden(double x) {
    return qint32(std::nearbyint(x));
}

// Short date and long time of a logger time stamp, shown in the PC's clock time.
QString datumOrtszeit(double t) {
    return DatumText(NormalzeitZuOrtszeit(t));
}
// In the hour the clock showed twice (autumn), the time carries its UTC offset so both passes read apart.
QString zeitOrtszeit(double t) {
    return ZeitTextEindeutig(t);
}

// Black is the normal value colour. Red marks a value at or above its channel's upper alarm limit,
// and blue one at or below its lower limit. The legend samples use the same two colours.
const QColor kRot(Qt::red), kBlau(Qt::blue), kSchwarz(Qt::black);

} // namespace

// The table and the bar start hidden. ZeigeTabelle takes a hidden table as the sign that headings
// and column widths must still be built.
DatenSeite::DatenSeite(QWidget* eltern) : QWidget(eltern) {
    info_ = new Gitter(3, 2, this);
    info_->setObjectName(QStringLiteral("grd_DatenInfo"));
    rahmen_ = new QWidget(this);
    rahmen_->setObjectName(QStringLiteral("frm_Daten"));
    tabelle_ = new Gitter(3, 3, rahmen_);
    tabelle_->setObjectName(QStringLiteral("grd_Daten"));
    tabelle_->hide();
    bar_ = new QScrollBar(Qt::Vertical, rahmen_);
    bar_->setObjectName(QStringLiteral("sb_DatenLong"));
    bar_->hide();
    legende_ = new QFrame(rahmen_);
    legende_->setObjectName(QStringLiteral("frm_Legende0"));
    legende_->setFrameShape(QFrame::StyledPanel);
    auto* lay = new QGridLayout(legende_);
    lay->setContentsMargins(tx(60), ty(30), tx(60), ty(30));
    lay->setVerticalSpacing(0);
    for (int i = 0; i < 2; ++i) {
        auto* muster = new QLabel(QStringLiteral("1234"), legende_);
        QPalette p = muster->palette();
        p.setColor(QPalette::WindowText, i == 0 ? kRot : kBlau);
        muster->setPalette(p);
        legendeText_[i] = new QLabel(legende_);
        lay->addWidget(muster, i, 0);
        lay->addWidget(legendeText_[i], i, 1);
    }
    lay->setColumnStretch(1, 1);
    legende_->hide();
    keineDaten_ = new QLabel(this);
    keineDaten_->setObjectName(QStringLiteral("lbl_noData0"));
    keineDaten_->hide();

    // The thumb is dragged: scroll events. Arrow and track clicks and the end of a drag: change events.
    connect(bar_, &QScrollBar::valueChanged, this, [this](int) {
        // Only balkenAenderung calls SBL_Geaendert; a drag in progress refills the rows without
        // it.
        if (bar_->isSliderDown())
            balkenScroll();
        else
            balkenAenderung();
    });
    // Releasing the thumb also changes the value, so the end of a drag goes through
    // balkenAenderung once more.
    connect(bar_, &QScrollBar::sliderReleased, this, [this] { balkenAenderung(); });
    // A wheel turn over the table moves the bar like its arrows, three records a notch.
    connect(tabelle_, &Gitter::radGedreht, this, [this](int achtel) {
        // With a standard wheel notch of 120, this gives 3 single steps. A delta under 40 gives
        // none, because integer division drops it. A positive delta scrolls towards the first
        // record.
        const int schritte = achtel / 40;
        for (int i = 0; i < std::abs(schritte); ++i)
            bar_->triggerAction(schritte < 0 ? QAbstractSlider::SliderSingleStepAdd
                                             : QAbstractSlider::SliderSingleStepSub);
    });
    connect(tabelle_, &Gitter::blaettern, this, [this](QAbstractSlider::SliderAction aktion) {
        if (!bar_->isVisible()) return;
        // Ctrl+Home/End go to the first and the last record directly: on a scaled bar a jump of
        // the bar's own would be counted in bar units.
        if (aktion == QAbstractSlider::SliderToMinimum || aktion == QAbstractSlider::SliderToMaximum) {
            emit aktivitaet();
            const bool ende = aktion == QAbstractSlider::SliderToMaximum;
            // While sbl_.max is negative, the bar's own maximum is used for the end instead.
            SBL_WertSetzen(sbl_, ende ? (sbl_.max >= 0 ? sbl_.max : bar_->maximum()) : sbl_.min);
            ZeilenFuellen();
            return;
        }
        bar_->triggerAction(aktion);
    });
    // A right click or a click in either grid is passed on as this page's own signal.
    for (Gitter* g : {info_, tabelle_}) {
        connect(g, &Gitter::rechtsklick, this, &DatenSeite::rechtsklick);
        connect(g, &Gitter::angeklickt, this, &DatenSeite::aktivitaet);
    }
    info_->move(tx(100), ty(100));
}

void DatenSeite::TexteSetzen() {
    info_->setzeText(0, 0, LeseText(907));
    info_->setzeText(1, 0, LeseText(904));
    info_->setzeText(2, 0, LeseText(905));
    info_->setToolTip(LeseText(331));
    tabelle_->setToolTip(LeseText(330));
    legende_->setToolTip(LeseText(332));
    legendeText_[0]->setText(LeseText(343) + QStringLiteral(" >= ") + LeseText(936) + u' ' + LeseText(937));
    legendeText_[1]->setText(LeseText(343) + QStringLiteral(" <= ") + LeseText(936) + u' ' + LeseText(938));
    legende_->adjustSize();
    keineDaten_->setText(LeseText(778));
    keineDaten_->adjustSize();
    // The table is built 3 by 3, so this holds at once. The three fixed headings are rewritten in
    // the current language.
    if (tabelle_->rowCount() >= 2 && tabelle_->columnCount() >= 3) {
        tabelle_->setzeText(0, 0, LeseText(908));
        tabelle_->setzeText(0, 1, LeseText(909));
        tabelle_->setzeText(0, 2, LeseText(910));
    }
}

void DatenSeite::KeineDatenZeigen(bool zeigen) {
    keineDaten_->move(tx(100), ty(200));
    keineDaten_->setVisible(zeigen);
    // The hint takes the place of the empty information grid instead of running across it.
    info_->setVisible(!zeigen);
}

// The height left for rows inside the frame, less the horizontal bar's height while that bar is
// forced on.
int DatenSeite::tabellenHoehe() const {
    const bool querBalken = tabelle_->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
    return tabelle_->height() - 2 * tabelle_->frameWidth() -
           (querBalken ? tabelle_->horizontalScrollBar()->sizeHint().height() : 0);
}

// The first row height is taken off for the heading, and the rest divided by the row height. For
// example, height 300 and rows of 20 give 280/20 + 0.3 = 14.3, so 14 rows. A partly visible last
// row counts once about a fifth of it fits. The result is never below the 2 heading rows.
int DatenSeite::sichtbareZeilen() const {
    const int h0 = tabelle_->verticalHeader()->defaultSectionSize();
    const int h2 = h0;
    return std::max(2, int(runden(double(tabellenHoehe() - h0) / h2 + 0.3)));
}

// Called only from ZeigeTabelle after daten_ was checked, so it dereferences daten_ directly.
void DatenSeite::infoFuellen() {
    const LoggerDaten& d = *daten_;
    // For a readout from a recording, the text gets the recording index plus one, padded to two
    // digits: index 0 gives "#01".
    QString anzahl = QString::number(d.P_Daten_Datensaetze());
    if (d.DatenAusAufzeichnung)
        anzahl += QStringLiteral(" (") + LeseText(600) + QStringLiteral(" #") +
                  QStringLiteral("%1").arg(d.DatenAufzeichnungsIndex + 1, 2, 10, QChar(u'0')) + u')';
    // A readout that ended early: how many of the records it wanted are here.
    if (d.DatenErwartet > 0)
        anzahl += QStringLiteral(", ") + LeseTextZahl(2002, d.DatenErwartet).arg(d.P_Daten_Datensaetze());
    info_->setzeText(0, 1, anzahl);
    info_->setzeText(1, 1,
                     datumOrtszeit(d.Kopf().Start) + QStringLiteral(", ") + zeitOrtszeit(d.Kopf().Start));
    info_->setzeText(2, 1,
                     datumOrtszeit(d.Kopf().Stopp) + QStringLiteral(", ") + zeitOrtszeit(d.Kopf().Stopp));
    // A column only grows to fit its widest text plus a margin; it never shrinks here.
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 3; ++r) {
            const int noetig = info_->textBreite(info_->text(r, c)) + tx(100);
            if (noetig > info_->columnWidth(c)) info_->setColumnWidth(c, noetig);
        }
    // Three rows plus margins; the width is the sum of the columns.
    info_->resize(info_->spaltenSumme() + tx(80), 3 * info_->rowHeight(0) + ty(90));
}

void DatenSeite::spaltenBreiten() {
    const LoggerDaten& d = *daten_;
    const int rand = tx(100);
    // Column 0 fits whichever is wider: the heading or the text of the record count, which is the
    // largest record number.
    tabelle_->setColumnWidth(0, std::max(tabelle_->textBreite(LeseText(908)),
                                         tabelle_->textBreite(QString::number(d.P_Daten_Datensaetze()))) +
                                    rand);
    // Column 1 and column 2 are measured with one fixed sample date and time, not with the actual
    // data.
    const double probe = SerialAusDatum(2000, 12, 26, 12, 22, 22);
    tabelle_->setColumnWidth(1, tabelle_->textBreite(DatumText(probe)) + rand);
    const qint32 n = d.P_Daten_Datensaetze();
    // If the clock was set back between the first and the last record, times can carry a UTC
    // offset. The time column is then widened for " +00:00". With one record or none this is not
    // tested.
    const bool mitVersatz = n > 1 && UhrZurueckgestellt(d.P_Daten_T(1), d.P_Daten_T(n));
    tabelle_->setColumnWidth(2, tabelle_->textBreite(ZeitText(probe) + (mitVersatz ? QStringLiteral(" +00:00") : QString())) +
                                    rand);
}

// Two heading rows over serien + 3 columns. Record number, date and time each span both rows.
void DatenSeite::ueberschriften() {
    const LoggerDaten& d = *daten_;
    const int serien = d.P_Daten_Serien();
    tabelle_->clearSpans();
    tabelle_->setColumnCount(serien + 3);
    if (tabelle_->rowCount() < 2) tabelle_->setRowCount(2);
    for (int c = 0; c < 3; ++c)
        tabelle_->setSpan(0, c, 2, 1);
    tabelle_->setzeText(0, 0, LeseText(908));
    tabelle_->setzeText(0, 1, LeseText(909));
    tabelle_->setzeText(0, 2, LeseText(910));
    const int rand = tx(100);
    const int muster = tabelle_->textBreite(QStringLiteral("W.WWW"));
    for (int s = 1; s <= serien; ++s) {
        // Series are counted from 1 and sit in column s + 2. Kanal is indexed from 0, so s - 1.
        const int c = s + 2;
        const QString einheit = u'[' + d.P_Daten_Einheit(s) + u']';
        QString oben, unten;
        // With channel names, the name goes on top and the measurement type with its unit below.
        // Without them, the unit alone spans both rows.
        if (d.LoggerBezeichner) {
            oben = d.Kanal[s - 1].Bezeichner;
            unten = d.P_Daten_Messart(s) + QStringLiteral(" [") + d.P_Daten_Einheit(s) + u']';
        } else {
            oben = unten = einheit;
            tabelle_->setSpan(0, c, 2, 1);
        }
        tabelle_->setzeText(0, c, oben);
        tabelle_->setzeText(1, c, unten);
        // Each series column is at least as wide as the sample "W.WWW" plus the margin.
        tabelle_->setColumnWidth(
            c, std::max({tabelle_->textBreite(oben), tabelle_->textBreite(unten), muster}) + rand);
    }
    // Only cells that already have an item get centred and given the button colour.
    for (int c = 0; c < tabelle_->columnCount(); ++c)
        for (int r = 0; r < 2; ++r)
            if (QTableWidgetItem* it = tabelle_->item(r, c)) {
                it->setTextAlignment(Qt::AlignCenter);
                it->setBackground(palette().color(QPalette::Button));
            }
}

// Runs once per first showing. It visits all n × serien values behind a progress window.
void DatenSeite::formatierungsDurchgang() {
    const LoggerDaten& d = *daten_;
    const int serien = d.P_Daten_Serien();
    const qint32 n = d.P_Daten_Datensaetze();
    // The progress window is unloaded at the end only if it was not already loaded before this
    // pass.
    const bool warGeladen = frm_WaitProgress::geladen();
    frm_WaitProgress& p = frm_WaitProgress::instanz();
    p.setWindowTitle(LeseText(261));
    p.ProgressBar()->setRange(0, 100);
    p.ProgressBar()->setValue(0);
    p.ProgressBar()->show();
    p.show();
    for (int s = 1; s <= serien; ++s) {
        const int kopf = tabelle_->textBreite(tabelle_->text(0, s + 2));
        // A column narrower than its heading plus 100 is widened to the heading plus 120.
        if (tabelle_->columnWidth(s + 2) < kopf + tx(100)) tabelle_->setColumnWidth(s + 2, kopf + tx(120));
    }
    // Every value is visited once; an error code widens its column to the error's text.
    std::vector<int> breite(size_t(serien), 0);
    // Text widths are cached per whole error code, so each code's text is measured once, however
    // often it occurs.
    QHash<int, int> textBreiten;
    const qint64 gesamt = qint64(n) * serien;
    // Progress is updated about a hundred times. For example, n = 250 gives a step of 2, and
    // record 100 shows 40 %.
    const qint32 schritt = std::max<qint32>(1, n / 100);
    for (qint32 i = 1; i <= n; ++i) {
        const double* satz = d.Datensatz(i);
        for (int s = 0; s < serien; ++s) {
            const double v = satz[s];
            // A NaN also fails this test and is skipped.
            if (!(v > FehlerwertgrenzeExport)) continue;
            const int code = int(std::floor(v));
            auto it = textBreiten.find(code);
            if (it == textBreiten.end())
                it = textBreiten.insert(code, tabelle_->textBreite(FehlerwertText(v)) + tx(100));
            breite[size_t(s)] = std::max(breite[size_t(s)], it.value());
        }
        if (i % schritt == 0 && gesamt > 0) {
            p.ProgressBar()->setValue(int(qint64(i) * 100 / n));
            // User input is left out, so clicks cannot act on the page while the pass still runs.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
    // Error widths only widen columns, never narrow them. Series s in this 0-based loop is column
    // s + 3.
    for (int s = 0; s < serien; ++s)
        if (breite[size_t(s)] > tabelle_->columnWidth(s + 3))
            tabelle_->setColumnWidth(s + 3, breite[size_t(s)]);
    if (!warGeladen) frm_WaitProgress::entladen();
}

int DatenSeite::tabellenBreite() const {
    return tabelle_->spaltenSumme() + tx(50) + 2 * tabelle_->frameWidth() + bar_->sizeHint().width();
}

int DatenSeite::infoBreite() const {
    return info_->width();
}

// With no data or unloaded data, table, legend and bar are hidden. The scroll range is still set
// for the record count, which is 0 without data.
void DatenSeite::ZeigeTabelle(bool legendeAn) {
    legendeAn_ = legendeAn;
    if (!daten_ || !daten_->DatenGeladen) {
        tabelle_->hide();
        legende_->hide();
        bar_->hide();
        bereichEinrichten(false);
        return;
    }
    infoFuellen();
    spaltenBreiten();
    // Headings, the formatting pass and placing are done when the table is hidden or headings were
    // never written. Later calls only refresh the information grid, the column widths and the
    // rows.
    const bool erstesMal = tabelle_->isHidden() || !ueberschriftenGesetzt_;
    if (erstesMal) ueberschriften();
    ZeilenFuellen();
    if (erstesMal) {
        formatierungsDurchgang();
        tabelle_->resize(tabelle_->spaltenSumme() + tx(50), tabelle_->height());
        rahmen_->resize(std::max(rahmen_->width(), tabellenBreite()), rahmen_->height());
        bar_->move(tabelle_->geometry().right() + 1, tabelle_->y());
        tabelle_->show();
        bar_->show();
        legendeAnordnen(legendeAn);
        ueberschriftenGesetzt_ = true;
        // Filled once more after the table's width changed, it was shown and the bar was placed.
        ZeilenFuellen();
    }
    bereichEinrichten(false);
}

void DatenSeite::ZeilenFuellen() {
    // Without daten_ or without the three fixed columns there is nothing to fill.
    if (!daten_ || tabelle_->columnCount() < 3) return;
    const LoggerDaten& d = *daten_;
    // The drag is reported to the scroll state before the position is read.
    SBL_ZiehenMelden(sbl_);
    const int zeilen = sichtbareZeilen();
    // The table holds only the rows that fit. Data rows start at index 2, after the two heading
    // rows.
    tabelle_->setzeZeilenzahl(zeilen);
    const qint32 b = SBL_WertLesen(sbl_);
    const qint32 n = d.P_Daten_Datensaetze();
    // Series beyond the table's columns are not written, so the loop stays inside the columns
    // ueberschriften made.
    const int serien = std::min<int>(d.P_Daten_Serien(), tabelle_->columnCount() - 3);
    // Repainting is switched off while every cell is rewritten and switched back on after.
    tabelle_->setUpdatesEnabled(false);
    for (int r = 2; r < zeilen; ++r) {
        // Row 2 shows record b + 1. For example, b = 40 puts record 41 in the first data row and
        // 42 below it.
        const qint32 c = b + (r - 1);
        // Rows past the last record stay empty; the position can never read beyond the data.
        if (c > n || c < 1) {
            tabelle_->zeilenLeeren(r);
            continue;
        }
        const double t = d.P_Daten_T(c);
        tabelle_->setzeText(r, 0, QString::number(c));
        tabelle_->setzeText(r, 1, datumOrtszeit(t));
        tabelle_->setzeText(r, 2, zeitOrtszeit(t));
        const double* satz = d.Datensatz(c);
        for (int s = 1; s <= serien; ++s) {
            const double v = satz[s - 1];
            QColor farbe = kSchwarz;
            QString text;
            if (IstFehlerwert(v)) {
                text = FehlerwertText(v);
            } else {
                text = ZahlMitStellen(v, d.Kanal[s - 1].DP);
                const KanalAlarm& a = d.Alarm[s - 1];
                // The upper limit is tested first, so a value that meets both limits is red.
                if (v >= a.MaxGrenze)
                    farbe = kRot;
                else if (v <= a.MinGrenze)
                    farbe = kBlau;
            }
            tabelle_->setzeText(r, s + 2, text);
            tabelle_->setzeFarbe(r, s + 2, farbe);
        }
    }
    tabelle_->setUpdatesEnabled(true);
    // The bar is set to the table's right edge and height after each fill.
    bar_->setGeometry(tabelle_->geometry().right() + 1, tabelle_->y(), bar_->sizeHint().width(),
                      tabelle_->height());
}

// Sets the bar's range so the last record can reach the bottom data row, then restores the
// previous value.
void DatenSeite::bereichEinrichten(bool nachGroesse) {
    const qint32 n = daten_ ? daten_->P_Daten_Datensaetze() : 0;
    const int h0 = tabelle_->verticalHeader()->defaultSectionSize();
    const int h2 = h0;
    const double hoehe = tabellenHoehe();
    const qint32 wert = sbl_.value;
    if (nachGroesse) {
        // For example, n = 1000 and 14 rows give a maximum of 988. Rows 2 to 13 then show records
        // 989 to 1000. The page step is the row count less 3.
        const qint32 zeilen = runden((hoehe - h0) / h2 + 0.3);
        SBL_Initialisieren(bar_, sbl_, 0, n - zeilen + 2, tabelle_->rowCount() - 3);
        SBL_WertSetzen(sbl_, wert);
        // Only the call after a resize refills the rows.
        ZeilenFuellen();
    } else {
        // This branch subtracts the unrounded row count before rounding. Its page step is the row
        // count less 2.
        const double v = (hoehe - h0) / h2 + 0.3;
        SBL_Initialisieren(bar_, sbl_, 0, runden(n - v + 2), tabelle_->rowCount() - 2);
        SBL_WertSetzen(sbl_, wert);
    }
}

void DatenSeite::legendeAnordnen(bool legendeAn) {
    legendeAn_ = legendeAn;
    // The legend is shown only when it was requested, data are loaded and the table is visible.
    const bool zeigen = legendeAn && daten_ && daten_->DatenGeladen && !tabelle_->isHidden();
    legende_->adjustSize();
    // The legend sits just below the table, at the table's left edge.
    legende_->move(tabelle_->x(), tabelle_->geometry().bottom() + 1 + ty(70));
    legende_->setVisible(zeigen);
}

void DatenSeite::Anordnen(int seitenBreite, int seitenHoehe, bool legendeAn) {
    legendeAn_ = legendeAn;
    const int oben = info_->geometry().bottom() + 1 + ty(100);
    const int links = tx(100);
    // A page narrower than the table: the table scrolls sideways, the long bar stays beside it.
    const int platz = seitenBreite > 0 ? seitenBreite - 2 * links : tabellenBreite();
    const int breite = std::min(tabellenBreite(), std::max(tx(1500), platz));
    const bool quer = breite < tabellenBreite();
    // The frame is at least 600 twips high.
    rahmen_->setGeometry(links, oben, breite, std::max(ty(600), seitenHoehe - ty(100) - oben));
    int tabHoehe = rahmen_->height() - ty(70);
    // With the legend on, its height and a gap come off the table's height.
    if (legendeAn) tabHoehe -= legende_->sizeHint().height() + ty(70);
    tabelle_->setHorizontalScrollBarPolicy(quer ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // When the table must scroll sideways, its width is the frame's width less the bar's.
    // Otherwise it is exactly as wide as its columns plus margins.
    const int tabBreite = quer ? breite - bar_->sizeHint().width()
                               : tabelle_->spaltenSumme() + tx(50) + 2 * tabelle_->frameWidth();
    tabelle_->setGeometry(0, 0, tabBreite,
                          std::max(tabHoehe, 4 * tabelle_->verticalHeader()->defaultSectionSize()));
    legendeAnordnen(legendeAn);
    // Without data the scroll range is not set up.
    if (!daten_) return;
    bereichEinrichten(true);
}

// Arrow and track clicks and the end of a drag come here. Each reports activity before the refill.
void DatenSeite::balkenAenderung() {
    emit aktivitaet();
    SBL_Geaendert(sbl_);
    ZeilenFuellen();
}

void DatenSeite::balkenScroll() {
    emit aktivitaet();
    ZeilenFuellen();
}

} // namespace kv
