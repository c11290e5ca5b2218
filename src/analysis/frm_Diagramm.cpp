/*
 * Shows one diagram window inside the MDI area: a DiagrammControl fills the widget, and the window
 * builds its own file, logger and diagram menus, whose actions are kept in aktionen_ and found
 * again by object name through aktion(). Signals from the control keep the checkable menu entries
 * and the menus in step, and tell statistics listeners that the diagram changed. The hook-up to
 * MDI activation is made once, from a zero-delay timer, because the frame only exists after
 * construction; each later activation refreshes the shared MDI buttons and this window's menus.
 * Closing always goes through the frame looked up by slot number, and close requests are put off
 * to the event loop.
 */
#include "analysis/frm_Diagramm.h"

#include "analysis/DiagrammStatistik.h"
#include "analysis/frm_DiagrammOeffnen.h"

#include "shell/core/Einstellungen.h"
#include "shell/core/Globales.h"
#include "shell/core/Texte.h"
#include "shell/ui/Fenstertabellen.h"
#include "shell/ui/FunktionsMenue.h"
#include "shell/ui/MDI.h"
#include "shell/ui/MenueBausteine.h"
#include "shell/ui/ShellAktionen.h"
#include "statistics/ui/StatisticsHooks.h"

#include <QAction>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

namespace kv {

// Returns nullptr both when the slot holds no window and when the window it holds is not a
// diagram, because dynamic_cast yields null on a type mismatch.
frm_Diagramm* DiagrammInSlot(int slot) {
    return dynamic_cast<frm_Diagramm*>(Fenstertabellen::instanz().diagramm(slot));
}

// menuesAnlegen must run before menueTexteSetzen, letzteDateienZeigen and every aktion() lookup
// below, because those actions only exist once it has created them. The "Tag" property holds the
// slot number as text.
frm_Diagramm::frm_Diagramm(int slot, const QString& name, QWidget* eltern)
    : QWidget(eltern), Diagram1(new DiagrammControl(this)), slot_(slot) {
    setObjectName(QStringLiteral("frm_Diagramm"));
    setProperty("Tag", QString::number(slot));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(Diagram1);
    Diagram1->setObjectName(QStringLiteral("Diagram1"));
    Diagram1->setTitel(name);
    Diagram1->SpracheSetzen(SprachBasis());
    menuesAnlegen();
    menueTexteSetzen();
    letzteDateienZeigen();

    // The control's request to add curves triggers the menu action, so it reaches the same handler
    // as the menu entry, DiagrammDialogZeigen for this slot.
    connect(Diagram1, &DiagrammControl::KurvenHinzufuegenAngefordert, this, [this] {
        aktion(QStringLiteral("mnu_DKurvenHinzufuegen"))->trigger();
    });
    connect(Diagram1, &DiagrammControl::ZustandGeaendert, this, &frm_Diagramm::CheckMenues);
    // Logger windows whose statistics follow this diagram's visible range.
    connect(Diagram1, &DiagrammControl::ZustandGeaendert, this, [] { emit StatisticsEvents::instance().diagramsChanged(); });
    // The user removed the last series: the window goes (after the dialog has returned).
    connect(Diagram1, &DiagrammControl::SchliessenAnfordern, this, [this] {
        QTimer::singleShot(0, this, [this] { schliessen(); });
    });
    connect(Diagram1, &DiagrammControl::CursorUmgeschaltet, this,
            [this] { aktion(QStringLiteral("mnu_DCursor"))->setChecked(Diagram1->Cursor()); });
    connect(Diagram1, &DiagrammControl::SymboleUmgeschaltet, this,
            [this] { aktion(QStringLiteral("mnu_DSymbole"))->setChecked(Diagram1->Symbole()); });
    connect(Diagram1, &DiagrammControl::LegendeUmgeschaltet, this,
            [this] { aktion(QStringLiteral("mnu_DLegende"))->setChecked(Diagram1->Legende()); });
    // The toggle signals only fire on later changes, so the starting checked states are copied
    // from the control here.
    aktion(QStringLiteral("mnu_DCursor"))->setChecked(Diagram1->Cursor());
    aktion(QStringLiteral("mnu_DSymbole"))->setChecked(Diagram1->Symbole());
    aktion(QStringLiteral("mnu_DLegende"))->setChecked(Diagram1->Legende());

    // Activation comes from the MDI area once the window sits in its frame.
    QTimer::singleShot(0, this, [this] {
        QMdiSubWindow* r = rahmen();
        // The timer can find no frame or area yet; aktivierungVerbunden_ keeps the connections
        // below from being made twice.
        if (!r || !r->mdiArea() || aktivierungVerbunden_) return;
        aktivierungVerbunden_ = true;
        // A new diagram opens large enough to read: three quarters of the main window's area.
        if (!r->isMaximized() && !r->isMinimized()) {
            const QSize bereich = r->mdiArea()->viewport()->size();
            // For example, with a 1200×800 viewport the frame grows to at least 900×600, and the
            // move then clamps its position so it stays inside the viewport: x = 500 with width
            // 900 becomes x = 300.
            r->resize(std::max(r->width(), bereich.width() * 3 / 4), std::max(r->height(), bereich.height() * 3 / 4));
            r->move(std::clamp(r->x(), 0, std::max(0, bereich.width() - r->width())),
                    std::clamp(r->y(), 0, std::max(0, bereich.height() - r->height())));
        }
        // subWindowActivated fires for every subwindow in the area, so only activations of this
        // window's own frame are passed on.
        connect(r->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
            if (w && w == rahmen()) aktiviert();
        });
        connect(r, &QObject::destroyed, this, [] {
            // The diagram and print buttons wait for the next active window's rules.
            if (MDI* mdi = MDI::instanz(); mdi && !mdi->MDI_entladen) {
                if (QAction* a = mdi->knopf(QStringLiteral("diagram"))) a->setEnabled(false);
                if (QAction* a = mdi->knopf(QStringLiteral("print"))) a->setEnabled(false);
            }
        });
        // A frame that is already active when the connection is made gets no activation signal, so
        // it is activated directly here.
        if (r->mdiArea()->activeSubWindow() == r) aktiviert();
    });
}

