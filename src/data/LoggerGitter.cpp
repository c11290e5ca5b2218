/*
 * Builds the rows of the logger window's settings grid and info grid from a LoggerDaten alone, one
 * caption column (two in the info grid) followed by one column per channel. The number of channel
 * columns is P_Serien capped by the size of the channel table, and further capped by the alarm and
 * extended tables where those are read, so no index runs past a table. Each row also carries a
 * visibility flag: a row is hidden when no shown channel has that setting, or when the logger
 * family or the first channel rules it out.
 */
#include "data/LoggerGitter.h"

#include "data/GeraeteTexte.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

namespace kv {

namespace {

// Negative P_Serien counts as 0, and the result never exceeds Kanal.size(): P_Serien 4 with 3
// channel entries gives 3 columns.
int kanalZahl(const LoggerDaten& d) {
    return int(std::min<qsizetype>(std::max(d.P_Serien, 0), d.Kanal.size()));
}

// Alarm captions are the shared prefix text, one blank, then the caption text k.
QString alarmText(int k) {
    return LeseText(936) + u' ' + LeseText(k);
}

// A kind of -38 (KeineMessart) or a blank text both show as "---".
QString artText(qint32 code, const QString& text) {
    if (code == KeineMessart || text.trimmed().isEmpty()) return QStringLiteral("---");
    return text;
}

} // namespace

// The cast to unsigned makes the shift logical, so an ID with the top bit set still yields its
// family: 0x98112345 >> 20 gives 0x981, where a signed shift would sign-extend.
bool IstSchnittstellenLogger(qint32 id) {
    const quint32 familie = quint32(id) >> 20;
    return familie == 0x381 || familie == 0x981;
}

QList<GitterZeile> EinstellungsZeilen(const LoggerDaten& d) {
    // Alarm and Erweitert may be shorter than Kanal, so every table indexed below bounds the
    // column count.
    const int n = std::min<qsizetype>(kanalZahl(d), std::min(d.Alarm.size(), d.Erweitert.size()));
    QList<GitterZeile> z(7);
    z[0].zellen << LeseText(914);
    z[1].zellen << alarmText(938);
    z[2].zellen << alarmText(937);
    z[3].zellen << alarmText(939);
    z[4].zellen << LeseText(858);
    z[5].zellen << LeseText(855);
    z[6].zellen << LeseText(856);
    bool hoehe = false;
    for (int i = 0; i < n; ++i) {
        const KanalDaten& k = d.Kanal[i];
        const KanalAlarm& a = d.Alarm[i];
        const KanalErweitert& e = d.Erweitert[i];
        z[0].zellen << (k.Bezeichner.trimmed().isEmpty() ? QStringLiteral("---") : k.Bezeichner);
        z[1].zellen << ZahlMitStellen(a.MinGrenze, k.DP) + u' ' + k.Einheit;
        z[2].zellen << ZahlMitStellen(a.MaxGrenze, k.DP) + u' ' + k.Einheit;
        // Clamping before the narrowing cast keeps large delays from wrapping: 40000 minutes shows
        // as 32767, not as a negative value.
        z[3].zellen << MinutenText(qint16(std::clamp<qint32>(a.Verzoegerung, -32768, 32767)));
        z[4].zellen << (e.HoeheVorhanden ? QString::number(e.Hoehe) + QStringLiteral(" m") : QString());
        z[5].zellen << ZahlMitStellen(e.Offset, k.DP) + u' ' + k.Einheit;
        // The slope's own format field, not the channel's DP, gives its decimal places.
        z[6].zellen << ZahlMitStellen(e.Steigung, e.SteigungFormat) + QStringLiteral(" %");
        hoehe = hoehe || e.HoeheVorhanden;
    }
    // Offset and slope rows exist only for interface loggers; the altitude row shows if at least
    // one channel has an altitude.
    const bool schnittstelle = IstSchnittstellenLogger(d.ID);
    z[4].sichtbar = hoehe;
    z[5].sichtbar = schnittstelle;
    z[6].sichtbar = schnittstelle;
    return z;
}

QList<GitterZeile> InfoZeilen(const LoggerDaten& d) {
    const int n = std::min<qsizetype>(kanalZahl(d), d.Erweitert.size());
    const GeraeteTextQuelle& texte = GeraeteTexte();
    QList<GitterZeile> z(8);
    // The caption of the first two rows depends on whether the ID is of an interface-logger
    // family.
    const QString bus = LeseText(IstSchnittstellenLogger(d.ID) ? 932 : 859);
    z[0].zellen << bus << LeseText(860);
    z[1].zellen << bus << LeseText(861);
    z[2].zellen << LeseText(862) << LeseText(864);
    z[3].zellen << LeseText(862) << LeseText(865);
    z[4].zellen << LeseText(863) << LeseText(864);
    z[5].zellen << LeseText(863) << LeseText(865);
    // The first channel alone decides whether range rows are filled and whether rows 6 and 7 carry
    // pulse or correction captions; n > 0 guards the access to Erweitert[0].
    const bool bereich = n > 0 && d.Erweitert[0].Gueltig;
    const bool puls = n > 0 && d.Erweitert[0].Pulskanal;
    z[6].zellen << LeseText(puls ? 850 : 854) << LeseText(puls ? 851 : 855);
    z[7].zellen << LeseText(puls ? 850 : 854) << LeseText(puls ? 853 : 856);

    bool abweichend = false;
    for (int i = 0; i < n; ++i) {
        const KanalDaten& k = d.Kanal[i];
        const KanalErweitert& e = d.Erweitert[i];
        z[0].zellen << QString::number(k.Adresse);
        // A channel without a stored ID gets one derived from the logger ID and its 1-based
        // channel number.
        z[1].zellen << (k.KanalID.isEmpty() ? KanalIDText(d.ID, i + 1) : k.KanalID);
        z[2].zellen << ZahlMitStellen(k.AnzeigeMin, k.DP) + QStringLiteral("...") +
                           ZahlMitStellen(k.AnzeigeMax, k.DP) + u' ' + k.Einheit;
        const QString anzeigeArt = artText(k.MessartCode, k.Messart);
        z[3].zellen << anzeigeArt;
        // Without a reported range every channel still adds an empty cell to rows 4 to 7, so each
        // row keeps one cell per channel.
        if (!bereich) {
            for (int r = 4; r < 8; ++r)
                z[r].zellen << QString();
            continue;
        }
        const QString bereichText = ZahlMitStellen(e.BereichMin, e.BereichDP) + QStringLiteral("..") +
                                    ZahlMitStellen(e.BereichMax, e.BereichDP) + u' ' +
                                    texte.EinheitText(e.BereichEinheitCode);
        const QString bereichArt = e.BereichMessartCode == KeineMessart
                                       ? QStringLiteral("---")
                                       : texte.MessartText(e.BereichMessartCode);
        z[4].zellen << bereichText;
        z[5].zellen << bereichArt;
        // The range rows are worth showing only if some channel's measuring range or kind differs
        // from its display range or kind.
        if (anzeigeArt != bereichArt || d.P_AnzeigeBereich(i + 1) != bereichText) abweichend = true;
        if (e.Pulskanal) {
            z[6].zellen << QString::number(e.Pulse) + u' ' + LeseText(852);
            z[7].zellen << QString::number(e.Zeitraum) + u' ' + LeseText(870);
        } else {
            // A unit stands one blank after its number, as everywhere else in the grids and the table.
            z[6].zellen << ZahlMitStellen(e.Offset, k.DP) + u' ' + k.Einheit;
            z[7].zellen << ZahlMitStellen(e.Steigung, e.SteigungFormat) + QStringLiteral(" %");
        }
    }
    // Correction rows are shown only when the device reported a range, some channel has
    // corrections, and the first channel's offset (or slope) cannot be changed.
    z[4].sichtbar = z[5].sichtbar = bereich && abweichend;
    const bool korrektur = bereich && d.KorrekturVorhanden;
    z[6].sichtbar = korrektur && !d.Erweitert[0].OffsetAenderbar;
    z[7].sichtbar = korrektur && !d.Erweitert[0].SteigungAenderbar;
    return z;
}

} // namespace kv
