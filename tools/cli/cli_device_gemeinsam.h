#pragma once
// Shared by korvedat-cli read and status: the connection options, connecting one logger with the
// same device procedures as a device window, and a display that keeps what a window would show.

#include "device/Geraet.h"
#include "device/GeraeteAnzeige.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace kvcli {

// Options of the device commands: "--name value" pairs and bare flags.
struct GeraeteAufruf {
    QString port;
    int umsetzer = -1;
    int adresse = -1;
    QMap<QString, QString> werte;   // further options with a value
    QStringList schalter;           // flags given
    bool hilfe = false;
    bool ok = true;
    bool hat(const QString& s) const { return schalter.contains(s) || werte.contains(s); }
};
// wertOptionen: options that take a value besides --port, --converter, --address;
// schalterOptionen: flags. Errors are reported on stderr (ok false).
GeraeteAufruf GeraeteAufrufZerlegen(const QStringList& args, const QStringList& wertOptionen,
                                    const QStringList& schalterOptionen);

// What a device window would show, kept for printing.
struct CliAnzeige : kv::GeraeteAnzeige {
    QString zustand;
    QMap<int, QString> info;
    QMap<int, QString> werte, status;
    int batterie = -1;
    QString name;
    bool fortschrittZeigen = false;
    int letzterFortschritt = -1;

    QString Titel() const override;
    QString Name() const override { return name; }
    void NameZeigen(const QString& n) override { name = n; }
    void ZustandZeigen(const QString& t) override { zustand = t; }
    void InfoZeile(int z, const QString& t) override { info[z] = t; }
    int Batterie() const override { return batterie; }
    void BatterieZeigen(int p) override { batterie = p; }
    void MesswertZeigen(int k, const QString& t) override { werte[k] = t; }
    void StatusZeigen(int k, const QString& t, bool) override { status[k] = t; }
    void LesenFortschritt(int prozent, const QString& rest) override;
    // Records the readout set out to read (0 until it starts reading blocks).
    void LesenBeginnen(const QString&) override { erwartet = daten ? daten->LLS_NrOfValuesWanted : 0; }
    qint32 erwartet = 0;
    kv::LoggerDaten* daten = nullptr;
};

// Opens the connection and connects the logger at the given address. Questions are answered by
// the flags (--reset-fe7, --set-clock; without them the safe answer No) and shown on stderr.
// false: the reason was printed.
bool GeraetVerbinden(const GeraeteAufruf& a, kv::LoggerDaten& d, CliAnzeige& anzeige, kv::Geraet& g);
void GeraetTrennen();

// The common help text of the connection options and flags, for the commands' help texts.
#define KV_VERBINDUNGSHILFE                                                                                   \
    "  --port P        the connection's port: a COM port number, a device node, DEMO or SIM:<scenario.json>\n" \
    "  --converter T   converter type: 0 SX2000, 1 SX3000, 6 SXW2, 9 single-logger cable, others generic\n" \
    "  --address A     bus address of the logger's first channel (1 to 254)\n"                               \
    "  --reset-fe7     answer Yes when the logger reports the system error Fe 7 (default: leave it set)\n"     \
    "  --set-clock     answer Yes when the logger clock is 10 minutes or more off (default: leave it)\n"

} // namespace kvcli
