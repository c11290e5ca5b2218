// Logger time is the PC's local standard time; the archive keys records by UTC, converted with
// the standard offset in force on the record's own date (a zone may have moved its base offset).

#include "archive/ArchiveIntern.h"

#include "shell/core/Zeit.h"

#include <QTimeZone>

namespace kv::archive {

namespace {
StandardOffset& quelle() {
    static StandardOffset f;
    return f;
}
} // namespace

void setStandardOffsetSource(StandardOffset f) {
    quelle() = std::move(f);
}

int standardOffsetAt(qint64 utcSeconds) {
    if (quelle()) return quelle()(utcSeconds);
    static const QTimeZone zone = QTimeZone::systemTimeZone();
    return zone.standardTimeOffset(QDateTime::fromSecsSinceEpoch(utcSeconds, QTimeZone::utc()));
}

qint64 stdSeconds(double serial) {
    return SerialSekunden(serial) - kEpocheSerialSekunden;
}

qint64 utcFromStd(qint64 s) {
    // The offset is looked up at the approximate instant, then once more at the corrected one,
    // which settles it everywhere except within hours of a change of the base offset itself.
    const int o1 = standardOffsetAt(s);
    const int o2 = standardOffsetAt(s - o1);
    return s - o2;
}

bool idFromText(const QString& text, qint32& id) {
    bool ok = false;
    const QString t = text.trimmed();
    const quint32 v = t.toUInt(&ok, 16);
    if (!ok || t.isEmpty() || t.size() > 8 || v == 0) return false;
    id = qint32(v);
    return true;
}

} // namespace kv::archive
