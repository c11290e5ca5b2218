// The current data file format (.kv1): reader for versions 1..4, writer for version 4.

#include "data/DateiIntern.h"
#include "data/DatenDatei.h"

#include "shell/core/Codepage.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/Meldung.h"
#include "shell/core/SicherSchreiben.h"
#include "shell/core/Texte.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <algorithm>

namespace kv {

namespace {

using namespace binaer;

// Fixed positions of the current format.
constexpr qint64 kVersion = 50;
constexpr qint64 kKommentarPos = 99;
constexpr qint64 kKommentarZeichen = 103;
constexpr qint64 kSerien = 999;
constexpr qint64 kID = 1003;
constexpr qint64 kProgVersion = 1007;
constexpr qint64 kProgKennung = 1015;
constexpr qint64 kBezeichnerFlagge = 1023;
constexpr qint64 kSpeicherart = 1025;
constexpr qint64 kKanalBasis = 1069; // + 30 k
constexpr qint64 kAlarmBasis = 1469; // + 30 k
constexpr qint64 kSerien2 = 1999;
constexpr qint64 kDatensaetze = 2003;
constexpr qint64 kReserve = 2007;
constexpr qint64 kZyklus = 2011;
constexpr qint64 kEinheitBasis = 1999;    // + 100 k
constexpr qint64 kBezeichnerBasis = 2003; // + 100 k
constexpr int kBezeichnerLaenge = 40;
constexpr qint64 kStart = 3999;
constexpr qint64 kWerte = 4007;
constexpr int kErweitertLaenge = 100;
constexpr char kEnde = 0x04;

// Values move in blocks of this many bytes: large enough for full disk speed, small enough to
// report progress and keep the rounding pass in cache.
constexpr qint64 kBlock = 4 << 20;

KanalDaten kanalLesen(const char* p) {
    KanalDaten k;
    k.EinheitCode = i32(p);
    k.MessartCode = i32(p + 4);
    k.DP = i32(p + 8);
    k.AnzeigeMin = f64(p + 12);
    k.AnzeigeMax = f64(p + 20);
    k.Adresse = i16(p + 28);
    return k;
}

void kanalSchreiben(char* p, const KanalDaten& k) {
    setzeI32(p, k.EinheitCode);
    setzeI32(p + 4, k.MessartCode);
    setzeI32(p + 8, k.DP);
    setzeF64(p + 12, k.AnzeigeMin);
    setzeF64(p + 20, k.AnzeigeMax);
    setzeI16(p + 28, k.Adresse);
}

KanalAlarm alarmLesen(const char* p) {
    KanalAlarm a;
    a.MinVorhanden = i16(p) != 0;
    a.VerzoegerungVorhanden = i16(p + 2) != 0;
    a.MinGrenze = f64(p + 4);
    a.MaxGrenze = f64(p + 12);
    a.Verzoegerung = i32(p + 20);
    return a;
}

void alarmSchreiben(char* p, const KanalAlarm& a) {
    setzeI16(p, flagge(a.MinVorhanden));
    setzeI16(p + 2, flagge(a.VerzoegerungVorhanden));
    setzeF64(p + 4, a.MinGrenze);
    setzeF64(p + 12, a.MaxGrenze);
    setzeI32(p + 20, a.Verzoegerung);
}

KanalErweitert erweitertLesen(const char* p) {
    KanalErweitert e;
    e.Gueltig = true;
    e.BereichEinheitCode = i32(p);
    e.BereichMessartCode = i32(p + 4);
    e.BereichDP = i32(p + 8);
    e.BereichMin = f64(p + 12);
    e.BereichMax = f64(p + 20);
    e.HoeheVorhanden = i16(p + 28) != 0;
    e.HoeheAenderbar = false;
    e.Hoehe = i32(p + 32);
    e.KorrekturVorhanden = i16(p + 36) != 0;
    e.Offset = f64(p + 40);
    e.Steigung = f64(p + 48);
    e.SteigungFormat = i32(p + 56);
    e.Pulskanal = i16(p + 60) != 0;
    e.Zeitraum = i32(p + 64);
    e.Pulse = i32(p + 68);
    return e;
}

void erweitertSchreiben(char* p, const KanalErweitert& e) {
    setzeI32(p, e.BereichEinheitCode);
    setzeI32(p + 4, e.BereichMessartCode);
    setzeI32(p + 8, e.BereichDP);
    setzeF64(p + 12, e.BereichMin);
    setzeF64(p + 20, e.BereichMax);
    setzeI16(p + 28, flagge(e.HoeheVorhanden));
    setzeI32(p + 32, e.Hoehe);
    setzeI16(p + 36, flagge(e.KorrekturVorhanden));
    setzeF64(p + 40, e.Offset);
    setzeF64(p + 48, e.Steigung);
    setzeI32(p + 56, e.SteigungFormat);
    setzeI16(p + 60, flagge(e.Pulskanal));
    setzeI32(p + 64, e.Zeitraum);
    setzeI32(p + 68, e.Pulse);
}

// Values arrive little-endian; on the usual hosts this is a no-op the compiler removes.
void vonLittleEndian(double* w, qsizetype n) {
    if constexpr (Q_BYTE_ORDER != Q_LITTLE_ENDIAN)
        for (qsizetype i = 0; i < n; ++i)
            w[i] = f64(reinterpret_cast<const char*>(w + i));
}

// Everything after the values: comment, name, extended records. A file cut short there keeps
// what it has: a name cut off is taken as far as it goes, missing extended records are built from
// the channel records as for the older versions; s.Maengel names what was missing.
void schwanzLesen(const QByteArray& t, qint32 version, DateiStaging& s) {
    const char* p = t.constData();
    const qsizetype n = t.size();
    qsizetype e = 0;
    while (e < n && p[e] != kEnde && p[e] != '\0')
        ++e;
    s.Kommentar = binaer::Dekodieren(p, e, s.Codepage);
    qsizetype pos = e + 1; // past the comment's end byte
    bool nameFehlt = false;
    if (pos + 2 > n) {
        // Versions before 4 may end after the comment; a version-4 file always has its name block.
        nameFehlt = version >= 4;
        pos = n;
    } else {
        const int laenge = i16(p + pos) & 0x7FFF;
        pos += 2;
        if (pos + laenge > n) {
            nameFehlt = true;
            if (laenge < 256) s.Name = binaer::Dekodieren(p + pos, n - pos, s.Codepage);
            pos = n;
        } else {
            if (laenge < 256) s.Name = binaer::Dekodieren(p + pos, laenge, s.Codepage);
            pos += laenge + 1; // name and its end byte
        }
    }
    if (nameFehlt) s.Maengel << LeseText(1255);
    int vorhanden = 0; // complete extended records in the file
    if (version >= 4) {
        const qsizetype rest = pos < n ? n - pos : 0;
        vorhanden = int(std::min<qsizetype>(s.Kopf.Serien, rest / kErweitertLaenge));
        for (int k = 0; k < vorhanden; ++k)
            s.Erweitert[k] = erweitertLesen(p + pos + k * kErweitertLaenge);
        if (vorhanden < s.Kopf.Serien) s.Maengel << LeseText(1256);
    }
    for (int k = vorhanden; k < s.Kopf.Serien; ++k)
        s.Erweitert[k] = ErweitertAusKanal(s.Kanal[k]);
}

QByteArray kopfAbbild(const LoggerDaten& d, qint64 kommentarOffset, qint32 kommentarZeichen, int cp,
                      QString* verloren) {
    const qint32 S = d.P_Daten_Serien();
    QByteArray b(kWerte, '\0');
    char* p = b.data();
    setzeI16(p, qint16(kTypTextDaten.size()));
    std::memcpy(p + 2, kTypTextDaten.constData(), size_t(kTypTextDaten.size()));
    setzeI32(p + kVersion, kAktuelleVersion);
    setzeI32(p + kKommentarPos, qint32(kommentarOffset + 1));
    setzeI32(p + kKommentarZeichen, kommentarZeichen);
    setzeI32(p + kSerien, S);
    setzeI32(p + kID, d.ID);
    setzeF64(p + kProgVersion, d.ProgVersion);
    setzeI32(p + kProgKennung, d.ProgKennung);
    setzeI16(p + kBezeichnerFlagge, flagge(d.LoggerBezeichner));
    setzeI16(p + kSpeicherart, 0);
    setzeI32(p + kSerien2, S);
    setzeI32(p + kDatensaetze, d.P_Daten_Datensaetze());
    setzeI16(p + kReserve, d.Kopf().Reserve);
    setzeI32(p + kZyklus, d.Kopf().Zyklus);
    for (int k = 1; k <= S; ++k) {
        const KanalDaten& kd = d.Kanal[k - 1];
        kanalSchreiben(p + kKanalBasis + 30 * k, kd);
        alarmSchreiben(p + kAlarmBasis + 30 * k, d.Alarm[k - 1]);
        setzeI32(p + kEinheitBasis + 100 * k, kd.EinheitCode);
        QByteArray bez = Kodieren(kd.Bezeichner, cp, verloren).left(kBezeichnerLaenge);
        bez.append(kBezeichnerLaenge - bez.size(), ' ');
        std::memcpy(p + kBezeichnerBasis + 100 * k, bez.constData(), kBezeichnerLaenge);
    }
    setzeF64(p + kStart, d.Kopf().Start);
    return b;
}

// The comment as the file holds it: the bytes that end a comment in the file become blanks (the
// reader ends the comment at either, so a typed one would cut the file apart), then the trailing
// blanks go, as the window shows it. Its length is the count in the header, so the two agree.
QString dateiKommentar(const LoggerDaten& d) {
    QString kommentar = d.Kommentar;
    kommentar.replace(QChar(kEnde), u' ').replace(QChar(u'\0'), u' ');
    qsizetype n = kommentar.size();
    while (n > 0 && kommentar[n - 1] == u' ')
        --n;
    kommentar.truncate(n);
    return kommentar;
}

QByteArray schwanzAbbild(const LoggerDaten& d, int cp, QString* verloren) {
    // An empty comment (also the single blank a file read back holds for it) is written as one
    // blank, counted 0.
    QString kommentar = dateiKommentar(d);
    if (kommentar.isEmpty()) kommentar = QStringLiteral(" ");
    QByteArray b = Kodieren(kommentar, cp, verloren);
    b.append(kEnde);
    const QByteArray name = Kodieren(d.MyName().left(MaxNamenLaenge), cp, verloren);
    char l[2];
    setzeI16(l, qint16(name.size()));
    b.append(l, 2);
    b.append(name);
    b.append(kEnde);
    const qsizetype pos = b.size();
    b.append(QByteArray(qsizetype(d.P_Daten_Serien()) * kErweitertLaenge, '\0'));
    for (int k = 0; k < d.P_Daten_Serien(); ++k)
        erweitertSchreiben(b.data() + pos + k * kErweitertLaenge, d.Erweitert[k]);
    return b;
}

// Writes the whole file image to dev; false on a write error. Characters the code page cannot
// hold are collected in *verloren.
bool schreiben(QIODevice& dev, const LoggerDaten& d, const Fortschritt& f, QString* verloren = nullptr) {
    const int cp = DateiCodepage();
    const qint64 werteBytes = qint64(d.Werte().size()) * 8;
    // Every part must go out whole: a write that cannot be completed is a failed save.
    auto ganz = [&dev](const QByteArray& b) { return GanzSchreiben(dev, b); };
    if (!ganz(kopfAbbild(d, kWerte + werteBytes, qint32(dateiKommentar(d).size()), cp, verloren))) return false;
    const char* w = reinterpret_cast<const char*>(d.Werte().data());
    QByteArray tausch;
    for (qint64 fertig = 0; fertig < werteBytes;) {
        const qint64 n = std::min(kBlock, werteBytes - fertig);
        const char* quelle = w + fertig;
        if constexpr (Q_BYTE_ORDER != Q_LITTLE_ENDIAN) {
            tausch.resize(n);
            for (qint64 i = 0; i < n; i += 8)
                setzeF64(tausch.data() + i, *reinterpret_cast<const double*>(quelle + i));
            quelle = tausch.constData();
        }
        if (!GanzSchreiben(dev, quelle, n)) return false;
        fertig += n;
        if (f) f(int(fertig * 100 / werteBytes));
    }
    return ganz(schwanzAbbild(d, cp, verloren));
}

bool pruefeSchreibbar(const LoggerDaten& d) {
    const DatenKopf& k = d.Kopf();
    return k.Serien >= 0 && k.Serien <= MaxSerien && k.Datensaetze >= 0 && (k.Serien > 0 || k.Datensaetze == 0) &&
           d.Kanal.size() >= k.Serien &&
           d.Alarm.size() >= k.Serien && d.Erweitert.size() >= k.Serien &&
           d.Werte().size() == size_t(k.Serien) * size_t(k.Datensaetze) &&
           qint64(d.Werte().size()) * 8 + kWerte < qint64(std::numeric_limits<qint32>::max());
}

} // namespace

int DatenDateiLesen(const QString& pfad, LoggerDaten& d, const Fortschritt& f) {
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) return intern::LaufzeitfehlerMelden(datei, 260, MB_ICONCRITICAL);
    d.LoggerBezeichner = false;
    const qint64 groesse = datei.size();
    const QByteArray kopf = datei.read(kWerte);
    if (kopf.size() < kVersion + 4) return intern::UngueltigMelden();
    const char* p = kopf.constData();

