/*
 * The main window: an MDI area holding the child windows, a menu bar that is swapped for the
 * active child's entries, a toolbar that dispatches on identifiers, and a status bar with time,
 * date and connection panels. Most commands run through callbacks in Aktionen() and are skipped
 * when unset, and user actions record activity through AktivitaetMerken. The constructor registers
 * the area with Fenstertabellen and sets a global instance pointer; the destructor clears both.
 * Texts are set by TexteSetzen on a language change.
 */
#include "shell/ui/MDI.h"

#include "shell/core/Einstellungen.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "shell/ui/FensterZugang.h"
#include "shell/ui/Fenstertabellen.h"
#include "shell/ui/FunktionsMenue.h"
#include "shell/ui/MenueBausteine.h"
#include "shell/ui/ShellAktionen.h"
#include "shell/ui/Symbole.h"
#include "shell/ui/frm_ConfigSprache.h"
#include "shell/ui/frm_SoftInfo.h"

#include <QAction>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace kv {

namespace {
// Set by the most recent constructor and cleared only by the destructor of that same window.
MDI* g_instanz = nullptr;
}

MDI* MDI::instanz() { return g_instanz; }

MDI::MDI(QWidget* eltern) : QMainWindow(eltern) {
    g_instanz = this;
    setObjectName(QStringLiteral("MDI"));
    setWindowIcon(Symbol(QStringLiteral("program")));
    mdi_ = new QMdiArea(this);
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Lets eventFilter see clicks on the window background.
    mdi_->viewport()->installEventFilter(this);
    setCentralWidget(mdi_);
    // Fenstertabellen embeds every new child window in this area.
    Fenstertabellen::instanz().setzeMdiBereich(mdi_);
    connect(mdi_, &QMdiArea::subWindowActivated, this, &MDI::kindAktiviert);

    menuesAnlegen();
    toolbarAnlegen();
    statusleisteAnlegen();
    connect(&LetzteDateienSignal::instanz(), &LetzteDateienSignal::geaendert, this, &MDI::LetzteDateienZeigen);

    // Connected here but not started in this constructor.
    timer_.setInterval(400);
    connect(&timer_, &QTimer::timeout, this, &MDI::Timer_Timer);
}

MDI::~MDI() {
    // The frames close while the window is torn down; the menu bar is gone by then.
    disconnect(mdi_, nullptr, this, nullptr);
    if (g_instanz == this) g_instanz = nullptr;
    Fenstertabellen::instanz().setzeMdiBereich(nullptr);
}

QAction* MDI::aktion(const QString& name) const { return aktionen_.value(name); }

// Panels 1 to 4 map to time, date, connection and second connection; any other number gives
// nullptr.
QLabel* MDI::panel(int nummer) const { return nummer >= 1 && nummer <= 4 ? panels_[nummer - 1] : nullptr; }

