#pragma once
// Shared set-up of the bus dialog tests: settings in a temporary folder, English texts, scripted
// messages, an in-memory password store, a bus clock that only moves when the program waits (and
// moves the simulator's clock with it), and stand-in logger windows that record their bus address.

#include "bus/dialoge/BusVerdrahten.h"
#include "bus/dialoge/CheckSchnittstelle.h"
#include "bus/sentrax/Sentrax.h"
#include "bus/transaktion/BusBibliothek.h"
#include "bus/transaktion/BusOberflaeche.h"
#include "bus/transaktion/SENTRAX_Deklarationen.h"
#include "shell/FakeLogger.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/EinstellungsSpeicher.h"
#include "shell/core/Globales.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "shell/ui/Fenstertabellen.h"
#include "shell/ui/ShellAktionen.h"
#include "sim/Bus.h"
#include "simtransport/SimulatorPorts.h"
#include "support/Skript.h"
#include "verbindungen/FakePasswortSpeicher.h"

#include <QApplication>
#include <QFile>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

struct BusDialogFixture {
    std::unique_ptr<QTemporaryDir> dir;
    std::shared_ptr<SkriptMeldungen> meldungen;
    std::shared_ptr<FakePasswortSpeicher> passwoerter;
    qint64 uhrMs = 0;
    QHash<int, QPointer<FakeLogger>> fenster; // by slot

    void einrichten() {
        dir = std::make_unique<QTemporaryDir>();
        kv::Speicher::SetzeVerzeichnis(dir->path());
        kv::Speicher::Schreiben(kv::kApp, "International", "Language", "ENG");
        kv::SetzeSprachBasis(kv::Englisch);
        kv::G = kv::GlobalerZustand{};
        kv::G.FehlerPraefix = kv::LeseText(702) + u' ';
        kv::BibliothekZuruecksetzen();
        meldungen = SkriptMeldungen::installieren();
        passwoerter = FakePasswortSpeicher::installieren();
        kv::Aktionen() = kv::ShellAktionen{};
        kv::BusVerdrahten(false);
        kv::Fenstertabellen::instanz().anlegen();
        fenster.clear();
        kv::Aktionen().LoggerFensterErzeugen = [this](int slot) {
            auto* f = new FakeLogger(slot);
            fenster.insert(slot, f);
            return f;
        };
        uhrMs = 0;
        kv::SetzeBusUhr({[this] { return uhrMs; },
                         [this](double s) {
                             uhrMs += qint64(s * 1000.0);
                             if (sim::Bus* b = sentrax::TestSimulator()) b->uhr.vorstellen(s);
                         }});
    }

    void aufraeumen() {
        auto& t = kv::Fenstertabellen::instanz();
        for (int i = 1; i <= t.letzterLoggerSlot(); ++i)
            if (!t.loggerFrei(i))
                if (auto* f = t.logger(i)) delete f->widget();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        kv::SchnittstelleSchliessen();
        kv::SetzeBusUhr({});
        kv::BibliothekZuruecksetzen();
        kv::Oberflaeche() = kv::BusOberflaeche{};
        kv::Speicher::SetzeVerzeichnis(QString());
    }

    QString szenario(const QByteArray& json, const QString& name = QStringLiteral("s.json")) {
        const QString pfad = dir->filePath(name);
        QFile f(pfad);
        if (!f.open(QIODevice::WriteOnly)) return {};
        f.write(json);
        return QStringLiteral("SIM:") + pfad;
    }

    // Opens the scenario as the program does, directly or over the modem in it.
    int verbinden(const QByteArray& json, int umsetzer, bool fern = false) {
        const QString port = szenario(json);
        kv::G.Umsetzertyp = umsetzer;
        if (!fern) return kv::SchnittstelleOeffnen(port, umsetzer);
        QString nummer = QStringLiteral("0301234");
        return kv::VerbindungOeffnen(port, umsetzer, nummer, QStringLiteral("Remote"), false, 10);
    }

    sim::Bus& bus() { return *sentrax::TestSimulator(); }

    // Device windows now open: bus address by slot.
    QMap<int, int> offeneGeraete() const {
        QMap<int, int> r;
        auto& t = kv::Fenstertabellen::instanz();
        for (int i = 1; i <= t.letzterLoggerSlot(); ++i)
            if (!t.loggerFrei(i) && t.logger(i) && !t.logger(i)->P_DatenDatei())
                r.insert(i, t.status(i).Basisadresse);
        return r;
    }

    // Runs `schritt` on the next modal dialog of class T once `bereit` says so (polled while the
    // dialog's own event loop runs). Gives up after a few seconds so a failing test cannot hang.
    template <typename T>
    static void beiDialog(std::function<bool(T*)> bereit, std::function<void(T*)> schritt) {
        auto* t = new QTimer;
        auto start = std::make_shared<QElapsedTimer>();
        start->start();
        QObject::connect(t, &QTimer::timeout, [t, bereit, schritt, start] {
            T* d = qobject_cast<T*>(QApplication::activeModalWidget());
            if (d && bereit(d)) {
                t->stop();
                t->deleteLater();
                schritt(d);
            } else if (start->elapsed() > 10000) {
                t->stop();
                t->deleteLater();
                if (QWidget* w = QApplication::activeModalWidget()) w->close();
            }
        });
        t->start(20);
    }
};

// Closes whatever modal dialog is still open after a while, so that a dialog the program fails to
// close itself makes its test fail instead of hanging. Lives for one test step.
struct Wachhund {
    QTimer t;
    explicit Wachhund(int ms = 15000) {
        t.setSingleShot(true);
        QObject::connect(&t, &QTimer::timeout, [] {
            if (QWidget* w = QApplication::activeModalWidget()) w->close();
        });
        t.start(ms);
    }
};

// Texts that each shown message starts with, for comparing against a list of text numbers.
inline bool MeldungenBeginnenMit(const QList<AufgezeichneteMeldung>& gezeigt, const QList<int>& texte,
                                 QString& fehler) {
    if (gezeigt.size() != texte.size()) {
        fehler = QStringLiteral("%1 messages shown, %2 expected").arg(gezeigt.size()).arg(texte.size());
        for (const auto& m : gezeigt)
            fehler += QStringLiteral("\n  ") + m.text;
        return false;
    }
    for (int i = 0; i < texte.size(); ++i)
        if (!gezeigt[i].text.startsWith(kv::LeseText(texte[i]))) {
            fehler = QStringLiteral("message %1: ").arg(i) + gezeigt[i].text;
            return false;
        }
    return true;
}
