// The registered transports, looked up when a port is opened.

#include "TransportRegister.h"

#include "Port.h"

#include <QList>
#include <QMutex>

namespace sentrax {

namespace {
struct Eintrag {
    QString praefix;
    TransportFabrik fabrik;
};

// Registration happens at start-up, opening may happen on a worker thread.
QMutex& sperre() {
    static QMutex m;
    return m;
}

QList<Eintrag>& eintraege() {
    static QList<Eintrag> e;
    return e;
}
} // namespace

void TransportRegistrieren(const QString& praefix, TransportFabrik fabrik) {
    QMutexLocker lock(&sperre());
    auto& e = eintraege();
    e.removeIf([&](const Eintrag& x) { return x.praefix.compare(praefix, Qt::CaseInsensitive) == 0; });
    if (fabrik) e.append({praefix, std::move(fabrik)});
}

TransportFabrik RegistrierteFabrik(const QString& port, QString& rest) {
    const QString t = port.trimmed();
    QMutexLocker lock(&sperre());
    for (const Eintrag& x : eintraege()) {
        if (!t.startsWith(x.praefix, Qt::CaseInsensitive)) continue;
        rest = t.mid(x.praefix.size()).trimmed();
        return x.fabrik;
    }
    return {};
}

} // namespace sentrax
