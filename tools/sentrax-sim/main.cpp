// sentrax-sim: serves a simulated sensor bus on a pseudo-terminal. The first line of output is the
// device node; point the program (or korvedat-cli bus --port) at it. Runs until it is stopped.

#include "Pty.h"

#include "sim/Bus.h"
#include "sim/Steuerung.h"
#include "sim/Szenario.h"

#include <QCoreApplication>
#include <algorithm>
#include <QElapsedTimer>
#include <QTextStream>
#include <QThread>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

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
    "  --baud-timing     pace the line as 4800 baud, half duplex: every byte of requests and\n"
    "                    answers takes 10 bit times, plus the converter's turnaround\n"
    "  --fault F         silent=ADDR | corrupt=RATE | drop=RATE | lose-line-after=N |\n"
    "                    reply=ADDR:CMD:STATUS[:COUNT] (the next COUNT commands CMD to ADDR are\n"
    "                    answered STATUS alone; COUNT 1 by default, 0 for every one) |\n"
    "                    vanish-after=N | vanish-at=ADDR:CMD[:COUNT] (the line vanishes as if the\n"
    "                    tool were killed: after N answered requests, or when the COUNT-th command\n"
    "                    CMD to ADDR arrives (text commands: CMD 1 read, 2 write); that request\n"
    "                    stays unanswered, the tool closes the pseudo-terminal and ends with 0)\n"
    "\n"
    "Control lines on standard input, each answered 'ok' or 'error: ...' on standard output:\n"
    "  advance SECONDS      move a simulated clock on\n"
    "  restart ADDR         the logger at ADDR starts a new recording at once\n"
    "  clear ADDR           the logger clears its memory and starts a new recording at once\n"
    "  clock ADDR SECONDS   set the logger's clock by SECONDS (negative: back)\n";

// Control lines come from standard input on a thread of their own and are carried out between
// two exchanges on the line, never in the middle of one.
struct Steuerzeilen {
    std::mutex m;
    QStringList zeilen;
    void lesen() {
        std::string z;
        while (std::getline(std::cin, z)) {
            std::lock_guard<std::mutex> g(m);
            zeilen << QString::fromStdString(z);
        }
    }
    QStringList abholen() {
        std::lock_guard<std::mutex> g(m);
        return std::exchange(zeilen, {});
    }
};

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
    } else if (name == u"vanish-after") {
        const int n = wert.toInt(&ok);
        ok = ok && n >= 0;
        if (ok) bus.verschwindenNach(n);
    } else if (name == u"vanish-at") {
        const QStringList t = wert.split(u':');
        bool a = false, c = false, n = true;
        const int adresse = t.value(0).toInt(&a), befehl = t.value(1).toInt(&c);
        const int mal = t.size() > 2 ? t[2].toInt(&n) : 1;
        ok = (t.size() == 2 || t.size() == 3) && a && c && n && adresse >= 0 && adresse <= 65535 && befehl >= 0 &&
             befehl <= 65535 && mal >= 1;
        if (ok) bus.verschwindenBei(adresse, befehl, mal);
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
    // The line is one half-duplex pair of wires: a request takes its own bytes' time, the converter
    // turns round, then the answer's bytes follow; nothing else can use the line meanwhile. The
    // pseudo-terminal moves bytes at once, so the times are kept here (microseconds on uhr).
    QElapsedTimer uhr;
    uhr.start();
    auto us = [](double sekunden) { return qint64(sekunden * 1e6); };
    qint64 freiAb = 0;          // the line is busy until then
    qint64 anfrageBeginn = -1;  // first byte of the request being received
    qsizetype anfrageBytes = 0;
    static Steuerzeilen steuerung;
    std::thread(&Steuerzeilen::lesen, &steuerung).detach();
    for (;;) {
        for (const QString& z : steuerung.abholen()) {
            if (z.trimmed().isEmpty()) continue;
            const QString warum = sim::Steuern(*bus, z);
            aus() << (warum.isEmpty() ? QStringLiteral("ok") : QStringLiteral("error: ") + warum) << Qt::endl;
        }
        QByteArray ein;
        const int r = pty.lesen(ein, 100);
        if (r < 0) {
            // nobody has the device open: the program closed its port, which hangs up the modem
            if (offen) {
                bus->aufgelegt();
                bus->geoeffnet(umsetzer);
                offen = false;
                anfrageBeginn = -1;
                anfrageBytes = 0;
            }
            QThread::msleep(20);
            continue;
        }
        if (r == 0) continue;
        offen = true;
        const qint64 jetzt = uhr.nsecsElapsed() / 1000;
        if (anfrageBeginn < 0) anfrageBeginn = std::max(jetzt, freiAb);
        anfrageBytes += ein.size();
        const QByteArray antwort = bus->empfangen(ein);
        if (bus->verschwunden()) {
            // Gone as if killed: the pseudo-terminal closes with the process, mid-conversation.
            err() << "sentrax-sim: the line vanished (fault)" << Qt::endl;
            return 0;
        }
        if (antwort.isEmpty()) {
            // garbage, or a request still incomplete: its bytes hold the line all the same
            if (bus->baudTiming) freiAb = std::max(freiAb, anfrageBeginn + us(sim::Bus::leitungsSekunden(anfrageBytes)));
            continue;
        }
        // With baud timing the answer's bytes are handed on as they would have fully arrived: the
        // first after the whole request and the turnaround, then in pieces of 24 bytes, each when
        // its last byte is through (a reader on a real line sees them the same way).
        // The last piece cannot have left the program before it was read here.
        const qint64 anfrageEnde = std::max(anfrageBeginn + us(sim::Bus::leitungsSekunden(anfrageBytes)),
                                            jetzt + us(sim::Bus::leitungsSekunden(ein.size())));
        const qint64 antwortBeginn = anfrageEnde + qint64(bus->antwortLatenzMs) * 1000;
        anfrageBeginn = -1;
        anfrageBytes = 0;
        constexpr int kStueck = 24;
        qsizetype weg = 0;
        while (weg < antwort.size()) {
            const qsizetype n = bus->baudTiming ? std::min<qsizetype>(kStueck, antwort.size() - weg) : antwort.size();
            if (bus->baudTiming) {
                const qint64 soll = antwortBeginn + us(sim::Bus::leitungsSekunden(weg + n));
                const qint64 rest = soll - uhr.nsecsElapsed() / 1000;
                if (rest > 0) QThread::usleep(quint64(rest));
            }
            if (!pty.schreiben(antwort.mid(weg, n))) {
                err() << "sentrax-sim: write failed" << Qt::endl;
                return 1;
            }
            weg += n;
        }
        if (bus->baudTiming) freiAb = antwortBeginn + us(sim::Bus::leitungsSekunden(antwort.size()));
    }
}
