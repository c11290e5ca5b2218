/*
 * Forwards data-file text conversion in both directions to the shared code-page functions,
 * unchanged.
 */
#include "data/Binaer.h"

#include "shell/core/Codepage.h"

namespace kv::binaer {

QString Dekodieren(const char* p, qsizetype n, int codepage) {
    return CodepageDekodieren(p, n, codepage);
}

QByteArray Kodieren(const QString& s, int codepage, QString* verloren) {
    return CodepageKodieren(s, codepage, verloren);
}

} // namespace kv::binaer
