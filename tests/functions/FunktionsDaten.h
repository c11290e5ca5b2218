#pragma once
// Data sets for the function tests: a humidity and a temperature series whose values a test can
// compute back, on a chosen cycle.

#include "data/LoggerDaten.h"
#include "shell/core/Zeit.h"

namespace funktionsdaten {

inline double feuchte(int i) { return 30.0 + (i % 50); }
inline double temperatur(int i) { return -5.0 + 0.25 * (i % 120); }

// Series 1 relative humidity in %, series 2 temperature in °C; record i (from 0) at
// 2025-01-10 08:00 + i x zyklus seconds + versatz seconds.
inline kv::LoggerDaten klima(qint32 n, qint32 zyklus, int versatzSek = 0, const QString& name = QStringLiteral("Klima")) {
    kv::LoggerDaten d;
    d.ID = 0x32012345;
    d.LoggerBezeichner = true;
    kv::DatenKopf k;
    k.Serien = 2;
    k.Datensaetze = n;
    k.Zyklus = zyklus;
    k.Start = kv::SerialAusDatum(2025, 1, 10, 8, 0, 0) + versatzSek / 86400.0;
    d.FILE_SetDaten(k);
    d.FILE_DatenRedimensionieren();
    for (int s = 1; s <= 2; ++s) {
        kv::KanalDaten kd;
        kd.Adresse = qint16(s);
        kd.Einheit = s == 1 ? QStringLiteral("%rH") : QStringLiteral("°C");
        kd.EinheitCode = s == 1 ? 2 : 1;
        kd.MessartCode = kv::KeineMessart;
        kd.DP = 1;
        kd.AnzeigeMin = 0;
        kd.AnzeigeMax = 100;
        kd.Bezeichner = s == 1 ? name + QStringLiteral(" rF") : name + QStringLiteral(" T");
        kd.KanalID = kv::KanalIDText(d.ID, s);
        d.FILE_SetKanal(s, kd, kv::ErweitertAusKanal(kd));
        d.FILE_SetAlarm(s, kv::KanalAlarm{});
    }
    for (int i = 0; i < n; ++i) {
        d.SetzeY(1, i + 1, feuchte(i));
        d.SetzeY(2, i + 1, temperatur(i));
    }
    d.DatenGeladen = true;
    return d;
}

} // namespace funktionsdaten
