/*
 * Shows the statistics page of a logger window. It offers a range choice (the default case covers
 * all records, RangeTable the typed dates and times, RangeDiagram a diagram's visible range), the
 * activation energy, a note line and a StatisticsTable. setData gives it the data and the logger
 * slot. Each change of data, texts, choice, energy or followed diagram marks the results stale but
 * recomputes them only while the page is visible; showEvent catches up on what was marked while it
 * was hidden. refresh reads the range, builds one SeriesView per series, computes all statistics
 * in one call, then fills the table and the note.
 */
#include "statistics/ui/StatisticsPage.h"

#include "data/LoggerDaten.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "shell/core/ZeitBasis.h"
#include "statistics/LoggerSeries.h"
#include "statistics/StatisticsSettings.h"
#include "statistics/StatisticsText.h"
#include "statistics/ui/StatisticsHooks.h"
#include "statistics/ui/StatisticsTable.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

namespace {
// Entries are compared in whole seconds: a typed time never carries more.
constexpr double Tolerance = 0.5 / 86400.0;
// Typed dates before it are refused in readTableRange.
constexpr double Day1990 = 32874; // 1 Jan 1990: no logger data lie before it
} // namespace

StatisticsPage::StatisticsPage(QWidget* parent) : QWidget(parent) {
    rangeBox_ = new QGroupBox(this);
    rangeBox_->setObjectName(QStringLiteral("frm_StatistikBereich"));
    choice_ = new QComboBox(rangeBox_);
    choice_->setObjectName(QStringLiteral("cmb_Bereich"));
    diagram_ = new QComboBox(rangeBox_);
    diagram_->setObjectName(QStringLiteral("cmb_Diagramm"));
    fromLabel_ = new QLabel(rangeBox_);
    toLabel_ = new QLabel(rangeBox_);
    auto box = [this](const char* name, int zeichen) {
        auto* e = new QLineEdit(rangeBox_);
        e->setObjectName(QLatin1String(name));
        // Wide enough for zeichen zeros plus 16 pixels of padding.
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QString(zeichen, u'0')) + 16);
        connect(e, &QLineEdit::editingFinished, this, [this] {
            // A finished entry recomputes only when the typed range is the one chosen.
            if (choice_->currentIndex() == RangeTable) refresh();
        });
        return e;
    };
    fromDate_ = box("txb_StartDatum", 11);
    fromTime_ = box("txb_StartZeit", 9);
    toDate_ = box("txb_StoppDatum", 11);
    toTime_ = box("txb_StoppZeit", 9);
    allButton_ = new QPushButton(rangeBox_);
    allButton_->setObjectName(QStringLiteral("btn_All"));
    energyLabel_ = new QLabel(this);
    energyBox_ = new QLineEdit(this);
    energyBox_->setObjectName(QStringLiteral("txb_Aktivierungsenergie"));
    energyBox_->setMaximumWidth(energyBox_->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 16);
    copy_ = new QPushButton(this);
    copy_->setObjectName(QStringLiteral("btn_Kopieren"));
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("lbl_Meldung"));
    // The range line is longer than a narrow window of one channel: it wraps instead of being cut.
    note_->setWordWrap(true);
    note_->hide();
    table_ = new StatisticsTable(this);

    auto* wahl = new QHBoxLayout;
    wahl->addWidget(choice_);
    wahl->addWidget(diagram_);
    wahl->addStretch(1);
    auto* grenzen = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{fromLabel_, fromDate_, fromTime_, toLabel_, toDate_, toTime_, allButton_})
        grenzen->addWidget(w);
    grenzen->addStretch(1);
    auto* g = new QVBoxLayout(rangeBox_);
    g->addLayout(wahl);
    g->addLayout(grenzen);

    auto* energie = new QHBoxLayout;
    energie->addWidget(energyLabel_);
    energie->addWidget(energyBox_);
    energie->addStretch(1);
    energie->addWidget(copy_);

    auto* v = new QVBoxLayout(this);
    v->addWidget(rangeBox_);
    v->addLayout(energie);
    v->addWidget(note_);
    v->addWidget(table_, 1);

    // Loaded before TexteSetzen, which writes it into the energy box.
    energy_ = StoredActivationEnergy();
    connect(choice_, &QComboBox::currentIndexChanged, this, [this] {
        emit aktivitaet();
        choiceChanged();
    });
    connect(diagram_, &QComboBox::activated, this, [this] { refresh(); });
    connect(allButton_, &QPushButton::clicked, this, [this] {
        allDataIntoBoxes();
        refresh();
    });
    connect(energyBox_, &QLineEdit::editingFinished, this, &StatisticsPage::takeEnergy);
    connect(copy_, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(table_->text()); });
    // A page that follows a diagram follows its zoom.
    connect(&StatisticsEvents::instance(), &StatisticsEvents::diagramsChanged, this, [this] {
        if (choice_->currentIndex() != RangeDiagram) return;
        stale_ = true;
        if (isVisible()) refresh();
    });
    // On the first call the choice list is still empty, so TexteSetzen picks index 0 with its
    // signals blocked; choiceChanged then sets the widgets to match that choice.
    TexteSetzen();
    choiceChanged();
}

