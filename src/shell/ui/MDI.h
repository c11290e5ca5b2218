#pragma once
// The main window: the frame that holds logger and diagram windows, with the shared toolbar and
// status bar, the 400 ms main timer and the start-up and closing steps.

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace kv {

class KindFenster;
class LoggerFensterZugang;

class MDI : public QMainWindow {
    Q_OBJECT
public:
    explicit MDI(QWidget* eltern = nullptr);
    ~MDI() override;
    static MDI* instanz();   // the running main window, or nullptr

    // Start-up steps; rohBefehlszeile is the raw command line (tab-separated arguments).
    // andereInstanzLaeuft: a first instance is running (then no file is opened).
    void starten(const QString& rohBefehlszeile, bool andereInstanzLaeuft);

    // ---- public members read and written by other windows ----
    qint16 AktivesLoggerFenster = 256;
    qint16 LoggerIsActiveForm = 0;
    bool MDI_entladen = false;

    // ---- public operations ----
    void LoggerStarten();
    void LoggerStoppen();
    void LoggerLesen();
    void LoggerLesenSingleFile(int loggerIndex, int fileIndex);
    void LoggerLoeschen();
    void LoggerButtonsAus();
    void CheckMDIMenues();
    void CheckSchnittstelle();
    void LetzteDateienZeigen();

    // Toolbar buttons by identifier ("open", "save", ...), for the state rules and tests.
    QAction* knopf(const QString& id) const { return knoepfe_.value(id); }
    void toolbarKlick(const QString& id);
    QLabel* panel(int nummer) const;   // 1..4
    QMdiArea* mdiBereich() const { return mdi_; }
    QMenu* dateiMenue() const { return mnu_Datei; }
    QList<QAction*> letzteDateiEintraege() const { return mnu_DLetzteDatei; }
    QAction* aktion(const QString& name) const;   // menu items by control name

    // One tick of the main timer (public so tests can drive it).
    void Timer_Timer();
    QTimer& timer() { return timer_; }

    // The File > Exit rule: true when the process may end at once.
    void mnu_DEnde_Click();

signals:
    void beendenAngefordert();   // File > Exit with no child window open

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void menuesAnlegen();
    void toolbarAnlegen();
    void statusleisteAnlegen();
    void TexteSetzen();
    void kindAktiviert(QMdiSubWindow* w);
    void menueleisteFuer(KindFenster* kind);
    KindFenster* aktivesKind() const;
    void datenDateiOeffnen(const QString& pfad);
    void befehlszeileOeffnen(const QString& roh, bool andereInstanzLaeuft);
    void echtzeitAbfragen(const QElapsedTimer& tick);
    void verbindungsanzeige();
    void fensterEinstellungenSpeichern();
    void uhrAktualisieren();

    QMdiArea* mdi_;
    QToolBar* toolbar_;
    QHash<QString, QAction*> knoepfe_;
    QLabel* panels_[4];
    QLabel* verbindungsSymbol_ = nullptr;   // icon in front of panel 3
    void verbindungsSymbolSetzen();
    QTimer timer_;
    QTimer uhr_;
    int pollPosition_ = 0;
    QList<int> pollZaehler_;

    QMenu* mnu_Datei = nullptr;
    QMenu* mnu_Logger = nullptr;
    QMenu* mnu_Funktion = nullptr;
    QMenu* mnu_Konfiguration = nullptr;
    QMenu* mnu_Ansicht = nullptr;
    QAction* mnu_Info = nullptr;
    QList<QAction*> eigeneMenues_;
    QList<QAction*> mnu_DLetzteDatei;
    QAction* mnu_DLetzteDateiTrenner = nullptr;
    QHash<QString, QAction*> aktionen_;
    bool sofortBeenden_ = false;
};

} // namespace kv
