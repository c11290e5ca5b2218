#include "cli_zeitpunkt.h"

#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "shell/core/ZeitBasis.h"

#include <QRegularExpression>

namespace kvcli {

int ZeitpunktAusText(const QString& eingabe, double& normal, bool tagesEnde) {
    const QString text = eingabe.trimmed();
    if (text.isEmpty()) return 715;
    auto genommen = [&](const kv::DatumZeitPruefung& p) {
        normal = p.normal;
        return 0;
    };
    // A whole ISO 8601 time, with or without an offset.
    double ort = 0;
    int versatz = 0, code = 0;
    bool mitVersatz = false;
    kv::DatumZeitPruefung p;
    if (kv::IsoZeitZerlegen(text, ort, versatz, mitVersatz, code)) {
        p = kv::PruefeDatumZeitTexte(QString(), text);
        return p.code == 0 ? genommen(p) : p.code;
    }
    code = 715;
    // Date, blanks, time: the date text may hold blanks of its own, so every split is tried, and
    // the entry check of the program's dialogs decides.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (auto it = blanks.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        p = kv::PruefeDatumZeitTexte(text.mid(m.capturedEnd()), text.left(m.capturedStart()));
        if (p.code == 0) return genommen(p);
        // A date that reads with a time that does not says more than "invalid date".
        if (p.code != 715) code = p.code;
        if (p.code == 1950) return p.code;
    }
    p = kv::PruefeDatumZeitTexte(tagesEnde ? QStringLiteral("23:59:59") : QStringLiteral("00:00:00"), text);
    if (p.code == 0) return genommen(p);
    if (p.code != 715) code = p.code;
    return code;
}

QString ZeitpunktFehler(const QString& option, const QString& text, int code) {
    const double beispiel = kv::SerialAusDatum(2026, 12, 10, 8, 0, 0);
    return option + QStringLiteral(" '") + text + QStringLiteral("': ") + kv::LeseText(code) +
           QStringLiteral(" Give the date and time as the program shows them (") + kv::DatumZeitText(beispiel) +
           QStringLiteral(") or as ISO 8601: 2026-12-10T08:00:00, with a UTC offset 2026-12-10T08:00:00+01:00 or in "
                          "UTC 2026-12-10T07:00:00Z.");
}

} // namespace kvcli