    DateiStaging s;
    s.Codepage = DateiCodepage();
    s.Version = i32(p + kVersion);
    if (s.Version > kAktuelleVersion) return intern::UnbekanntMelden();
    if (s.Version < 1 || kopf.size() < kWerte) return intern::UngueltigMelden();

    const qint64 kommentar = qint64(i32(p + kKommentarPos)) - 1;
    const qint32 S = i32(p + kSerien);
    const qint32 N = i32(p + kDatensaetze);
    // Records exist only as values of series: a file without series but with records would make
    // a window of up to two billion empty rows out of a few bytes.
    if (S < 0 || S > MaxSerien || N < 0 || (S == 0 && N > 0)) return intern::UngueltigMelden();
    // S <= 13 and N < 2^31: the product fits 64 bits; it must fit the file before anything is allocated.
    const qint64 werteBytes = qint64(S) * qint64(N) * 8;
    if (kWerte + werteBytes > groesse || kommentar < 0 || kommentar > groesse)
        return intern::UngueltigMelden();

    s.ID = i32(p + kID);
    s.ProgVersion = f64(p + kProgVersion);
    s.ProgKennung = i32(p + kProgKennung);
    s.LoggerBezeichner = i16(p + kBezeichnerFlagge) != 0;
    s.LoggerMemoryType = LeseText(i16(p + kSpeicherart) == 1 ? 958 : 959);
    s.Kopf.Serien = S;
    s.Kopf.Datensaetze = N;
    s.Kopf.Reserve = i16(p + kReserve);
    s.Kopf.Zyklus = i32(p + kZyklus);
    s.Kopf.Start = f64(p + kStart);
    s.Kanal.resize(S);
    s.Alarm.resize(S);
    s.Erweitert.resize(S);
    for (int k = 1; k <= S; ++k) {
        KanalDaten& kd = s.Kanal[k - 1];
        kd = kanalLesen(p + kKanalBasis + 30 * k);
        kd.KanalID = KanalIDText(s.ID, k);
        if (s.LoggerBezeichner)
            kd.Bezeichner = intern::FeldText(p + kBezeichnerBasis + 100 * k, kBezeichnerLaenge, s.Codepage);
        s.Alarm[k - 1] = alarmLesen(p + kAlarmBasis + 30 * k);
    }