void StatisticsPage::setData(const LoggerDaten* d, int loggerSlot) {
    data_ = d;
    slot_ = loggerSlot;
    dataChanged();
}

void StatisticsPage::TexteSetzen() {
    rangeBox_->setTitle(LeseText(1664));
    // Keeps the choice across a change of language; the blocker stops the refill from reaching
    // choiceChanged. An empty list (-1) gives 0.
    const int i = std::max(0, choice_->currentIndex());
    {
        const QSignalBlocker b(choice_);
        choice_->clear();
        choice_->addItems({LeseText(962), LeseText(951), LeseText(1665)});
        choice_->setCurrentIndex(i);
    }
    fromLabel_->setText(LeseText(904));
    toLabel_->setText(LeseText(905));
    allButton_->setText(LeseText(212));
    energyLabel_->setText(LeseText(1663));
    energyBox_->setText(ActivationEnergyText(energy_));
    copy_->setText(LeseText(1672));
    setToolTip(LeseText(1673));
    table_->setHeadings();
    // Only a page that has data needs recomputing.
    if (data_) stale_ = true;
    if (isVisible()) refresh();
}

void StatisticsPage::allDataIntoBoxes() {
    // Without data or records the four boxes are emptied.
    const qint32 n = data_ ? data_->P_Daten_Datensaetze() : 0;
    if (n <= 0) {
        for (QLineEdit* e : {fromDate_, fromTime_, toDate_, toTime_}) e->clear();
        return;
    }
    // The times of records 1 and n are shown as the PC's clock time.
    const double a = NormalzeitZuOrtszeit(data_->P_Daten_T(1)), b = NormalzeitZuOrtszeit(data_->P_Daten_T(n));
    fromDate_->setText(DatumText(a));
    fromTime_->setText(ZeitText(a));
    toDate_->setText(DatumText(b));
    toTime_->setText(ZeitText(b));
}

void StatisticsPage::dataChanged() {
    // New data always reset the typed range to all of it.
    allDataIntoBoxes();
    stale_ = true;
    if (isVisible()) refresh();
}

void StatisticsPage::choiceChanged() {
    const int c = choice_->currentIndex();
    for (QWidget* w : std::initializer_list<QWidget*>{fromLabel_, toLabel_, fromDate_, fromTime_, toDate_, toTime_, allButton_})
        w->setVisible(c == RangeTable);
    diagram_->setVisible(c == RangeDiagram);
    if (c == RangeDiagram) fillDiagrams();
    stale_ = true;
    if (isVisible()) refresh();
}

void StatisticsPage::fillDiagrams() {
    // The slot chosen before the refill is chosen again if it is still listed; otherwise the first
    // entry is. Without a diagramsShowing hook the list stays empty.
    const int gewaehlt = diagram_->currentData().toInt();
    const QList<DiagramRange> l = statisticsHooks().diagramsShowing ? statisticsHooks().diagramsShowing(slot_) : QList<DiagramRange>{};
    const QSignalBlocker b(diagram_);
    diagram_->clear();
    for (const DiagramRange& d : l) diagram_->addItem(d.caption, d.slot);
    const int i = diagram_->findData(gewaehlt);
    diagram_->setCurrentIndex(i >= 0 ? i : 0);
}

void StatisticsPage::takeEnergy() {
    double e = 0;
    // An invalid entry is warned about and replaced by the last valid value.
    if (!ActivationEnergyFromText(energyBox_->text(), e)) {
        Meldung(LeseText(1666), MB_OK + MB_ICONWARNING, LeseText(1650));
        energyBox_->setText(ActivationEnergyText(energy_));
        return;
    }
    // An unchanged value is neither stored nor recomputed.
    if (e == energy_) return;
    energy_ = e;
    StoreActivationEnergy(e);
    stale_ = true;
    refresh();
}