void MDI::menuesAnlegen() {
    // Registers the action under its object name with the standard shortcut; a click records
    // activity before the command runs.
    auto neu = [this](QMenu* menue, const QString& name, auto slot) {
        QAction* a = menue->addAction(name);
        a->setObjectName(name);
        StandardKuerzelSetzen(a);
        aktionen_.insert(name, a);
        connect(a, &QAction::triggered, this, [slot] {
            AktivitaetMerken();
            slot();
        });
        return a;
    };
    // Wraps a command so that it is skipped while a read is in progress.
    auto wennFrei = [](auto f) {
        return [f] {
            if (!G.LeseVorgangAktiv) f();
        };
    };

    // The main window's own menus (no child window active) come from the same builders as every
    // child window's, so each shows the same File, Configuration, Window and Help commands.
    mnu_Datei = KindMenue(this, "mnu_Datei");
    DateiOeffnenEintraege(mnu_Datei, aktionen_, this);
    mnu_Datei->addSeparator();
    AnsichtEintraege(mnu_Datei, aktionen_, this);
    mnu_DLetzteDateiTrenner = mnu_Datei->addSeparator();
    // The recent-files entries are refilled by LetzteDateienZeigen whenever the recent-files
    // signal fires.
    mnu_DLetzteDatei = LetzteDateienEintraege(mnu_Datei, this);
    mnu_Datei->addSeparator();
    neu(mnu_Datei, QStringLiteral("mnu_DEnde"), [this] { mnu_DEnde_Click(); });

    mnu_Logger = KindMenue(this, "mnu_Logger");
    neu(mnu_Logger, QStringLiteral("mnu_LOeffnen"), wennFrei([] {
            if (Aktionen().VerbindungsDialog) Aktionen().VerbindungsDialog(true);
        }));
    mnu_Funktion = FunktionsMenueAnlegen(this, aktionen_);
    mnu_Konfiguration = KonfigurationsMenueAnlegen(this, aktionen_);
    mnu_Ansicht = FensterMenueAnlegen(this, aktionen_);
    for (QMenu* m : {mnu_Datei, mnu_Logger, mnu_Funktion, mnu_Konfiguration, mnu_Ansicht}) menuBar()->addMenu(m);
    const QList<QAction*> hilfe = HilfeEintraege(this, aktionen_);
    menuBar()->addActions(hilfe);
    // The last Help entry is kept as the About command.
    mnu_Info = hilfe.last();
    // Taken after every menu is added: menueleisteFuer puts these back whenever the active child
    // offers no entries of its own.
    eigeneMenues_ = menuBar()->actions();
    // Subsystems may be wired after start-up: the shared items follow when their menu opens.
    for (QMenu* m : {mnu_Datei, mnu_Konfiguration})
        connect(m, &QMenu::aboutToShow, this, [this] { GemeinsameEintraegePruefen(aktionen_); });
    for (const char* name : {"mnu_DEnde", "mnu_LOeffnen"})
        NurOhneLesevorgang(aktion(QLatin1String(name)));

    // Next and previous child window from anywhere in the main window (Ctrl+Tab, Ctrl+F6, ...).
    for (const auto& [name, taste] : {std::pair{"mnu_ANaechstes", QKeySequence::NextChild},
                                      std::pair{"mnu_AVorheriges", QKeySequence::PreviousChild}}) {
        auto* a = new QAction(this);
        a->setObjectName(QLatin1String(name));
        a->setShortcuts(taste);
        // Window context makes the keys work from any widget in the main window, children
        // included.
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        aktionen_.insert(a->objectName(), a);
        const bool vor = taste == QKeySequence::NextChild;
        connect(a, &QAction::triggered, this, [this, vor] {
            AktivitaetMerken();
            if (vor) mdi_->activateNextSubWindow();
            else mdi_->activatePreviousSubWindow();
        });
    }

}

void MDI::toolbarAnlegen() {
    toolbar_ = addToolBar(QStringLiteral("Toolbar"));
    toolbar_->setObjectName(QStringLiteral("Toolbar"));
    toolbar_->setMovable(false);
    toolbar_->setIconSize(QSize(24, 24));
    const QList<QStringList> gruppen{{"open", "save", "print"},
                                     {"search", "start", "stop", "read", "clear"},
                                     {"diagram"},
                                     {"interface"},
                                     {"info"}};
    for (const QStringList& gruppe : gruppen) {
        // Groups are divided by separators; none comes before the first group.
        if (!toolbar_->actions().isEmpty()) toolbar_->addSeparator();
        for (const QString& id : gruppe) {
            QAction* a = toolbar_->addAction(Symbol(id), id);
            a->setObjectName(id);
            a->setData(id);   // the click handler dispatches on this identifier
            knoepfe_.insert(id, a);
        }
    }
    // Every toolbar button reaches toolbarKlick with the identifier stored in its data.
    connect(toolbar_, &QToolBar::actionTriggered, this, [this](QAction* a) { toolbarKlick(a->data().toString()); });
    toolbar_->installEventFilter(this);
}

void MDI::statusleisteAnlegen() {
    QStatusBar* sb = statusBar();
    sb->setSizeGripEnabled(true);
    sb->installEventFilter(this);
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setFrameShape(QFrame::StyledPanel);
        panels_[i]->setFrameShadow(QFrame::Sunken);
        panels_[i]->setContentsMargins(4, 0, 4, 0);
    }
    // Left to right the bar shows the connection symbol, the connection panel (stretching), the
    // second connection panel, then date and time.
    panels_[2]->setObjectName(QStringLiteral("connection"));
    panels_[0]->setObjectName(QStringLiteral("time"));
    panels_[1]->setObjectName(QStringLiteral("date"));
    panels_[3]->setObjectName(QStringLiteral("connection2"));
    verbindungsSymbol_ = new QLabel(this);
    sb->addWidget(verbindungsSymbol_);
    sb->addWidget(panels_[2], 1);
    sb->addPermanentWidget(panels_[3]);
    sb->addPermanentWidget(panels_[1]);
    sb->addPermanentWidget(panels_[0]);
    // The second connection panel starts hidden.
    panels_[3]->hide();
    // Time and date keep themselves current.
    uhr_.setInterval(1000);
    connect(&uhr_, &QTimer::timeout, this, &MDI::uhrAktualisieren);
    uhr_.start();
    // Filled at once rather than a second later on the first tick.
    uhrAktualisieren();
}

