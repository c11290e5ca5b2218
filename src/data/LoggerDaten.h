#pragma once
// Everything one logger window holds: the logger's identity, its channel descriptions, alarm and
// extended settings, the state read from the device, and the measured series.
//
// Values are held in one contiguous block, record after record (the order of the data file), so a
// table page reads consecutive memory, the file reader and writer move whole blocks, and a device
// readout appends records in place. Time stamps are never stored: record i of a data set lies at
// start + (i - 1) x cycle / 86400. Series and record indices are 1-based, as everywhere in the
// program; the accessors do not check them (callers keep to P_Daten_Serien / P_Daten_Datensaetze).

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace kv {

// An allocator that leaves new elements uninitialised unless a value is given: a reader that fills
// every value right away need not write the whole block twice.
template <class T> struct OhneNullAllocator : std::allocator<T> {
    template <class U> struct rebind { using other = OhneNullAllocator<U>; };
    OhneNullAllocator() = default;
    template <class U> OhneNullAllocator(const OhneNullAllocator<U>&) noexcept {}
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... A> void construct(U* p, A&&... a) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
};
using Werteblock = std::vector<double, OhneNullAllocator<double>>;

// A stored value of this size or more is a device error code (value - 16352), not a measurement.
constexpr double Fehlerwertgrenze = 16352.0;
// The export, the table's column sizing and the diagram hand-over treat every value above this as
// an error value.
constexpr double FehlerwertgrenzeExport = 13056.0;
// Pseudo bus address of a window that shows a data file.
constexpr qint16 BasisadresseDateifenster = 256;
// The data file's fixed areas hold at most this many series.
constexpr int MaxSerien = 13;
// Kind code of a channel without a measuring kind.
constexpr qint32 KeineMessart = -38;
// Measuring type code of a dew point (a temperature, but not one goods are stored at).
constexpr qint32 MessartTaupunkt = 9;
// Longest window name that is taken.
constexpr int MaxNamenLaenge = 254;

inline bool IstFehlerwert(double v) {
    return v >= Fehlerwertgrenze;
}
inline int FehlerCode(double v) {
    return int(v - Fehlerwertgrenze);
}
// Text shown instead of a value that is a device error code: the installed device text source's
// error text for code value - 16352 (the program routes it to the bus library's error texts).
QString FehlerwertText(double v);

struct DatenKopf {
    qint32 Serien = 0;
    qint32 Datensaetze = 0;
    qint16 Reserve = 0; // kept in data files, no other use
    qint32 Zyklus = 0;  // seconds
    double Start = 0;   // date serial, logger time: record 1
    double Stopp = 0;   // date serial, logger time: last record
};

struct KanalDaten {
    qint16 Adresse = 0;
    qint32 EinheitCode = 0;
    qint32 MessartCode = 0;
    qint32 DP = 0;
    double AnzeigeMin = 0;
    double AnzeigeMax = 0;
    QString Einheit;
    QString Messart;
    QString Bezeichner;
    QString KanalID;
};

struct KanalErweitert {
    bool Gueltig = false;
    bool Pulskanal = false;
    qint32 Zeitraum = 0;
    qint32 Pulse = 0;
    bool HoeheVorhanden = false;
    bool HoeheAenderbar = false;
    qint32 Hoehe = 0;
    qint16 Reserviert = 0;
    qint32 BereichEinheitCode = 0;
    qint32 BereichMessartCode = 0;
    QString BereichEinheit;
    QString BereichMessart;
    qint32 BereichDP = 0;
    double BereichMin = 0;
    double BereichMax = 0;
    bool KorrekturVorhanden = false;
    bool OffsetAenderbar = false;
    double Offset = 0;
    bool SteigungAenderbar = false;
    double Steigung = 0;
    qint32 SteigungFormat = 0;
};

struct KanalAlarm {
    bool MinVorhanden = false;
    bool MinAenderbar = false;
    double MinGrenze = 0;
    double MaxGrenze = 0;
    bool VerzoegerungVorhanden = false;
    bool VerzoegerungAenderbar = false;
    qint32 Verzoegerung = 0; // minutes
};

// The extended record of a channel whose logger reported no measuring range: the display values.
KanalErweitert ErweitertAusKanal(const KanalDaten& k);

// "0" for 0 or any value outside 1..8, else "0." followed by dp zeros.
QString DezimalFormatAusDP(qint32 dp);
// Decimal places actually used for formatting (0..8).
int GueltigeDP(qint32 dp);
// x with dp decimal places and the regional decimal separator.
QString ZahlMitStellen(double x, qint32 dp);

// 8-digit ID text of channel k (1-based) of a logger: the channels have consecutive serial numbers,
// and the ID's hexadecimal digits spell the serial number in decimal.
QString KanalIDText(qint32 id, int kanal);
QString IDText(qint32 id); // 8 hexadecimal digits, upper case

class LoggerDaten {
public:
    LoggerDaten();

    // ---- identity and window variables ----
    qint16 MyIndex = 0;
    QString Filename; // empty for a device window
    bool LoggerAktiv = false;
    bool FormSollEntladenWerden = false;
    qint32 ID = 0;
    qint32 ProgKennung = 0;
    double ProgVersion = 0;
    bool LoggerBezeichner = false;
    bool LoggerRingMemory = false;
    QString LoggerMemoryType;
    qint32 LoggerMaxDatensaetze = 0;
    qint32 grd_Daten_SelectedRow = 1;
    qint32 grd_Daten_TopRow = 1;
    bool EinstellungenGeladen = false;
    bool Info_LoggerMehrfach = false;
    qint16 Info_LMA_AufzeichnungsIndex = 0;
    qint32 Info_LMA_Anzahl = 0;
    bool Info_LMA_InfosGeladen = false;
    qint32 LLS_NrOfValuesWanted = 0;
    double LLS_ReadStartTime = 0;
    qint32 LLS_DataOffset = 0;

    // ---- further window state ----
    bool DatenGeladen = false;
    bool DatenAusAufzeichnung = false;
    qint16 DatenAufzeichnungsIndex = -1;
    bool InfoErweitertGeladen = false;
    bool KorrekturVorhanden = false;
    QList<double> LMA_Start, LMA_Stopp; // per recording, index from 0
    QList<qint32> LMA_Datensaetze, LMA_Zyklus;
    QString Kommentar;             // the comment as typed
    // Records a readout that ended early wanted; 0 when the data held are complete (or were saved).
    qint32 DatenErwartet = 0;
    qint32 DateiFormatVersion = 0; // version of the data file read (0 legacy or none)
    // Parts the data file read lacked (its header and values were complete); empty for a sound file.
    QStringList DateiMaengel;

    // Logger state read from the device.
    qint32 P_Serien = 0;
    qint32 P_Datensaetze = 0;
    // Records the logger's memory holds as its count command says, also for a stopped logger, whose
    // P_Datensaetze the state read sets to 0.
    qint32 SpeicherDatensaetze = 0;
    qint32 P_Zykluszeit = 0;
    double LoggerStart = 0, LoggerStopp = 0;
    double P_Loggertime = 0; // PC clock time, unlike every other date here
    bool P_IsEchtzeitLogger = false;
    bool P_IsNotStopable = false;
    bool P_LoggerHalted = false;

    // Resets what a window resets when it loads: one empty channel carrying the window's base address.
    void FensterZuruecksetzen(qint16 basisadresse);

    // ---- header and channel tables ----
    const DatenKopf& Kopf() const { return kopf_; }
    QList<KanalDaten> Kanal; // index s-1 for series s
    QList<KanalErweitert> Erweitert;
    QList<KanalAlarm> Alarm;

    // Copies a staged header (FILE_SetDaten); the data are dimensioned by FILE_DatenRedimensionieren.
    void FILE_SetDaten(const DatenKopf& k) { kopf_ = k; }
    // Dimensions the data from the header: stop recomputed, logger state copied, values all zero,
    // channel tables empty for every series. The previous contents are discarded. A reader that
    // overwrites every value at once passes nullen = false and skips the zeroing.
    void FILE_DatenRedimensionieren(bool nullen = true);
    // Commits one staged channel; sets KorrekturVorhanden when that channel has corrections.
    void FILE_SetKanal(int s, const KanalDaten& k, const KanalErweitert& e);
    void FILE_SetAlarm(int s, const KanalAlarm& a);

    // Replaces the data with a zeroed set of the given shape (the model for a memory readout).
    void DatenDimensionieren(qint32 serien, qint32 datensaetze, double start, qint32 zyklus);
    // Keeps only the first n records (a readout that ended early) and recomputes stop.
    void DatensaetzeKuerzen(qint32 n);
    // Drops all held records but keeps the series description (a device window after connecting).
    void DatenLeeren();

    // The data held (values, header, origin), kept aside while a readout may still replace them.
    struct Datenstand {
        DatenKopf kopf;
        std::shared_ptr<Werteblock> werte;   // shared: writes to the window's data copy first
        QList<KanalDaten> kanal;
        QList<KanalErweitert> erweitert;
        QList<KanalAlarm> alarm;
        bool geladen = false, ausAufzeichnung = false;
        qint16 aufzeichnungsIndex = -1;
        qint32 erwartet = 0;
    };
    Datenstand DatenSichern() const;
    void DatenZurueckholen(Datenstand&& s);

    // ---- measured data ----
    qint32 P_Daten_Serien() const { return kopf_.Serien; }
    qint32 P_Daten_Datensaetze() const { return kopf_.Datensaetze; }
    double P_Daten_T(qint32 i) const { return kopf_.Start + double(i - 1) * kopf_.Zyklus / 86400.0; }
    double P_Daten_Y(int s, qint32 i) const { return (*werte_)[index(s, i)]; }
    void SetzeY(int s, qint32 i, double v) { eigen()[index(s, i)] = v; }
    // The S values of record i, contiguous; the readout writes blocks through Datensatz().
    const double* Datensatz(qint32 i) const { return werte_->data() + qsizetype(i - 1) * kopf_.Serien; }
    double* Datensatz(qint32 i) { return eigen().data() + qsizetype(i - 1) * kopf_.Serien; }
    // All values, record by record (N x S).
    const Werteblock& Werte() const { return *werte_; }
    Werteblock& Werte() { return eigen(); }
    // The value block as it is now, for readers that keep it (diagrams): it never changes under
    // them, because a writer of this window takes its own copy first while the block is shared.
    std::shared_ptr<const Werteblock> WerteGeteilt() const { return werte_; }

    // ---- properties ----
    double P_LoggerStart() const;
    double P_LoggerStopp() const;
    QString P_Daten_Einheit(int s) const { return Kanal[s - 1].Einheit; }
    QString P_Daten_Messart(int s) const { return Kanal[s - 1].Messart; }
    // Store a code and look its text up in the current language (kind -38 gives "---").
    void SetzeEinheitCode(int s, qint32 code);
    void SetzeMessartCode(int s, qint32 code);
    // Looks the unit and kind texts of every channel up again (after loading or a language change).
    void KanalTexteAktualisieren();
    void P_Daten_DP(int s, qint32 dp) { Kanal[s - 1].DP = dp; }
    void P_Daten_Min(int s, double v) { Kanal[s - 1].AnzeigeMin = v; }
    void P_Daten_Max(int s, double v) { Kanal[s - 1].AnzeigeMax = v; }
    void P_Daten_Adresse(int s, qint16 a) { Kanal[s - 1].Adresse = a; }
    QString P_Bezeichner(int s) const;
    void SetzeBezeichner(int s, const QString& t) { Kanal[s - 1].Bezeichner = t; }
    qint32 P_BezeichnerZahl() const { return LoggerBezeichner ? P_Serien : 1; }
    QString P_DezimalFormat(int s) const { return DezimalFormatAusDP(Kanal[s - 1].DP); }
    QString P_AnzeigeBereich(int s) const;
    QString P_DatenKommentar() const;
    bool P_Ringspeicher() const { return LoggerRingMemory; }
    QString P_LoggerTyp() const;
    qint32 P_Programmkennung() const { return ProgKennung; }
    double P_ProgrammVersion() const { return ProgVersion; }
    bool P_DatenDatei() const { return !Filename.isEmpty(); }
    qint16 P_Basisadresse() const;
    bool LoggerHasData() const;
    // The memory holds something a clear would remove: records or recordings.
    bool SpeicherBelegt() const { return LoggerHasData() || SpeicherDatensaetze > 0; }
    // Clear may be offered: a halted or stopped logger whose memory holds records or recordings.
    bool LoeschenMoeglich() const { return SpeicherBelegt() && (P_LoggerHalted || !LoggerAktiv); }

    const QString& MyName() const { return name_; }
    // Texts longer than 254 characters are ignored (false); the window mirrors the name on true.
    bool SetzeMyName(const QString& t);

    // The logger ID followed by " - " and the ID of each further channel.
    QString IDListe() const;
    // "5.3" for version 53; "?" when the version is 0 or less.
    QString VersionText() const;

private:
    qsizetype index(int s, qint32 i) const { return qsizetype(i - 1) * kopf_.Serien + (s - 1); }
    void kanalTabellenDimensionieren(int serien);

    // Copy on write: a block that someone else holds is copied before it is changed.
    Werteblock& eigen() {
        if (werte_.use_count() > 1) werte_ = std::make_shared<Werteblock>(*werte_);
        return *werte_;
    }

    DatenKopf kopf_;
    std::shared_ptr<Werteblock> werte_ = std::make_shared<Werteblock>();
    QString name_;
};

} // namespace kv
