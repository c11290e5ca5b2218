/*
 * Connects one logger for the device commands. GeraeteAufrufZerlegen turns the arguments into a
 * GeraeteAufruf. GeraetVerbinden installs a responder that answers the device procedures'
 * questions from its flags, opens the port, sets the global converter type and lets kv::Geraet
 * connect. GeraetTrennen closes the port. CliAnzeige keeps what a device window would show and
 * prints read progress on stderr.
 */
#include "cli_device_gemeinsam.h"

#include "CliBefehl.h"

#include "bus/sentrax/Sentrax.h"
#include "bus/transaktion/SENTRAX_Deklarationen.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"

namespace kvcli {

namespace {

// The questions a window asks, answered by the command line's flags; everything shown goes to
// stderr so that the standard output stays the result.
class FlagResponder : public kv::MeldungsResponder {
public:
    bool fe7 = false, uhr = false;
    int antworten(const QString& text, int knoepfe, const QString& titel) override {
        int antwort = kv::StandardAntwort(knoepfe);
        // The low three bits pick the button set. Every yes/no question is answered No unless its
        // text begins with text 727 or 734 and the matching flag was given; other button sets get
        // kv::StandardAntwort.
        if ((knoepfe & 7) == kv::MB_YESNO) {
            antwort = kv::ID_NO;
            if (text.startsWith(kv::LeseText(727))) antwort = fe7 ? kv::ID_YES : kv::ID_NO;
            if (text.startsWith(kv::LeseText(734))) antwort = uhr ? kv::ID_YES : kv::ID_NO;
        }
        QString t = text;
        // Carriage returns become blanks so each message stays on one stderr line.
        t.replace(u'\r', u' ');
        err() << titel << ": " << t;
        if ((knoepfe & 7) == kv::MB_YESNO) err() << " -> " << (antwort == kv::ID_YES ? "yes" : "no");
        err() << Qt::endl;
        return antwort;
    }
};

bool zahl(const QString& t, int& ziel) {
    bool ok = false;
    // ziel takes toInt's result even when the text is no number.
    ziel = t.toInt(&ok);
    return ok;
}

} // namespace

GeraeteAufruf GeraeteAufrufZerlegen(const QStringList& args, const QStringList& wertOptionen,
                                    const QStringList& schalterOptionen) {
    GeraeteAufruf a;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& t = args[i];
        // Unlike AufrufZerlegen there are no file arguments, and a value option at the very end
        // stops parsing. A repeated option keeps its last value.
        const bool wert = t == u"--port" || t == u"--converter" || t == u"--address" || wertOptionen.contains(t);
        if (t == u"--help" || t == u"-h") {
            a.hilfe = true;
        } else if (t == u"--reset-fe7" || t == u"--set-clock" || schalterOptionen.contains(t)) {
            a.schalter << t;
        } else if (wert) {
            if (i + 1 >= args.size()) {
                err() << "option " << t << " needs a value" << Qt::endl;
                a.ok = false;
                break;
            }
            const QString v = args[++i];
            if (t == u"--port") {
                a.port = v;
            } else if (t == u"--converter") {
                if (!zahl(v, a.umsetzer) || a.umsetzer < 0) {
                    err() << "--converter needs a converter type number, not " << v << Qt::endl;
                    a.ok = false;
                }
            } else if (t == u"--address") {
                if (!zahl(v, a.adresse) || a.adresse < 1 || a.adresse > 254) {
                    err() << "--address needs a bus address from 1 to 254, not " << v << Qt::endl;
                    a.ok = false;
                }
            } else {
                a.werte.insert(t, v);
            }
        } else {
            err() << "unknown argument " << t << Qt::endl;
            a.ok = false;
        }
    }
    // The three connection options stay at -1 or empty until given. The check is skipped on --help
    // or after an earlier error, so it adds no second complaint.
    if (a.ok && !a.hilfe && (a.port.isEmpty() || a.umsetzer < 0 || a.adresse < 0)) {
        err() << "--port, --converter and --address are needed" << Qt::endl;
        a.ok = false;
    }
    return a;
}

QString CliAnzeige::Titel() const {
    if (!daten || daten->ID == 0) return {};
    return kv::IDText(daten->ID) + u' ' + daten->P_LoggerTyp();
}

void CliAnzeige::LesenFortschritt(int prozent, const QString&) {
    // Prints only when the tens digit changes, and remembers only printed values. Because -1/10 is
    // 0 in integer division, values below 10 are skipped from the start: 3 is skipped, 12 prints,
    // 15 is skipped.
    if (!fortschrittZeigen || prozent / 10 == letzterFortschritt / 10) return;
    letzterFortschritt = prozent;
    err() << prozent << " %" << Qt::endl;
}

bool GeraetVerbinden(const GeraeteAufruf& a, kv::LoggerDaten& d, CliAnzeige& anzeige, kv::Geraet& g) {
    if (!sentrax::PortGueltig(a.port)) {
        err() << sentrax::PortBeschreibung(a.port, kv::BusSprachOffset()) << Qt::endl;
        return false;
    }
    // The responder is in place before Verbinden runs, so every question asked while connecting is
    // answered from the flags.
    auto responder = std::make_shared<FlagResponder>();
    responder->fe7 = a.hat(QStringLiteral("--reset-fe7"));
    responder->uhr = a.hat(QStringLiteral("--set-clock"));
    kv::SetzeMeldungsResponder(responder);
    kv::G.FehlerPraefix = kv::LeseText(702) + u' ';
    if (kv::SchnittstelleOeffnen(a.port, a.umsetzer) < 0) return false;
    // The converter type is set globally only after the port opened, and the logger's address goes
    // into d before connecting.
    kv::G.Umsetzertyp = a.umsetzer;
    d.FensterZuruecksetzen(qint16(a.adresse));
    anzeige.daten = &d;
    if (!g.Verbinden()) {
        // A lost connection was told as such; it is the last word, with no made-up values after it.
        if (!g.VerbindungWeg) err() << "the logger at address " << a.adresse << " could not be read" << Qt::endl;
        return false;
    }
    return true;
}

void GeraetTrennen() { kv::SchnittstelleSchliessen(); }

} // namespace kvcli
