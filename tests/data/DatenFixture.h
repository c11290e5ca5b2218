/*
 * Builds fixed inputs for the data-file tests: a text source with fixed unit, kind and error
 * texts, a filled-in logger data set, and the byte image of a legacy file. beispiel sets the
 * header first, then resizes the value table, then sets each series' channel, extended and alarm
 * records, and only after that writes the values. AltDatei lays out a zero-filled 999-byte legacy
 * header, appends the values, and folds every stored value into a check word that it writes at
 * offset 89 once all values are in. schreibeDatei and leseDatei move whole byte arrays to and from
 * disk, with false or an empty array on failure.
 */
#pragma once
// Small data sets and device texts shared by the data tests, and a writer of the legacy file
// layout (the program itself only reads that format).

#include "data/Binaer.h"
#include "data/DatenDatei.h"
#include "data/GeraeteTexte.h"
#include "data/LoggerDaten.h"
#include "shell/core/Zeit.h"

#include <QByteArray>
#include <QFile>
#include <cmath>

namespace fixture {

// Units 1 "°C" / "°C", 2 "%rH" / "%rF" (English / German), kinds 5 "Temperature", error texts "E<k>".
class FesteTexte : public kv::GeraeteTextQuelle {
public:
    // Delegates with offset 4096, so unit 2 reads "%rH" here; only an explicit offset of 0 gives
    // "%rF".
    QString EinheitText(int code) const override { return EinheitTextIn(code, 4096); }
    QString EinheitTextIn(int code, int offset) const override {
        if (code == 1) return QStringLiteral("°C");
        if (code == 2) return offset == 0 ? QStringLiteral("%rF") : QStringLiteral("%rH");
        return QStringLiteral("?");
    }
    QString MessartText(int code) const override {
        return code == 5 ? QStringLiteral("Temperature") : QStringLiteral("?");
    }
    QString LoggerTypText(qint32) const override { return QStringLiteral("QT-2"); }
    // Every error code k maps to "E" followed by k, e.g. 7 gives "E7", so a test can expect any
    // device error text without a table.
    QString FehlerText(int k) const override { return QStringLiteral("E%1").arg(k); }
};

// A file window's data: S series, N records, values with at most 8 decimal places.
inline kv::LoggerDaten beispiel(int S, qint32 N, bool bezeichner = true) {
    kv::LoggerDaten d;
    d.ID = 0x32012345;
    d.ProgKennung = 41;
    d.ProgVersion = 53;
    d.LoggerBezeichner = bezeichner;
    d.LoggerMemoryType = QStringLiteral("stop when memory filled");
    kv::DatenKopf k;
    k.Serien = S;
    k.Datensaetze = N;
    k.Reserve = 7;
    k.Zyklus = 300;
    k.Start = kv::SerialAusDatum(2024, 3, 30, 23, 55, 0);
    // The header goes in before FILE_DatenRedimensionieren, and both come before any SetzeY call
    // writes into the value table.
    d.FILE_SetDaten(k);
    d.FILE_DatenRedimensionieren();
    for (int s = 1; s <= S; ++s) {
        kv::KanalDaten kd;
        kd.Adresse = qint16(10 + s);
        // Odd series get unit 1 and even series unit 2, series 2 alone has no measuring type, and
        // DP cycles 1, 2, 0; series 2, for instance, has address 12, unit 2, DP 2 and display
        // range -22 to 72.5.
        kd.EinheitCode = s % 2 ? 1 : 2;
        kd.MessartCode = s == 2 ? kv::KeineMessart : 5;
        kd.DP = s % 3;
        kd.AnzeigeMin = -20 - s;
        kd.AnzeigeMax = 70.5 + s;
        kd.Bezeichner = QStringLiteral("Raum %1").arg(s);
        kd.KanalID = kv::KanalIDText(d.ID, s);
        kv::KanalErweitert e = kv::ErweitertAusKanal(kd);
        // BereichMax 100 + s differs from AnzeigeMax 70.5 + s, so a test can tell an extended
        // record read from the file (101 for series 1) from one rebuilt out of the channel record
        // (71.5).
        e.BereichMax = 100 + s;
        // Height is flagged only on series 1 and correction only on series 2, so each flag appears
        // both set and cleared.
        e.HoeheVorhanden = s == 1;
        e.Hoehe = 455;
        e.KorrekturVorhanden = s == 2;
        e.Offset = 0.25;
        e.Steigung = 1.5;
        e.SteigungFormat = 2;
        e.Zeitraum = 2108;
        e.Pulse = 12;
        kv::KanalAlarm a;
        a.MinVorhanden = true;
        a.VerzoegerungVorhanden = s == 1;
        a.MinGrenze = -5.5;
        a.MaxGrenze = 30.125;
        a.Verzoegerung = 15;
        d.FILE_SetKanal(s, kd, e);
        d.FILE_SetAlarm(s, a);
    }
    d.KanalTexteAktualisieren();
    // Values are rounded to 6 decimal places, inside the file's 8, so they come back unchanged;
    // record 1 of series 1 is 0.37 - 1.1 = -0.73.
    for (qint32 i = 1; i <= N; ++i)
        for (int s = 1; s <= S; ++s)
            d.SetzeY(s, i, std::round((i * 0.37 - s * 1.1) * 1e6) / 1e6);
    if (N >= 3 && S >= 1) d.SetzeY(1, 3, 16352 + 4); // a device error value
    // A CR LF inside the comment checks that line breaks pass through the file and the tool's
    // indented comment output.
    d.Kommentar = QStringLiteral("Kühlraum\r\nzweite Zeile");
    d.SetzeMyName(QStringLiteral("Fenster-Name"));
    return d;
}

struct AltDatei {
    // The defaults make a valid legacy file with one series and three values; tests change single
    // fields to build unusual or rejected files.
    QByteArray id = "00054321";
    QByteArray versionstext = "V2.3";
    // The blanks inside the unit text are removed on reading, which turns it into unit code 2.
    QByteArray einheit = "% r H";
    qint16 adresse = 3;
    QByteArray speicherart = "Ringspeicher";
    qint16 zyklus = 60;
    double start = kv::SerialAusDatum(2001, 5, 6, 7, 8, 0);
    double wert208 = 12.5;
    double alarmMin = -1, alarmMax = 25;
    qint16 verzoegerung = 5;
    double anzeigeMin = 0, anzeigeMax = 100;
    qint16 dp = 1;
    QByteArray bezeichner = "Keller";
    QByteArray kommentar = "  alter Kommentar  ";
    QList<double> werte = {1.5, 2.25, -3.125};
    // When set, the finished check word has its lowest bit flipped, so the file fails its check.
    bool pruefwortFalsch = false;

