#include "cli_zeitpunkt.h"

#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

#include <QDateTime>
#include <QRegularExpression>

namespace kvcli {

namespace {
constexpr double kFruehestes = 32874;   // 1.1.1990, the earliest date the program's entries take
}

int ZeitpunktAusText(const QString& eingabe, double& serial) {
    const QString text = eingabe.trimmed();
    for (const char* f : {"yyyy-MM-ddTHH:mm:ss", "yyyy-MM-ddTHH:mm"}) {
        QDateTime t = QDateTime::fromString(text, QLatin1String(f));
        if (!t.isValid()) continue;
        t.setTimeSpec(Qt::UTC);   // a wall-clock value, as the time routines take it
        const double s = kv::SerialAusDatumZeit(t);
        if (s < kFruehestes) return 717;
        serial = s;
        return 0;
    }
    // Date, blanks, time: the date text may hold blanks of its own, so every split is tried, and
    // the entry check of the program's dialogs decides.
    int code = 715;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (auto it = blanks.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const kv::DatumZeitPruefung p = kv::PruefeDatumZeitTexte(text.mid(m.capturedEnd()), text.left(m.capturedStart()));
        if (p.code == 0) {
            serial = p.wert;
            return 0;
        }
        // A date that reads with a time that does not says more than "invalid date".
        if (p.code != 715) code = p.code;
    }
    if (!text.isEmpty()) {
        const kv::DatumZeitPruefung p = kv::PruefeDatumZeitTexte(QStringLiteral("00:00:00"), text);
        if (p.code == 0) {
            serial = p.wert;
            return 0;
        }
        if (p.code != 715) code = p.code;
    }
    return code;
}

QString ZeitpunktFehler(const QString& option, const QString& text, int code) {
    const double beispiel = kv::SerialAusDatum(2026, 12, 10, 8, 0, 0);
    return option + QStringLiteral(" '") + text + QStringLiteral("': ") + kv::LeseText(code) +
           QStringLiteral(" Give the date and time as the program shows them (") + kv::DatumZeitText(beispiel) +
           QStringLiteral(") or as 2026-12-10T08:00:00.");
}

} // namespace kvcli
