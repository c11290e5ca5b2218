#pragma once
// A whole simulated bus as seen from the serial line: optional modem, converter, modules and
// loggers, the clock, and faults on demand. The in-process transport and the pseudo-terminal tool
// both feed it the bytes the program sends and pass on the bytes it answers.

#include "Logger.h"
#include "Modem.h"
#include "Umsetzer.h"

#include "protocol/Rahmen.h"

#include <QString>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace sim {

class Bus {
public:
    Bus();
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;

    Uhr uhr;
    Umsetzer umsetzer;
    Modem modem;
    std::vector<BusModul> module;
    std::optional<int> umsetzerTypFest;   // the converter the scenario has; else the program's choice
    bool baudTiming = false;              // answer at the pace of a 4800-baud line
    int antwortLatenzMs = 5;              // converter turnaround between request and answer

    Logger& neuerLogger();
    const std::vector<std::unique_ptr<Logger>>& logger() const { return logger_; }
    Logger* loggerMitId(quint32 id) const;   // by the identity of any of its channels
    void modulHinzufuegen(quint32 id, quint16 adresse, Logger* l, int kanal);

    // ---- the line ----
    void geoeffnet(int umsetzerTyp);      // the program opened its port for this converter type
    void aufgelegt();                     // the program closed its port
    QByteArray empfangen(const QByteArray& bytes);
    // Seconds the given number of bytes occupy a 4800-baud 8N1 line (10 bit times a byte).
    static double leitungsSekunden(qsizetype bytes) { return double(bytes) * 10.0 / 4800.0; }
    // One exchange on the half-duplex two-wire line: the request's bytes, the converter's
    // turnaround when it answers, then the answer's bytes, one after the other.
    double austauschSekunden(qsizetype anfrage, qsizetype antwort) const {
        return leitungsSekunden(anfrage + antwort) + (antwort > 0 ? antwortLatenzMs / 1000.0 : 0.0);
    }
    // Line time of everything received and answered since the bus was made, whether or not the
    // transport paced it: the least time the exchanges so far can have taken on a real line.
    double leitungsSekundenGesamt() const { return leitungGesamt_; }

    // ---- faults ----
    void stummeAdresse(int adresse, bool stumm = true);
    // Damaged and lost answer bytes, as probabilities per byte (deterministic for a seed).
    void stoerungen(double korruptRate, double verlustRate, quint32 seed = 1);
    // After n more requests the line drops: a dial-up line sends NO CARRIER, a direct one falls silent.
    void verbindungAbbrechenNach(int anfragen);
    bool verbindungAbgebrochen() const { return abgebrochen_; }
    // The line vanishes for good, as when the simulator is killed or the adapter pulled: after n
    // more requests, or when the `mal`-th command `befehl` to `adresse` arrives (text commands count
    // as 1 read, 2 write). That request stays unanswered, and nothing is answered ever after, also
    // when the port is opened again.
    void verschwindenNach(int anfragen);
    void verschwindenBei(int adresse, int befehl, int mal = 1);
    bool verschwunden() const { return verschwunden_; }
    // After the next `mal` answers to `befehl` at `adresse`, that logger writes one more record.
    void datensatzNach(int adresse, int befehl, int mal = 1);
    qint64 anfragen() const { return anfragen_; }
    qint64 bytesEmpfangen() const { return bytesEin_; }   // line bytes in both directions
    qint64 bytesGesendet() const { return bytesAus_; }
    // The next n answer frames are lost completely on the way back.
    void antwortenVerlieren(int n) { verlieren_ = n; }
    // The next `mal` commands `befehl` (numeric or block read) to `adresse` are answered with
    // `status` alone instead of being carried out; mal 0: every one from now on.
    void statusAntwort(int adresse, int befehl, qint16 status, int mal = 1);

private:
    QByteArray verarbeitenRoh(const QByteArray& bytes);
    QByteArray rahmen(const QByteArray& nutzlast);
    QByteArray verarbeiten(const QByteArray& nutzlast);
    QByteArray stoeren(const QByteArray& bytes);
    std::vector<std::unique_ptr<Logger>> logger_;
    sentrax::protokoll::RahmenLeser leser_;
    QByteArray letzteAnfrage_, letzteAntwort_;
    double korrupt_ = 0, verlust_ = 0;
    std::mt19937 zufall_{1};
    int abbruchNach_ = -1;
    bool abgebrochen_ = false;
    qint64 verschwindenNach_ = -1;   // request count after which the line vanishes
    struct Verschwinden {
        int adresse, befehl, mal;
    };
    std::optional<Verschwinden> verschwindenBei_;
    bool verschwunden_ = false;
    bool verschwindetJetzt(const QByteArray& nutzlast);
    qint64 anfragen_ = 0;
    int verlieren_ = 0;
    qint64 bytesEin_ = 0, bytesAus_ = 0;
    double leitungGesamt_ = 0;
    struct Einschub {
        int adresse, befehl, mal;
    };
    QList<Einschub> einschuebe_;
    struct Antwortvorgabe {
        int adresse, befehl;
        qint16 status;
        int mal;   // 0: always
    };
    QList<Antwortvorgabe> vorgaben_;
    // The scripted status for this command, when one is due (and counts it down).
    std::optional<qint16> vorgabe(int adresse, int befehl);
};

} // namespace sim
