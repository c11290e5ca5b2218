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
#define KV_MIT_BUSTEXTEN 1
#endif

namespace kvcli {

namespace {
QList<const CliBefehl*>& register_() {
    static QList<const CliBefehl*> r;
    return r;
}

// Questions a window would ask are answered with the safe choice; every message goes to stderr.
class StderrResponder : public kv::MeldungsResponder {
public:
    int antworten(const QString& text, int knoepfe, const QString& titel) override {
        err() << titel << ": " << text << Qt::endl;
        return kv::StandardAntwort(knoepfe);
    }
};

void hilfe() {
    out() << "korvedat-cli " << QCoreApplication::applicationVersion() << "\n\nUsage:\n";
    for (const CliBefehl* b : AlleBefehle()) out() << "  korvedat-cli " << b->aufruf << "\n";
    out() << "\nGeneral options: --lang de|en|cs|fr (language of texts and messages)\n"
             "                 --codepage 1250|1252 (code page of texts in data files; default: the\n"
             "                 program's setting, else the one of the locale or the language)\n"
             "Run 'korvedat-cli help COMMAND' for the details of one command.\n";
}
} // namespace

CliBefehl::CliBefehl(const char* n, const char* a, const char* h, int (*f)(const QStringList&))
    : name(n), aufruf(a), hilfe(h), ausfuehren(f) {
    register_().append(this);
}

const QList<const CliBefehl*>& AlleBefehle() {
    std::sort(register_().begin(), register_().end(),
              [](const CliBefehl* a, const CliBefehl* b) { return qstrcmp(a->name, b->name) < 0; });
    return register_();
}

QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}
QTextStream& err() {
    static QTextStream s(stderr);
    return s;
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
    kv::G.ProgrammVersion = kv::ProgrammVersionText(v.value(0).toInt(), v.value(1).toInt(), v.value(2).toInt());
#ifdef KV_MIT_BUSTEXTEN
    kv::BusTexteFuerDatenInstallieren();
#endif
    kv::Region() = kv::RegionAusSystem();
    kv::ZeitzoneLesen();
    const QString gespeichert = kv::GespeicherteSprache();
    kv::SetzeSprachBasis(kv::SprachBasisAusKuerzel(gespeichert == u"NONE" ? QStringLiteral("ENG") : gespeichert));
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

    if (args.isEmpty() || args[0] == u"--help" || args[0] == u"-h") {
        hilfe();
        return args.isEmpty() ? ExitAufruf : ExitOk;
    }
    if (args[0] == u"--version") {
        out() << "korvedat-cli " << KV_VERSION << Qt::endl;
        return ExitOk;
    }
    if (args[0] == u"help") {
        for (const CliBefehl* b : AlleBefehle())
            if (args.value(1) == QLatin1String(b->name)) {
                out() << "korvedat-cli " << b->aufruf << "\n\n" << b->hilfe << Qt::endl;
                return ExitOk;
            }
        hilfe();
        return ExitOk;
    }
    for (const CliBefehl* b : AlleBefehle())
        if (args[0] == QLatin1String(b->name)) {
            const int rc = b->ausfuehren(args.mid(1));
            out().flush();
            err().flush();
            return rc;
        }
    err() << "unknown command '" << args[0] << "'; see korvedat-cli --help" << Qt::endl;
    return ExitAufruf;
}
