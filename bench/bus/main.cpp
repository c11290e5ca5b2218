// bench_bus: times the program's own memory readout (the device procedures the read dialog and
// korvedat-cli read run) on a 4800-baud line, for each converter's block size, and prints values per
// second next to the line's limit for the bytes that block size moves, and next to the old estimate
// of 6.8125 ms per value.
//
//   bench_bus [--pty] [--converter T]... [--records N] [--channels S] [--dp D]
//
// Without --pty the in-process simulator paces the line in real time; with --pty the readout goes
// through sentrax-sim --baud-timing on a pseudo-terminal and the operating system's serial stack.
// Converters: 0 SX2000 (40 values per block), 1 SX3000 (140), 9 single-logger cable (255); all three
// when none is given. --dp 1 (default) gives a logger's usual slowly changing values (one byte per
// value); --dp 4 makes every step a two-byte value.

#include "bus/datentexte/BusGeraeteTexte.h"
#include "bus/sentrax/Sentrax.h"
#include "bus/sentrax/SentraxTest.h"
#include "bus/transaktion/Ladezeit.h"
#include "bus/transaktion/SENTRAX_Deklarationen.h"
#include "device/Geraet.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "sim/Bus.h"
#include "simtransport/SimulatorPorts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

namespace {

QTextStream& aus() {
    static QTextStream s(stdout);
    return s;
}

// Any message of the readout goes to stderr; nobody is there to answer.
class Ausgabe : public kv::MeldungsResponder {
public:
    int antworten(const QString& text, int knoepfe, const QString& titel) override {
        std::fprintf(stderr, "%s: %s\n", qPrintable(titel), qPrintable(QString(text).replace(u'\r', u' ')));
        return kv::StandardAntwort(knoepfe);
    }
};

struct Ergebnis {
    qint64 werte = 0;
    double sekunden = 0;
    sentrax::LeitungsBytes leitung;
    double schaetzung = 0;
};

// One readout of every record of the logger at address 1; false when it did not read them all.
bool auslesen(qint64 datensaetze, int kanaele, Ergebnis& e) {
    kv::LoggerDaten d;
    kv::GeraeteAnzeige anzeige;
    kv::Geraet g(d, anzeige);
    d.FensterZuruecksetzen(1);
    if (!g.Verbinden()) return false;
    double start = g.LeseStart(), stop = g.LeseStopp();
    kv::LeseRestwerte = g.LLS_CalcNrOfValuesWanted(start, stop) * kanaele;
    e.schaetzung = kv::LadezeitSekunden(kv::LeseRestwerte);
    const sentrax::LeitungsBytes vorher = sentrax::TestLeitungsBytes();
    QElapsedTimer uhr;
    uhr.start();
    g.LLS_LeseLoggerspeicher(start, stop);
    e.sekunden = uhr.nsecsElapsed() / 1e9;
    const sentrax::LeitungsBytes nachher = sentrax::TestLeitungsBytes();
    e.leitung = {nachher.gesendet - vorher.gesendet, nachher.empfangen - vorher.empfangen,
                 nachher.anfragen - vorher.anfragen};
    e.werte = qint64(d.P_Daten_Datensaetze()) * d.P_Daten_Serien();
    return d.P_Daten_Datensaetze() >= datensaetze;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    sentrax::SimulatorRegistrieren();
    const QStringList a = app.arguments();
    qint64 n = 10000;
    int kanaele = 1, dp = 1;
    bool pty = false;
    QList<int> umsetzer;
    for (int i = 1; i < a.size(); ++i) {
        if (a[i] == u"--records" && i + 1 < a.size()) n = a[++i].toLongLong();
        else if (a[i] == u"--channels" && i + 1 < a.size()) kanaele = a[++i].toInt();
        else if (a[i] == u"--dp" && i + 1 < a.size()) dp = a[++i].toInt();
        else if (a[i] == u"--converter" && i + 1 < a.size()) umsetzer << a[++i].toInt();
        else if (a[i] == u"--pty") pty = true;
        else {
            std::fprintf(stderr, "usage: bench_bus [--pty] [--converter T]... [--records N] [--channels S] [--dp D]\n");
            return 2;
        }
    }
    if (n < 1 || n > 190000 || kanaele < 1 || kanaele > 8 || dp < 0 || dp > 4) return 2;
    if (umsetzer.isEmpty()) umsetzer = {0, 1, 9};

    kv::SetzeSprachBasis(kv::Englisch);
    kv::BusTexteFuerDatenInstallieren();
    kv::SetzeMeldungsResponder(std::make_shared<Ausgabe>());

    // A recording logger on the PC's clock (the line time passes in real time).
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("bench.json"));
    QString kanalListe;
    for (int k = 0; k < kanaele; ++k)
        kanalListe += QStringLiteral(R"(%1{"dp":%2,"basis":%3,"amplitude":5})").arg(k ? "," : "").arg(dp).arg(20 + k);
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly)) return 1;
    f.write(QStringLiteral(R"({"logger":[{"id":"01200001","adresse":1,"zyklus":60,"speicher":200000,"zustand":1,
        "kanaele":[%1],"aufzeichnungen":[{"zyklus":60,"datensaetze":%2,"neuester":0,"laufend":true}]}]})")
                .arg(kanalListe)
                .arg(n)
                .toUtf8());
    f.close();

    const double alt = 1.0 / 0.0068125;
    aus() << "readout of " << n << " records x " << kanaele << " channel(s), dp " << dp << ", "
          << (pty ? "sentrax-sim --baud-timing on a pseudo-terminal" : "in-process simulator, real-time line pacing")
          << "\n\n"
          << "converter  block  values   seconds  values/s  line limit  of limit  x old   estimate\n";
    int rc = 0;
    for (const int t : umsetzer) {
        QProcess sim;
        QString port = QStringLiteral("SIM:") + pfad;
        if (pty) {
            sim.setProgram(QStringLiteral(SENTRAX_SIM));
            sim.setArguments({QStringLiteral("--scenario"), pfad, QStringLiteral("--baud-timing"),
                              QStringLiteral("--converter"), QString::number(t)});
            sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            sim.start();
            if (!sim.waitForStarted(5000)) return 1;
            while (!sim.canReadLine())
                if (!sim.waitForReadyRead(5000)) return 1;
            port = QString::fromLocal8Bit(sim.readLine()).trimmed();
        }
        kv::G = kv::GlobalerZustand{};
        kv::G.FehlerPraefix = kv::LeseText(702) + u' ';
        if (kv::SchnittstelleOeffnen(port, t) < 0) return 1;
        kv::G.Umsetzertyp = t;
        if (!pty) sentrax::TestSimulator()->baudTiming = true;
        Ergebnis e;
        const bool ok = auslesen(n, kanaele, e);
        kv::SchnittstelleSchliessen();
        if (pty) {
            sim.kill();
            sim.waitForFinished(3000);
        }
        if (!ok) {
            std::fprintf(stderr, "converter %d: the readout did not read every record\n", t);
            rc = 1;
            continue;
        }
        // What the line could carry for these bytes: each byte 10 bit times at 4800 baud, and the
        // converter's turnaround once per request.
        const double leitungSek = double(e.leitung.gesendet + e.leitung.empfangen) * 10.0 / 4800.0 +
                                  double(e.leitung.anfragen) * sim::Bus().antwortLatenzMs / 1000.0;
        const double proSek = double(e.werte) / e.sekunden, grenze = double(e.werte) / leitungSek;
        aus() << QStringLiteral("%1  %2  %3  %4  %5  %6  %7 %  %8  %9 s\n")
                     .arg(t, 9)
                     .arg(kv::BlockgroesseFuer(t, false), 5)
                     .arg(e.werte, 6)
                     .arg(e.sekunden, 8, 'f', 2)
                     .arg(proSek, 8, 'f', 1)
                     .arg(grenze, 10, 'f', 1)
                     .arg(100.0 * proSek / grenze, 6, 'f', 1)
                     .arg(proSek / alt, 5, 'f', 2)
                     .arg(e.schaetzung, 7, 'f', 1);
        aus().flush();
    }
    aus() << "\nline limit: values / (line bytes both ways x 10 / 4800 + requests x turnaround); goal >= 90 %\n"
          << "old estimate: " << QString::number(alt, 'f', 1) << " values/s; goal >= 1.50 x on an SX3000\n";
    return rc;
}
