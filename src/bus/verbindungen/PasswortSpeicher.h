#pragma once
// Passwords of dial-up connections, kept per connection name outside the settings store. The
// program uses one replaceable instance: the operating system's credential store by default, an
// in-memory store in tests. No implementation may write a password to a file, a log or the debug
// channel.

#include <QString>
#include <memory>

namespace kv {

class PasswortSpeicher {
public:
    enum class Status {
        Ok,
        NichtGefunden,   // no password kept for this connection
        NichtVerfuegbar, // no credential store on this machine (or it did not answer)
        Fehler,          // the store refused or failed
    };
    virtual ~PasswortSpeicher() = default;
    virtual bool verfuegbar() = 0;
    virtual Status lesen(const QString& verbindungsName, QString& passwort) = 0;
    // An empty password is a valid stored password (the line wants none), unlike "none kept".
    virtual Status speichern(const QString& verbindungsName, const QString& passwort) = 0;
    // Removing a password that is not there is Ok.
    virtual Status loeschen(const QString& verbindungsName) = 0;
};

// The store in use; created on first use (the credential store implementation).
PasswortSpeicher& Passwoerter();
// Installs another store and returns the previous one (tests install an in-memory fake).
std::shared_ptr<PasswortSpeicher> SetzePasswortSpeicher(std::shared_ptr<PasswortSpeicher> s);

// Moves the password of a renamed connection. Returns Ok also when none was kept. The old entry is
// removed only after the new one is written, so a failing store loses nothing.
PasswortSpeicher::Status PasswortVerschieben(const QString& alt, const QString& neu);

// The key under which a connection's password is kept: names compare without regard to case, so
// the key is case-folded and a rename that only changes case keeps the same entry.
QString PasswortSchluessel(const QString& verbindungsName);

} // namespace kv
