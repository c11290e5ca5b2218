/*
 * Loads data files and reads the data commands' arguments: AufrufZerlegen splits them into an
 * Aufruf, whose hat and wert lookups ExportFormatAusOptionen and ZeitraumAusOptionen then read.
 * Each step reports its own problem and returns false, leaving the caller only the exit status to
 * choose.
 */
#include "cli_data_gemeinsam.h"

#include "CliBefehl.h"
#include "cli_zeitpunkt.h"

#include "data/DatenDatei.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <tuple>

namespace kvcli {

bool DatenDateiLaden(const QString& pfad, kv::LoggerDaten& d) {
    if (!QFileInfo(pfad).isFile()) {
        kv::Meldung(kv::LeseText(719) + QStringLiteral(": ") + pfad, kv::MB_OK + kv::MB_ICONWARNING,
                    kv::LeseText(310));
        return false;
    }
    // An unknown file type returns false without a message of its own here.
    if (kv::DateiTypPruefen(pfad) == kv::DateiUnbekannt) return false;
    d.Filename = pfad;
    return kv::DateiLaden(pfad, d) == 0;
}

QString FensterTitelFuer(const QString& pfad) {
    return QDir::toNativeSeparators(QFileInfo(pfad).absoluteFilePath());
}

// The first pair with this name wins, so "--to a --to b" yields a. An absent option gives an empty
// string, which is why hat is needed to tell it from an empty value.
QString Aufruf::wert(const QString& name) const {
    for (const auto& [n, w] : optionen)
        if (n == name) return w;
    return {};
}

bool Aufruf::hat(const QString& name) const {
    for (const auto& o : optionen)
        if (o.first == name) return true;
    return false;
}

Aufruf AufrufZerlegen(const QStringList& args, const QStringList& bekannteOptionen, const QStringList& schalter) {
    Aufruf a;
    bool nurDateien = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& t = args[i];
        // A lone "-" counts as a file argument, and so does everything after "--".
        if (nurDateien || !t.startsWith(u'-') || t == u"-") {
            a.dateien << t;
        } else if (t == u"--") {
            nurDateien = true;
        } else if (t == u"--help" || t == u"-h") {
            a.hilfe = true;
        } else if (schalter.contains(t)) {
            a.optionen.append({t, QString()});
        } else if (bekannteOptionen.contains(t)) {
            // The value is the next argument whatever it looks like: "--db --json" gives --db the
            // value "--json". Errors do not stop the loop, so every bad argument is reported.
            if (i + 1 >= args.size()) {
                err() << "option " << t << " needs a value" << Qt::endl;
                a.ok = false;
            } else {
                a.optionen.append({t, args[++i]});
            }
        } else {
            err() << "unknown option " << t << Qt::endl;
            a.ok = false;
        }
    }
    return a;
}

QStringList ExportOptionen() {
    return {QStringLiteral("--divider"), QStringLiteral("--decimal"), QStringLiteral("--eol"), QStringLiteral("--date")};
}

QStringList ExportSchalter() { return {QStringLiteral("--no-bom")}; }

bool ExportFormatAusOptionen(const Aufruf& a, kv::ExportFormat& format) {
    kv::ExportEinstellungen e = kv::ExportEinstellungenLesen();
    const QStringList trenner{"comma", "tab", "semicolon", "space"};
    const QStringList dezimal{"comma", "point"};
    const QStringList ende{"none", "cr", "lf", "crlf"};
    const QStringList datum{"number", "text", "iso", "iso-offset", "utc"};
    // Leaves ziel at -1 when the option is absent. Otherwise ziel becomes the value's position in
    // its list, matched case-insensitively.
    auto pruefen = [&](const char* name, const QStringList& werte, int& ziel) {
        if (!a.hat(QLatin1String(name))) return true;
        ziel = int(werte.indexOf(a.wert(QLatin1String(name)).toLower()));
        if (ziel >= 0) return true;
        err() << name << " takes " << werte.join(u'|') << Qt::endl;
        return false;
    };
    int t = -1, dz = -1, en = -1, dt = -1;
    if (!pruefen("--divider", trenner, t) || !pruefen("--decimal", dezimal, dz) || !pruefen("--eol", ende, en) ||
        !pruefen("--date", datum, dt))
        return false;
    if (t >= 0) e.Spaltentrenner = t;
    // The decimal setting is one-based: comma gives 1, point gives 2.
    if (dz >= 0) e.Dezimalpunkt = dz + 1;
    if (en >= 0) e.Zeilenende = en;
    if (dt >= 0) {
        // Each --date word sets the three date fields together: text sets Datumsformat -1, iso
        // sets DatumsformatUnix -1, iso-offset sets DatumsformatIso 1, utc sets DatumsformatIso 2,
        // and number leaves all three 0.
        e.Datumsformat = dt == 1 ? -1 : 0;
        e.DatumsformatUnix = dt == 2 ? -1 : 0;
        e.DatumsformatIso = dt == 3 ? 1 : dt == 4 ? 2 : 0;
    }
    if (a.hat(QStringLiteral("--no-bom"))) e.BOM = 0;
    format = kv::ExportFormatAus(e);
    return true;
}

bool ZeitraumAusOptionen(const Aufruf& a, double& von, double& bis) {
    von = bis = 0;
    // --to is read with tagesEnde, so a bare date ends at that day's last second. The first
    // unreadable value stops the loop with its message.
    for (const auto& [option, ziel, ende] : {std::tuple{QStringLiteral("--from"), &von, false},
                                             std::tuple{QStringLiteral("--to"), &bis, true}}) {
        if (!a.hat(option)) continue;
        if (const int code = ZeitpunktAusText(a.wert(option), *ziel, ende)) {
            err() << ZeitpunktFehler(option, a.wert(option), code) << Qt::endl;
            return false;
        }
    }
    return true;
}

void BefehlsHilfe(const char* name) {
    // An unknown name prints nothing.
    if (const CliBefehl* b = BefehlNamens(QLatin1String(name))) HilfeZeigen(*b);
}

} // namespace kvcli
