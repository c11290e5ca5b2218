#pragma once
// Where an archive lives: "sqlite:PATH" (one file, nothing to set up) or
// "postgresql://[user@]host[:port]/database[?sslmode=MODE&sslrootcert=FILE]" (a server many PCs
// write into). Passwords never appear in the address: they come from the credential store or
// PostgreSQL's password file.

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
    QString sslmode;     // PostgreSQL: as written; empty means the program's default (tlsMode())
    QString sslrootcert; // PostgreSQL: the root certificate's file; empty: libpq's usual places

    // The address as the user writes it (no password, ever).
    QString text() const;
    // The same without the TLS options: what the credential store files the password under, so
    // a changed TLS mode keeps the stored password.
    QString textOhneOptionen() const;
    // A server on this PC: localhost, its loopback addresses or a socket folder.
    bool lokal() const;
    // The TLS mode the connection demands: the address's own; else, for a server on another PC,
    // verify-full unless PGSSLMODE says otherwise; else empty (libpq's default).
    QString tlsMode() const;
};

// The TLS modes libpq knows, weakest first.
const QStringList& tlsModes();

// The address with any password in it replaced by "***" ("user:***@", "password=***"): every
// message that repeats what the user typed goes through this.
QString maskedAddress(const QString& text);

// Parses an address. An unknown scheme, a password in the address or a missing database gives
// Kind::Invalid and the reason in fehler (string table text, current language).
ArchiveUrl parseArchiveUrl(const QString& text, QString* fehler = nullptr);

// The archive used when none is configured: a SQLite file in the user's data folder.
QString defaultArchiveUrl();

} // namespace kv::archive
