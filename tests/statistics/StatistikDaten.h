#pragma once
// A small data file for the statistics tests: six records ten minutes apart from 1 March 2026
// 12:00, series 1 in °C (1 decimal, alarm limits 18 and 25, one error value), series 2 in %RH
// (no decimals, no limits).
//
//   record  1     2     3     4      5     6
//   °C      20.0  25.0  30.0  error  15.0  22.0   -> 5 values: min 15.0 (record 5), max 30.0 (3),
//                                                    mean 22.4, deviation sqrt(125.2 / 4) = 5.59,
//                                                    above 25: 2 records, below 18: 1 record
//   %RH     40    50    60    70     80    90     -> mean 65, deviation sqrt(1750 / 5) = 18.71

#include "data/DatenFixture.h"

namespace statistik {

inline double start() { return kv::SerialAusDatum(2026, 3, 1, 12, 0, 0); }

// The fixture's device texts with the bus library's code of "%RH" (3) added.
class Texte : public fixture::FesteTexte {
public:
    QString EinheitTextIn(int code, int offset) const override {
        return code == 3 ? QStringLiteral("%RH") : fixture::FesteTexte::EinheitTextIn(code, offset);
    }
};

inline kv::LoggerDaten daten() {
    kv::LoggerDaten d = fixture::beispiel(2, 6, true);
    kv::DatenKopf k = d.Kopf();
    k.Zyklus = 600;
    k.Start = start();
    d.FILE_SetDaten(k);
    d.FILE_DatenRedimensionieren();
    const double werte[6][2] = {{20, 40}, {25, 50}, {30, 60}, {16352 + 2, 70}, {15, 80}, {22, 90}};
    for (int i = 1; i <= 6; ++i)
        for (int s = 1; s <= 2; ++s) d.SetzeY(s, i, werte[i - 1][s - 1]);
    kv::KanalDaten c = fixture::beispiel(2, 1).Kanal[0];
    c.DP = 1;
    c.Bezeichner = QStringLiteral("Cold room");
    kv::KanalDaten h = fixture::beispiel(2, 1).Kanal[1];
    h.DP = 0;
    h.EinheitCode = 3;
    h.Bezeichner = QStringLiteral("Humidity");
    d.FILE_SetKanal(1, c, kv::ErweitertAusKanal(c));
    d.FILE_SetKanal(2, h, kv::ErweitertAusKanal(h));
    kv::KanalAlarm a;
    a.MinVorhanden = true;
    a.MinGrenze = 18;
    a.MaxGrenze = 25;
    d.FILE_SetAlarm(1, a);
    d.FILE_SetAlarm(2, kv::KanalAlarm{});
    d.KanalTexteAktualisieren();
    return d;
}

} // namespace statistik
