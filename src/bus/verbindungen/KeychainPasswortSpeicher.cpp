/*
 * Wraps QtKeychain's asynchronous jobs behind PasswortSpeicher so that each read, write or delete
 * blocks until the job finishes or the time limit runs out. Every operation first asks
 * verfuegbar(), which probes the store once with a lookup of a fixed key and caches the answer.
 * Job errors are mapped onto the store's statuses, and a job that does not finish in time counts
 * as no store. Built without KV_MIT_KEYCHAIN, every call reports NichtVerfuegbar.
 */
#include "bus/verbindungen/KeychainPasswortSpeicher.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#ifdef KV_MIT_KEYCHAIN
#include <qt6keychain/keychain.h>
#endif

namespace kv {

#ifdef KV_MIT_KEYCHAIN

namespace {

const QString kDienst = QStringLiteral("KORVEDAT");
const QString kProbe = QStringLiteral("T_Connections/.availability-check");

using Status = PasswortSpeicher::Status;

// A missing backend or an unsupported platform means no store at all; any error other than these
// and "not found" is a failure.
Status statusAus(QKeychain::Error e) {
    switch (e) {
    case QKeychain::NoError:
        return Status::Ok;
    case QKeychain::EntryNotFound:
        return Status::NichtGefunden;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        return Status::NichtVerfuegbar;
    default:
        return Status::Fehler;
    }
}

// Runs a job to its end. `fertig` reads the job's result while it still exists (jobs delete
// themselves after "finished"). A job that outlives the time limit finishes unobserved later:
// the connection dies with the local loop.
template <class Job, class Fertig> Status ausfuehren(Job* job, int zeitlimitMs, Fertig fertig) {
    // Without an application object no event loop can run the job; it was never started and is not
    // yet set to delete itself, so it is freed here.
    if (!QCoreApplication::instance()) {
        delete job;
        return Status::NichtVerfuegbar;
    }
    job->setAutoDelete(true);
    // Keeps QtKeychain from falling back to unencrypted storage when no backend answers.
    job->setInsecureFallback(false);
    // Stays NichtVerfuegbar unless the finished handler runs.
    Status status = Status::NichtVerfuegbar;
    bool beendet = false;
    QEventLoop schleife;
    QTimer zeitlimit;
    zeitlimit.setSingleShot(true);
    // The loop is the connection's context, so the handler is disconnected when the loop is
    // destroyed on return and a late finish touches none of these locals; `fertig` runs only on
    // Ok.
    QObject::connect(job, &QKeychain::Job::finished, &schleife, [&](QKeychain::Job* j) {
        status = statusAus(j->error());
        if (status == Status::Ok) fertig(static_cast<Job*>(j));
        beendet = true;
        schleife.quit();
    });
    QObject::connect(&zeitlimit, &QTimer::timeout, &schleife, &QEventLoop::quit);
    zeitlimit.start(zeitlimitMs);
    job->start();
    // A job that finishes inside start() has already called quit, which exec would not see, so the
    // loop would otherwise wait for the full time limit.
    if (!beendet) schleife.exec(QEventLoop::ExcludeUserInputEvents);
    // On a timeout `beendet` is still false, so the result is NichtVerfuegbar even if the job
    // succeeds later.
    return beendet ? status : Status::NichtVerfuegbar;
}

} // namespace

KeychainPasswortSpeicher::KeychainPasswortSpeicher(int zeitlimitMs) : zeitlimitMs_(zeitlimitMs) {}

bool KeychainPasswortSpeicher::verfuegbar() {
    if (!verfuegbar_) {
        auto* job = new QKeychain::ReadPasswordJob(kDienst);
        job->setKey(kProbe);
        const Status s = ausfuehren(job, zeitlimitMs_, [](QKeychain::ReadPasswordJob*) {});
        // The probe key is normally absent, so "not found" also proves a working store; a timeout
        // or missing backend leaves the store unavailable for the rest of this object's life.
        verfuegbar_ = s == Status::Ok || s == Status::NichtGefunden;
    }
    return *verfuegbar_;
}

Status KeychainPasswortSpeicher::lesen(const QString& verbindungsName, QString& passwort) {
    // Cleared first so that a failure never leaves an earlier text in the caller's variable.
    passwort.clear();
    if (!verfuegbar()) return Status::NichtVerfuegbar;
    auto* job = new QKeychain::ReadPasswordJob(kDienst);
    job->setKey(PasswortSchluessel(verbindungsName));
    return ausfuehren(job, zeitlimitMs_, [&](QKeychain::ReadPasswordJob* j) { passwort = j->textData(); });
}

Status KeychainPasswortSpeicher::speichern(const QString& verbindungsName, const QString& passwort) {
    if (!verfuegbar()) return Status::NichtVerfuegbar;
    auto* job = new QKeychain::WritePasswordJob(kDienst);
    job->setKey(PasswortSchluessel(verbindungsName));
    job->setTextData(passwort);
    return ausfuehren(job, zeitlimitMs_, [](QKeychain::WritePasswordJob*) {});
}

Status KeychainPasswortSpeicher::loeschen(const QString& verbindungsName) {
    if (!verfuegbar()) return Status::NichtVerfuegbar;
    auto* job = new QKeychain::DeletePasswordJob(kDienst);
    job->setKey(PasswortSchluessel(verbindungsName));
    const Status s = ausfuehren(job, zeitlimitMs_, [](QKeychain::DeletePasswordJob*) {});
    // Removing an absent entry is Ok, as the interface requires.
    return s == Status::NichtGefunden ? Status::Ok : s;
}

#else // built without QtKeychain: there is nowhere safe to keep a password

KeychainPasswortSpeicher::KeychainPasswortSpeicher(int zeitlimitMs) : zeitlimitMs_(zeitlimitMs) {}
// Reports no store, so callers take the same path as on a machine without a credential store.
bool KeychainPasswortSpeicher::verfuegbar() {
    return false;
}
PasswortSpeicher::Status KeychainPasswortSpeicher::lesen(const QString&, QString& passwort) {
    passwort.clear();
    return Status::NichtVerfuegbar;
}
PasswortSpeicher::Status KeychainPasswortSpeicher::speichern(const QString&, const QString&) {
    return Status::NichtVerfuegbar;
}
PasswortSpeicher::Status KeychainPasswortSpeicher::loeschen(const QString&) {
    return Status::NichtVerfuegbar;
}

#endif

} // namespace kv
