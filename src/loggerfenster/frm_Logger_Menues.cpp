// The logger window's menus: shown in the main menu bar while the window is active, and the
// Logger menu also as the window's pop-up.

#include "loggerfenster/frm_Logger.h"

#include "loggerfenster/DatenSeite.h"
#include "loggerfenster/EinstellungsSeite.h"
#include "loggerfenster/Gitter.h"
#include "loggerfenster/LoggerfensterHaken.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/Globales.h"
#include "shell/core/Texte.h"
#include "shell/ui/Fenstertabellen.h"
#include "shell/ui/FunktionsMenue.h"
#include "shell/ui/MDI.h"
#include "shell/ui/MenueBausteine.h"
#include "shell/ui/ShellAktionen.h"

#include <QAction>
#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>

namespace kv {

// Passes the window's action map to MenueAktion. Every name given here must also be a key that
// CheckMenues and menueTexteSetzen look up in aktionen_, because both use the looked-up action
// directly. The last argument is handed on unchanged as nurOhneLesevorgang.
QAction* frm_Logger::neueAktion(QMenu* m, const QString& name, std::function<void()> f,
                                bool nurOhneLesevorgang) {
    return MenueAktion(m, name, aktionen_, this, std::move(f), nurOhneLesevorgang);
}

// The entries appear in the order they are added here. The menu pointers kept in members must
// exist before menueTexteSetzen, Menues or CheckMenues run, since those use them without checks.
void frm_Logger::menuesAnlegen() {
    auto menue = [this](const char* name) { return KindMenue(this, name); };
    mnuDatei_ = menue("mnu_Datei");
    DateiOeffnenEintraege(mnuDatei_, aktionen_, this);
    // The save entries call the same methods as the keyboard path: Speichern picks between writing
    // in place and asking for a name, and the save-as entry always asks.
    neueAktion(
        mnuDatei_, QStringLiteral("mnu_DSpeichern"), [this] { Speichern(); }, true);
    neueAktion(
        mnuDatei_, QStringLiteral("mnu_DSpeichernUnter"), [this] { DateiSpeichernUnter(); }, true);
    neueAktion(
        mnuDatei_, QStringLiteral("mnu_DArchivSpeichern"),
        [this] {
            // Saving to the archive needs the hook and at least one record. CheckMenues also hides
            // this entry while the hook is unset.
            if (Haken().InsArchivSpeichern && daten_.P_Daten_Datensaetze() > 0) Haken().InsArchivSpeichern(*this);
        },
        true);
    neueAktion(
        mnuDatei_, QStringLiteral("mnu_DSchliessen"),
        [this] {
            // Inside the main window the MDI frame is closed rather than only the inner widget, so
            // the subwindow goes away with it.
            if (QMdiSubWindow* r = rahmen())
                r->close();
            else
                close();
        },
        true);
    mnuDatei_->addSeparator();
    AnsichtEintraege(mnuDatei_, aktionen_, this);
    mnuDatei_->addSeparator();
    neueAktion(
        mnuDatei_, QStringLiteral("mnu_DDrucken"), [this] { mnu_DDrucken_Click(); }, true);
    neueAktion(
        mnuDatei_, QStringLiteral("mnu_DExport"), [this] { DateiExportieren(); }, true);
    // The separator in front of the recent-files entries is kept in a member. letzteDateienZeigen
    // refills the entries held in letzteDateien_.
    trennerStart_ = mnuDatei_->addSeparator();
    letzteDateien_ = LetzteDateienEintraege(mnuDatei_, this);
    mnuDatei_->addSeparator();
    EndeEintrag(mnuDatei_, aktionen_, this);

    // The Logger menu acts through the MDI instance and the shell actions, not on this window's
    // data. Without an MDI instance, read, start, stop and clear do nothing.
    mnuLogger_ = menue("mnu_Logger");
    neueAktion(
        mnuLogger_, QStringLiteral("mnu_LOeffnen"),
        [] {
            if (Aktionen().VerbindungsDialog) Aktionen().VerbindungsDialog(true);
        },
        true);
    // Separators are stored under names so that CheckMenues can hide them together with the
    // entries they group.
    aktionen_.insert(QStringLiteral("mnu_LTrenner1"), mnuLogger_->addSeparator());
    neueAktion(
        mnuLogger_, QStringLiteral("mnu_LRead"),
        [] {
            if (MDI* mdi = MDI::instanz()) mdi->LoggerLesen();
        },
        true);
    aktionen_.insert(QStringLiteral("mnu_LStartTrenner"), mnuLogger_->addSeparator());
    neueAktion(
        mnuLogger_, QStringLiteral("mnu_LStart"),
        [] {
            if (MDI* mdi = MDI::instanz()) mdi->LoggerStarten();
        },
        true);
    neueAktion(
        mnuLogger_, QStringLiteral("mnu_LStop"),
        [] {
            if (MDI* mdi = MDI::instanz()) mdi->LoggerStoppen();
        },
        true);
    neueAktion(
        mnuLogger_, QStringLiteral("mnu_LClear"),
        [] {
            if (MDI* mdi = MDI::instanz()) mdi->LoggerLoeschen();
        },
        true);
    mnuLogger_->addSeparator();
    // This is the only entry created with false as the last argument. It flips the global legend
    // switch, saves the options, and refreshes every logger window so that all of them show the
    // same state.
    QAction* legenden = neueAktion(
        mnuLogger_, QStringLiteral("mnu_LLegenden"),
        [] {
            G.Legends = !G.Legends;
            OptionenSpeichern();
            AlleFensterAktualisieren();
        },
        false);
    // The tick itself is set from G.Legends in CheckMenues, not by this action.
    legenden->setCheckable(true);

    mnuDiagramm_ = menue("mnu_Diagramm");
    neueAktion(
        mnuDiagramm_, QStringLiteral("mnu_DNeuesDiagramm"),
        [] {
            if (Aktionen().NeuesDiagramm) Aktionen().NeuesDiagramm();
        },
        true);

    mnuFunktion_ = FunktionsMenueAnlegen(this, aktionen_);
    mnuKonfiguration_ = KonfigurationsMenueAnlegen(this, aktionen_);
    mnuAnsicht_ = FensterMenueAnlegen(this, aktionen_);
    // Help and About are plain commands on the menu bar itself.
    hilfe_ = HilfeEintraege(this, aktionen_);
}

// Titles and entry texts come from the text table by number. Each name in the list must exist in
// aktionen_, because value() is dereferenced at once.
void frm_Logger::menueTexteSetzen() {
    mnuDatei_->setTitle(LeseText(100));
    static const QList<QPair<const char*, int>> texte{
        {"mnu_DSpeichern", 103},      {"mnu_DSpeichernUnter", 104}, {"mnu_DSchliessen", 105},
        {"mnu_DDrucken", 107},        {"mnu_DExport", 109},         {"mnu_LOeffnen", 161},
        {"mnu_LStart", 163},          {"mnu_LStop", 164},           {"mnu_LRead", 162},
        {"mnu_LLegenden", 165},       {"mnu_DNeuesDiagramm", 181},  {"mnu_LClear", 1102},
        {"mnu_DArchivSpeichern", 1415}};
    for (const auto& [name, k] : texte)
        aktionen_.value(QLatin1String(name))->setText(LeseText(k));
    GemeinsameTexteSetzen(aktionen_);
    mnuLogger_->setTitle(LeseText(160));
    mnuDiagramm_->setTitle(LeseText(180));
    FunktionsMenueTexteSetzen(mnuFunktion_, aktionen_);
}

QList<QMenu*> frm_Logger::Menues() {
    return {mnuDatei_, mnuLogger_, mnuDiagramm_, mnuFunktion_, mnuKonfiguration_, mnuAnsicht_};
}

// The help entries are appended after the base class's entries, so they come last on the bar.
QList<QAction*> frm_Logger::MenueleistenEintraege() {
    QList<QAction*> eintraege = KindFenster::MenueleistenEintraege();
    eintraege << hilfe_;
    return eintraege;
}

bool frm_Logger::DruckenMoeglich() const { return bool(Haken().Drucken); }

void frm_Logger::letzteDateienZeigen() { LetzteDateienFuellen(letzteDateien_); }

// Saving needs unsaved changes and at least one record. A window that was never changed cannot be
// saved in place.
bool frm_Logger::SpeichernMoeglich() const {
    return Geaendert() && daten_.P_Daten_Datensaetze() > 0;
}

// Recomputes each entry's enabled and visible state from the record count, the hooks and the MDI
// toolbar buttons. The MDI's own menus are checked before the buttons are read. Every listener to
// menuesGeprueft is notified last.
void frm_Logger::CheckMenues() {
    const bool daten = daten_.P_Daten_Datensaetze() > 0;
    aktionen_[QStringLiteral("mnu_DSpeichern")]->setEnabled(SpeichernMoeglich());
    aktionen_[QStringLiteral("mnu_DDrucken")]->setVisible(G.DruckerVorhanden);
    aktionen_[QStringLiteral("mnu_DDrucken")]->setEnabled(daten && bool(Haken().Drucken));
    aktionen_[QStringLiteral("mnu_DSpeichernUnter")]->setEnabled(daten);
    aktionen_[QStringLiteral("mnu_DExport")]->setEnabled(daten && bool(Haken().ExportEinstellungen));
    GemeinsameEintraegePruefen(aktionen_);
    aktionen_[QStringLiteral("mnu_DArchivSpeichern")]->setVisible(bool(Haken().InsArchivSpeichern));
    aktionen_[QStringLiteral("mnu_DArchivSpeichern")]->setEnabled(daten);
    aktionen_[QStringLiteral("mnu_LOeffnen")]->setEnabled(bool(Aktionen().VerbindungsDialog));

    MDI* mdi = MDI::instanz();
    if (mdi) mdi->CheckMDIMenues();

    // Without an MDI instance every button counts as absent. Read, start, stop and clear are then
    // hidden, and New diagram is disabled.
    auto knopf = [mdi](const char* id) { return mdi ? mdi->knopf(QLatin1String(id)) : nullptr; };
    QAction* diagramm = knopf("diagram");
    aktionen_[QStringLiteral("mnu_DNeuesDiagramm")]->setEnabled(diagramm && diagramm->isEnabled() &&
                                                                bool(Aktionen().NeuesDiagramm));
    // Read, start and stop copy the toolbar buttons' visibility. Clear copies the button's enabled
    // state but is shown only when start is shown.
    const bool lesen = knopf("read") && knopf("read")->isVisible();
    const bool start = knopf("start") && knopf("start")->isVisible();
    const bool stopp = knopf("stop") && knopf("stop")->isVisible();
    const bool loeschen = knopf("clear") && knopf("clear")->isEnabled();
    aktionen_[QStringLiteral("mnu_LRead")]->setVisible(lesen);
    aktionen_[QStringLiteral("mnu_LStart")]->setVisible(start);
    aktionen_[QStringLiteral("mnu_LStartTrenner")]->setVisible(start);
    aktionen_[QStringLiteral("mnu_LStop")]->setVisible(stopp);
    // Shown for device windows like "start"; enabled like the toolbar's clear button.
    aktionen_[QStringLiteral("mnu_LClear")]->setVisible(start);
    aktionen_[QStringLiteral("mnu_LClear")]->setEnabled(loeschen);
    // The first separator stays only while at least one of read, start or stop is shown, so it
    // never stands alone above the next separator.
    aktionen_[QStringLiteral("mnu_LTrenner1")]->setVisible(lesen || start || stopp);

    aktionen_[QStringLiteral("mnu_LLegenden")]->setChecked(G.Legends);
    // The data page's legend needs legends switched on, a file window or some data, and a grid
    // that is not hidden. The settings page shows its legend only in device windows.
    const bool datenLegende = G.Legends && (dateifenster_ || daten);
    datenSeite_->frm_Legende()->setVisible(datenLegende && !datenSeite_->grd_Daten()->isHidden());
    einstellungsSeite_->LegendeZeigen(G.Legends && !dateifenster_);
    emit menuesGeprueft();
}

// States are refreshed first so that the pop-up matches the current data and toolbar.
void frm_Logger::LoggerMenueZeigen(const QPoint& global) {
    AktivitaetMerken();
    CheckMenues();
    mnuLogger_->popup(global);
}

// Ignored during a read or when there are no records. Without the print hook nothing happens.
void frm_Logger::mnu_DDrucken_Click() {
    AktivitaetMerken();
    if (G.LeseVorgangAktiv || daten_.P_Daten_Datensaetze() <= 0) return;
    if (Haken().Drucken) Haken().Drucken(*this);
}

// Slots run from 1 to letzterLoggerSlot inclusive. Empty slots and windows of other types fail the
// dynamic_cast and are skipped.
void frm_Logger::AlleFensterAktualisieren() {
    auto& t = Fenstertabellen::instanz();
    for (int i = 1; i <= t.letzterLoggerSlot(); ++i)
        if (auto* f = dynamic_cast<frm_Logger*>(t.logger(i))) {
            f->CheckMenues();
            f->Form_Resize();
        }
}

} // namespace kv