void MDI::verbindungsSymbolSetzen() {
    // The symbol shows when an interface text is set or a remote connection is open; the remote
    // one picks the dial-up symbol.
    const bool offen = !G.SchnittstellenText.isEmpty() || G.FernverbindungOffen;
    verbindungsSymbol_->setPixmap(
        offen ? Symbol(G.FernverbindungOffen ? QStringLiteral("dialup") : QStringLiteral("direct")).pixmap(16, 16) : QPixmap());
}

void MDI::uhrAktualisieren() {
    const double jetzt = Jetzt();
    panels_[0]->setText(ZeitText(jetzt));
    panels_[1]->setText(DatumText(jetzt));
}

void MDI::TexteSetzen() {
    mnu_Datei->setTitle(LeseText(100));
    mnu_Logger->setTitle(LeseText(160));
    aktionen_[QStringLiteral("mnu_LOeffnen")]->setText(LeseText(161));
    FunktionsMenueTexteSetzen(mnu_Funktion, aktionen_);
    GemeinsameTexteSetzen(aktionen_);
    aktionen_[QStringLiteral("mnu_ANaechstes")]->setText(LeseText(1358));
    aktionen_[QStringLiteral("mnu_AVorheriges")]->setText(LeseText(1359));
    // Each identifier here is one of the toolbar's eleven, so the lookups below find a button for
    // every entry.
    static const QList<QPair<QString, int>> tipps{{"open", 310}, {"save", 311}, {"print", 316}, {"search", 312},
                                                  {"start", 319}, {"stop", 318}, {"read", 313}, {"clear", 602},
                                                  {"diagram", 309}, {"interface", 314}, {"info", 315}};
    for (const auto& [id, k] : tipps) {
        knoepfe_[id]->setText(OhneKuerzel(LeseText(k)));
        knoepfe_[id]->setToolTip(OhneKuerzel(LeseText(k)));
    }
    panels_[0]->setToolTip(LeseText(300));
    panels_[1]->setToolTip(LeseText(301));
    panels_[2]->setToolTip(LeseText(303));
    // The panels show values: screen readers name them as the tooltips do.
    panels_[0]->setAccessibleName(LeseText(300));
    panels_[1]->setAccessibleName(LeseText(301));
    panels_[2]->setAccessibleName(LeseText(303));
    panels_[3]->setAccessibleName(LeseText(409).trimmed());
    // Commands whose subsystem is not part of this build stay disabled.
    GemeinsameEintraegePruefen(aktionen_);
    // Buttons and items whose callback is unset stay disabled.
    aktionen_[QStringLiteral("mnu_LOeffnen")]->setEnabled(bool(Aktionen().VerbindungsDialog));
    knoepfe_[QStringLiteral("open")]->setEnabled(bool(Aktionen().DatendateiOeffnenDialog));
    knoepfe_[QStringLiteral("search")]->setEnabled(bool(Aktionen().VerbindungsDialog));
    knoepfe_[QStringLiteral("interface")]->setEnabled(bool(Aktionen().VerbindungsDialog));
}

void MDI::toolbarKlick(const QString& id) {
    AktivitaetMerken();
    // The toolbar does nothing while a read is in progress.
    if (G.LeseVorgangAktiv) return;
    KindFenster* kind = aktivesKind();
    // Saving needs a logger window; printing works with any child.
    auto* logger = dynamic_cast<LoggerFensterZugang*>(kind);
    if (id == u"open") {
        if (Aktionen().DatendateiOeffnenDialog) Aktionen().DatendateiOeffnenDialog();
    } else if (id == u"save") {
        if (logger) logger->mnu_DSpeichern_Click();
    } else if (id == u"print") {
        if (kind) kind->mnu_DDrucken_Click();
    } else if (id == u"search") {
        if (Aktionen().VerbindungsDialog) Aktionen().VerbindungsDialog(true);
    } else if (id == u"start") {
        LoggerStarten();
    } else if (id == u"stop") {
        LoggerStoppen();
    } else if (id == u"read") {
        LoggerLesen();
    } else if (id == u"clear") {
        LoggerLoeschen();
    } else if (id == u"diagram") {
        if (Aktionen().NeuesDiagramm) Aktionen().NeuesDiagramm();
    } else if (id == u"interface") {
        if (Aktionen().VerbindungsDialog) Aktionen().VerbindungsDialog(false);
        // The interface state is checked again after the dialog.
        CheckSchnittstelle();
    } else if (id == u"info") {
        // Shown modally and destroyed on return.
        frm_SoftInfo dlg(this);
        dlg.exec();
    }
}

