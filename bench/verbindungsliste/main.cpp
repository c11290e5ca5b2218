// How long one change of the connection list takes with many entries, since every change
// rewrites the list in the settings store. Prints milliseconds per operation.

#include "bus/verbindungen/PasswortSpeicher.h"
#include "bus/verbindungen/VerbindungsListe.h"
#include "shell/core/EinstellungsSpeicher.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

using namespace kv;

namespace {
// Keeps the benchmark off the credential store.
class OhneSpeicher : public PasswortSpeicher {
public:
    bool verfuegbar() override { return false; }
    Status lesen(const QString&, QString&) override { return Status::NichtVerfuegbar; }
    Status speichern(const QString&, const QString&) override { return Status::NichtVerfuegbar; }
    Status loeschen(const QString&) override { return Status::NichtVerfuegbar; }
};
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Unbuffered output, so each result line shows as soon as its round ends.
    setvbuf(stdout, nullptr, _IONBF, 0);
    QTemporaryDir dir;
    // The settings store lives in a temporary directory that is removed when dir goes out of scope
    // at the end of main, so all four rounds share the same store.
    Speicher::SetzeVerzeichnis(dir.path());
    SetzePasswortSpeicher(std::make_shared<OhneSpeicher>());
    for (int n : {5, 10, 20, 40}) {
        VerbindungsListe l;
        l.Laden();
        // Laden picks up whatever the previous round stored, so the list is emptied from the front
        // before timing starts; each round then begins with no entries.
        while (l.Anzahl() > 0)
            l.Entfernen(0);
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < n; ++i) {
            Verbindung v;
            v.Name = QStringLiteral("Connection %1").arg(i);
            v.Port = QString::number(i % 200 + 1);
            // Index -1 is passed for every new entry; n entries with names and ports that differ
            // per entry (ports repeat only after 200).
            l.Uebernehmen(-1, v);
        }
        const double aufbau = t.nsecsElapsed() / 1e6;
        t.restart();
        // The middle entry, e.g. index 2 for n = 5, is copied, renamed and put back at its own
        // index, timing exactly one change.
        Verbindung v = l.Eintraege()[n / 2];
        v.Name += QStringLiteral(" renamed");
        l.Uebernehmen(n / 2, v);
        const double aendern = t.nsecsElapsed() / 1e6;
        t.restart();
        // A second list reads what the first one stored, timing the load of n entries.
        VerbindungsListe wieder;
        wieder.Laden();
        const double laden = t.nsecsElapsed() / 1e6;
        std::printf("%4d connections: add all %.1f ms, one change %.2f ms, load %.2f ms\n", n, aufbau,
                    aendern, laden);
    }
    return 0;
}
