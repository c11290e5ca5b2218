#pragma once
// Where an archive lives: "sqlite:PATH" (one file, nothing to set up) or
// "postgresql://[user@]host[:port]/database" (a server many PCs write into). Passwords never
// appear in the address: they come from the credential store or PostgreSQL's password file.

#include <QString>

namespace kv::archive {

struct ArchiveUrl {
    enum class Kind { Invalid, Sqlite, Postgres };
    Kind kind = Kind::Invalid;
    QString path;     // SQLite file
    QString user;     // PostgreSQL: empty means the login name, as libpq decides
    QString host;     // a host name or a socket folder
    int port = -1;    // -1: the server's default
    QString database;

    // The address as the user writes it (no password, ever).
    QString text() const;
};

// Parses an address. An unknown scheme, a password in the address or a missing database gives
// Kind::Invalid and the reason in fehler (string table text, current language).
ArchiveUrl parseArchiveUrl(const QString& text, QString* fehler = nullptr);

// The archive used when none is configured: a SQLite file in the user's data folder.
QString defaultArchiveUrl();

} // namespace kv::archive
