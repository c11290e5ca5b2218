// korvedat-cli bus: diagnostics for the field, through the same bus library as the program.

#include "CliBefehl.h"
#include "cli_bus_suche.h"

#include "bus/sentrax/Sentrax.h"
#include "shell/core/Texte.h"

#include <QFile>
#include <QMap>
#include <array>
#include <cmath>

namespace kvcli {

namespace {

// Filled by optionenLesen. umsetzer stays -1 when --converter is missing. rest collects the
// subcommand and every word that is not a connection option, in order, such as --all, --wert and
// their values.
struct Optionen {
    QString port;
    int umsetzer = -1;
    QString rufnummer, init;
    bool passwortStdin = false;
    int zusatzMs = 0;
    QStringList rest;
};

// Formats the number followed by the bus library's message for r plus kv::BusSprachOffset().
QString statusText(int r) {
    return QString::number(r) + QStringLiteral(" (") + sentrax::GetErrorMessageRet(r + kv::BusSprachOffset()) + u')';
}

// Connection options are taken from any position; every other word goes to rest. Fails when a
// value is missing, a number does not parse, --delay is negative, or the port, the converter or
// the subcommand is missing.
bool optionenLesen(const QStringList& args, Optionen& o) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        auto wert = [&](QString& ziel) {
            if (i + 1 >= args.size()) return false;
            ziel = args[++i];
            return true;
        };
        QString w;
        if (a == u"--port") {
            if (!wert(o.port)) return false;
        } else if (a == u"--converter") {
            bool ok = false;
            if (!wert(w)) return false;
            o.umsetzer = w.toInt(&ok);
            if (!ok) return false;
        } else if (a == u"--phone") {
            if (!wert(o.rufnummer)) return false;
        } else if (a == u"--init") {
            if (!wert(o.init)) return false;
        } else if (a == u"--delay") {
            bool ok = false;
            if (!wert(w)) return false;
            o.zusatzMs = w.toInt(&ok);
            if (!ok || o.zusatzMs < 0) return false;
        } else if (a == u"--password-stdin") {
            o.passwortStdin = true;
        } else {
            o.rest.append(a);
        }
    }
    // Example: "--port 3 --converter 0" with no subcommand leaves rest empty and returns false, so
    // the usage is printed.
    return !o.port.isEmpty() && o.umsetzer >= 0 && !o.rest.isEmpty();
}

// Opens the connection as the program does; prints the reason when it fails.
bool oeffnen(const Optionen& o) {
    // An invalid port is refused before the bus library is asked to open anything, and its
    // description is printed.
    if (!sentrax::PortGueltig(o.port)) {
        err() << sentrax::PortBeschreibung(o.port, kv::BusSprachOffset()) << Qt::endl;
        return false;
    }
    // The extra delay is set before the open, so the open itself uses it.
    sentrax::SetAdditionalDelay(o.zusatzMs);
    int r = 0;
    // Without --phone, the port opens directly at 4800 baud.
    if (o.rufnummer.isEmpty()) {
        r = sentrax::SXOpenCom(o.port, 4800, o.umsetzer);
    } else {
        // The init string is sent only when it is not blank. puffer is printed after the call, as
        // the library leaves it. Status -51 ends the open; any other result goes on to dialing.
        QString puffer = o.init;
        if (!o.init.trimmed().isEmpty()) {
            r = sentrax::SXModemInitString(o.port, puffer);
            out() << "init: " << puffer << Qt::endl;
            if (r == -51) {
                err() << kv::LeseText(718) << ": " << statusText(r) << Qt::endl;
                return false;
            }
        }
        // ATDT is the modem's tone-dialing command, so the number is dialed as given.
        puffer = QStringLiteral("ATDT") + o.rufnummer;
        r = sentrax::SXModemOpenCom(o.port, o.umsetzer, puffer);
        out() << "modem: " << puffer << Qt::endl;
        // On status -57 the code goes on to enter a password. Without --password-stdin, the port
        // is closed and the open fails.
        if (r == -57) {
            if (!o.passwortStdin) {
                err() << statusText(r) << " -- use --password-stdin" << Qt::endl;
                sentrax::SXCloseCom();
                return false;
            }
            // The password comes from standard input, never from the command line, where other
            // users of the machine could read it.
            QFile ein;
            // Only the first line of standard input is read, trimmed of surrounding blanks.
            if (!ein.open(stdin, QIODevice::ReadOnly)) return false;
            const QString passwort = QString::fromLocal8Bit(ein.readLine()).trimmed();
            r = sentrax::SXModemEnterPassword(passwort);
        }
    }
    // A negative status from the direct open, the dialing or the password entry closes the port,
    // so no caller has to close it after a failed open.
    if (r < 0) {
        err() << kv::LeseText(718) << ": " << statusText(r) << " [" << sentrax::PortBeschreibung(o.port, kv::BusSprachOffset())
              << "]" << Qt::endl;
        sentrax::SXCloseCom();
        return false;
    }
    // Converter 6, SXW2 in the help text, is woken through UmsetzerWecken, which is told whether
    // the line was dialed.
    if (o.umsetzer == 6) UmsetzerWecken(!o.rufnummer.isEmpty());
    return true;
}

