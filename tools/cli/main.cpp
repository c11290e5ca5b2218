// korvedat-cli: the program's data and bus routines for scripts and the field.

#include "shell/core/Codepage.h"
#include "CliBefehl.h"

#include "shell/core/Einstellungen.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

#include <QCoreApplication>

#if __has_include("bus/datentexte/BusGeraeteTexte.h")
#include "bus/datentexte/BusGeraeteTexte.h"
// Defined only when the header exists at build time. main then installs the bus texts.
// KV_MIT_PASSWORTORDNER and KV_MIT_SIMULATOR below work the same way.
#define KV_MIT_BUSTEXTEN 1
#endif
#if __has_include("bus/verbindungen/OrdnerPasswortSpeicher.h")
#include "bus/verbindungen/KeychainPasswortSpeicher.h"
#include "bus/verbindungen/OrdnerPasswortSpeicher.h"
#define KV_MIT_PASSWORTORDNER 1
#endif
#if __has_include("simtransport/SimulatorPorts.h")
#include "simtransport/SimulatorPorts.h"
#define KV_MIT_SIMULATOR 1
#endif

namespace kvcli {

namespace {
// Appended to the overview and to every command's help.
const char* const kAllgemeineOptionen =
    "General options: --lang de|en|cs|fr (language of texts and messages)\n"
    "                 --codepage 1250|1252 (code page of texts in data files; default: the\n"
    "                 program's setting, else the one of the locale or the language)\n";

// A function-local static is constructed on first use. This lets CliBefehl objects defined in
// other files register during static initialisation without depending on the order in which files
// are initialised.
QList<const CliBefehl*>& register_() {
    static QList<const CliBefehl*> r;
    return r;
}

// Questions a window would ask are answered with the safe choice; every message goes to stderr.
class StderrResponder : public kv::MeldungsResponder {
public:
    // Prints title and text to stderr and returns StandardAntwort for the given buttons at once,
    // without waiting for input.
    int antworten(const QString& text, int knoepfe, const QString& titel) override {
        err() << titel << ": " << text << Qt::endl;
        return kv::StandardAntwort(knoepfe);
    }
};

void uebersicht() {
    out() << "korvedat-cli " << QCoreApplication::applicationVersion() << "\n\nUsage:\n";
    for (const CliBefehl* b : AlleBefehle()) out() << "  korvedat-cli " << b->aufruf << "\n";
    out() << "\n" << kAllgemeineOptionen
          << "Run 'korvedat-cli help COMMAND' or 'korvedat-cli COMMAND --help' for the details of one command.\n";
}

// "--help" or "-h" anywhere among a command's arguments (before a "--" that ends the options).
bool hilfeVerlangt(const QStringList& args) {
    // Scanning stops at "--", so a "--help" after it reaches the command as an ordinary argument.
    for (const QString& a : args) {
        if (a == u"--") return false;
        if (a == u"--help" || a == u"-h") return true;
    }
    return false;
}
} // namespace

// Stores only a pointer, so every command object must live as long as the program does, as the
// namespace-scope objects do.
CliBefehl::CliBefehl(const char* n, const char* a, const char* h, int (*f)(const QStringList&))
    : name(n), aufruf(a), hilfe(h), ausfuehren(f) {
    register_().append(this);
}

// Sorts the list in place by byte order of the names on every call.
const QList<const CliBefehl*>& AlleBefehle() {
    std::sort(register_().begin(), register_().end(),
              [](const CliBefehl* a, const CliBefehl* b) { return qstrcmp(a->name, b->name) < 0; });
    return register_();
}

// A linear search over the sorted list. It returns nullptr for an unknown name.
const CliBefehl* BefehlNamens(const QString& name) {
    for (const CliBefehl* b : AlleBefehle())
        if (name == QLatin1String(b->name)) return b;
    return nullptr;
}

// Trailing newlines of the help text are removed so exactly one blank line comes before the
// general options.
void HilfeZeigen(const CliBefehl& b) {
    QString text = QString::fromUtf8(b.hilfe);
    while (text.endsWith(u'\n')) text.chop(1);
    out() << "Usage: korvedat-cli " << b.aufruf << "\n\n" << text << "\n\n" << kAllgemeineOptionen;
    out().flush();
}

} // namespace kvcli

