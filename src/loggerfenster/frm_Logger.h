#pragma once
// The logger window: one per logger on the bus (device window) or per data file (file window).
// It owns its data for its whole life and shows them on seven pages: device, recordings, data,
// comment, settings, about and extras (statistics). A file window hides the device and recordings
// pages.

#include "data/LoggerDaten.h"
#include "shell/ui/FensterZugang.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QMdiSubWindow;
class QTabWidget;

namespace kv {

class DatenSeite;
class EinstellungsSeite;
class GeraeteSeite;
class Gitter;
class InfoSeite;
class KommentarSeite;
class LoggerGeraet;
class StatisticsPage;

// Pages of the tab control.
enum LoggerSeite : int {
    SeiteGeraet = 0,
    SeiteAufzeichnungen,
    SeiteDaten,
    SeiteKommentar,
    SeiteEinstellungen,
    SeiteInfo,
    SeiteExtras // after the older pages: view files keep the page by its number
};

class frm_Logger : public QWidget, public LoggerFensterZugang {
    Q_OBJECT
public:
    // slot: the window's place in the logger-window table; basisadresse 256 makes a file window.
    frm_Logger(int slot, qint16 basisadresse, QWidget* eltern = nullptr);
    ~frm_Logger() override;

    // ---- what the main window sees ----
    QWidget* widget() override { return this; }
    int MyIndex() const override { return slot_; }
    QList<QMenu*> Menues() override;
    QList<QAction*> MenueleistenEintraege() override;
    bool DruckenMoeglich() const override;
    void mnu_DDrucken_Click() override;
    QString Filename() const override { return daten_.Filename; }
    bool P_DatenDatei() const override { return dateifenster_; }
    qint32 P_Daten_Datensaetze() const override { return daten_.P_Daten_Datensaetze(); }
    qint32 P_Datensaetze() const override { return daten_.P_Datensaetze; }
    int Info_LMA_Anzahl() const override { return daten_.Info_LMA_Anzahl; }
    bool Info_LoggerMehrfach() const override { return daten_.Info_LoggerMehrfach; }
    bool LoggerAktiv() const override { return daten_.LoggerAktiv; }
    bool P_LoggerHalted() const override { return daten_.P_LoggerHalted; }
    bool LoggerHasData() const override { return daten_.LoggerHasData(); }
    bool LoeschenMoeglich() const override { return daten_.LoeschenMoeglich(); }
    bool SpeichernMoeglich() const override;
    void mnu_DSpeichern_Click() override { Speichern(); }
    bool BeendenFragen() override;
    void BeendenZuruecknehmen() override;
    bool LeseEchtzeit() override;
    void ZeigeMesswerte() override;

    // ---- data and state ----
    LoggerDaten& Daten() { return daten_; }
    const LoggerDaten& Daten() const { return daten_; }
    bool Geaendert() const;
    void setzeGeaendert(bool g);
    QString Titel() const; // the window caption (the path of a file window)
    void setzeTitel(const QString& t);
    // Records loaded from the archive come from many readouts and perhaps across changes of the
    // zone's rules: their export carries the UTC column, as the archive's own export does.
    bool AusArchiv() const { return ausArchiv_; }
    void setzeAusArchiv(bool a) { ausArchiv_ = a; }
    QMdiSubWindow* rahmen() const;

    // ---- display ----
    void TexteSetzen();
    void ZeigeLoggerinfo();
    void ZeigeEigenschaften();
    void ZeigeTabelle();
    void FILE_ZeigeDaten();
    // A device window after a memory readout put new data into Daten(): table, comment (with the
    // template when it loads automatically), changed flag and menus.
    void DatenGelesen();
    // The recordings list from the recording directory the device side read into Daten()
    // (LMA_...): one row per recording, the newest in view, the recording of the held data selected.
    void AufzeichnungenDarstellen();
    // A click on row r of the recordings list chooses recording r - 1 (the heading or a row past
    // the end chooses the first).
    void AufzeichnungWaehlen(int zeile);
    void CheckMenues();
    void FensterAnordnen();
    void MindestgroesseBerechnen();
    void Form_Resize();
    void NameAusBezeichnern();
    void setzeName(const QString& name); // MyName, the name label and the name box
    // A name made of the designations: it follows them when one is renamed later.
    void setzeNameAusBezeichnern(const QString& name);