int suche(const Optionen& o, bool alle) {
    // The SX2000 and the SX3000 tell themselves apart by the presence check; a fault on the line
    // there decides nothing and is reported as what it is.
    if (o.umsetzer == 0 || o.umsetzer == 1) {
        // A negative result that Sx3000Fehlt does not count as absence is a line fault and stops
        // the search. Converter 0 expects no SX3000 and converter 1 expects one; either mismatch
        // is an error.
        const int p = Sx3000Pruefen();
        if (p < 0 && !Sx3000Fehlt(p)) {
            err() << kv::LeseText(1252) << ' ' << statusText(p) << Qt::endl;
            return ExitFehler;
        }
        if (o.umsetzer == 0 && p >= 0) {
            err() << kv::LeseText(747) << Qt::endl;
            return ExitFehler;
        }
        if (o.umsetzer == 1 && p < 0) {
            err() << kv::LeseText(748) << Qt::endl;
            return ExitFehler;
        }
    }
    QList<GefundenesModul> gefunden;
    const int r = ModuleSuchen(o.umsetzer, alle, gefunden);
    if (r < 0) {
        err() << statusText(r) << Qt::endl;
        return ExitFehler;
    }
    // Finding no module prints the message on stdout, yet the exit code is ExitFehler.
    if (gefunden.isEmpty()) {
        out() << kv::LeseText(750) << Qt::endl;
        return ExitFehler;
    }
    out() << kv::LeseText(860) << '\t' << kv::LeseText(914) << '\t' << kv::LeseText(918) << Qt::endl;
    QMap<int, int> proAdresse;
    QStringList kollisionen;
    bool unvergeben = false;
    // Modules are counted per address before any row is printed, so each row knows whether its
    // address is shared.
    for (const GefundenesModul& m : gefunden) ++proAdresse[m.adresse];
    for (const GefundenesModul& m : gefunden) {
        // kollisionen takes each shared address once. Example: two modules at address 5 give both
        // rows the status -26 text, and "5" appears once in the closing message.
        if ((m.kollision || proAdresse[m.adresse] > 1) && !kollisionen.contains(QString::number(m.adresse)))
            kollisionen << QString::number(m.adresse);
        // Any module at address 0 adds one message after the table.
        if (m.adresse == 0) unvergeben = true;
        // A collision row has no usable identification, so it prints "?" and sends nothing to that
        // address.
        if (m.kollision) {
            // the address scan only hears that several modules answer at once
            out() << m.adresse << "\t?\t\t" << statusText(-26) << Qt::endl;
            continue;
        }
        qint16 k = 0, z = 0;
        QString bezeichner;
        // Command 1 reads the designation. It is shown only when that read returned 0 and the
        // address belongs to a single module.
        const int t = sentrax::SXTransmitString(m.adresse, 1, k, bezeichner, z);
        // The identification prints as 8 uppercase hex digits with leading zeros; 0x1a2b gives
        // 00001A2B.
        out() << m.adresse << '\t' << QStringLiteral("%1").arg(m.id, 8, 16, QLatin1Char('0')).toUpper() << '\t'
              << sentrax::GetType(m.id);
        // The logger pads designations with blanks; the list shows the name itself.
        while (bezeichner.endsWith(u' ')) bezeichner.chop(1);
        if (t == 0 && proAdresse[m.adresse] == 1) out() << "\t\"" << bezeichner << '"';
        if (proAdresse[m.adresse] > 1) out() << '\t' << statusText(-26);
        out() << Qt::endl;
    }
    if (unvergeben) out() << kv::LeseText(785) << Qt::endl;
    if (!kollisionen.isEmpty())
        out() << kv::LeseText(787) << kollisionen.join(QStringLiteral(", ")) << kv::LeseText(788) << ' '
              << kv::LeseText(789) << Qt::endl;
    return ExitOk;
}