// The frame is looked up by slot on each call and can be null, in which case schliessen closes the
// widget itself.
QMdiSubWindow* frm_Diagramm::rahmen() const { return Fenstertabellen::instanz().diagrammRahmen(slot_); }

void frm_Diagramm::schliessen() {
    if (QMdiSubWindow* r = rahmen()) r->close();
    else close();
}

// Every menu action of this window is created here. aktionen_ is passed along, which is the map
// that aktion() and menueTexteSetzen look entries up in by name.
QAction* frm_Diagramm::neueAktion(QMenu* m, const QString& name, std::function<void()> f, bool nurOhneLesevorgang) {
    return MenueAktion(m, name, aktionen_, this, std::move(f), nurOhneLesevorgang);
}

void frm_Diagramm::menuesAnlegen() {
    auto menue = [this](const char* name) { return KindMenue(this, name); };
    auto trenner = [this](QMenu* m, const char* name) { aktionen_.insert(QLatin1String(name), m->addSeparator()); };
    // Turns an MDI member function into a callback that fetches the MDI instance when it runs, and
    // does nothing if there is none.
    auto mdiRuf = [](void (MDI::*f)()) {
        return [f] {
            if (MDI* mdi = MDI::instanz()) (mdi->*f)();
        };
    };

    mnuDatei_ = menue("mnu_Datei");
    DateiOeffnenEintraege(mnuDatei_, aktionen_, this);
    neueAktion(mnuDatei_, QStringLiteral("mnu_DSchliessen"), [this] { schliessen(); }, true);
    trenner(mnuDatei_, "mnu_DSep0");
    AnsichtEintraege(mnuDatei_, aktionen_, this);
    trenner(mnuDatei_, "mnu_DSep1");
    neueAktion(mnuDatei_, QStringLiteral("mnu_DDrucken"), [this] { mnu_DDrucken_Click(); }, true);
    // This separator sits in front of the recent-file entries and is kept as element 0 of
    // letzteDateien_. It stays hidden until letzteDateienZeigen finds recent files.
    QAction* dateiTrenner = mnuDatei_->addSeparator();
    dateiTrenner->setObjectName(QStringLiteral("mnu_DLetzteDatei0"));
    dateiTrenner->setVisible(false);
    letzteDateien_ << dateiTrenner;
    letzteDateien_ << LetzteDateienEintraege(mnuDatei_, this);
    // Whenever the shared signal fires, the recent-file entries are filled again.
    connect(&LetzteDateienSignal::instanz(), &LetzteDateienSignal::geaendert, this, &frm_Diagramm::letzteDateienZeigen);
    trenner(mnuDatei_, "mnu_DSep3");
    EndeEintrag(mnuDatei_, aktionen_, this);

    mnuLogger_ = menue("mnu_Logger");
    neueAktion(mnuLogger_, QStringLiteral("mnu_LOeffnen"), [] {
        if (Aktionen().VerbindungsDialog) Aktionen().VerbindungsDialog(true);
    }, true);
    trenner(mnuLogger_, "mnu_LSep");
    neueAktion(mnuLogger_, QStringLiteral("mnu_LStart"), mdiRuf(&MDI::LoggerStarten), true);
    neueAktion(mnuLogger_, QStringLiteral("mnu_LStop"), mdiRuf(&MDI::LoggerStoppen), true);
    neueAktion(mnuLogger_, QStringLiteral("mnu_LRead"), mdiRuf(&MDI::LoggerLesen), true);

    mnuDiagramm_ = menue("mnu_Diagramm");
    neueAktion(mnuDiagramm_, QStringLiteral("mnu_DNeuesDiagramm"), [] {
        if (Aktionen().NeuesDiagramm) Aktionen().NeuesDiagramm();
    }, true);
    neueAktion(mnuDiagramm_, QStringLiteral("mnu_DUmbenennen"), [this] { Diagram1->UmbenennenDialog(); }, false);
    trenner(mnuDiagramm_, "mnu_DiaSep0");
    neueAktion(mnuDiagramm_, QStringLiteral("mnu_DCursor"), [this] { Diagram1->CursorUmschalten(); }, false);
    neueAktion(mnuDiagramm_, QStringLiteral("mnu_DLegende"), [this] { Diagram1->LegendeUmschalten(); }, false);
    neueAktion(mnuDiagramm_, QStringLiteral("mnu_DSymbole"), [this] { Diagram1->SymboleUmschalten(); }, false);
    QAction* toolbar = neueAktion(mnuDiagramm_, QStringLiteral("mnu_DToolbar"), [this] {
        Diagram1->setToolbar(aktion(QStringLiteral("mnu_DToolbar"))->isChecked());
    }, false);
    // These four entries become checkable only after they exist; the toolbar entry starts out
    // checked.
    for (const char* n : {"mnu_DCursor", "mnu_DLegende", "mnu_DSymbole", "mnu_DToolbar"})
        aktion(QLatin1String(n))->setCheckable(true);
    toolbar->setChecked(true);
    trenner(mnuDiagramm_, "mnu_DiaSep1");
    neueAktion(mnuDiagramm_, QStringLiteral("mnu_DZoomAlles"), [this] { Diagram1->ZoomAlles(); }, false);
    neueAktion(mnuDiagramm_, QStringLiteral("mnu_DZoomZurueck"), [this] { Diagram1->ZoomZurueck(); }, false);
    trenner(mnuDiagramm_, "mnu_DiaSep2");
    neueAktion(mnuDiagramm_, QStringLiteral("mnu_DKurvenHinzufuegen"), [this] {
        DiagrammDialogZeigen(false, slot_);
    }, true);
    neueAktion(mnuDiagramm_, QStringLiteral("mnu_DKurvenLoeschen"), [this] {
        // The menus are checked again as soon as the delete dialog returns, so entries that depend
        // on the control's state are current.
        Diagram1->KurvenLoeschenDialog();
        CheckMenues();
    }, false);
    trenner(mnuDiagramm_, "mnu_DiaSep3");
    neueAktion(mnuDiagramm_, QStringLiteral("mnu_DLabelHinzufuegen"), [this] { Diagram1->LabelHinzufuegenDialog(); }, false);
    neueAktion(mnuDiagramm_, QStringLiteral("mnu_DLabelsLoeschen"), [this] { Diagram1->LabelsLoeschen(); }, false);
    trenner(mnuDiagramm_, "mnu_DiaSep4");
    neueAktion(mnuDiagramm_, QStringLiteral("mnu_DSettings"), [this] { Diagram1->EinstellungenDialog(); }, false);
    neueAktion(mnuDiagramm_, QStringLiteral("mnu_DStatistik"), [this] { StatistikZeigen(); }, false);

    mnuFunktion_ = FunktionsMenueAnlegen(this, aktionen_);
    mnuKonfiguration_ = KonfigurationsMenueAnlegen(this, aktionen_);
    mnuAnsicht_ = FensterMenueAnlegen(this, aktionen_);
    hilfe_ = HilfeEintraege(this, aktionen_);
}

