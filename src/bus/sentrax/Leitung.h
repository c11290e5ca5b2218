#pragma once
// The frame link: one request frame, one answer frame. It waits a bounded time, resynchronises
// after garbage, refuses damaged frames and answers that belong to an earlier request, and repeats
// a request a bounded number of times (the converter answers a repeated sequence number from its
// store, so a repeat never runs a command twice). Also the line-oriented talk with a modem.

#include "Transport.h"
#include "protocol/Nachricht.h"
#include "protocol/Rahmen.h"

#include <functional>
#include <memory>

namespace sentrax {

struct Zeitgrenzen {
    int erstesByteMs = 400;   // from the end of our request to the first answer byte
    int pauseMs = 150;        // longest pause inside an answer
    int versuche = 3;
};

class Leitung {
public:
    explicit Leitung(std::unique_ptr<Transport> t) : transport_(std::move(t)) {}
    Transport& transport() { return *transport_; }
    Zeitgrenzen grenzen;
    int zusatzMs = 0;                 // the connection's extra delay per transaction

    // Sends the request built by `kodieren` for the sequence number and operation, and returns
    // 0 with the answer payload, or -23 (nothing came), -22 (only damaged answers), -37 (the modem
    // reported the line gone), -5 (cannot write), -6 (the device under the port is gone).
    int anfrage(protokoll::Op op, const std::function<QByteArray(protokoll::Kopf)>& kodieren,
                QByteArray& antwort, int zusatzWartenMs = 0);

    // Modem command mode: sends a line and collects text until one of the final answers arrives.
    // Returns the final answer's line ("" on timeout) and the whole text in `text`.
    QByteArray modemZeile(const QByteArray& zeile, const QList<QByteArray>& endungen, int timeoutMs, QByteArray& text);

    bool traegerVerloren() const { return traegerVerloren_; }   // the modem said NO CARRIER
    qint64 gesendeteBytes() const { return gesendet_; }
    qint64 empfangeneBytes() const { return empfangen_; }
    qint64 gesendeteRahmen() const { return rahmen_; }   // requests written, repeats included

private:
    std::unique_ptr<Transport> transport_;
    protokoll::RahmenLeser leser_;
    quint8 seq_ = 0;
    bool traegerVerloren_ = false;
    qint64 gesendet_ = 0, empfangen_ = 0, rahmen_ = 0;
};

// An answer of only a status (any operation may answer so when it fails early).
bool NurStatus(const QByteArray& antwort, qint16& status);

} // namespace sentrax
