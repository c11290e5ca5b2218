/*
 * Turns a SeriesView and its SeriesStatistics into the texts of one row of the statistics table,
 * and converts the activation energy between typed text and a number. StatisticsRow starts with
 * every column set to "---" and fills only the figures that exist.
 */
#include "statistics/StatisticsText.h"

#include "data/LoggerDaten.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

#include <cmath>

namespace kv {

namespace {
const QString Nothing = QStringLiteral("---");
} // namespace

QStringList StatisticsHeadings() {
    // Twelve headings, one per StatisticsColumn in the enum's order.
    return {LeseText(1651), LeseText(1652), LeseText(1653), LeseText(1654), LeseText(1655), LeseText(1656),
            LeseText(1657), LeseText(1658), LeseText(1659), LeseText(1660), LeseText(1661), LeseText(1662)};
}

QString StatisticsValue(const SeriesView& s, double v) {
    const QString zahl = ZahlMitStellen(v, s.decimals);
    // The number goes with a space and the trimmed unit; a series without a unit shows the bare
    // number.
    return s.unit.trimmed().isEmpty() ? zahl : zahl + u' ' + s.unit.trimmed();
}

QString StatisticsTime(double loggerTime) { return DatumZeitText(NormalzeitZuOrtszeit(loggerTime)); }

QStringList StatisticsRow(const SeriesView& s, const SeriesStatistics& r) {
    QStringList t(StatisticsColumns, Nothing);
    t[ColumnSeries] = s.name;
    // The counts are always shown, even when they are 0.
    t[ColumnCount] = QString::number(r.count);
    t[ColumnErrors] = QString::number(r.errors);
    if (r.hasValues()) {
        t[ColumnMinimum] = StatisticsValue(s, r.minimum);
        t[ColumnMinimumTime] = StatisticsTime(r.minimumTime);
        t[ColumnMaximum] = StatisticsValue(s, r.maximum);
        t[ColumnMaximumTime] = StatisticsTime(r.maximumTime);
        t[ColumnMean] = StatisticsValue(s, r.mean);
    }
    if (r.hasDeviation()) t[ColumnDeviation] = StatisticsValue(s, r.deviation);
    if (r.hasLimits) {
        // DauerText is trimmed so the columns carry no padding.
        t[ColumnAbove] = DauerText(r.secondsAbove).trimmed();
        t[ColumnBelow] = DauerText(r.secondsBelow).trimmed();
    }
    if (r.hasMkt) t[ColumnMkt] = StatisticsValue(s, r.mkt);
    return t;
}

bool ActivationEnergyFromText(const QString& text, double& kJPerMol) {
    QString t = text.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v <= 0) return false;
    kJPerMol = v;
    return true;
}

QString ActivationEnergyText(double kJPerMol) {
    QString t = QString::number(kJPerMol, 'g', 10);
    // Up to 10 significant digits, shown with the regional decimal separator.
    return t.replace(u'.', Region().Dezimaltrenner);
}

} // namespace kv
