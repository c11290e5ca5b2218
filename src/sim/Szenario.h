#pragma once
// Bus scenarios: a small JSON description of a bus (converter, modem, loggers, memories, faults),
// documented in docs/scenarios.md. The demo bus is one of them, compiled into the program.

#include "Bus.h"

#include <QString>
#include <memory>

namespace sim {

// nullptr and a message when the text is not a valid scenario.
std::unique_ptr<Bus> SzenarioLaden(const QByteArray& json, QString& fehler);
std::unique_ptr<Bus> SzenarioDatei(const QString& pfad, QString& fehler);
std::unique_ptr<Bus> DemoBus();
QByteArray DemoSzenarioText();

// Identity of channel k (from 1) of a logger: the eight hexadecimal digits of channel 1 read as a
// decimal number, plus k - 1, written back as hexadecimal digits.
quint32 KanalId(quint32 id, int k);

} // namespace sim
