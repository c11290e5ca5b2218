#include "archive/ArchiveUrl.h"

#include "shell/core/Texte.h"

#include <QDir>
#include <QRegularExpression>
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
    // The address goes into a message: a password typed into it must not.
    if (fehler) *fehler = LeseText(text).arg(maskedAddress(adresse));
    return {};
}
} // namespace

const QStringList& tlsModes() {
    static const QStringList m{QStringLiteral("disable"), QStringLiteral("allow"), QStringLiteral("prefer"),
                               QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
    return m;
}

QString maskedAddress(const QString& text) {
    QString t = text;
    const int schema = t.indexOf(QLatin1String("://"));
    if (schema >= 0) {
        // A password may hold '/', '?' or '@' itself: everything between the first ':' and the
        // last '@' goes (too much rather than too little).
        const int anfang = schema + 3;
        const int at = t.lastIndexOf(u'@');
        if (at >= anfang) {
            const int doppel = t.indexOf(u':', anfang);
            if (doppel >= 0 && doppel < at) t.replace(doppel + 1, at - doppel - 1, QStringLiteral("***"));
        }
    }
    // A password among the options, in any spelling of the key.
    static const QRegularExpression option(QStringLiteral("([?&;\\s]password\\s*=)[^&;\\s]*"),
                                           QRegularExpression::CaseInsensitiveOption);
    t.replace(option, QStringLiteral("\\1***"));
    return t;
}

QString ArchiveUrl::textOhneOptionen() const {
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

QString ArchiveUrl::text() const {
    QString s = textOhneOptionen();
    if (kind != Kind::Postgres) return s;
    QStringList optionen;
    if (!sslmode.isEmpty()) optionen << QStringLiteral("sslmode=") + kodiert(sslmode);
    if (!sslrootcert.isEmpty()) optionen << QStringLiteral("sslrootcert=") + kodiert(sslrootcert);
    if (!optionen.isEmpty()) s += u'?' + optionen.join(u'&');
    return s;
}

bool ArchiveUrl::lokal() const {
    return host.startsWith(u'/') || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           host == QLatin1String("127.0.0.1") || host == QLatin1String("::1");
}

QString ArchiveUrl::tlsMode() const {
    if (!sslmode.isEmpty()) return sslmode;
    // Records and the login travel over the network: without a word from the user the server
    // has to prove who it is. PGSSLMODE is the user's word too.
    if (lokal() || qEnvironmentVariableIsSet("PGSSLMODE")) return {};
    return QStringLiteral("verify-full");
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
    // Options: the TLS mode and the root certificate, nothing else (a password above all).
    const int frage = rest.indexOf(u'?');
    if (frage >= 0) {
        for (const QString& paar : rest.mid(frage + 1).split(u'&', Qt::SkipEmptyParts)) {
            const int gleich = paar.indexOf(u'=');
            const QString name = paar.left(gleich).toLower();
            const QString wert = gleich < 0 ? QString() : dekodiert(paar.mid(gleich + 1));
            if (name == u"sslmode") {
                if (!tlsModes().contains(wert)) {
                    if (fehler) *fehler = LeseText(1875).arg(maskedAddress(t), wert, tlsModes().join(QStringLiteral(", ")));
                    return {};
                }
                u.sslmode = wert;
            } else if (name == u"sslrootcert" && !wert.isEmpty() && !wert.contains(u';')) {
                // Qt's driver reads ';' as the end of an option.
                u.sslrootcert = wert;
            } else {
                return ungueltig(fehler, 1400, t);
            }
        }
        rest = rest.left(frage);
    }
    const int schraeg = rest.indexOf(u'/');
    if (schraeg < 0 || schraeg == rest.size() - 1) return ungueltig(fehler, 1401, t);
    QString autoritaet = rest.left(schraeg);
    u.database = dekodiert(rest.mid(schraeg + 1));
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