using namespace kvcli;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("korvedat-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KV_VERSION));
    QStringList args = app.arguments().mid(1);

    kv::SetzeMeldungsResponder(std::make_shared<StderrResponder>());
    const QStringList v = QStringLiteral(KV_VERSION).split(u'.');
    // Missing version parts read as 0, because value() gives an empty string and toInt gives 0.
    // For example, "3.2" becomes 3, 2, 0.
    kv::G.ProgrammVersion = kv::ProgrammVersionText(v.value(0).toInt(), v.value(1).toInt(), v.value(2).toInt());
#ifdef KV_MIT_BUSTEXTEN
    kv::BusTexteFuerDatenInstallieren();
#endif
#ifdef KV_MIT_SIMULATOR
    // The ports DEMO and SIM:<scenario.json> for --port.
    sentrax::SimulatorRegistrieren();
#endif
#ifdef KV_MIT_PASSWORTORDNER
    // Run by a service manager that hands over credentials (systemd's LoadCredential=): dial-up
    // passwords come from there first, so a server without a desktop session can dial.
    const QString zugangsdaten = qEnvironmentVariable("CREDENTIALS_DIRECTORY");
    // Used only when the service manager set the variable. The folder store is given a keychain
    // store and a function that prints its messages to stderr.
    if (!zugangsdaten.isEmpty())
        kv::SetzePasswortSpeicher(std::make_shared<kv::OrdnerPasswortSpeicher>(
            zugangsdaten, std::make_shared<kv::KeychainPasswortSpeicher>(),
            [](const QString& text) { err() << text << Qt::endl; }));
#endif
    kv::Region() = kv::RegionAusSystem();
    kv::ZeitzoneLesen();
    const QString gespeichert = kv::GespeicherteSprache();
    // A saved language of "NONE" falls back to ENG.
    kv::SetzeSprachBasis(kv::SprachBasisAusKuerzel(gespeichert == u"NONE" ? QStringLiteral("ENG") : gespeichert));
    // Only the first --lang is taken, wherever it appears. It is removed together with its value
    // so the command never sees it. A trailing --lang with no value reads as empty and is
    // rejected.
    const int lang = args.indexOf(QStringLiteral("--lang"));
    if (lang >= 0) {
        const QString l = args.value(lang + 1).toLower();
        const QString k = l == u"de" ? "DEU" : l == u"cs" ? "CZ" : l == u"fr" ? "FRA" : l == u"en" ? "ENG" : QString();
        if (k.isEmpty()) {
            err() << "--lang takes de, en, cs or fr" << Qt::endl;
            return ExitAufruf;
        }
        kv::SetzeSprachBasis(kv::SprachBasisAusKuerzel(k));
        args.remove(lang, 2);
    }
    const int cp = args.indexOf(QStringLiteral("--codepage"));
    // Handled like --lang. The number must parse and be accepted by CodepageBekannt.
    if (cp >= 0) {
        bool ok = false;
        const int n = args.value(cp + 1).toInt(&ok);
        if (!ok || !kv::CodepageBekannt(n)) {
            err() << "--codepage takes 1250 or 1252" << Qt::endl;
            return ExitAufruf;
        }
        kv::SetzeCodepageVorgabe(n);
        args.remove(cp, 2);
    }

    // A bare call prints the overview and returns 2. An explicit --help prints it and returns 0.
    if (args.isEmpty() || args[0] == u"--help" || args[0] == u"-h") {
        uebersicht();
        return args.isEmpty() ? ExitAufruf : ExitOk;
    }
    if (args[0] == u"--version") {
        out() << "korvedat-cli " << KV_VERSION << Qt::endl;
        return ExitOk;
    }
    if (args[0] == u"help") {
        // "help bus search" is the bus command's help, as "bus search --help" is.
        if (args.size() == 1) {
            uebersicht();
            return ExitOk;
        }
        // Only the word after "help" is looked up, and any further arguments are ignored.
        if (const CliBefehl* b = BefehlNamens(args[1])) {
            HilfeZeigen(*b);
            return ExitOk;
        }
        err() << "unknown command '" << args[1] << "'; see korvedat-cli --help" << Qt::endl;
        return ExitAufruf;
    }
    if (const CliBefehl* b = BefehlNamens(args[0])) {
        // Every command's help comes from its table entry, so both ways of asking print the same.
        if (hilfeVerlangt(args.mid(1))) {
            HilfeZeigen(*b);
            return ExitOk;
        }
        // Both streams are flushed after the command so its output is complete before the exit
        // status is returned.
        const int rc = b->ausfuehren(args.mid(1));
        out().flush();
        err().flush();
        return rc;
    }
    err() << "unknown command '" << args[0] << "'; see korvedat-cli --help" << Qt::endl;
    return ExitAufruf;
}
