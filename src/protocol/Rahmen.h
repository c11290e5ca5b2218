#pragma once
// Frames on the wire:  7E | len lo | len hi | len check | payload (len bytes) | crc lo | crc hi
// len check = len lo ^ len hi ^ FF lets the reader drop a false start byte at once instead of
// waiting for a length that garbage made up; the CRC-16 (CCITT, start FFFF) covers the three
// length bytes and the payload. A damaged frame is never passed on: the reader skips its start
// byte and searches again from the next byte, so a good frame hidden behind garbage is found.

#include <QByteArray>

namespace sentrax::protokoll {

constexpr char kStart = 0x7E;
constexpr int kKopfBytes = 4;
constexpr int kRahmenZusatz = 6;      // bytes a frame adds to its payload
constexpr int kMaxNutzlast = 4096;

quint16 Crc16(const char* daten, qsizetype n, quint16 crc = 0xFFFF);
QByteArray RahmenBauen(const QByteArray& nutzlast);

class RahmenLeser {
public:
    void hinzufuegen(const QByteArray& bytes) { puffer_.append(bytes); }
    // The next complete, intact frame's payload; false when none is complete yet.
    bool naechster(QByteArray& nutzlast);
    // The line went quiet with a frame still incomplete: its start byte was garbage, so drop it
    // and look again behind it.
    void stillstand();
    void leeren();
    bool leer() const { return puffer_.isEmpty(); }
    qsizetype verworfeneBytes() const { return verworfen_; }
    // The most recent bytes that were not part of a frame (a modem's text messages show up here).
    const QByteArray& fremdtext() const { return fremdtext_; }
    void fremdtextLeeren() { fremdtext_.clear(); }

private:
    void verwerfen(qsizetype n);
    QByteArray puffer_;
    QByteArray fremdtext_;
    qsizetype verworfen_ = 0;
};

} // namespace sentrax::protokoll
