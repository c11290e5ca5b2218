// The legacy single-series data file (.kvf): read only.
//
// The format hides its values behind two devices: every stored value carries an offset that grows
// with its record number, and a check word over the header and all values guards the file. The
// offset factor and the check word's multipliers below are this program's own constants.

#include "data/DateiIntern.h"
#include "data/DatenDatei.h"

#include "data/GeraeteTexte.h"

#include "shell/core/Codepage.h"

#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"

#include <QFile>
#include <cmath>

namespace kv {

namespace {

using namespace binaer;

// Byte positions of the header fields. kWerte is both the header's length and where the 8-byte
// values begin, so record i starts at byte 999 + 8 * (i - 1).
constexpr qint64 kPruefwort = 89;
constexpr qint64 kID = 99;
constexpr qint64 kVersionstext = 137;
constexpr qint64 kEinheit = 147;
constexpr qint64 kAdresse = 162;
constexpr qint64 kSpeicherart = 164;
constexpr qint64 kZyklus = 194;
constexpr qint64 kDatensaetze = 196;
constexpr qint64 kStart = 200;
constexpr qint64 kPruefwert = 208;
constexpr qint64 kAlarmMin = 216;
constexpr qint64 kAlarmMax = 224;
constexpr qint64 kVerzoegerung = 232;
constexpr qint64 kAnzeigeMin = 236;
constexpr qint64 kAnzeigeMax = 244;
constexpr qint64 kDP = 252;
constexpr qint64 kBezeichner = 256;
constexpr qint64 kKommentar = 322;
constexpr qint64 kWerte = 999;

// Check word multipliers and the value addend.
constexpr double kFaktorID = 7.0;
constexpr double kFaktorPruefwert = 1000.0;
constexpr double kFaktorZyklus = 13.0;
constexpr double kFaktorStarttag = 3.0;
constexpr double kFaktorWert = 100.0;
constexpr double kSummandWert = 17.0;

// A term is the rounded product taken modulo 2^32, so any finite value gives a defined word.
quint32 term(double x) {
    // A non-finite product adds 0 to the word instead of going through an undefined conversion.
    if (!std::isfinite(x)) return 0;
    // A negative remainder is moved into range: x = -1 rounds to -1, fmod keeps -1, and the next
    // line gives 4294967295.
    double r = std::fmod(std::round(x), 4294967296.0);
    if (r < 0) r += 4294967296.0;
    return quint32(r);
}

// Only whether the whole text parses as a number counts; the parsed value is dropped.
bool istZahl(const QString& t) {
    bool ok = false;
    t.toDouble(&ok);
    return ok;
}

} // namespace

// The four header terms are combined by XOR, so their order does not matter.
quint32 AltPruefwortKopf(const AltPruefwortDaten& k) {
    return term(k.idWert * kFaktorID) ^ term(k.wert208 * kFaktorPruefwert) ^ term(k.zyklus * kFaktorZyklus) ^
           term(k.startTag * kFaktorStarttag);
}

// Stored value 1.5 at record 3 gives term(150 + 17) = 167, and 167 XOR 3 = 164.
quint32 AltPruefwortWert(double gespeichert, qint32 datensatz) {
    return term(gespeichert * kFaktorWert + kSummandWert) ^ quint32(datensatz);
}

// A text starting with "V" takes its version from the rest, with blanks removed, and identifier
// 32. Any other text takes the version from its first three characters and the identifier from
// characters 7 and 8. The first dot is then dropped, so "V2.3" gives 23, and an unparsable part
// gives 0.
void VersionstextAuswerten(const QString& text, double& version, qint32& kennung) {
    QString v, k;
    if (text.startsWith(u'V')) {
        v = text.mid(1).remove(u' ');
        k = QStringLiteral("32");
    } else {
        v = text.left(3);
        k = text.mid(6, 2).remove(u' ');
    }
    const qsizetype punkt = v.indexOf(u'.');
    if (punkt >= 0) v.remove(punkt, 1);
    version = istZahl(v) ? v.toDouble() : 0;
    kennung = istZahl(k) ? qint32(k.toDouble()) : 0;
}

// Blanks are removed before comparing, codes are tried in rising order, and the first match wins;
// no match gives 0.
qint32 EinheitSuchen(const QString& text) {
    const QString t = QString(text).remove(u' ');
    for (int i = 1; i <= 200; ++i)
        if (GeraeteTexte().EinheitTextIn(i, 4096) == t || GeraeteTexte().EinheitTextIn(i, 0) == t) return i;
    return 0;
}

int AltDateiLesen(const QString& pfad, LoggerDaten& d, const Fortschritt& f) {
    QFile datei(pfad);
    // An open failure shows text 260 and returns the error number.
    if (!datei.open(QIODevice::ReadOnly)) return intern::LaufzeitfehlerMelden(datei, 260, MB_ICONCRITICAL);
    const qint64 groesse = datei.size();
    const QByteArray kopf = datei.read(kWerte);
    if (kopf.size() < kWerte || !kopf.startsWith(kAltMagie)) return intern::UngueltigMelden();
    const char* p = kopf.constData();
    const qint32 N = i32(p + kDatensaetze);
    bool hex = false;
    // The ID is 8 hexadecimal characters; unparsable text or a zero ID makes the file invalid.
    const qint32 id = qint32(QByteArray(p + kID, 8).toUInt(&hex, 16));
    // N is checked against the limit and the file's size before 8 * N bytes are allocated; the
    // 64-bit product cannot overflow.
    if (N < 0 || N > kAltMaxDatensaetze || !hex || id == 0 || kWerte + 8 * qint64(N) > groesse)
        return intern::UngueltigMelden();

    QByteArray roh(8 * qsizetype(N), Qt::Uninitialized);
    if (datei.read(roh.data(), roh.size()) != roh.size())
        return intern::LaufzeitfehlerMelden(datei, 260, MB_ICONCRITICAL);

    DateiStaging s;
    s.Codepage = DateiCodepage();
    s.Version = 0;
    s.ID = id;
    VersionstextAuswerten(intern::FeldText(p + kVersionstext, 10, s.Codepage), s.ProgVersion, s.ProgKennung);
    s.Kopf.Serien = 1;
    s.Kopf.Datensaetze = N;
    s.Kopf.Zyklus = i16(p + kZyklus);
    s.Kopf.Start = f64(p + kStart);

    AltPruefwortDaten pk;
    pk.idWert = double(quint32(id));
    pk.wert208 = f64(p + kPruefwert);
    pk.zyklus = s.Kopf.Zyklus;
    // The check word uses only the whole days of the start date.
    pk.startTag = std::floor(s.Kopf.Start);
    quint32 wort = AltPruefwortKopf(pk);
    // The values are checked as stored, offset still included, with record numbers counted from 1.
    for (qint32 i = 1; i <= N; ++i)
        wort ^= AltPruefwortWert(f64(roh.constData() + 8 * (i - 1)), i);
    // On a mismatch nothing has yet been written into d.
    if (wort != quint32(i32(p + kPruefwort))) return intern::UngueltigMelden();

    KanalDaten k;
    k.Adresse = i16(p + kAdresse);
    k.EinheitCode = EinheitSuchen(intern::FeldText(p + kEinheit, 15, s.Codepage));
    k.MessartCode = KeineMessart; // the legacy file keeps no measuring kind
    k.DP = i16(p + kDP);
    k.AnzeigeMin = f64(p + kAnzeigeMin);
    k.AnzeigeMax = f64(p + kAnzeigeMax);
    k.Bezeichner = intern::FeldText(p + kBezeichner, 64, s.Codepage);
    k.KanalID = KanalIDText(id, 1);
    KanalAlarm a;
    a.MinVorhanden = true;
    a.VerzoegerungVorhanden = true;
    a.MinGrenze = f64(p + kAlarmMin);
    a.MaxGrenze = f64(p + kAlarmMax);
    a.Verzoegerung = i16(p + kVerzoegerung);
    s.Kanal = {k};
    s.Alarm = {a};
    s.Erweitert = {ErweitertAusKanal(k)};
    s.LoggerBezeichner = !k.Bezeichner.isEmpty();
    s.LoggerMemoryType = binaer::Dekodieren(p + kSpeicherart, 30, s.Codepage);
    s.Kommentar = intern::FeldText(p + kKommentar, 200, s.Codepage).trimmed();
    s.Name = k.Bezeichner;

    // Passing false skips zeroing, because the loop below fills all N values.
    DateiKopfUebernehmen(d, s, false);
    d.DateiFormatVersion = 0;
    double* w = d.Werte().data();
    // Progress is reported every hundredth of the records, with a step of at least 1; N = 250
    // gives step 2.
    const qint32 schritt = std::max<qint32>(1, N / 100);
    for (qint32 i = 1; i <= N; ++i) {
        // The offset is record number × kAltWertVersatz and is removed before rounding to 8
        // places, so record 8192 loses exactly 1.0.
        w[i - 1] = AufAchtStellen(f64(roh.constData() + 8 * (i - 1)) - double(i) * kAltWertVersatz);
        if (f && i % schritt == 0) f(int(qint64(i) * 100 / N));
    }
    // The channel records are committed after the values, as DateiKanaeleUebernehmen expects.
    DateiKanaeleUebernehmen(d, s);
    return 0;
}

} // namespace kv
