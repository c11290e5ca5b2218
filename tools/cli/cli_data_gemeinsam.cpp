#include "cli_data_gemeinsam.h"

#include "CliBefehl.h"

#include "data/DatenDatei.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kvcli {

bool DatenDateiLaden(const QString& pfad, kv::LoggerDaten& d) {
    if (!QFileInfo(pfad).isFile()) {
        kv::Meldung(kv::LeseText(719) + QStringLiteral(": ") + pfad, kv::MB_OK + kv::MB_ICONWARNING,
                    kv::LeseText(310));
        return false;
    }
    if (kv::DateiTypPruefen(pfad) == kv::DateiUnbekannt) return false;
    d.Filename = pfad;
    return kv::DateiLaden(pfad, d) == 0;
}

QString FensterTitelFuer(const QString& pfad) {
    return QDir::toNativeSeparators(QFileInfo(pfad).absoluteFilePath());
}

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
        if (nurDateien || !t.startsWith(u'-') || t == u"-") {
            a.dateien << t;
        } else if (t == u"--") {
            nurDateien = true;
        } else if (t == u"--help" || t == u"-h") {
            a.hilfe = true;
        } else if (schalter.contains(t)) {
            a.optionen.append({t, QString()});
        } else if (bekannteOptionen.contains(t)) {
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

void BefehlsHilfe(const char* name) {
    if (const CliBefehl* b = BefehlNamens(QLatin1String(name))) HilfeZeigen(*b);
}

} // namespace kvcli
