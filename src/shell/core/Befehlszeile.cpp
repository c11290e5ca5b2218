/*
 * Splits a raw command line into arguments at tabs, and can build such a line back from a list.
 * The start-up step takes only the quoted .kv1 paths out of the split arguments.
 */
#include "shell/core/Befehlszeile.h"

namespace kv {

QStringList BefehlsZeileAbrufen(const QString& rohtext, int maxArgs) {
    QStringList args;
    if (maxArgs <= 0) return args;
    QString aktuell;
    for (QChar c : rohtext) {
        if (c == u'\t') {
            if (!aktuell.isEmpty()) {
                args << aktuell;
                aktuell.clear();
                // Runs of tabs give no empty argument, and splitting stops once maxArgs are
                // collected: "a\t\tb\tc" with maxArgs 2 gives a and b.
                if (args.size() >= maxArgs) return args;
            }
        } else {
            aktuell += c;
        }
    }
    if (!aktuell.isEmpty() && args.size() < maxArgs) args << aktuell;
    return args;
}

QString RohBefehlszeile(const QStringList& argumente) {
    QStringList teile;
    for (const QString& a : argumente) {
        // A lone quote character is too short to count as quoted, so it is wrapped like any other
        // argument.
        const bool gequotet = a.size() >= 2 && a.startsWith(u'"') && a.endsWith(u'"');
        teile << (gequotet ? a : u'"' + a + u'"');
    }
    return teile.join(u'\t');
}

QStringList DatendateienAusBefehlszeile(const QString& rohtext, int maxArgs) {
    QStringList dateien;
    for (const QString& a : BefehlsZeileAbrufen(rohtext, maxArgs)) {
        // The quotes are stripped only when there are two of them; a lone trailing quote is no path.
        if (a.size() >= 6 && a.startsWith(u'"') && a.endsWith(QStringLiteral(".kv1\"")))
            dateien << a.mid(1, a.size() - 2);
    }
    return dateien;
}

} // namespace kv