bool StatisticsPage::readTableRange(StatisticsRange& r) {
    auto fehler = [&](QLineEdit* box, const QString& text) {
        box->setFocus();
        Meldung(text, MB_OK + MB_ICONWARNING, LeseText(1650));
        return false;
    };
    // The typed times as logger time; an offset ("+01:00", "Z") may say which moment is meant.
    DatumZeitPruefung pA = PruefeDatumZeitTexte(fromTime_->text(), fromDate_->text());
    DatumZeitPruefung pB = PruefeDatumZeitTexte(toTime_->text(), toDate_->text());
    // A result code of 1950 is reported with its own text on the time box of the same end.
    if (pA.code == 1950) return fehler(fromTime_, ZeitLueckeText(pA.wert));
    if (pB.code == 1950) return fehler(toTime_, ZeitLueckeText(pB.wert));
    if (pA.code == 0 && pB.code == 0) {
        DurchgangWaehlen(pA, LeseText(1650));
        DurchgangWaehlen(pB, LeseText(1650));
        if (pB.normal < pA.normal) return fehler(toDate_, LeseText(713));
        // Each end is widened by half a second, so a from and to that name the same second still
        // include a record at that second.
        r = StatisticsRange::between(pA.normal - Tolerance, pB.normal + Tolerance);
        return true;
    }
    // Which field is wrong, and why.
    double zA = 0, zB = 0, dA = 0, dB = 0;
    // The fields are checked one at a time to name the first wrong one; a time above 1 lies beyond
    // a whole day.
    if (!ZeitAusText(fromTime_->text(), zA) || zA > 1) return fehler(fromTime_, LeseText(716));
    if (!ZeitAusText(toTime_->text(), zB) || zB > 1) return fehler(toTime_, LeseText(716));
    if (!DatumAusText(fromDate_->text(), dA) || dA <= 0) return fehler(fromDate_, LeseText(715));
    if (!DatumAusText(toDate_->text(), dB) || dB <= 0) return fehler(toDate_, LeseText(715));
    if (dA < Day1990) return fehler(fromDate_, fromDate_->text() + QStringLiteral(": ") + LeseText(717));
    if (dB < Day1990) return fehler(toDate_, toDate_->text() + QStringLiteral(": ") + LeseText(717));
    // Reached when each field reads on its own but the pair was still refused.
    return fehler(pA.code != 0 ? fromTime_ : toTime_, LeseText(716));
}

bool StatisticsPage::refresh() {
    // Cleared first, so a range that fails is not tried again on the next show.
    stale_ = false;
    note_->hide();
    StatisticsRange r = StatisticsRange::all();
    bool ok = true;
    switch (choice_->currentIndex()) {
    case RangeTable:
        // Without records there is no typed range to read, and the whole range is used.
        if (data_ && data_->P_Daten_Datensaetze() > 0) ok = readTableRange(r);
        break;
    case RangeDiagram: {
        // The list is refilled and asked for again so the chosen slot is matched against the
        // current ranges. A diagram that was closed, or no longer shows this window's series,
        // gives the note 1669 and an empty table.
        fillDiagrams();
        const QList<DiagramRange> l =
            statisticsHooks().diagramsShowing ? statisticsHooks().diagramsShowing(slot_) : QList<DiagramRange>{};
        const int slot = diagram_->currentData().toInt();
        auto it = std::find_if(l.begin(), l.end(), [slot](const DiagramRange& d) { return d.slot == slot; });
        if (it == l.end()) {
            note_->setText(LeseText(1669));
            note_->show();
            ok = false;
        } else {
            r = StatisticsRange::between(it->from, it->to);
        }
        break;
    }
    default: break;
    }
    // Data that are not loaded give no series, and so no results.
    const QList<SeriesView> reihen = data_ && data_->DatenGeladen ? AllLoggerSeries(*data_) : QList<SeriesView>{};
    // A failed range empties the table and keeps the previous range_.
    if (!ok) {
        table_->setRowCount(0);
        return false;
    }
    range_ = r;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QList<SeriesStatistics> ergebnis = ComputeStatistics(reihen, r, energy_);
    QApplication::restoreOverrideCursor();
    table_->fill(reihen, ergebnis);
    // All series of the data share their record times, so the first result stands for all; results
    // exist only when data_ is set. No record in the range while the data have records gives note
    // 1671.
    if (!ergebnis.isEmpty() && ergebnis.first().records == 0 && data_->P_Daten_Datensaetze() > 0) {
        note_->setText(LeseText(1671));
        note_->show();
    } else if (!ergebnis.isEmpty()) {
        // The note gives the times of the first and last records of the range, and their count.
        note_->setText(LeseText(1670).arg(StatisticsTime(ergebnis.first().rangeFrom), StatisticsTime(ergebnis.first().rangeTo)) +
                       QStringLiteral(" (") + QString::number(ergebnis.first().records) + u' ' + LeseText(907) + u')');
        note_->show();
    }
    return true;
}

void StatisticsPage::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Diagrams may have been opened or closed while the page was hidden, so the list is rebuilt
    // before any stale results are recomputed.
    if (choice_->currentIndex() == RangeDiagram) fillDiagrams();
    if (stale_) refresh();
}

} // namespace kv
