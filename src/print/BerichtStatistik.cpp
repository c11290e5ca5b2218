// The statistics section of the table report: one block per series (its name, then each figure
// with its label), as many blocks side by side as the page width takes, on pages after the table.

#include "print/Bericht.h"

#include "shell/core/Texte.h"
#include "statistics/LoggerSeries.h"
#include "statistics/StatisticsSettings.h"
#include "statistics/StatisticsText.h"

#include <QPainter>
#include <QPrinter>

namespace kv {

void Bericht::statistikDrucken(const LoggerQuelle& q, qint32 erster, qint32 letzter) {
    const LoggerDaten& d = *q.daten;
    if (erster < 1 || letzter < erster || d.P_Daten_Serien() < 1) return;
    // Exactly the printed records: the views start at the first of them.
    QList<SeriesView> reihen = AllLoggerSeries(d);
    for (SeriesView& v : reihen) {
        v.values += qsizetype(erster - 1) * v.stride;
        v.count = letzter - erster + 1;
        v.start = d.P_Daten_T(erster);
    }
    const QList<SeriesStatistics> ergebnis = ComputeStatistics(reihen, StatisticsRange::all(), StoredActivationEnergy());
    const QStringList kopf = StatisticsHeadings();
    QList<QStringList> zeilen;
    bool temperatur = false;
    for (qsizetype k = 0; k < reihen.size(); ++k) {
        zeilen << StatisticsRow(reihen[k], ergebnis[k]);
        temperatur = temperatur || reihen[k].temperature != TemperatureScale::None;
    }
    const QString titel = LeseText(1670).arg(StatisticsTime(d.P_Daten_T(erster)), StatisticsTime(d.P_Daten_T(letzter)));

    // Block geometry in the table face: labels, then values.
    setzeFont(8, false);
    double labelBreite = 0, wertBreite = 0;
    for (int c = 1; c < StatisticsColumns; ++c) labelBreite = std::max(labelBreite, breite(kopf[c]));
    for (const QStringList& z : zeilen)
        for (int c = 0; c < StatisticsColumns; ++c) wertBreite = std::max(wertBreite, breite(z[c]));
    const double blockBreite = labelBreite + 3 + wertBreite + 8;
    const int spalten = std::max(1, int(W_ / blockBreite));
    const int zeilenJeBlock = 1 + (StatisticsColumns - 1) - (temperatur ? 0 : 1);

    Kopf k;
    double y = 0;
    int spalte = 0;
    auto neueSeite = [&] {
        seitenNummer();
        drucker_.newPage();
        ++seite_;
        k = Header(&q);
        setzeFont(10, true);
        text(0, k.ende + 1, titel);
        y = k.ende + 1 + 1.6 * TH();
        setzeFont(8, false);
        spalte = 0;
    };
    neueSeite();
    for (qsizetype r = 0; r < zeilen.size(); ++r) {
        const double hoehe = (zeilenJeBlock + 1) * TH();
        if (spalte == 0 && y + hoehe > k.fussOben && y > k.ende + 3 * TH()) neueSeite();
        const double x = spalte * blockBreite;
        setzeFont(8, true);
        text(x, y, zeilen[r][ColumnSeries]);
        setzeFont(8, false);
        double zy = y + TH();
        for (int c = 1; c < StatisticsColumns; ++c) {
            if (c == ColumnMkt && !temperatur) continue;
            text(x, zy, kopf[c]);
            text(x + labelBreite + 3, zy, zeilen[r][c]);
            zy += TH();
        }
        if (++spalte >= spalten) {
            spalte = 0;
            y += hoehe;
        }
    }
}

} // namespace kv