void frm_Diagramm::menueTexteSetzen() {
    // Each pair links an action's object name to the number of its text for LeseText. The table is
    // static and is built on the first call.
    static const QList<QPair<const char*, int>> texte{
        {"mnu_DSchliessen", 105},        {"mnu_DDrucken", 107},           {"mnu_LOeffnen", 161},
        {"mnu_LStart", 163},             {"mnu_LStop", 164},              {"mnu_LRead", 162},
        {"mnu_DNeuesDiagramm", 181},     {"mnu_DUmbenennen", 190},        {"mnu_DCursor", 189},
        {"mnu_DLegende", 182},           {"mnu_DSymbole", 183},           {"mnu_DToolbar", 193},
        {"mnu_DZoomAlles", 184},         {"mnu_DZoomZurueck", 185},       {"mnu_DKurvenHinzufuegen", 187},
        {"mnu_DKurvenLoeschen", 188},    {"mnu_DLabelHinzufuegen", 191},  {"mnu_DLabelsLoeschen", 192},
        {"mnu_DSettings", 186},          {"mnu_DStatistik", 1668}};
    for (const auto& [name, k] : texte) aktionen_.value(QLatin1String(name))->setText(LeseText(k));
    GemeinsameTexteSetzen(aktionen_);
    mnuDatei_->setTitle(LeseText(100));
    mnuLogger_->setTitle(LeseText(160));
    mnuDiagramm_->setTitle(LeseText(180));
    FunktionsMenueTexteSetzen(mnuFunktion_, aktionen_);
}

