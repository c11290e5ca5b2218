/*
 * Holds the program-wide password store in a function-local shared pointer, creates the keychain
 * store on first use unless another one was installed, and builds the key rule and the move for
 * renamed connections on it.
 */
#include "bus/verbindungen/PasswortSpeicher.h"

#include "bus/verbindungen/KeychainPasswortSpeicher.h"

namespace kv {

namespace {

std::shared_ptr<PasswortSpeicher>& instanz() {
    static std::shared_ptr<PasswortSpeicher> s;
    return s;
}

} // namespace

PasswortSpeicher& Passwoerter() {
    auto& s = instanz();
    if (!s) s = std::make_shared<KeychainPasswortSpeicher>();
    return *s;
}

std::shared_ptr<PasswortSpeicher> SetzePasswortSpeicher(std::shared_ptr<PasswortSpeicher> s) {
    auto alt = instanz();
    instanz() = std::move(s);
    return alt;
}

QString PasswortSchluessel(const QString& verbindungsName) {
    return QStringLiteral("T_Connections/") + verbindungsName.trimmed().toCaseFolded();
}

PasswortSpeicher::Status PasswortVerschieben(const QString& alt, const QString& neu) {
    using S = PasswortSpeicher::Status;
    // Names that differ only in case or surrounding spaces share a key ("Lab " and "lab" both give
    // "T_Connections/lab"), so nothing moves.
    if (PasswortSchluessel(alt) == PasswortSchluessel(neu)) return S::Ok;
    PasswortSpeicher& p = Passwoerter();
    QString pw;
    const S gelesen = p.lesen(alt, pw);
    if (gelesen == S::NichtGefunden) {
        // A stale entry under the new name must not become this connection's password.
        p.loeschen(neu);
        return S::Ok;
    }
    if (gelesen != S::Ok) return gelesen;
    const S geschrieben = p.speichern(neu, pw);
    if (geschrieben != S::Ok) return geschrieben;
    // Reached only after the new entry was written; the old entry's removal decides the result.
    return p.loeschen(alt);
}

} // namespace kv
