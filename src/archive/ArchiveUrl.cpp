#include "archive/ArchiveUrl.h"

#include "shell/core/Texte.h"

#include <QDir>
#include <QStandardPaths>
#include <QUrl>

namespace kv::archive {

namespace {
QString dekodiert(const QString& s) {
    return QUrl::fromPercentEncoding(s.toUtf8());
}
QString kodiert(const QString& s) {
    return QString::fromUtf8(QUrl::toPercentEncoding(s));
}
ArchiveUrl ungueltig(QString* fehler, int text, const QString& adresse) {
    if (fehler) *fehler = LeseText(text).arg(adresse);
    return {};
}
} // namespace

QString ArchiveUrl::text() const {
    switch (kind) {
    case Kind::Sqlite:
        return QStringLiteral("sqlite:") + path;
    case Kind::Postgres: {
        QString s = QStringLiteral("postgresql://");
        if (!user.isEmpty()) s += kodiert(user) + u'@';
        s += kodiert(host);
        if (port > 0) s += u':' + QString::number(port);
        return s + u'/' + kodiert(database);
    }
    case Kind::Invalid:
        break;
    }
    return {};
}

ArchiveUrl parseArchiveUrl(const QString& text, QString* fehler) {
    const QString t = text.trimmed();
    ArchiveUrl u;
    if (t.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive)) {
        u.path = t.mid(7);
        if (u.path.startsWith(QLatin1String("//"))) u.path = u.path.mid(2); // sqlite:///abs/path
        if (u.path.isEmpty()) return ungueltig(fehler, 1401, t);
        u.path = QDir::cleanPath(QDir::fromNativeSeparators(u.path));
        u.kind = ArchiveUrl::Kind::Sqlite;
        return u;
    }
    QString rest;
    for (const char* schema : {"postgresql://", "postgres://"})
        if (t.startsWith(QLatin1String(schema), Qt::CaseInsensitive)) rest = t.mid(int(qstrlen(schema)));
    if (rest.isEmpty()) return ungueltig(fehler, 1400, t);
    const int schraeg = rest.indexOf(u'/');
    if (schraeg < 0 || schraeg == rest.size() - 1) return ungueltig(fehler, 1401, t);
    QString autoritaet = rest.left(schraeg);
    u.database = dekodiert(rest.mid(schraeg + 1));
    if (u.database.contains(u'?')) return ungueltig(fehler, 1400, t);
    const int at = autoritaet.lastIndexOf(u'@');
    if (at >= 0) {
        const QString nutzer = autoritaet.left(at);
        // Anything that looks like "user:password@" is refused: a password on a command line or in
        // the settings would be readable by everyone on the machine.
        if (nutzer.contains(u':')) return ungueltig(fehler, 1402, t);
        u.user = dekodiert(nutzer);
        autoritaet = autoritaet.mid(at + 1);
    }
    const int doppel = autoritaet.lastIndexOf(u':');
    if (doppel >= 0 && !autoritaet.endsWith(u']')) {
        bool ok = false;
        u.port = autoritaet.mid(doppel + 1).toInt(&ok);
        if (!ok || u.port <= 0 || u.port > 65535) return ungueltig(fehler, 1400, t);
        autoritaet = autoritaet.left(doppel);
    }
    u.host = dekodiert(autoritaet);
    if (u.host.startsWith(u'[') && u.host.endsWith(u']')) u.host = u.host.mid(1, u.host.size() - 2);
    if (u.host.isEmpty() || u.database.isEmpty()) return ungueltig(fehler, 1401, t);
    u.kind = ArchiveUrl::Kind::Postgres;
    return u;
}

QString defaultArchiveUrl() {
    // The program's own data folder (what the program calls its local data location), named here
    // so the command-line tool, whose application name differs, finds the same file.
    QString ordner = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (ordner.isEmpty()) ordner = QDir::homePath();
    return QStringLiteral("sqlite:") + QDir(ordner).filePath(QStringLiteral("KORVEDAT/archive.sqlite"));
}

} // namespace kv::archive