// This is the order in which the menus are handed out; the help entries are kept apart in hilfe_.
QList<QMenu*> frm_Diagramm::Menues() {
    return {mnuDatei_, mnuLogger_, mnuDiagramm_, mnuFunktion_, mnuKonfiguration_, mnuAnsicht_};
}

// The help entries are appended after the base window's entries, so they come last in the menu
// bar.
QList<QAction*> frm_Diagramm::MenueleistenEintraege() {
    QList<QAction*> eintraege = KindFenster::MenueleistenEintraege();
    eintraege << hilfe_;
    return eintraege;
}

void frm_Diagramm::letzteDateienZeigen() {
    // Index 0 is the separator in front of the recent files, shown with the first of them.
    letzteDateien_[0]->setVisible(!LetzteDateien().isEmpty());
    // Only the entries after the separator are filled from the recent-file list.
    LetzteDateienFuellen(letzteDateien_.mid(1));
}

void frm_Diagramm::StatistikZeigen() {
    // The statistics window is created once, as a child of this window, and then reused; each call
    // shows it again and brings it to the front.
    if (!statistik_) statistik_ = new frm_DiagrammStatistik(*Diagram1, this);
    statistik_->show();
    statistik_->raise();
    statistik_->activateWindow();
}

void frm_Diagramm::CheckMenues() {
    MDI* mdi = MDI::instanz();
    // The MDI menus are checked first, so the MDI button states read below are already current.
    // Without an MDI instance every knopf lookup gives null, which hides or disables the entries
    // that mirror those buttons.
    if (mdi) mdi->CheckMDIMenues();
    auto knopf = [mdi](const char* id) { return mdi ? mdi->knopf(QLatin1String(id)) : nullptr; };
    QAction* diagramm = knopf("diagram");
    aktion(QStringLiteral("mnu_DNeuesDiagramm"))
        ->setEnabled(diagramm && diagramm->isEnabled() && bool(Aktionen().NeuesDiagramm));
    // The Read entry and its separator copy the visibility of the MDI "read" button, and Start and
    // Stop follow their own buttons the same way.
    const bool lesen = knopf("read") && knopf("read")->isVisible();
    aktion(QStringLiteral("mnu_LRead"))->setVisible(lesen);
    aktion(QStringLiteral("mnu_LSep"))->setVisible(lesen);
    aktion(QStringLiteral("mnu_LStart"))->setVisible(knopf("start") && knopf("start")->isVisible());
    aktion(QStringLiteral("mnu_LStop"))->setVisible(knopf("stop") && knopf("stop")->isVisible());
    aktion(QStringLiteral("mnu_DLabelsLoeschen"))->setVisible(Diagram1->HatLabels());
    aktion(QStringLiteral("mnu_DDrucken"))->setVisible(G.DruckerVorhanden);
    GemeinsameEintraegePruefen(aktionen_);
    aktion(QStringLiteral("mnu_LOeffnen"))->setEnabled(bool(Aktionen().VerbindungsDialog));
}

