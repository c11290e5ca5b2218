#pragma once
// What every fuzz target shares: a silent message responder, scratch files for the readers that
// take a path, and the check that stops the run when a round trip loses or changes something.

#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>
#include <cstdlib>

namespace kvfuzz {

// Readers show their messages through Meldung; here nobody answers, and nobody needs to read them.
class StilleMeldungen : public kv::MeldungsResponder {
public:
    int antworten(const QString&, int knoepfe, const QString&) override { return kv::StandardAntwort(knoepfe); }
};

inline void Einrichten() {
    static bool fertig = false;
    if (fertig) return;
    fertig = true;
    static int argc = 1;
    static char name[] = "kvfuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    kv::SetzeMeldungsResponder(std::make_shared<StilleMeldungen>());
    kv::SetzeSprachBasis(kv::Englisch);
}

// A scratch file of this process (in memory where the system offers it); the same name every call.
inline QString Arbeitsdatei(const QString& name) {
    static const QString ordner = [] {
        const QString shm = QStringLiteral("/dev/shm");
        const QString basis = QDir(shm).exists() ? shm : QDir::tempPath();
        const QString o = basis + QStringLiteral("/kvfuzz-%1").arg(QCoreApplication::applicationPid());
        QDir().mkpath(o);
        return o;
    }();
    return ordner + u'/' + name;
}

inline void Schreiben(const QString& pfad, const QByteArray& inhalt) {
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(inhalt) != inhalt.size()) {
        std::fprintf(stderr, "kvfuzz: cannot write the scratch file %s\n", qPrintable(pfad));
        std::abort();
    }
}

// A broken property: say which, and abort so that libFuzzer keeps the input as a crash.
inline void Pruefen(bool gilt, const char* was) {
    if (gilt) return;
    std::fprintf(stderr, "kvfuzz: round trip broken: %s\n", was);
    std::abort();
}

// Two byte images that must be equal; on a difference says where it starts.
inline void PruefenGleich(const QByteArray& a, const QByteArray& b, const char* was) {
    if (a == b) return;
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    std::fprintf(stderr, "kvfuzz: sizes %lld and %lld, first difference at byte %lld (%02x / %02x)\n",
                 qint64(a.size()), qint64(b.size()), qint64(i), i < a.size() ? uint(uchar(a[i])) : 0u,
                 i < b.size() ? uint(uchar(b[i])) : 0u);
    Pruefen(false, was);
}

inline QByteArray Eingabe(const uint8_t* daten, size_t groesse) {
    return QByteArray(reinterpret_cast<const char*>(daten), qsizetype(groesse));
}

} // namespace kvfuzz