void MDI::LoggerStarten() {
    if (Aktionen().LoggerStarten) Aktionen().LoggerStarten();
    AktivitaetMerken();
}

void MDI::LoggerStoppen() {
    if (Aktionen().LoggerStoppen) Aktionen().LoggerStoppen();
    AktivitaetMerken();
}

void MDI::LoggerLesen() {
    if (Aktionen().LoggerLesen) Aktionen().LoggerLesen();
    AktivitaetMerken();
}

void MDI::LoggerLesenSingleFile(int loggerIndex, int fileIndex) {
    if (Aktionen().LoggerLesenSingleFile) Aktionen().LoggerLesenSingleFile(loggerIndex, fileIndex);
    AktivitaetMerken();
}

void MDI::LoggerLoeschen() {
    auto& t = Fenstertabellen::instanz();
    bool zeigen = false;
    // File windows and free slots are skipped; the delete callback runs only when at least one
    // device window can delete or reports more than one logger.
    for (int i = 1; i <= t.letzterLoggerSlot(); ++i) {
        LoggerFensterZugang* f = t.logger(i);
        if (!f || t.status(i).Basisadresse == kDateiAdresse) continue;
        if (f->LoeschenMoeglich() || f->Info_LoggerMehrfach()) zeigen = true;
    }
    if (zeigen && Aktionen().LoggerLoeschen) Aktionen().LoggerLoeschen();
}

void MDI::LetzteDateienZeigen() { LetzteDateienFuellen(mnu_DLetzteDatei); }

void MDI::datenDateiOeffnen(const QString& pfad) {
    if (Aktionen().DatendateiOeffnen) Aktionen().DatendateiOeffnen(pfad);
}

KindFenster* MDI::aktivesKind() const {
    QMdiSubWindow* w = mdi_->activeSubWindow();
    if (!w) return nullptr;
    auto& t = Fenstertabellen::instanz();
    // The active frame is searched among the logger, diagram and function tables in that order; a
    // frame in none of them gives nullptr.
    for (int i = 1; i <= t.letzterLoggerSlot(); ++i)
        if (t.loggerRahmen(i) == w && t.logger(i)) return t.logger(i);
    for (int i = 1; i <= t.letzterDiagrammSlot(); ++i)
        if (t.diagrammRahmen(i) == w && t.diagramm(i)) return t.diagramm(i);
    for (int i = 1; i <= t.letzterFunktionsSlot(); ++i)
        if (t.funktionsRahmen(i) == w && t.funktion(i)) return t.funktion(i);
    return nullptr;
}

void MDI::kindAktiviert(QMdiSubWindow*) {
    // Qt also signals when no window is active, and then this is nullptr, which restores the main
    // window's own menus.
    KindFenster* kind = aktivesKind();
    menueleisteFuer(kind);
    LoggerButtonsAus();
    CheckMDIMenues();
    CheckSchnittstelle();
}

// A child window with menus of its own shows them in place of the main window's menus.
void MDI::menueleisteFuer(KindFenster* kind) {
    const QList<QAction*> eintraege = kind ? kind->MenueleistenEintraege() : QList<QAction*>{};
    QMenuBar* mb = menuBar();
    // The bar is emptied before it is refilled, so no entry appears twice.
    for (QAction* a : mb->actions()) mb->removeAction(a);
    // Shared items are checked again only when the main window's own menus come back.
    if (eintraege.isEmpty()) GemeinsameEintraegePruefen(aktionen_);
    mb->addActions(eintraege.isEmpty() ? eigeneMenues_ : eintraege);
    for (QAction* a : mb->actions()) StandardKuerzelSetzen(a);   // the Help command of a child, too
}

bool MDI::eventFilter(QObject* o, QEvent* e) {
    // Clicks on the window background, the toolbar and the status bar count as user activity.
    if (e->type() == QEvent::MouseButtonPress) AktivitaetMerken();
    // The event is never consumed; the base class handles it as usual.
    return QMainWindow::eventFilter(o, e);
}

void MDI::changeEvent(QEvent* e) {
    // The texts are renewed before the base class handles the event.
    if (e->type() == QEvent::LanguageChange) TexteSetzen();
    QMainWindow::changeEvent(e);
}

} // namespace kv
