/*
 * Implements kv::LoggerFensterZugang over public fields that a test sets directly, and derives the
 * remaining answers from them. Data present and deleting depend on imSpeicher, saving on gehalten,
 * and the file name on datei. Calls are counted in abfragen, anzeigen and gespeichert.
 * LeseEchtzeit waits dauerMs milliseconds and fails unless antwortet is set.
 */
#pragma once
// A stand-in logger window for the main window's tests: every property the toolbar rules and the
// timer read is a plain field, and it can refuse to close.

#include "shell/ui/FensterZugang.h"

#include <QCloseEvent>
#include <QThread>
#include <QWidget>

class FakeLogger : public QWidget, public kv::LoggerFensterZugang {
public:
    explicit FakeLogger(int slot) : slot_(slot) {}
    QWidget* widget() override { return this; }
    int MyIndex() const override { return slot_; }
    QString Filename() const override { return datei ? QStringLiteral("/tmp/x.kv1") : QString(); }
    bool P_DatenDatei() const override { return datei; }
    qint32 P_Daten_Datensaetze() const override { return gehalten; }
    qint32 P_Datensaetze() const override { return imSpeicher; }
    bool LoggerAktiv() const override { return aktiv; }
    bool P_LoggerHalted() const override { return angehalten; }
    bool LoggerHasData() const override { return imSpeicher > 0; }
    // Deleting needs records in memory and a logger that is halted or not recording.
    bool LoeschenMoeglich() const override { return imSpeicher > 0 && (angehalten || !aktiv); }
    bool SpeichernMoeglich() const override { return gehalten > 0; }
    void mnu_DSpeichern_Click() override { ++gespeichert; }
    bool LeseEchtzeit() override {
        ++abfragen;
        if (dauerMs) QThread::msleep(dauerMs);
        return antwortet;
    }
    void ZeigeMesswerte() override { ++anzeigen; }

    bool datei = false, aktiv = false, angehalten = false, antwortet = true, schliessenVerweigern = false;
    qint32 gehalten = 0, imSpeicher = 0;
    int abfragen = 0, anzeigen = 0, gespeichert = 0, dauerMs = 0;

protected:
    // With schliessenVerweigern set, the close event is ignored and the widget stays open.
    void closeEvent(QCloseEvent* e) override { schliessenVerweigern ? e->ignore() : e->accept(); }

private:
    int slot_;
};
