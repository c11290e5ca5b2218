/*
 * Computes the settings and information rows of the window's pages from the data held: caption
 * cells first, then one cell per series up to the header's series count, capped by the channel
 * table. A value the channel lacks shows as "---". The settings rows hide the altitude row when no
 * channel has an altitude, and hide offset and slope unless the window has corrections. The info
 * rows cover address, ID, display and measuring range and kind, with no correction rows.
 */
#include "data/fenster/GitterZeilen.h"

#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

namespace kv {

namespace {
const QString kLeer = QStringLiteral("---");

// Range text as "min .. max unit", both ends with dp decimal places.
QString bereich(double min, double max, qint32 dp, const QString& einheit) {
    return ZahlMitStellen(min, dp) + QStringLiteral(" .. ") + ZahlMitStellen(max, dp) + QStringLiteral(" ") + einheit;
}
} // namespace

QList<SeitenZeile> EinstellungsZeilen(const LoggerDaten& d) {
    const int s = d.P_Daten_Serien();
    QList<SeitenZeile> z(7);
    const QString alarm = LeseText(936) + u' ';
    const QStringList koepfe{LeseText(914), alarm + LeseText(938), alarm + LeseText(937), alarm + LeseText(939),
                             LeseText(858), LeseText(855), LeseText(856)};
    for (int r = 0; r < 7; ++r) z[r].zellen << koepfe[r];
    bool hoehe = false;
    // The loop runs over the header's series count, but stops early at the end of the channel
    // table.
    for (int k = 1; k <= s && k <= d.Kanal.size(); ++k) {
        const KanalDaten& kd = d.Kanal[k - 1];
        const KanalAlarm& a = d.Alarm[k - 1];
        const KanalErweitert& e = d.Erweitert[k - 1];
        const QString einheit = kd.Einheit;
        // A channel without a designation is labelled by its channel ID.
        z[0].zellen << (kd.Bezeichner.isEmpty() ? kd.KanalID : kd.Bezeichner);
        z[1].zellen << (a.MinVorhanden ? ZahlMitStellen(a.MinGrenze, kd.DP) + u' ' + einheit : kLeer);
        z[2].zellen << (a.MinVorhanden ? ZahlMitStellen(a.MaxGrenze, kd.DP) + u' ' + einheit : kLeer);
        z[3].zellen << (a.VerzoegerungVorhanden ? MinutenText(qint16(a.Verzoegerung)) : kLeer);
        z[4].zellen << (e.HoeheVorhanden ? QString::number(e.Hoehe) + QStringLiteral(" m") : kLeer);
        // Offset and slope appear only for a channel that has corrections; the slope is formatted
        // with WertText and 4 rather than with the channel's DP.
        z[5].zellen << (e.KorrekturVorhanden ? ZahlMitStellen(e.Offset, kd.DP) : kLeer);
        z[6].zellen << (e.KorrekturVorhanden ? WertText(e.Steigung, 4) : kLeer);
        hoehe = hoehe || e.HoeheVorhanden;
    }
    z[4].sichtbar = hoehe;
    // Visibility follows the window-wide correction flag, not each channel's.
    z[5].sichtbar = z[6].sichtbar = d.KorrekturVorhanden;
    return z;
}

QList<SeitenZeile> InfoZeilen(const LoggerDaten& d) {
    const int s = d.P_Daten_Serien();
    // The same family test as the interface-logger check: the ID's top 12 bits, read unsigned,
    // equal to 0x381 or 0x981.
    const quint32 familie = quint32(d.ID) >> 20;
    const QString bus = LeseText(familie == 0x381 || familie == 0x981 ? 932 : 859);
    QList<SeitenZeile> z(6);
    // Both caption columns are filled row by row from these two parallel arrays.
    const QString spalte0[] = {bus, bus, LeseText(862), LeseText(862), LeseText(863), LeseText(863)};
    const int spalte1[] = {860, 861, 864, 865, 864, 865};
    for (int r = 0; r < 6; ++r) z[r].zellen << spalte0[r] << LeseText(spalte1[r]);
    for (int k = 1; k <= s && k <= d.Kanal.size(); ++k) {
        const KanalDaten& kd = d.Kanal[k - 1];
        const KanalErweitert& e = d.Erweitert[k - 1];
        z[0].zellen << QString::number(kd.Adresse);
        z[1].zellen << kd.KanalID;
        z[2].zellen << bereich(kd.AnzeigeMin, kd.AnzeigeMax, kd.DP, kd.Einheit);
        z[3].zellen << kd.Messart;
        // Measuring range and kind come only from a valid extended record, else "---".
        z[4].zellen << (e.Gueltig ? bereich(e.BereichMin, e.BereichMax, e.BereichDP, e.BereichEinheit) : kLeer);
        z[5].zellen << (e.Gueltig ? e.BereichMessart : kLeer);
    }
    return z;
}

} // namespace kv
