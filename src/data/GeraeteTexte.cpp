/*
 * Default device texts answer "?" for unit and measuring-kind codes, give an empty device-type
 * name and a numbered generic error text. One shared source, built on first use, serves every
 * lookup and can be swapped while running.
 */
#include "data/GeraeteTexte.h"

#include "shell/core/Texte.h"

namespace kv {

QString GeraeteTextQuelle::EinheitText(int) const {
    return QStringLiteral("?");
}
QString GeraeteTextQuelle::EinheitTextIn(int, int) const {
    return QStringLiteral("?");
}
QString GeraeteTextQuelle::MessartText(int) const {
    return QStringLiteral("?");
}
QString GeraeteTextQuelle::LoggerTypText(qint32) const {
    return QString();
}
QString GeraeteTextQuelle::FehlerText(int k) const {
    return LeseText(702) + u' ' + QString::number(k);
}

namespace {
std::shared_ptr<GeraeteTextQuelle>& quelle() {
    static std::shared_ptr<GeraeteTextQuelle> q = std::make_shared<GeraeteTextQuelle>();
    return q;
}
} // namespace

QString LoggerTypAnzeige(qint32 id, const QString& gespeichert) {
    const QString aktuell = id != 0 ? GeraeteTexte().LoggerTypText(id).trimmed() : QString();
    // An ID of 0, or a source answering empty or "?", keeps the stored name.
    return aktuell.isEmpty() || aktuell == u"?" ? gespeichert : aktuell;
}

const GeraeteTextQuelle& GeraeteTexte() {
    return *quelle();
}

std::shared_ptr<GeraeteTextQuelle> SetzeGeraeteTextQuelle(std::shared_ptr<GeraeteTextQuelle> q) {
    auto alt = quelle();
    quelle() = q ? std::move(q) : std::make_shared<GeraeteTextQuelle>();
    return alt;
}

} // namespace kv