    // ---- file commands ----
    // Save: a .kv1 file window directly under its caption, anything else through Save As.
    // Returns 0 when saved, 2 when the dialog was cancelled, else the error number.
    int Speichern();
    int FILE_DateiSpeichern(const QString& pfad, bool meldungBeiFehler);
    int DateiSpeichernUnter();
    void DateiExportieren();
    // The closing question for unsaved data; true when the window may close.
    bool SchliessenErlaubt();
    // Closes without any question (a file that failed to load).
    void verwerfen();

    // ---- controls ----
    QTabWidget* Register() const { return register_; }
    DatenSeite* datenSeite() const { return datenSeite_; }
    KommentarSeite* kommentarSeite() const { return kommentarSeite_; }
    GeraeteSeite* geraeteSeite() const { return geraeteSeite_; }
    EinstellungsSeite* einstellungsSeite() const { return einstellungsSeite_; }
    InfoSeite* infoSeite() const { return infoSeite_; }
    StatisticsPage* extrasSeite() const { return extrasSeite_; }
    Gitter* grd_Aufzeichnungen() const { return aufzeichnungen_; }
    QLabel* lbl_MyName() const { return name_; }
    QLabel* lbl_ID() const { return id_; }
    QLabel* lbl_cID() const { return cId_; }
    QLabel* lbl_Type() const { return typ_; }
    QLabel* lbl_cType() const { return cTyp_; }
    QMenu* mnu_Logger() const { return mnuLogger_; }
    QAction* aktion(const QString& name) const { return aktionen_.value(name); }
    bool FormSollEntladenWerden() const { return daten_.FormSollEntladenWerden; }
    // The pop-up of the Logger menu at a screen position (right click on labels, grids, tabs).
    void LoggerMenueZeigen(const QPoint& global);

    // Runs CheckMenues and the resize in every open logger window (the legends option changed).
    static void AlleFensterAktualisieren();

signals:
    // The menus were brought in line with the logger's state (after connecting, a start, stop,
    // clear or readout): the settings page reads again what such a change marked unread.
    void menuesGeprueft();

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void datenGesichert();
    void Form_Load();
    void seitenAnlegen();
    void menuesAnlegen();
    void menueTexteSetzen();
    void letzteDateienZeigen();
    void nameZeigen();   // name label and the caption the frame and the Window menu show
    void aktiviert();
    void seitenGroesseSetzen();
    QAction* neueAktion(QMenu* m, const QString& name, std::function<void()> f, bool nurOhneLesevorgang);
    QSize seitenInnenmass() const;

    int slot_;
    bool dateifenster_;
    bool ausArchiv_ = false;
    LoggerDaten daten_;
    std::unique_ptr<LoggerGeraet> geraet_;

    QLabel* name_;
    QLabel* cId_;
    QLabel* id_;
    QLabel* cTyp_;
    QLabel* typ_;
    QTabWidget* register_;
    GeraeteSeite* geraeteSeite_;
    Gitter* aufzeichnungen_;
    DatenSeite* datenSeite_;
    KommentarSeite* kommentarSeite_;
    EinstellungsSeite* einstellungsSeite_;
    InfoSeite* infoSeite_;
    StatisticsPage* extrasSeite_;

    QMenu* mnuDatei_ = nullptr;
    QMenu* mnuLogger_ = nullptr;
    QMenu* mnuDiagramm_ = nullptr;
    QMenu* mnuFunktion_ = nullptr;
    QMenu* mnuKonfiguration_ = nullptr;
    QMenu* mnuAnsicht_ = nullptr;
    QList<QAction*> hilfe_;   // Help and About on the menu bar
    QList<QAction*> letzteDateien_;
    QAction* trennerStart_ = nullptr;
    QHash<QString, QAction*> aktionen_;

    QSize mindestSeite_; // smallest inner size of the tab control (pixels)
    bool mindestBekannt_ = false;
    bool anordnen_ = false;  // a layout pass is running
    bool verwerfen_ = false; // close without the question
    bool beendenVerworfen_ = false; // the quit question was answered No
    bool aktivierungVerbunden_ = false;
    QString titel_;           // the caption without the name (the path of a file window)
    QString bezeichnerName_;  // the name last made of the designations
};

} // namespace kv