    if (!datei.seek(kommentar)) return intern::LaufzeitfehlerMelden(datei, 260, MB_ICONCRITICAL);
    const QByteArray schwanz = datei.read(groesse - kommentar);
    if (schwanz.size() != groesse - kommentar)
        return intern::LaufzeitfehlerMelden(datei, 260, MB_ICONCRITICAL);
    schwanzLesen(schwanz, s.Version, s);

    DateiKopfUebernehmen(d, s, false);
    d.DateiFormatVersion = s.Version;
    if (!datei.seek(kWerte)) return intern::LaufzeitfehlerMelden(datei, 260, MB_ICONCRITICAL);
    char* ziel = reinterpret_cast<char*>(d.Werte().data());
    for (qint64 fertig = 0; fertig < werteBytes;) {
        const qint64 n = std::min(kBlock, werteBytes - fertig);
        if (datei.read(ziel + fertig, n) != n) {
            d.DatenLeeren(); // no half-filled values stay behind
            return intern::LaufzeitfehlerMelden(datei, 260, MB_ICONCRITICAL);
        }
        double* w = reinterpret_cast<double*>(ziel + fertig);
        vonLittleEndian(w, n / 8);
        for (qint64 i = 0; i < n / 8; ++i)
            w[i] = AufAchtStellen(w[i]);
        fertig += n;
        if (f) f(int(fertig * 100 / werteBytes));
    }
    DateiKanaeleUebernehmen(d, s);
    d.DateiMaengel = s.Maengel;
    if (!s.Maengel.isEmpty()) {
        // The header and the values are sound and shown; the file itself stays as it is until
        // the person saves.
        QString text = LeseText(1254);
        for (const QString& m : std::as_const(s.Maengel))
            text += QStringLiteral("\n - ") + m;
        Meldung(text, MB_OK + MB_ICONWARNING, LeseText(5));
    }
    return 0;
}

