#include "analysis/DiagrammStatistik.h"

#include "analysis/DiagrammControl.h"
#include "loggerfenster/frm_Logger.h"
#include "shell/core/Texte.h"
#include "shell/ui/Fenstertabellen.h"
#include "statistics/LoggerSeries.h"
#include "statistics/StatisticsSettings.h"
#include "statistics/StatisticsText.h"
#include "statistics/ui/StatisticsTable.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

namespace {
const LoggerDaten* quellDaten(int slot) {
    auto& t = Fenstertabellen::instanz();
    if (slot <= 0 || slot > t.letzterLoggerSlot() || t.loggerFrei(slot)) return nullptr;
    auto* f = dynamic_cast<frm_Logger*>(t.logger(slot));
    return f ? &f->Daten() : nullptr;
}
} // namespace

QList<SeriesView> DiagrammStatistikReihen(const DiagrammControl& d) {
    QList<SeriesView> l;
    const DiagrammModell& m = d.modell();
    for (int g = 1; g <= m.NumGroups(); ++g) {
        for (int s = 1; s <= m.NumSeries(g); ++s) {
            const Kurve* k = m.kurve(g, s);
            SeriesView v;
            // Logger windows: limits, decimals and scale of the source channel.
            const LoggerDaten* quelle = k->art == 0 ? quellDaten(k->modul) : nullptr;
            if (quelle && k->kanal >= 1 && k->kanal <= quelle->Kanal.size()) v = LoggerSeries(*quelle, k->kanal);
            else v.temperature = TemperatureScaleOfUnit(k->einheit);
            v.name = k->name;
            v.unit = k->einheit;
            if (k->stellen >= 0) v.decimals = k->stellen;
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
    setAttribute(Qt::WA_DeleteOnClose);
    bereich_ = new QLabel(this);
    bereich_->setObjectName(QStringLiteral("lbl_Bereich"));
    kopieren_ = new QPushButton(LeseText(1672), this);
    kopieren_->setObjectName(QStringLiteral("btn_Kopieren"));
    tabelle_ = new StatisticsTable(this);
    auto* oben = new QHBoxLayout;
    oben->addWidget(bereich_, 1);
    oben->addWidget(kopieren_);
    auto* v = new QVBoxLayout(this);
    v->addLayout(oben);
    v->addWidget(tabelle_, 1);
    connect(kopieren_, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(tabelle_->text()); });
    // Zoom, pan, new data and removed series all end in a changed state of the diagram.
    connect(&diagramm_, &DiagrammControl::ZustandGeaendert, this, &frm_DiagrammStatistik::aktualisieren);
    aktualisieren();
    resize(std::max(600, tabelle_->horizontalHeader()->length() + 60), 120 + 30 * std::max(2, tabelle_->rowCount()));
}

void frm_DiagrammStatistik::aktualisieren() {
    setWindowTitle(LeseText(1668) + QStringLiteral(": ") + diagramm_.Titel());
    const double von = diagramm_.Tmin(), bis = diagramm_.Tmax();
    const QList<SeriesView> reihen = DiagrammStatistikReihen(diagramm_);
    const QList<SeriesStatistics> r =
        ComputeStatistics(reihen, StatisticsRange::between(von, bis), StoredActivationEnergy());
    tabelle_->fill(reihen, r);
    bereich_->setText(diagramm_.modell().HatDaten() ? LeseText(1670).arg(StatisticsTime(von), StatisticsTime(bis))
                                                    : LeseText(2051));
}

} // namespace kv
