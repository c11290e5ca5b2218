/*
 * Turns a diagram's series into the form the statistics code takes, and shows the result in a
 * modeless window. DiagrammStatistikReihen walks every group and series of the diagram's model. It
 * takes values and times from each series' shared data and, through quellDaten, takes limits and
 * scale from the source window while that window is still open. The window computes again in
 * aktualisieren when it is built and on each ZustandGeaendert signal of the diagram, always over
 * the diagram's current Tmin to Tmax. groesseAnpassen sizes the window once, after the first fill,
 * so that the rows and columns it measures already exist.
 */
#include "analysis/DiagrammStatistik.h"

#include "analysis/DiagrammControl.h"
#include "analysis/DiagrammUebergabe.h"
#include "loggerfenster/frm_Logger.h"
#include "shell/core/Texte.h"
#include "shell/ui/Fenstertabellen.h"
#include "statistics/LoggerSeries.h"
#include "statistics/StatisticsSettings.h"
#include "statistics/StatisticsText.h"
#include "statistics/ui/StatisticsTable.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QScreen>
#include <QScrollBar>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

namespace {
// Finds the data behind a series' source. For art 0 it looks up a logger window by slot; for any
// other art it searches the sources that WeitereKurvenQuellen lists, matching both art and slot.
// It returns null when nothing matches, and callers then fall back to what the series itself
// carries.
const LoggerDaten* quellDaten(int art, int slot) {
    if (art != 0) {
        // Function windows and other sources: their series as one data set.
        if (WeitereKurvenQuellen())
            for (const WeitereKurvenQuelle& q : WeitereKurvenQuellen()())
                if (q.art == art && q.modul == slot) return q.daten;
        return nullptr;
    }
    auto& t = Fenstertabellen::instanz();
    // A slot outside the table, or a free one, gives null before the table entry is touched.
    if (slot <= 0 || slot > t.letzterLoggerSlot() || t.loggerFrei(slot)) return nullptr;
    // The slot's window must really be a logger window; any other window type gives null.
    auto* f = dynamic_cast<frm_Logger*>(t.logger(slot));
    return f ? &f->Daten() : nullptr;
}
} // namespace

// Series are listed group by group and series by series, so the rows of the statistics follow the
// diagram's group and series numbering.
QList<SeriesView> DiagrammStatistikReihen(const DiagrammControl& d) {
    QList<SeriesView> l;
    const DiagrammModell& m = d.modell();
    for (int g = 1; g <= m.NumGroups(); ++g) {
        for (int s = 1; s <= m.NumSeries(g); ++s) {
            const Kurve* k = m.kurve(g, s);
            SeriesView v;
            // Limits, decimals, scale and measuring type of the source channel.
            const LoggerDaten* quelle = quellDaten(k->art, k->modul);
            // Channels count from 1; a series whose channel the source no longer has is treated
            // like a series without a source.
            const bool kanalDa = quelle && k->kanal >= 1 && k->kanal <= quelle->Kanal.size();
            // Only a logger channel gets the full view from LoggerSeries; function-window series
            // and series without a source get only a temperature scale.
            if (kanalDa && k->art == 0) {
                v = LoggerSeries(*quelle, k->kanal);
            } else {
                // Calculated series have no alarm limits; a dew point is no temperature to store at.
                const bool taupunkt = kanalDa && quelle->Kanal[k->kanal - 1].MessartCode == MessartTaupunkt;
                v.temperature = taupunkt ? TemperatureScale::None : TemperatureScaleOfUnit(k->einheit);
            }
            v.name = k->name;
            v.unit = k->einheit;
            // A decimals value of -1 means unknown, so the view keeps the decimals it already
            // holds.
            if (k->stellen >= 0) v.decimals = k->stellen;
            // The view points into the series' block (basis, stride, count) instead of copying
            // values; times come from the time list when the series has one, otherwise null, with
            // start and cycle passed alongside.
            v.values = k->daten.basis;
            v.stride = k->daten.schritt;
            v.count = k->daten.anzahl;
            v.start = k->daten.start;
            v.cycleSeconds = k->daten.zyklusSek;
            v.times = k->daten.zeitListe ? k->daten.zeitListe->data() : nullptr;
            l.append(v);
        }
    }
    return l;
}