QByteArray DateiAbbild(const LoggerDaten& d) {
    QByteArray b;
    QBuffer puffer(&b);
    puffer.open(QIODevice::WriteOnly);
    if (!pruefeSchreibbar(d) || !schreiben(puffer, d, {})) return {};
    return b;
}

int DateiSpeichern(const LoggerDaten& d, const QString& pfad, bool meldungBeiFehler, const Fortschritt& f) {
    const int rc = DateiSchreiben(d, pfad, meldungBeiFehler, f);
    if (rc == 0) LetzteDateiMerken(pfad);
    return rc;
}

int DateiSchreiben(const LoggerDaten& d, const QString& pfad, bool meldungBeiFehler, const Fortschritt& f) {
    if (f) f(0);
    if (!pruefeSchreibbar(d)) {
        // More series than the fixed areas hold (or an inconsistent data set) would give a file
        // that no reader can take back; nothing is written.
        if (meldungBeiFehler) Meldung(LeseText(415), MB_OK + MB_ICONCRITICAL, LeseText(6));
        return 791;
    }
    // The new file is complete on disk before it replaces the old one, so a failed save loses nothing.
    QSaveFile datei(pfad);
    QString verloren;
    SchreibFehler fehler;
    const bool geschrieben = datei.open(QIODevice::WriteOnly) && schreiben(datei, d, f, &verloren);
    if (!SaveFileAbschliessen(datei, &fehler, geschrieben)) {
        const int n = intern::Fehlernummer(fehler.art, pfad) ? intern::Fehlernummer(fehler.art, pfad) : 57;
        const QString text = Laufzeitfehlertext(n, fehler.text);
        if (meldungBeiFehler) Meldung(text, MB_OK + MB_ICONCRITICAL, LeseText(6));
        return n;
    }
    // Saved, but not every letter could be: say which, once for the whole file.
    if (!verloren.isEmpty() && meldungBeiFehler)
        Meldung(LeseText(1257).arg(DateiCodepage()).arg(verloren), MB_OK + MB_ICONWARNING, LeseText(6));
    return 0;
}

} // namespace kv
