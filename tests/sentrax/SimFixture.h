#pragma once
// Opens the library on a scenario given as JSON text, through a temporary scenario file, exactly
// as a connection with the port "SIM:<file>" does.

#include "bus/sentrax/Sentrax.h"
#include "bus/sentrax/SentraxTest.h"
#include "sim/Bus.h"
#include "simtransport/SimulatorPorts.h"

#include <QTemporaryDir>
#include <QFile>
#include <QTest>

struct SimFixture {
    QTemporaryDir dir;
    QString pfad;

    int oeffnen(const QByteArray& json, int umsetzer = 1) {
        pfad = dir.filePath(QStringLiteral("szenario.json"));
        QFile f(pfad);
        if (!f.open(QIODevice::WriteOnly)) return -999;
        f.write(json);
        f.close();
        return sentrax::SXOpenCom(QStringLiteral("SIM:") + pfad, 4800, umsetzer);
    }
    sim::Bus& bus() { return *sentrax::TestSimulator(); }
    ~SimFixture() { sentrax::SXCloseCom(); }
};

// One numeric command with fresh transfer values.
struct Befehl {
    int status = 0;
    qint16 kennung = 0;
    double wert = 0;
    qint32 zahl = 0;
};
inline Befehl Senden(int adresse, int code, double wert = 0, qint32 zahl = 0) {
    Befehl b;
    b.wert = wert;
    b.zahl = zahl;
    b.status = sentrax::SXTransmit(adresse, code, b.kennung, b.wert, b.zahl);
    return b;
}
