// sentrax-sim: serves a simulated sensor bus on a pseudo-terminal. The first line of output is the
// device node; point the program (or korvedat-cli bus --port) at it. Runs until it is stopped.

#include "Pty.h"

#include "sim/Bus.h"
#include "sim/Szenario.h"

#include <QCoreApplication>
#include <algorithm>
#include <QElapsedTimer>
#include <QTextStream>
#include <QThread>

namespace {

QTextStream& aus() {
    static QTextStream s(stdout);
    return s;
}
QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

const char* kHilfe =
    "Usage: sentrax-sim (--scenario FILE | --demo) [--converter T] [--baud-timing] [--fault F]...\n"
    "\n"
    "Serves the simulated bus on a pseudo-terminal and prints its device node as the first line.\n"
    "  --scenario FILE   bus scenario (JSON, see docs/scenarios.md)\n"
    "  --demo            the built-in demo bus\n"
    "  --converter T     converter type when the scenario does not fix one (0 SX2000, 1 SX3000,\n"
    "                    6 SXW2, 9 single-logger cable, others generic); default 1\n"
    "  --baud-timing     answer at the pace of a 4800-baud line\n"
    "  --fault F         silent=ADDR | corrupt=RATE | drop=RATE | lose-line-after=N |\n"
    "                    reply=ADDR:CMD:STATUS[:COUNT] (the next COUNT commands CMD to ADDR are\n"
    "                    answered STATUS alone; COUNT 1 by default, 0 for every one)\n";

bool fehlerAnwenden(sim::Bus& bus, const QString& f) {
    const QString name = f.section(u'=', 0, 0), wert = f.section(u'=', 1);
    bool ok = false;
    if (name == u"silent") {
        const int a = wert.toInt(&ok);
        if (ok) bus.stummeAdresse(a);
    } else if (name == u"corrupt" || name == u"drop") {
        const double r = wert.toDouble(&ok);
        ok = ok && r >= 0 && r <= 1;
        static double korrupt = 0, verlust = 0;
        if (ok) {
            (name == u"corrupt" ? korrupt : verlust) = r;
            bus.stoerungen(korrupt, verlust, 1);
        }
    } else if (name == u"reply") {
        const QStringList t = wert.split(u':');
        bool a = false, c = false, s = false, n = true;
        const int adresse = t.value(0).toInt(&a), befehl = t.value(1).toInt(&c), status = t.value(2).toInt(&s);
        const int mal = t.size() > 3 ? t[3].toInt(&n) : 1;
        ok = (t.size() == 3 || t.size() == 4) && a && c && s && n && adresse >= 0 && adresse <= 255 && befehl >= 0 &&
             befehl <= 65535 && status >= -32768 && status <= 32767 && mal >= 0;
        if (ok) bus.statusAntwort(adresse, befehl, qint16(status), mal);
    } else if (name == u"lose-line-after") {
        const int n = wert.toInt(&ok);
        ok = ok && n >= 0;
        if (ok) bus.verbindungAbbrechenNach(n);
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments().mid(1);
    QString szenario;
    bool demo = false, baud = false;
    int umsetzer = 1;
    QStringList fehler;
    for (int i = 0; i < a.size(); ++i) {
        if (a[i] == u"--scenario" && i + 1 < a.size()) szenario = a[++i];
        else if (a[i] == u"--demo") demo = true;
        else if (a[i] == u"--baud-timing") baud = true;
        else if (a[i] == u"--fault" && i + 1 < a.size()) fehler.append(a[++i]);
        else if (a[i] == u"--converter" && i + 1 < a.size()) {
            bool ok = false;
            umsetzer = a[++i].toInt(&ok);
            if (!ok) {
                err() << "--converter takes a number\n" << kHilfe;
                return 2;
            }
        } else if (a[i] == u"--help" || a[i] == u"-h") {
            aus() << kHilfe;
            return 0;
        } else {
            err() << "unknown argument '" << a[i] << "'\n" << kHilfe;
            return 2;
        }
    }
    if (demo == !szenario.isEmpty()) {
        err() << "give exactly one of --scenario FILE and --demo\n" << kHilfe;
        return 2;
    }
    QString meldung;
    std::unique_ptr<sim::Bus> bus = demo ? sim::DemoBus() : sim::SzenarioDatei(szenario, meldung);
    if (!bus) {
        err() << "sentrax-sim: " << meldung << Qt::endl;
        return 1;
    }
    for (const QString& f : fehler)
        if (!fehlerAnwenden(*bus, f)) {
            err() << "sentrax-sim: invalid fault '" << f << "'\n" << kHilfe;
            return 2;
        }
    bus->baudTiming = bus->baudTiming || baud;

    Pty pty;
    if (!pty.oeffnen(meldung)) {
        err() << "sentrax-sim: no pseudo-terminal: " << meldung << Qt::endl;
        return 1;
    }
    aus() << pty.name() << Qt::endl;
    err() << "sentrax-sim: " << bus->module.size() << " modules" << (bus->baudTiming ? ", 4800-baud timing" : "")
          << "; stop with Ctrl+C" << Qt::endl;

    bus->geoeffnet(umsetzer);
    bool offen = false;
    for (;;) {
        QByteArray ein;
        const int r = pty.lesen(ein, 100);
        if (r < 0) {
            // nobody has the device open: the program closed its port, which hangs up the modem
            if (offen) {
                bus->aufgelegt();
                bus->geoeffnet(umsetzer);
                offen = false;
            }
            QThread::msleep(20);
            continue;
        }
        if (r == 0) continue;
        offen = true;
        QElapsedTimer t;
        t.start();
        const QByteArray antwort = bus->empfangen(ein);
        if (antwort.isEmpty()) continue;
        // With baud timing the answer leaves at the pace of a 4800-baud line: the first bytes after
        // the converter's turnaround, then 24 bytes every 50 ms, as a reader on a real line sees them.
        constexpr int kStueck = 24;
        qsizetype weg = 0;
        while (weg < antwort.size()) {
            const qsizetype n = bus->baudTiming ? std::min<qsizetype>(kStueck, antwort.size() - weg) : antwort.size();
            if (bus->baudTiming) {
                const qint64 soll = qint64(sim::Bus::leitungsSekunden(weg) * 1e6) + bus->antwortLatenzMs * 1000;
                const qint64 rest = soll - t.nsecsElapsed() / 1000;
                if (rest > 0) QThread::usleep(quint64(rest));
            }
            if (!pty.schreiben(antwort.mid(weg, n))) {
                err() << "sentrax-sim: write failed" << Qt::endl;
                return 1;
            }
            weg += n;
        }
    }
}
