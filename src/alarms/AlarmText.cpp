/*
 * Turns an alarm event into one line of text in the current language. kindText picks the text for
 * a kind, and describe builds the line from the kind, the logger and channel, the time span, and
 * either the extreme and limit or the fault code.
 */
#include "alarms/AlarmText.h"

#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "shell/core/ZeitBasis.h"

namespace kv::alarms {

// Kind texts sit in one consecutive block starting at 2105 for Kind::Above, so each later
// enumerator takes the next text; the enum order must match that block.
QString kindText(Kind k) {
    return LeseText(2105 + int(k) - int(Kind::Above));
}

namespace {
// The date comes from the local time, while ZeitTextEindeutig gets the normal time, so a repeated
// hour can still be told apart.
QString zeitpunkt(double normal) {
    const double ort = NormalzeitZuOrtszeit(normal);
    return DatumText(ort) + u' ' + ZeitTextEindeutig(normal);
}
} // namespace

QString describe(const Event& e) {
    QString s = kindText(e.kind) + QStringLiteral(": ");
    // Events of a run name no logger.
    if (!e.logger.isEmpty() && e.logger != u"00000000") {
        s += e.logger;
        if (e.channel > 0) s += QStringLiteral(", ") + LeseText(2164).arg(e.channel);
        s += QStringLiteral(", ");
    }
    s += zeitpunkt(e.start);
    // Only kinds with a duration show an end; an end of 0 means the event is still open and gets
    // the open text instead of a time.
    if (hasDuration(e.kind)) s += QStringLiteral(" – ") + (e.end != 0 ? zeitpunkt(e.end) : LeseText(2161));
    if (e.kind == Kind::Above || e.kind == Kind::Below) {
        s += QStringLiteral(", ") + LeseText(2162).arg(QString::number(e.extreme), zeitpunkt(e.extremeTime));
        s += QStringLiteral(", ") + LeseText(2163).arg(QString::number(e.limit));
    } else if (e.kind == Kind::SensorError && e.code != 0) {
        s += QStringLiteral(", ") + LeseText(2165).arg(e.code);
    }
    if (!e.detail.isEmpty()) s += QStringLiteral(" (") + e.detail + u')';
    return s;
}

} // namespace kv::alarms
