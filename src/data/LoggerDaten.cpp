/*
 * Holds a logger window's records and channel tables and turns their codes into display texts. The
 * values sit in one shared block sized Serien times Datensaetze, which resizing replaces or copies
 * instead of changing in place, so an older holder keeps its data. FILE_DatenRedimensionieren
 * derives the stop time and mirrors the header into the logger state. DatenDimensionieren wraps it
 * to keep the device's own state and channel descriptions, and DatenSichern and DatenZurueckholen
 * save and restore the data state as one.
 */
#include "data/LoggerDaten.h"

#include "data/GeraeteTexte.h"
#include "shell/core/Zeit.h"

#include <cmath>

namespace kv {

QString FehlerwertText(double v) {
    return GeraeteTexte().FehlerText(FehlerCode(v));
}

KanalErweitert ErweitertAusKanal(const KanalDaten& k) {
    KanalErweitert e;
    e.Gueltig = true;
    e.BereichEinheitCode = k.EinheitCode;
    e.BereichMessartCode = k.MessartCode;
    e.BereichDP = k.DP;
    e.BereichMin = k.AnzeigeMin;
    e.BereichMax = k.AnzeigeMax;
    return e;
}

// Places outside 1..8 count as none: dp 3 gives 3, and dp 9 or -1 gives 0.
int GueltigeDP(qint32 dp) {
    return dp >= 1 && dp <= 8 ? int(dp) : 0;
}

QString DezimalFormatAusDP(qint32 dp) {
    const int n = GueltigeDP(dp);
    return n == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(n, u'0');
}

QString ZahlMitStellen(double x, qint32 dp) {
    const int n = GueltigeDP(dp);
    if (std::abs(x) < 0.5 * std::pow(10.0, -n)) x = 0; // no "-0.00"
    QString t = QString::number(x, 'f', n);
    if (n > 0) t.replace(u'.', Region().Dezimaltrenner);
    return t;
}

QString IDText(qint32 id) {
    // The ID's bits as unsigned, eight upper-case hex digits padded with zeros: -1 gives FFFFFFFF,
    // 255 gives 000000FF.
    return QStringLiteral("%1").arg(quint32(id), 8, 16, QChar(u'0')).toUpper();
}

QString KanalIDText(qint32 id, int kanal) {
    const QString basis = IDText(id);
    if (kanal <= 1) return basis;
    bool dezimal = false;
    // An ID whose hex text reads as decimal is a serial number: 00123456 with kanal 3 gives
    // 00123458.
    const qint64 serie = basis.toLongLong(&dezimal, 10);
    // IDs whose hexadecimal digits are not all decimal digits do not spell a serial number; their
    // further channels simply count on in hexadecimal.
    if (!dezimal) return IDText(qint32(quint32(id) + quint32(kanal - 1)));
    // The modulo keeps eight digits: 99999999 with kanal 2 wraps to 00000000.
    const qint64 n = (serie + kanal - 1) % 100000000;
    return QStringLiteral("%1").arg(n, 8, 10, QChar(u'0'));
}

LoggerDaten::LoggerDaten() {
    FensterZuruecksetzen(0);
}

void LoggerDaten::FensterZuruecksetzen(qint16 basisadresse) {
    Info_LMA_InfosGeladen = false;
    DatenAusAufzeichnung = false;
    DatenAufzeichnungsIndex = -1;
    Info_LMA_AufzeichnungsIndex = 0;
    EinstellungenGeladen = false;
    InfoErweitertGeladen = false;
    FormSollEntladenWerden = false;
    grd_Daten_TopRow = 1;
    grd_Daten_SelectedRow = 1;
    Kanal = {KanalDaten{}};
    Erweitert = {KanalErweitert{}};
    Alarm = {KanalAlarm{}};
    Kanal[0].Adresse = basisadresse;
}

void LoggerDaten::kanalTabellenDimensionieren(int serien) {
    const int n = std::max(serien, 0);
    Kanal = QList<KanalDaten>(n);
    Erweitert = QList<KanalErweitert>(n);
    Alarm = QList<KanalAlarm>(n);
}

void LoggerDaten::FILE_DatenRedimensionieren(bool nullen) {
    // Stop is the last record's time in days: 10 records at a 60 s cycle end 9*60/86400 = 0.00625
    // days after Start; zero records give one cycle before Start.
    kopf_.Stopp = kopf_.Start + double(kopf_.Datensaetze - 1) * kopf_.Zyklus / 86400.0;
    P_Zykluszeit = kopf_.Zyklus;
    P_Serien = kopf_.Serien;
    P_Datensaetze = kopf_.Datensaetze;
    DatenErwartet = 0;
    LoggerStart = kopf_.Start;
    LoggerStopp = kopf_.Stopp;
    // assign() instead of resize(): a smaller data set gives its memory back, a larger one is
    // allocated once and zeroed.
    // A fresh block: whoever still holds the old one (a diagram) keeps it unchanged.
    werte_ = std::make_shared<Werteblock>();
    const size_t n = size_t(std::max(kopf_.Serien, 0)) * size_t(std::max(kopf_.Datensaetze, 0));
    if (nullen)
        werte_->assign(n, 0.0);
    else
        werte_->resize(n);
    // The channel tables are recreated with defaults, one entry per series; DatenDimensionieren
    // copies the previous entries back afterwards.
    kanalTabellenDimensionieren(kopf_.Serien);
}

void LoggerDaten::FILE_SetKanal(int s, const KanalDaten& k, const KanalErweitert& e) {
    // s counts from 1; a channel with a correction sets the data's flag, which no method here
    // clears.
    Kanal[s - 1] = k;
    Erweitert[s - 1] = e;
    if (e.KorrekturVorhanden) KorrekturVorhanden = true;
}

void LoggerDaten::FILE_SetAlarm(int s, const KanalAlarm& a) {
    Alarm[s - 1] = a;
}

void LoggerDaten::DatenDimensionieren(qint32 serien, qint32 datensaetze, double start, qint32 zyklus) {
    // A readout keeps the channel descriptions read from the device; only the values are new.
    const QList<KanalDaten> k = Kanal;
    const QList<KanalErweitert> e = Erweitert;
    const QList<KanalAlarm> a = Alarm;
    // The previous logger state is saved because FILE_DatenRedimensionieren overwrites P_Serien,
    // P_Datensaetze, LoggerStart and LoggerStopp.
    const qint32 serienVorher = P_Serien, datensaetzeVorher = P_Datensaetze;
    const double startVorher = LoggerStart, stoppVorher = LoggerStopp;
    kopf_.Serien = serien;
    kopf_.Datensaetze = datensaetze;
    kopf_.Start = start;
    kopf_.Zyklus = zyklus;
    FILE_DatenRedimensionieren();
    // The logger's own state stays as the device reported it.
    P_Serien = serienVorher;
    P_Datensaetze = datensaetzeVorher;
    LoggerStart = startVorher;
    LoggerStopp = stoppVorher;
    // Only entries within both the new series count and the old tables are copied back; further
    // new series keep their defaults.
    for (int s = 0; s < serien && s < k.size(); ++s) {
        Kanal[s] = k[s];
        if (s < e.size()) Erweitert[s] = e[s];
        if (s < a.size()) Alarm[s] = a[s];
    }
}

void LoggerDaten::DatensaetzeKuerzen(qint32 n) {
    if (n < 0) n = 0;
    // Only shortening is done: a larger n leaves everything unchanged, and a negative n counts as
    // 0.
    if (n > kopf_.Datensaetze) return;
    kopf_.Datensaetze = n;
    const size_t bleibt = size_t(n) * size_t(std::max(kopf_.Serien, 0));
    // When another holder shares the block, a copy of the kept values replaces it, so that
    // holder's data stays whole.
    if (werte_.use_count() > 1)
        werte_ = std::make_shared<Werteblock>(werte_->begin(), werte_->begin() + qsizetype(bleibt));
    werte_->resize(bleibt);
    werte_->shrink_to_fit();
    // For n = 0 the stop falls one cycle before Start, as in FILE_DatenRedimensionieren.
    kopf_.Stopp = kopf_.Start + double(n - 1) * kopf_.Zyklus / 86400.0;
}

void LoggerDaten::DatenLeeren() {
    DatensaetzeKuerzen(0);
}

// The snapshot shares the value block; the resizing methods here replace or copy a shared block,
// so the saved values stay as they were.
LoggerDaten::Datenstand LoggerDaten::DatenSichern() const {
    return {kopf_, werte_, Kanal, Erweitert, Alarm, DatenGeladen, DatenAusAufzeichnung, DatenAufzeichnungsIndex,
            DatenErwartet};
}

void LoggerDaten::DatenZurueckholen(Datenstand&& s) {
    kopf_ = s.kopf;
    werte_ = std::move(s.werte);
    Kanal = s.kanal;
    Erweitert = s.erweitert;
    Alarm = s.alarm;
    DatenGeladen = s.geladen;
    DatenAusAufzeichnung = s.ausAufzeichnung;
    DatenAufzeichnungsIndex = s.aufzeichnungsIndex;
    DatenErwartet = s.erwartet;
}

double LoggerDaten::P_LoggerStart() const {
    // With several recordings, the chosen recording's start is used when its index lies within the
    // list; otherwise the single start.
    if (Info_LoggerMehrfach && Info_LMA_AufzeichnungsIndex >= 0 &&
        Info_LMA_AufzeichnungsIndex < LMA_Start.size())
        return LMA_Start[Info_LMA_AufzeichnungsIndex];
    return LoggerStart;
}

double LoggerDaten::P_LoggerStopp() const {
    if (Info_LoggerMehrfach && Info_LMA_AufzeichnungsIndex >= 0 &&
        Info_LMA_AufzeichnungsIndex < LMA_Stopp.size())
        return LMA_Stopp[Info_LMA_AufzeichnungsIndex];
    return LoggerStopp;
}

void LoggerDaten::SetzeEinheitCode(int s, qint32 code) {
    Kanal[s - 1].EinheitCode = code;
    Kanal[s - 1].Einheit = GeraeteTexte().EinheitText(code);
}

void LoggerDaten::SetzeMessartCode(int s, qint32 code) {
    Kanal[s - 1].MessartCode = code;
    Kanal[s - 1].Messart = code == KeineMessart ? QStringLiteral("---") : GeraeteTexte().MessartText(code);
}

void LoggerDaten::KanalTexteAktualisieren() {
    for (int s = 1; s <= Kanal.size(); ++s) {
        SetzeEinheitCode(s, Kanal[s - 1].EinheitCode);
        SetzeMessartCode(s, Kanal[s - 1].MessartCode);
    }
}

QString LoggerDaten::P_Bezeichner(int s) const {
    return LoggerBezeichner ? Kanal[s - 1].Bezeichner : QStringLiteral("---");
}

QString LoggerDaten::P_AnzeigeBereich(int s) const {
    const KanalDaten& k = Kanal[s - 1];
    return ZahlMitStellen(k.AnzeigeMin, k.DP) + QStringLiteral("..") + ZahlMitStellen(k.AnzeigeMax, k.DP) +
           u' ' + k.Einheit;
}

QString LoggerDaten::P_DatenKommentar() const {
    qsizetype n = Kommentar.size();
    // Only trailing blanks are dropped; leading ones and other whitespace stay.
    while (n > 0 && Kommentar[n - 1] == u' ')
        --n;
    return Kommentar.left(n);
}

QString LoggerDaten::P_LoggerTyp() const {
    return GeraeteTexte().LoggerTypText(ID);
}

qint16 LoggerDaten::P_Basisadresse() const {
    // A data-file window reports its fixed address; otherwise the first channel's, or 0 with no
    // channels.
    if (P_DatenDatei()) return BasisadresseDateifenster;
    return Kanal.isEmpty() ? 0 : Kanal[0].Adresse;
}

bool LoggerDaten::LoggerHasData() const {
    return P_Datensaetze != 0 || (Info_LoggerMehrfach && Info_LMA_Anzahl > 0);
}

bool LoggerDaten::SetzeMyName(const QString& t) {
    // A name longer than MaxNamenLaenge is refused and the old one kept.
    if (t.size() > MaxNamenLaenge) return false;
    name_ = t;
    return true;
}

QString LoggerDaten::IDListe() const {
    QString t = IDText(ID);
    for (int k = 2; k <= Kanal.size(); ++k)
        t += QStringLiteral(" - ") + KanalIDText(ID, k);
    return t;
}

QString LoggerDaten::VersionText() const {
    if (ProgVersion <= 0) return QStringLiteral("?");
    // ProgVersion 123 gives 12.3: the tens become the integer part, and the remainder follows the
    // dot.
    const double zehner = std::floor(ProgVersion / 10.0);
    return QString::number(zehner, 'f', 0) + u'.' + QString::number(ProgVersion - 10.0 * zehner, 'g', 15);
}

} // namespace kv
