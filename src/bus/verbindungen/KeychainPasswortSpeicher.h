#pragma once
// Passwords in the operating system's credential store (Secret Service or KWallet on Linux, the
// credential manager on Windows) through QtKeychain. Its jobs are asynchronous; here each one runs
// to its end in a local event loop (user input held back) with a time limit, so callers stay simple.
// Never falls back to a file: where no store answers, the password is not kept.

#include "bus/verbindungen/PasswortSpeicher.h"

#include <optional>

namespace kv {

class KeychainPasswortSpeicher : public PasswortSpeicher {
public:
    explicit KeychainPasswortSpeicher(int zeitlimitMs = 60000);
    // Asks the store once per run (a lookup of an entry that does not exist) and remembers the answer.
    // The time limit is generous because the store may first ask the person to unlock it.
    bool verfuegbar() override;
    Status lesen(const QString& verbindungsName, QString& passwort) override;
    Status speichern(const QString& verbindungsName, const QString& passwort) override;
    Status loeschen(const QString& verbindungsName) override;

private:
    int zeitlimitMs_;
    std::optional<bool> verfuegbar_;
};

} // namespace kv
