#include "bus/verbindungen/OrdnerPasswortSpeicher.h"

#include "shell/core/DateiLesen.h"
#include "shell/core/Texte.h"

#include <QDir>
#include <QFileInfo>

namespace kv {

const QString OrdnerPasswortSpeicher::kPraefix = QStringLiteral("korvedat.dialup.");

namespace {
// A password, not a document: anything longer is not what the user meant to put there.
constexpr qint64 kHoechstens = 4096;
} // namespace

OrdnerPasswortSpeicher::OrdnerPasswortSpeicher(QString ordner, std::shared_ptr<PasswortSpeicher> dahinter,
                                               std::function<void(const QString&)> hinweis)
    : ordner_(std::move(ordner)), dahinter_(std::move(dahinter)), hinweis_(std::move(hinweis)) {}

bool OrdnerPasswortSpeicher::verfuegbar() {
    return QFileInfo(ordner_).isDir() || (dahinter_ && dahinter_->verfuegbar());
}

QString OrdnerPasswortSpeicher::dateiFuer(const QString& verbindungsName) const {
    // A file name cannot hold such a name, and a path must never lead out of the folder.
    if (ordner_.isEmpty() || verbindungsName.contains(u'/') || verbindungsName.contains(u'\\')) return QString();
    const QString gesucht = PasswortSchluessel(verbindungsName);
    const QDir dir(ordner_);
    // The exact name first, so two files that differ only in case give a predictable answer.
    const QString genau = kPraefix + verbindungsName.trimmed();
    if (QFileInfo::exists(dir.filePath(genau))) return dir.filePath(genau);
    const QStringList namen = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& n : namen) {
        if (!n.startsWith(kPraefix)) continue;
        const QString rest = n.mid(kPraefix.size());
        // systemd takes only ASCII credential names without colons: "Kühlhaus" is given as
        // "K%C3%BChlhaus" (UTF-8, percent-encoded).
        const QString entschluesselt = QString::fromUtf8(QByteArray::fromPercentEncoding(rest.toUtf8()));
        if (PasswortSchluessel(rest) == gesucht || PasswortSchluessel(entschluesselt) == gesucht) return dir.filePath(n);
    }
    return QString();
}

PasswortSpeicher::Status OrdnerPasswortSpeicher::lesen(const QString& verbindungsName, QString& passwort) {
    passwort.clear();
    const QString datei = dateiFuer(verbindungsName);
    if (datei.isEmpty()) return dahinter_ ? dahinter_->lesen(verbindungsName, passwort) : Status::NichtGefunden;
    const QFileInfo info(datei);
    if (info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther)) {
        if (hinweis_) hinweis_(LeseText(1930).arg(QDir::toNativeSeparators(datei)));
        return Status::Fehler;
    }
    QByteArray inhalt;
    QString fehler;
    switch (BegrenztLesen(datei, kHoechstens, inhalt, &fehler)) {
    case BegrenztGelesen::Ok: break;
    case BegrenztGelesen::Fehler:
        if (hinweis_) hinweis_(LeseText(1931).arg(QDir::toNativeSeparators(datei), fehler));
        return Status::Fehler;
    case BegrenztGelesen::KeineNormaleDatei:
    case BegrenztGelesen::ZuGross:
        if (hinweis_) hinweis_(LeseText(1932).arg(QDir::toNativeSeparators(datei)));
        return Status::Fehler;
    }
    // "echo secret > file" adds a line break the user never typed as part of the password.
    if (inhalt.endsWith("\r\n")) inhalt.chop(2);
    else if (inhalt.endsWith('\n')) inhalt.chop(1);
    passwort = QString::fromUtf8(inhalt);
    return Status::Ok;
}

PasswortSpeicher::Status OrdnerPasswortSpeicher::speichern(const QString& verbindungsName, const QString& passwort) {
    return dahinter_ ? dahinter_->speichern(verbindungsName, passwort) : Status::NichtVerfuegbar;
}

PasswortSpeicher::Status OrdnerPasswortSpeicher::loeschen(const QString& verbindungsName) {
    return dahinter_ ? dahinter_->loeschen(verbindungsName) : Status::NichtVerfuegbar;
}

} // namespace kv