// rest holds the subcommand, the address and the command, in that order. Either number failing to
// parse is an argument error.
int senden(const Optionen& o) {
    const QStringList& r = o.rest;
    bool okA = false, okB = false;
    const int adresse = r.value(1).toInt(&okA);
    const int befehl = r.value(2).toInt(&okB);
    if (!okA || !okB) return ExitAufruf;
    double wert = 0;
    qint32 zahl = 0;
    qint16 kennung = 0;
    QString text;
    bool textGegeben = false;
    for (int i = 3; i < r.size(); ++i) {
        // ok first means "a value follows". An option in last place, a value that does not parse,
        // or an unknown word returns ExitAufruf. Example: "--zahl" as the last word.
        bool ok = i + 1 < r.size();
        if (r[i] == u"--wert" && ok) wert = r[++i].toDouble(&ok);
        else if (r[i] == u"--zahl" && ok) zahl = r[++i].toInt(&ok);
        else if (r[i] == u"--kennung" && ok) kennung = qint16(r[++i].toShort(&ok));
        else if (r[i] == u"--text" && ok) {
            text = r[++i];
            textGegeben = true;
        } else ok = false;
        if (!ok) return ExitAufruf;
    }
    int s = 0;
    if (befehl == 1 || befehl == 2) {
        // designations travel as text commands: 1 reads, 2 writes
        if (befehl == 2 && !textGegeben) return ExitAufruf;
        qint16 zusatz = 0;
        s = sentrax::SXTransmitString(adresse, befehl, kennung, text, zusatz);
        out() << "status " << statusText(s) << "\ntext \"" << text << '"' << Qt::endl;
    } else if (befehl == 224 || befehl == 239) {
        // Commands 224 and 239 use a buffer of 255 doubles, with wert in slot 0. Command 239
        // forces zahl to 4. The span is at least one element long, so zahl 0 still passes slot 0.
        std::array<double, 255> puffer{};
        puffer[0] = wert;
        if (befehl == 239) zahl = 4;
        if (zahl < 0 || zahl > 255) return ExitAufruf;
        s = sentrax::SXTransmit(adresse, befehl, kennung, std::span<double>(puffer.data(), size_t(std::max(zahl, 1))), zahl);
        out() << "status " << statusText(s) << "\nzahl " << zahl << Qt::endl;
        // Values are listed only when the status is not negative. A value in [1e8, 1e8+65536) also
        // gets the library's text for that value plus the language offset.
        for (int i = 0; s >= 0 && i < zahl; ++i) {
            out() << i << '\t' << QString::number(puffer[i], 'g', 15);
            if (puffer[i] >= 1e8 && puffer[i] < 1e8 + 65536)
                out() << '\t' << sentrax::GetErrorMessageFL(puffer[i] + kv::BusSprachOffset());
            out() << '\n';
        }
    } else {
        // Zahl is printed in decimal and in hex. The cast to quint32 makes a negative number print
        // as its 32-bit pattern, so -1 shows as FFFFFFFF.
        s = sentrax::SXTransmit(adresse, befehl, kennung, wert, zahl);
        out() << "status " << statusText(s) << "\nkennung " << kennung << "\nwert " << QString::number(wert, 'g', 15)
              << "\nzahl " << zahl << " (0x" << QString::number(quint32(zahl), 16).toUpper() << ')' << Qt::endl;
    }
    return s < 0 ? ExitFehler : ExitOk;
}

// Validates before opening: the options, the subcommand name, and that search has at most --all
// after it. "search --all --all" has three words and is refused.
int busBefehl(const QStringList& args) {
    Optionen o;
    if (!optionenLesen(args, o)) {
        err() << "usage: korvedat-cli bus --port P --converter T (search [--all] | transmit ADDR CMD [options]); "
                 "see korvedat-cli help bus"
              << Qt::endl;
        return ExitAufruf;
    }
    const QString was = o.rest.value(0);
    if (was != u"search" && was != u"transmit") {
        err() << "unknown bus command '" << was << "'" << Qt::endl;
        return ExitAufruf;
    }
    if (was == u"search" && o.rest.size() > (o.rest.contains(QStringLiteral("--all")) ? 2 : 1)) return ExitAufruf;
    if (!oeffnen(o)) return ExitFehler;
    // The port is closed after either command, whatever its result; a failed oeffnen has already
    // closed it.
    const int rc = was == u"search" ? suche(o, o.rest.contains(QStringLiteral("--all"))) : senden(o);
    sentrax::SXCloseCom();
    // transmit checks its own arguments only after the port is open, so the message for them comes
    // after the close.
    if (rc == ExitAufruf) err() << "invalid transmit arguments; see korvedat-cli help bus" << Qt::endl;
    return rc;
}

// Ties the name "bus" to its synopsis, its help text and busBefehl.
const CliBefehl kBus(
    "bus",
    "bus --port P --converter T [--phone N [--init S] [--password-stdin]] [--delay MS]\n"
    "                  (search [--all] | transmit ADDR CMD [--wert X] [--zahl N] [--kennung K] [--text T])",
    "Talks to the sensor bus through the program's bus library.\n"
    "\n"
    "  --port P          COM port number, device node, DEMO or SIM:<scenario.json>\n"
    "  --converter T     0 SX2000, 1 SX3000, 6 SXW2, 9 single-logger cable, others generic\n"
    "  --phone NUMBER    dial up through a modem on the port; --init S sends an init string first;\n"
    "                    --password-stdin reads the password from standard input\n"
    "  --delay MS        extra delay per transaction\n"
    "\n"
    "bus search [--all]\n"
    "  Lists the modules found, one per line: address, identification, type and designation,\n"
    "  separated by tabs (--all: the full search, also modules without an address).\n"
    "\n"
    "bus transmit ADDR CMD [--wert X] [--zahl N] [--kennung K] [--text T]\n"
    "  Sends one raw command to the module at bus address ADDR and prints status, Kennung, Wert and\n"
    "  Zahl. Command 1 reads and 2 (with --text) writes the designation; 224 reads --zahl values\n"
    "  (at most 255) from start index --wert; 239 reads the selected recording's description.\n"
    "\n"
    "Exit status: 0 the bus answered without error; 1 a bus error; 2 wrong arguments.",
    &busBefehl);

} // namespace

} // namespace kvcli