void frm_Diagramm::aktiviert() {
    // When the control has asked to close, the close is put off to the event loop and nothing else
    // is refreshed.
    if (Diagram1->SchliessenAngefordert()) {
        QTimer::singleShot(0, this, [this] { schliessen(); });
        return;
    }
    if (MDI* mdi = MDI::instanz()) {
        // This resets the MDI's active-logger marker to 0 before the logger buttons are switched
        // off and the interface is checked.
        mdi->LoggerIsActiveForm = 0;
        mdi->LetzteDateienZeigen();
        mdi->LoggerButtonsAus();
        mdi->CheckSchnittstelle();
    }
    emit LetzteDateienSignal::instanz().geaendert();
    CheckMenues();
    Diagram1->Aktivieren();
}

std::function<void(frm_Diagramm&)>& DiagrammDruckHaken() {
    // There is one function-local hook shared by every diagram window. It stays empty until
    // something assigns it, and while it is empty, printing does nothing.
    static std::function<void(frm_Diagramm&)> haken;
    return haken;
}

void frm_Diagramm::mnu_DDrucken_Click() {
    AktivitaetMerken();
    // Printing a diagram belongs to the report module, attached through this hook.
    if (DiagrammDruckHaken()) DiagrammDruckHaken()(*this);
}

void frm_Diagramm::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Activity is recorded after the base class has handled the resize, just as it is before
    // printing.
    AktivitaetMerken();
}

void frm_Diagramm::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) {
        menueTexteSetzen();
        Diagram1->SpracheSetzen(SprachBasis());
        // The frame title is rebuilt from text 10 and the slot number in the new language.
        if (QMdiSubWindow* r = rahmen()) r->setWindowTitle(LeseText(10) + u' ' + QString::number(slot_));
    }
    QWidget::changeEvent(e);
}

void frm_Diagramm::mousePressEvent(QMouseEvent* e) {
    // A click anywhere in the widget raises the frame above the other subwindows before normal
    // handling continues.
    if (QMdiSubWindow* r = rahmen()) r->raise();
    QWidget::mousePressEvent(e);
}

} // namespace kv
