#pragma once
// Dial-up passwords handed to an unattended run as one file per connection in a folder: the
// folder systemd's LoadCredential= fills ($CREDENTIALS_DIRECTORY), or one the user keeps private.
// A server without a desktop session has no credential store to ask, and a password must never
// come from the command line or a file others can read. The file of the connection "Remote" is
// called "korvedat.dialup.Remote" (the name compared as connection names are: without regard to
// case and surrounding spaces; a name with letters outside ASCII or a colon percent-encoded in
// UTF-8, as systemd wants its credential names); one line break at its end is not part of the
// password.
// Read only: the folder belongs to whoever fills it. Where it has no file for a connection, the
// store behind it (the credential store) is asked; saving and removing go to that store alone.

#include "bus/verbindungen/PasswortSpeicher.h"

#include <QString>
#include <functional>
#include <memory>

namespace kv {

class OrdnerPasswortSpeicher : public PasswortSpeicher {
public:
    static const QString kPraefix;   // "korvedat.dialup."

    // `hinweis` hears why a file there was not used (readable by others, unreadable), never the
    // password.
    OrdnerPasswortSpeicher(QString ordner, std::shared_ptr<PasswortSpeicher> dahinter,
                           std::function<void(const QString&)> hinweis = {});

    bool verfuegbar() override;
    Status lesen(const QString& verbindungsName, QString& passwort) override;
    Status speichern(const QString& verbindungsName, const QString& passwort) override;
    Status loeschen(const QString& verbindungsName) override;

    // The file that holds the connection's password, empty when the folder has none.
    QString dateiFuer(const QString& verbindungsName) const;

private:
    QString ordner_;
    std::shared_ptr<PasswortSpeicher> dahinter_;
    std::function<void(const QString&)> hinweis_;
};

} // namespace kv
