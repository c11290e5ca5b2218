/*
 * Builds and tears down the setting each logger-window test runs in. start() points the settings
 * store at a fresh temporary directory and writes the language entry. It then installs scripted
 * message boxes and file dialogs, resets the shared global state, actions, hooks, text source and
 * time-zone source, and starts the main window with its timer stopped. ende() undoes this and
 * needs the members start() set, so a test calls start() first and ende() last. Between the two,
 * the helpers write fixture data files into the temporary directory, open them through the same
 * call the File menu uses, collect the open logger windows from the window tables and close a
 * window through its frame.
 */
#pragma once
// A running main window with the logger window attached, fixed device texts, a time zone without
// daylight saving and fixed regional formats, scripted message boxes and file dialogs.

#include "data/DatenDatei.h"
#include "data/DatenFixture.h"
#include "loggerfenster/DatenSeite.h"
#include "loggerfenster/Gitter.h"
#include "loggerfenster/LoggerfensterAnbindung.h"
#include "loggerfenster/LoggerfensterHaken.h"
#include "loggerfenster/frm_Logger.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/EinstellungsSpeicher.h"
#include "shell/core/Globales.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "shell/ui/Fenstertabellen.h"
#include "shell/ui/MDI.h"
#include "shell/ui/ShellAktionen.h"
#include "support/Skript.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

struct Umgebung {
    std::unique_ptr<QTemporaryDir> dir;
    std::shared_ptr<SkriptMeldungen> meldungen;
    std::shared_ptr<SkriptDateiDialoge> dialoge;
    std::unique_ptr<kv::MDI> mdi;

    // The store directory and language entry come first. The regional formats and directories are
    // assigned after starten(), so whatever starten() left there is replaced by the fixed values
    // the tests compare against.
    void start(const QString& befehlszeile = QString()) {
        dir = std::make_unique<QTemporaryDir>();
        dir->setAutoRemove(true);
        kv::Speicher::SetzeVerzeichnis(dir->path());
        kv::Speicher::Schreiben(kv::kApp, "International", "Language", "ENG");
        meldungen = SkriptMeldungen::installieren();
        dialoge = SkriptDateiDialoge::installieren();
        kv::G = kv::GlobalerZustand{};
        kv::Aktionen() = kv::ShellAktionen{};
        kv::Haken() = kv::LoggerfensterHaken{};
        kv::SetzeGeraeteTextQuelle(std::make_shared<fixture::FesteTexte>());
        // An empty function passed in ende() removes this source again.
        kv::SetzeZeitzonenQuelle([] { return kv::ZeitzonenInfo{}; });
        kv::LoggerfensterAnbinden();
        mdi = std::make_unique<kv::MDI>();
        mdi->resize(1200, 900);
        mdi->starten(befehlszeile, false);
        // With the timer stopped, no timer-driven work runs between the steps of a test.
        mdi->timer().stop();
        kv::Region() = kv::RegionaleFormate{};
        // Cell texts in the tests, such as "30.1", depend on a point as the decimal separator.
        kv::Region().Dezimaltrenner = QStringLiteral(".");
        kv::AktuelleVerzeichnisse() = kv::Verzeichnisse{};
        // Save dialogs propose names inside this directory, for example the device-window test's
        // "<name>.kv1".
        kv::AktuelleVerzeichnisse().data = dir->path();
        QApplication::setActiveWindow(mdi.get());
    }

    void ende() {
        // When start() never created the main window, only the event flush and the two resets run.
        if (mdi) {
            // Nothing may ask any more: every window is marked saved before the main window closes.
            auto& t = kv::Fenstertabellen::instanz();
            // Slots are numbered from 1 up to and including letzterLoggerSlot(); free slots are
            // skipped.
            for (int i = 1; i <= t.letzterLoggerSlot(); ++i)
                if (!t.loggerFrei(i)) t.status(i).Geaendert = false;
            mdi->close();
            mdi.reset();
        }
        // Runs after the main window is destroyed, so objects it scheduled for deletion are gone
        // before the next test starts.
        aufraeumen();
        kv::SetzeZeitzonenQuelle({});
        kv::Speicher::SetzeVerzeichnis(QString());
    }

    // Objects released with deleteLater are not removed by processEvents alone outside an event
    // loop, so DeferredDelete is sent explicitly. A second pass handles events those deletions
    // posted.
    static void aufraeumen() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // Needs start() to have run, since dir is null before that.
    QString pfad(const QString& name) const { return dir->filePath(name); }

    // Writes a data file of S series and N records (the shared fixture's values).
    QString datei(const QString& name, int S, qint32 N, bool bezeichner = true) const {
        const QString p = pfad(name);
        kv::LoggerDaten d = fixture::beispiel(S, N, bezeichner);
        // A nonzero result from DateiSpeichern means the file was not written; the empty path then
        // makes oeffnen() find no window.
        if (kv::DateiSpeichern(d, p, false) != 0) return {};
        return p;
    }

    QList<kv::frm_Logger*> fenster() const {
        QList<kv::frm_Logger*> l;
        auto& t = kv::Fenstertabellen::instanz();
        for (int i = 1; i <= t.letzterLoggerSlot(); ++i)
            if (auto* f = dynamic_cast<kv::frm_Logger*>(t.logger(i))) l << f;
        return l;
    }

    // Opens a file as the File menu does and returns its window.
    kv::frm_Logger* oeffnen(const QString& p) {
        kv::DatendateiOeffnen(p);
        // Lets the window created by the open call finish setting up before the tables are
        // searched.
        QCoreApplication::processEvents();
        for (kv::frm_Logger* f : fenster())
            if (f->Titel() == p) return f;
        return nullptr;
    }

    // Closes through the MDI frame and returns whether the frame accepted the close. After the
    // flush, f may already be deleted, so the caller must not use it again.
    static bool schliessen(kv::frm_Logger* f) {
        QMdiSubWindow* r = f->rahmen();
        const bool zu = r->close();
        aufraeumen();
        return zu;
    }
};