frm_DiagrammStatistik::frm_DiagrammStatistik(DiagrammControl& diagramm, QWidget* eltern)
    : QDialog(eltern), diagramm_(diagramm) {
    setObjectName(QStringLiteral("frm_DiagrammStatistik"));
    setModal(false);
    // Closing the window, including through the Close button's rejected signal, destroys it.
    setAttribute(Qt::WA_DeleteOnClose);
    bereich_ = new QLabel(this);
    bereich_->setObjectName(QStringLiteral("lbl_Bereich"));
    kopieren_ = new QPushButton(LeseText(1672), this);
    kopieren_->setObjectName(QStringLiteral("btn_Kopieren"));
    tabelle_ = new StatisticsTable(this);
    auto* oben = new QHBoxLayout;
    oben->addWidget(bereich_, 1);
    oben->addWidget(kopieren_);
    auto* knoepfe = new QDialogButtonBox(this);
    QPushButton* schliessen = knoepfe->addButton(LeseText(105), QDialogButtonBox::RejectRole);
    schliessen->setObjectName(QStringLiteral("btn_Schliessen"));
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* v = new QVBoxLayout(this);
    v->addLayout(oben);
    v->addWidget(tabelle_, 1);
    v->addWidget(knoepfe);
    connect(kopieren_, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(tabelle_->text()); });
    // Zoom, pan, new data and removed series all end in a changed state of the diagram.
    connect(&diagramm_, &DiagrammControl::ZustandGeaendert, this, &frm_DiagrammStatistik::aktualisieren);
    // The table is filled before it is sized, because groesseAnpassen measures the filled rows and
    // columns.
    aktualisieren();
    groesseAnpassen();
}

// Opens wide enough for every column (no sideways scrolling), within the screen.
void frm_DiagrammStatistik::groesseAnpassen() {
    ensurePolished();
    tabelle_->ensurePolished();
    QHeaderView* kopf = tabelle_->horizontalHeader();
    QHeaderView* zeilen = tabelle_->verticalHeader();
    // Sections are fitted to their contents first, so that the sums below are the sizes the table
    // really needs.
    kopf->resizeSections(QHeaderView::ResizeToContents);
    zeilen->resizeSections(QHeaderView::ResizeToContents);
    int breite = zeilen->sizeHint().width() + 2 * tabelle_->frameWidth();
    for (int c = 0; c < tabelle_->columnCount(); ++c)
        if (!tabelle_->isColumnHidden(c)) breite += kopf->sectionSize(c);
    int hoehe = kopf->sizeHint().height() + 2 * tabelle_->frameWidth();
    for (int r = 0; r < tabelle_->rowCount(); ++r) hoehe += zeilen->sectionSize(r);
    // Room for a vertical scroll bar, should the rows outgrow the window later.
    breite += tabelle_->verticalScrollBar()->sizeHint().width();
    const QMargins m = layout()->contentsMargins();
    // rest is the height the dialog needs beyond the table: the range label, the buttons and the
    // margins.
    const int rest = sizeHint().height() - tabelle_->sizeHint().height();
    // The size is at least 600 by 200 pixels and at most 90% of the screen's free area; for
    // example, a table 1500 pixels wide on a screen 1280 pixels wide gives a width of 1152.
    QSize ziel(std::max(600, breite + m.left() + m.right()), std::max(200, hoehe + rest));
    if (const QScreen* s = screen()) ziel = ziel.boundedTo(s->availableGeometry().size() * 9 / 10);
    resize(ziel);
}

void frm_DiagrammStatistik::aktualisieren() {
    // The title is set again on every update so that it follows the diagram's title.
    setWindowTitle(LeseText(1668) + QStringLiteral(": ") + diagramm_.Titel());
    const double von = diagramm_.Tmin(), bis = diagramm_.Tmax();
    const QList<SeriesView> reihen = DiagrammStatistikReihen(diagramm_);
    const QList<SeriesStatistics> r =
        ComputeStatistics(reihen, StatisticsRange::between(von, bis), StoredActivationEnergy());
    tabelle_->fill(reihen, r);
    // Without any record in the diagram there is no time range, so a different text replaces the
    // range.
    bereich_->setText(diagramm_.modell().HatDaten() ? LeseText(1670).arg(StatisticsTime(von), StatisticsTime(bis))
                                                    : LeseText(2051));
}

} // namespace kv
