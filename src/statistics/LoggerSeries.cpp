#include "statistics/LoggerSeries.h"

#include "data/LoggerDaten.h"

namespace kv {

namespace {
// Unit codes of the bus library's unit table.
constexpr qint32 UnitCelsius = 1, UnitFahrenheit = 2, UnitKelvin = 25;
} // namespace

TemperatureScale TemperatureScaleOf(qint32 unitCode, const QString& unit) {
    // The unit text reads the same in every language; the code decides only where no text is known.
    const TemperatureScale nachText = TemperatureScaleOfUnit(unit);
    const QString t = unit.trimmed();
    if (nachText != TemperatureScale::None || (!t.isEmpty() && t != u"?")) return nachText;
    switch (unitCode) {
    case UnitCelsius: return TemperatureScale::Celsius;
    case UnitFahrenheit: return TemperatureScale::Fahrenheit;
    case UnitKelvin: return TemperatureScale::Kelvin;
    default: return TemperatureScaleOfUnit(unit);
    }
}

QString LoggerSeriesName(const LoggerDaten& d, int s) {
    const KanalDaten k = d.Kanal.value(s - 1);
    const QString bezeichner = k.Bezeichner.trimmed();
    if (d.LoggerBezeichner && !bezeichner.isEmpty()) return bezeichner;
    return QStringLiteral("%1 [%2]").arg(s).arg(k.Einheit);
}

SeriesView LoggerSeries(const LoggerDaten& d, int s) {
    SeriesView v;
    const KanalDaten k = d.Kanal.value(s - 1);
    v.name = LoggerSeriesName(d, s);
    v.unit = k.Einheit;
    v.decimals = GueltigeDP(k.DP);
    // The mean kinetic temperature is about the temperature goods are kept at: a dew point has a
    // temperature's unit but is none.
    v.temperature = k.MessartCode == MessartTaupunkt ? TemperatureScale::None : TemperatureScaleOf(k.EinheitCode, k.Einheit);
    if (s - 1 < d.Alarm.size()) {
        const KanalAlarm& a = d.Alarm[s - 1];
        // A channel whose limits are both 0 has none set: no time counts as beyond them.
        v.hasLimits = a.MinGrenze != 0 || a.MaxGrenze != 0;
        v.upperLimit = a.MaxGrenze;
        v.lowerLimit = a.MinGrenze;
    }
    const qint32 n = d.P_Daten_Datensaetze();
    if (n > 0 && s >= 1 && s <= d.P_Daten_Serien()) {
        v.values = d.Werte().data() + (s - 1);
        v.count = n;
        v.stride = d.P_Daten_Serien();
    }
    v.start = d.Kopf().Start;
    v.cycleSeconds = d.Kopf().Zyklus;
    return v;
}

QList<SeriesView> AllLoggerSeries(const LoggerDaten& d) {
    QList<SeriesView> l;
    for (int s = 1; s <= d.P_Daten_Serien(); ++s) l.append(LoggerSeries(d, s));
    return l;
}

} // namespace kv
