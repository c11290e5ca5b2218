#include "shell/core/DateiLesen.h"

#include <QFile>
#include <QFileInfo>

namespace kv {

bool IstNormaleDatei(const QString& pfad) {
    // QFileInfo calls only regular files (and links to them) files; devices and FIFOs are not.
    const QFileInfo info(pfad);
    return info.exists() && info.isFile();
}

BegrenztGelesen BegrenztLesen(const QString& pfad, qint64 maxBytes, QByteArray& inhalt, QString* fehler) {
    inhalt.clear();
    // A missing file is an ordinary read error (the opening below says so).
    if (QFileInfo::exists(pfad) && !IstNormaleDatei(pfad)) return BegrenztGelesen::KeineNormaleDatei;
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) {
        if (fehler) *fehler = f.errorString();
        return BegrenztGelesen::Fehler;
    }
    if (f.size() > maxBytes) return BegrenztGelesen::ZuGross;
    // The file may grow between the size check and the read: one byte more tells.
    inhalt = f.read(maxBytes + 1);
    if (f.error() != QFileDevice::NoError) {
        if (fehler) *fehler = f.errorString();
        inhalt.clear();
        return BegrenztGelesen::Fehler;
    }
    if (inhalt.size() > maxBytes) {
        inhalt.clear();
        return BegrenztGelesen::ZuGross;
    }
    return BegrenztGelesen::Ok;
}

} // namespace kv