    QByteArray abbild() const {
        using namespace kv::binaer;
        // The header is 999 zero bytes; values follow it in 8-byte steps.
        QByteArray b(999, '\0');
        char* p = b.data();
        // Writes t cut or blank-padded to exactly n bytes at pos, e.g. "V2.3" into 10 bytes
        // becomes "V2.3" and six blanks.
        auto text = [&](qsizetype pos, const QByteArray& t, int n) {
            QByteArray f = t.left(n);
            f.append(n - f.size(), ' ');
            std::memcpy(p + pos, f.constData(), size_t(n));
        };
        std::memcpy(p, "KVF V1.0", 8);
        text(99, id, 8);
        text(137, versionstext, 10);
        text(147, einheit, 15);
        setzeI16(p + 162, adresse);
        text(164, speicherart, 30);
        setzeI16(p + 194, zyklus);
        // The record count is the number of values, 3 by default.
        setzeI32(p + 196, qint32(werte.size()));
        setzeF64(p + 200, start);
        setzeF64(p + 208, wert208);
        setzeF64(p + 216, alarmMin);
        setzeF64(p + 224, alarmMax);
        setzeI16(p + 232, verzoegerung);
        setzeF64(p + 236, anzeigeMin);
        setzeF64(p + 244, anzeigeMax);
        setzeI16(p + 252, dp);
        text(256, bezeichner, 64);
        text(322, kommentar, 200);
        kv::AltPruefwortDaten k;
        // The ID text is read as hexadecimal, "00054321" giving 0x54321; a text that is not
        // hexadecimal gives 0 here.
        k.idWert = double(id.toUInt(nullptr, 16));
        k.wert208 = wert208;
        k.zyklus = zyklus;
        k.startTag = std::floor(start);
        quint32 wort = kv::AltPruefwortKopf(k);
        for (int i = 1; i <= werte.size(); ++i) {
            // Each value is stored shifted by i times kAltWertVersatz, and the shifted number, not
            // the plain value, enters the check word.
            const double gespeichert = werte[i - 1] + i * kv::kAltWertVersatz;
            char w[8];
            setzeF64(w, gespeichert);
            b.append(w, 8);
            wort ^= kv::AltPruefwortWert(gespeichert, i);
        }
        if (pruefwortFalsch) wort ^= 1;
        // The check word is written last, after every value has been folded in.
        setzeI32(b.data() + 89, qint32(wort));
        return b;
    }
};

inline bool schreibeDatei(const QString& pfad, const QByteArray& b) {
    QFile f(pfad);
    // Succeeds only when the file opened and the whole array was written.
    return f.open(QIODevice::WriteOnly) && f.write(b) == b.size();
}

inline QByteArray leseDatei(const QString& pfad) {
    QFile f(pfad);
    // A file that cannot be opened gives an empty array, just like an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace fixture
