/*
 * Shows up to kMaxFunctions calculated series as a paged table in an MDI child and keeps them in
 * step with their source windows. Each FunctionEntry holds its definition and source references;
 * recalculate() resolves those references through resolve(), computes every function in order,
 * fills data_ and redraws the table, the diagrams and the menus. Other windows drive it through
 * sourceChanged, sourceClosed, sourceFound and functionRemoved. After every pass it emits
 * recalculated(), so function windows that read this one can follow. Menus are built once in
 * createMenus(), and setTexts() then looks each action up by name in actions_.
 */
#include "functions/ui/FunctionWindow.h"

#include "analysis/DiagrammUebergabe.h"
#include "data/DatenDatei.h"
#include "data/Export.h"
#include "data/ExportXlsx.h"
#include "data/ui/frm_ConfigExport.h"
#include "functions/FunctionTable.h"
#include "loggerfenster/DatenSeite.h"
#include "loggerfenster/Gitter.h"
#include "loggerfenster/LoggerfensterAnbindung.h"
#include "loggerfenster/frm_Logger.h"
#include "print/DruckVerdrahten.h"
#include "print/frm_Drucken.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Pfade.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "shell/ui/Fenstertabellen.h"
#include "shell/ui/FunktionsMenue.h"
#include "shell/ui/MDI.h"
#include "shell/ui/MenueBausteine.h"
#include "shell/ui/ShellAktionen.h"
#include "shell/ui/frm_WaitProgress.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

namespace kv::functions {

// Gives nullptr when the slot is empty or holds a window of another type.
FunctionWindow* FunctionWindowInSlot(int slot) {
    return dynamic_cast<FunctionWindow*>(Fenstertabellen::instanz().funktion(slot));
}

QList<FunctionWindow*> AllFunctionWindows() {
    // Walks the slots from 1 up to the last function slot, so the list is ordered by slot and
    // includes the calling window itself.
    QList<FunctionWindow*> alle;
    auto& t = Fenstertabellen::instanz();
    for (int i = 1; i <= t.letzterFunktionsSlot(); ++i)
        if (FunctionWindow* f = FunctionWindowInSlot(i)) alle << f;
    return alle;
}

FunctionWindow::FunctionWindow(int slot, QWidget* parent) : QWidget(parent), slot_(slot) {
    setObjectName(QStringLiteral("frm_Funktion"));
    // The page shows data_, which fillData() fills from the computed columns.
    page_ = new DatenSeite(this);
    page_->setzeDaten(&data_);
    empty_ = new QLabel(this);
    empty_->setObjectName(QStringLiteral("lbl_keineFunktion"));
    empty_->setWordWrap(true);
    empty_->setMargin(12);
    empty_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    notice_ = new QLabel(this);
    notice_->setObjectName(QStringLiteral("lbl_QuelleFehlt"));
    notice_->setWordWrap(true);
    notice_->setMargin(6);
    notice_->setTextFormat(Qt::PlainText);
    notice_->setStyleSheet(QStringLiteral("QLabel { background: #fff4ce; color: #4a3b00; }"));
    notice_->hide();
    // Starts with no columns, so the table and the diagrams have a defined empty state before any
    // function exists.
    fillData(data_, {});
    // createMenus() must run before setTexts(), because setTexts() dereferences the actions it
    // finds by name in actions_.
    createMenus();
    setTexts();
    showTable();
    resize(sizeHint());

    // Activation comes from the MDI area once the window sits in its frame.
    QTimer::singleShot(0, this, [this] {
        QMdiSubWindow* r = frame();
        if (!r || !r->mdiArea()) return;
        // Grows the frame only when the widget is shorter than half the size hint (260 of 520).
        // For example, a widget of 700x200 gives a shortfall of (60,320), so the frame grows by
        // that much; a negative part is clamped to 0.
        if (!r->isMaximized() && !r->isMinimized() && r->widget() && r->widget()->height() < sizeHint().height() / 2)
            r->resize(r->size() + (sizeHint() - r->widget()->size()).expandedTo(QSize(0, 0)));
        // Refreshes the menu states whenever this window's own frame becomes the active subwindow.
        connect(r->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
            if (w && w == frame()) CheckMenues();
        });
    });
}

FunctionWindow::~FunctionWindow() = default;

// Room for a few functions and a page of records.
QSize FunctionWindow::sizeHint() const { return {760, 520}; }

QMdiSubWindow* FunctionWindow::frame() const { return Fenstertabellen::instanz().funktionsRahmen(slot_); }

// Prefers the frame's title, because that is the title the user sees in the MDI area.
QString FunctionWindow::title() const { return frame() ? frame()->windowTitle() : windowTitle(); }

void FunctionWindow::setTitle(const QString& t) {
    if (QMdiSubWindow* r = frame()) r->setWindowTitle(t);
    setWindowTitle(t);
    // Diagrams name the series by the window's title.
    recalculate();
}

QAction* FunctionWindow::newAction(QMenu* m, const QString& name, std::function<void()> f, bool onlyWithoutReadout) {
    // Registers the action in actions_ under its name, which CheckMenues() and setTexts() use to
    // find it again.
    return MenueAktion(m, name, actions_, this, std::move(f), onlyWithoutReadout);
}

void FunctionWindow::createMenus() {
    menuFile_ = KindMenue(this, "mnu_Datei");
    DateiOeffnenEintraege(menuFile_, actions_, this);
    newAction(menuFile_, QStringLiteral("mnu_DSchliessen"), [this] {
        // Closing the frame also closes this widget, and the widget's closeEvent() tells the other
        // windows about it.
        if (QMdiSubWindow* r = frame()) r->close();
        else close();
    }, true);
    menuFile_->addSeparator();
    AnsichtEintraege(menuFile_, actions_, this);
    menuFile_->addSeparator();
    newAction(menuFile_, QStringLiteral("mnu_DDrucken"), [this] { mnu_DDrucken_Click(); }, true);
    newAction(menuFile_, QStringLiteral("mnu_DExport"), [this] { exportData(); }, true);
    newAction(menuFile_, QStringLiteral("mnu_DKopieren"), [this] { copyDialog(); }, false)
        ->setShortcuts(QKeySequence::Copy);
    // WindowShortcut keeps Ctrl+C bound to this window only, so it does not copy from another MDI
    // child.
    actions_.value(QStringLiteral("mnu_DKopieren"))->setShortcutContext(Qt::WindowShortcut);
    menuFile_->addSeparator();
    recentFiles_ = LetzteDateienEintraege(menuFile_, this);
    menuFile_->addSeparator();
    EndeEintrag(menuFile_, actions_, this);

    menuDiagram_ = KindMenue(this, "mnu_Diagramm");
    newAction(menuDiagram_, QStringLiteral("mnu_DNeuesDiagramm"), [] {
        if (Aktionen().NeuesDiagramm) Aktionen().NeuesDiagramm();
    }, true);

    menuFunction_ = FunktionsMenueAnlegen(this, actions_);

    menuConfiguration_ = KonfigurationsMenueAnlegen(this, actions_);
    menuWindow_ = FensterMenueAnlegen(this, actions_);
    help_ = HilfeEintraege(this, actions_);
    // Menu states are checked again each time a menu opens.
    for (QMenu* m : {menuFile_, menuDiagram_, menuFunction_, menuConfiguration_, menuWindow_})
        connect(m, &QMenu::aboutToShow, this, &FunctionWindow::CheckMenues);
}

void FunctionWindow::setTexts() {
    menuFile_->setTitle(LeseText(100));
    // Pairs each action name with its text number; every name must match an action made in
    // createMenus().
    static const QList<QPair<const char*, int>> texts{
        {"mnu_DSchliessen", 105}, {"mnu_DDrucken", 107},        {"mnu_DExport", 109},
        {"mnu_DKopieren", 1600},  {"mnu_DNeuesDiagramm", 181}};
    for (const auto& [name, k] : texts) actions_.value(QLatin1String(name))->setText(LeseText(k));
    GemeinsameTexteSetzen(actions_);
    menuDiagram_->setTitle(LeseText(180));
    FunktionsMenueTexteSetzen(menuFunction_, actions_);
    page_->TexteSetzen();
    empty_->setText(LeseText(1614));
    setAccessibleName(LeseText(1616));
}

QList<QMenu*> FunctionWindow::Menues() {
    return {menuFile_, menuDiagram_, menuFunction_, menuConfiguration_, menuWindow_};
}

QList<QAction*> FunctionWindow::MenueleistenEintraege() {
    QList<QAction*> e = KindFenster::MenueleistenEintraege();
    e << help_;
    return e;
}

void FunctionWindow::CheckMenues() {
    // Print, export and copy need at least one computed record.
    const bool records = data_.P_Daten_Datensaetze() > 0;
    actions_.value(QStringLiteral("mnu_DDrucken"))->setVisible(G.DruckerVorhanden);
    actions_.value(QStringLiteral("mnu_DDrucken"))->setEnabled(records);
    actions_.value(QStringLiteral("mnu_DExport"))->setEnabled(records);
    actions_.value(QStringLiteral("mnu_DKopieren"))->setEnabled(records);
    GemeinsameEintraegePruefen(actions_);
    MDI* mdi = MDI::instanz();
    QAction* diagram = mdi ? mdi->knopf(QStringLiteral("diagram")) : nullptr;
    // A new diagram can be made when the shell offers the action and either the main window's
    // diagram button is enabled or this window has records to show.
    actions_.value(QStringLiteral("mnu_DNeuesDiagramm"))
        ->setEnabled(bool(Aktionen().NeuesDiagramm) && ((diagram && diagram->isEnabled()) || records));
    FunktionsMenuePruefen(actions_);
}

// ---- functions ----

bool FunctionWindow::setFunction(int index, const Definition& d, const QList<SourceRef>& sources) {
    // Only appending is limited; replacing an existing function never hits kMaxFunctions.
    if (index <= 0 && functions_.size() >= kMaxFunctions) {
        Meldung(LeseText(802), MB_ICONINFORMATION, title());
        return false;
    }
    FunctionEntry e;
    e.definition = d;
    e.sources = sources;
    // Numbers start at 1. Index 0, or any number past the end, appends a new function.
    if (index <= 0 || index > functions_.size()) functions_.append(e);
    else functions_[index - 1] = e;
    recalculate();
    return true;
}

void FunctionWindow::restoreFunctions(const QList<FunctionEntry>& entries) {
    // Keeps only the first kMaxFunctions entries and does not recalculate.
    functions_ = entries.mid(0, kMaxFunctions);
}

void FunctionWindow::removeFunction(int index) {
    if (index < 1 || index > functions_.size()) return;
    functions_.removeAt(index - 1);
    // Removes this function's diagram series before the numbering of the later functions shifts.
    DiagrammSerienEntfernen(1, slot_, index);
    // This window is in the list too, so its own references to later functions are renumbered here
    // as well.
    for (FunctionWindow* w : AllFunctionWindows()) w->functionRemoved(this, index);
    recalculate();
}

// Example: when function 2 of 4 is removed, a reference to 3 becomes 2 and a reference to 2 loses
// its window, which makes it missing.
void FunctionWindow::functionRemoved(QWidget* w, int index) {
    bool changed = false;
    for (FunctionEntry& e : functions_)
        for (SourceRef& r : e.sources) {
            if (r.kind != 1 || r.window != w) continue;
            if (r.channel == index) {
                r.window = nullptr;
                changed = true;
            } else if (r.channel > index) {
                --r.channel;
            }
        }
    // A change to this window's own references is left to removeFunction(), which recalculates
    // once afterwards.
    if (changed && w != this) recalculate();
}

// Recalculates at most once, however many references point to w.
void FunctionWindow::sourceChanged(QWidget* w) {
    for (const FunctionEntry& e : functions_)
        for (const SourceRef& r : e.sources)
            if (r.window == w) {
                recalculate();
                return;
            }
}

void FunctionWindow::sourceFound(int absent, QWidget* w) {
    if (absent <= 0 || !w) return;
    bool used = false;
    for (FunctionEntry& e : functions_)
        for (SourceRef& r : e.sources)
            if (r.kind == 0 && r.absent == absent && !r.window) {
                r.window = w;
                r.absent = 0;
                used = true;
            }
    if (used) recalculate();
}

void FunctionWindow::sourceClosed(QWidget* w) {
    bool used = false;
    for (FunctionEntry& e : functions_)
        for (SourceRef& r : e.sources)
            if (r.window == w) {
                r.window = nullptr;
                used = true;
            }
    // Computed a moment later: when every window closes at once (a view is opened, the program
    // ends), the windows reading this one are gone by then and nobody is told of a lost source.
    if (used && !recalcPending_) {
        recalcPending_ = true;
        QTimer::singleShot(0, this, [this] {
            recalcPending_ = false;
            recalculate();
        });
    }
}

bool FunctionWindow::dependsOn(const QWidget* w, int depth) const {
    // A window counts as depending on itself.
    if (w == this) return true;
    if (depth > 64) return true;   // a loop that slipped in: treat it as a dependency
    for (const FunctionEntry& e : functions_)
        for (const SourceRef& r : e.sources) {
            if (!r.window) continue;
            if (r.window == w) return true;
            // Recursion follows only function references to other windows; logger references are
            // matched directly above.
            if (r.kind == 1 && r.window != this)
                if (auto* f = qobject_cast<FunctionWindow*>(r.window.data()); f && f->dependsOn(w, depth + 1)) return true;
        }
    return false;
}

int FunctionWindow::currentFunction() const {
    if (functions_.isEmpty()) return 0;
    // The column number minus two gives the function. For example, column 4 is function 2; a
    // column before 3 or past the last function gives function 1.
    const int c = page_->grd_Daten()->currentColumn() - 2;
    return c >= 1 && c <= functions_.size() ? c : 1;
}

QList<Source> FunctionWindow::resolve(const FunctionEntry& e, int ownIndex, bool& missing, QStringList& waiting) const {
    // Skipped sources are left out of the list, so it is complete only when missing stays false
    // and waiting stays empty, which are the only cases recalculate() computes.
    QList<Source> out;
    missing = false;
    waiting.clear();
    for (const SourceRef& r : e.sources) {
        if (r.kind == 0) {
            auto* logger = qobject_cast<frm_Logger*>(r.window.data());
            const LoggerDaten* d = logger ? &logger->Daten() : nullptr;
            // A logger window not read yet is there but has nothing to give: the function waits.
            if (d && d->P_Daten_Datensaetze() <= 0 && r.channel >= 1 && r.channel <= std::max<qsizetype>(d->P_Daten_Serien(), d->Kanal.size())) {
                waiting << r.name;
                continue;
            }
            // A window a restored view could not open has been reported already; the function
            // waits for it like for a window not read.
            if (!d && r.absent > 0) {
                waiting << r.name;
                continue;
            }
            // A window that is gone, or a channel out of range, makes the function missing; its
            // name still goes into waiting so that the notice can list it.
            if (!d || r.channel < 1 || r.channel > d->P_Daten_Serien()) {
                missing = true;
                waiting << r.name;
                continue;
            }
            out << sourceFromData(*d, r.channel, r.name);
        } else {
            auto* f = qobject_cast<FunctionWindow*>(r.window.data());
            // Within one window a function reads only the functions before it.
            const int limit = f == this ? ownIndex - 1 : (f ? int(f->functions_.size()) : 0);
            if (!f || r.channel < 1 || r.channel > limit) {
                missing = true;
                waiting << r.name;
                continue;
            }
            // A function that waits itself passes the waiting on, without a message of its own.
            if (f->functions_[r.channel - 1].result.count() <= 0 && !f->functions_[r.channel - 1].waitingFor.isEmpty()) {
                waiting << r.name;
                continue;
            }
            // For this window, the earlier functions have already been recomputed in the current
            // pass, so their fresh results are used.
            out << sourceFromResult(f->functions_[r.channel - 1].result, r.name);
        }
    }
    return out;
}

void FunctionWindow::recalculate() {
    // Guards against re-entry while message boxes run their event loops, and from the setTitle and
    // signal paths.
    if (calculating_) return;
    calculating_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // These flags keep each kind of message to one per pass, and the answer about error values to
    // one question.
    bool asked = false, useNext = false, missingShown = false, commonShown = false, errorShown = false;
    QList<Column> columns;
    for (int i = 0; i < functions_.size(); ++i) {
        FunctionEntry& e = functions_[i];
        bool missing = false;
        // waitingFor is filled in place through resolve's reference parameter.
        const QList<Source> sources = resolve(e, i + 1, missing, e.waitingFor);
        e.sourceMissing = missing || !e.waitingFor.isEmpty();
        // The result is cleared first, so a missing or waiting function gets an empty column.
        e.result = Result{};
        if (missing) {
            if (!missingShown) Meldung(LeseText(800) + QStringLiteral(": ") + e.definition.name, MB_ICONWARNING, title());
            missingShown = true;
        } else if (!e.waitingFor.isEmpty()) {
            // Its sources are open but not read yet: the window says so and computes when they are.
        } else {
            const QString errorSource = firstSourceWithErrorValues(e.definition, sources);
            // Only the first function with error values asks. Its answer then applies to every
            // later function in the pass, while functions before it keep their error values.
            if (!errorSource.isEmpty() && !asked) {
                asked = true;
                useNext = Meldung(LeseText(797) + errorSource + QStringLiteral("\n\n") + LeseText(798),
                                  MB_YESNO + MB_ICONQUESTION, title()) == ID_YES;
            }
            e.result = calculate(e.definition, sources, useNext ? ErrorValues::UseNextValid : ErrorValues::Keep);
            if (e.result.noCommonRange && !commonShown) {
                commonShown = true;
                Meldung(LeseText(732) + QStringLiteral(": ") + e.definition.name, MB_ICONINFORMATION, title());
            }
            if (e.result.calculationError && !errorShown) {
                errorShown = true;
                Meldung(LeseText(801) + QStringLiteral(": ") + e.definition.name, MB_ICONWARNING, title());
            }
        }
        // Each function gets a column, even an empty one, so column numbers match function
        // numbers.
        columns << Column{e.definition, e.result};
    }
    fillData(data_, columns);
    showTable();
    DiagrammeAktualisieren(1, slot_, data_);
    QApplication::restoreOverrideCursor();
    calculating_ = false;
    CheckMenues();
    if (MDI* mdi = MDI::instanz()) mdi->CheckMDIMenues();
    // Emitted after calculating_ is cleared, so windows that read this one can recalculate in
    // turn.
    emit recalculated();
}

// ---- table ----

void FunctionWindow::showNotice() {
    QStringList lines;
    for (const FunctionEntry& e : functions_)
        if (e.sourceMissing) {
            // A source may be named twice, so duplicates are dropped before the names are joined
            // with "; ".
            QStringList names = e.waitingFor;
            names.removeDuplicates();
            lines << LeseText(2053).arg(e.definition.name, names.join(QStringLiteral("; ")));
        }
    notice_->setText(lines.join(u'\n'));
    notice_->setVisible(!lines.isEmpty());
}

void FunctionWindow::showTable() {
    const bool any = !functions_.isEmpty();
    showNotice();
    empty_->setVisible(!any);
    page_->setVisible(any);
    // The columns follow the functions: the headings are made again on every showing.
    const bool loaded = data_.DatenGeladen;
    data_.DatenGeladen = false;
    page_->ZeigeTabelle(false);
    data_.DatenGeladen = loaded;
    page_->ZeigeTabelle(false);
    page_->KeineDatenZeigen(false);
    layoutPage();
}

void FunctionWindow::layoutPage() {
    int top = 0;
    if (notice_->isVisible()) {
        // The notice takes the height its wrapped text needs at the current width, and falls back
        // to its size hint when that gives nothing.
        top = notice_->heightForWidth(width());
        if (top <= 0) top = notice_->sizeHint().height();
        notice_->setGeometry(0, 0, width(), top);
    }
    const QRect rest = rect().adjusted(0, top, 0, 0);
    // The empty label and the page share the same area; showTable() makes only one of them
    // visible.
    empty_->setGeometry(rest);
    page_->setGeometry(rest);
    page_->Anordnen(rest.width(), rest.height(), false);
}

void FunctionWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    layoutPage();
}

void FunctionWindow::changeEvent(QEvent* e) {
    // A language change brings new menu texts and new table headings.
    if (e->type() == QEvent::LanguageChange) {
        setTexts();
        showTable();
    }
    QWidget::changeEvent(e);
}

void FunctionWindow::closeEvent(QCloseEvent* e) {
    // Passes 0 instead of a single function number, unlike removeFunction().
    DiagrammSerienEntfernen(1, slot_, 0);
    for (FunctionWindow* w : AllFunctionWindows())
        if (w != this) w->sourceClosed(this);
    e->accept();
}

QString FunctionWindow::clipboardText(qint32 first, qint32 last) const {
    const int S = data_.P_Daten_Serien();
    // The range is clamped to the records that exist; when first ends up past last, only the two
    // heading lines are produced.
    first = std::max(first, 1);
    last = std::min(last, data_.P_Daten_Datensaetze());
    QString t;
    t += LeseText(908) + u'\t' + LeseText(909) + u'\t' + LeseText(910);
    for (int s = 1; s <= S; ++s) t += u'\t' + data_.Kanal[s - 1].Bezeichner;
    // The unit line leaves the first three columns blank. With two functions it reads
    // "\t\t\t[u1]\t[u2]", so each unit sits under its name.
    t += QStringLiteral("\n\t\t");
    for (int s = 1; s <= S; ++s) t += QStringLiteral("\t[") + data_.P_Daten_Einheit(s) + u']';
    t += u'\n';
    for (qint32 i = first; i <= last; ++i) {
        const double zeit = NormalzeitZuOrtszeit(data_.P_Daten_T(i));
        t += QString::number(i) + u'\t' + DatumText(zeit) + u'\t' + ZeitText(zeit);
        const double* y = data_.Datensatz(i);
        for (int s = 0; s < S; ++s)
            t += u'\t' + (IstFehlerwert(y[s]) || isErrorValue(y[s]) ? FehlerwertText(y[s]) : ZahlMitStellen(y[s], data_.Kanal[s].DP));
        t += u'\n';
    }
    return t;
}

namespace {
void toClipboard(const QString& text) {
    if (QClipboard* c = QGuiApplication::clipboard()) c->setText(text);
}
} // namespace

void FunctionWindow::copyVisible() {
    if (data_.P_Daten_Datensaetze() <= 0) return;
    const qint32 first = page_->ersterSichtbarerDatensatz();
    // Two visible rows are not counted. For example, 22 visible rows copy 20 records starting at
    // the first visible one, and at least 1 record is always copied.
    const qint32 rows = std::max(1, page_->sichtbareZeilen() - 2);
    toClipboard(clipboardText(first, first + rows - 1));
}

void FunctionWindow::copyDialog() {
    AktivitaetMerken();
    const qint32 n = data_.P_Daten_Datensaetze();
    if (n <= 0) return;
    QDialog dlg(this);
    dlg.setObjectName(QStringLiteral("dlg_Kopieren"));
    dlg.setWindowTitle(OhneKuerzel(LeseText(1600)).remove(QStringLiteral("..")));
    auto* visible = new QRadioButton(LeseText(1601), &dlg);
    auto* range = new QRadioButton(LeseText(1602), &dlg);
    auto* from = new QSpinBox(&dlg);
    auto* to = new QSpinBox(&dlg);
    // Both bounds are limited to the records that exist, 1 to n.
    for (QSpinBox* s : {from, to}) s->setRange(1, n);
    from->setValue(page_->ersterSichtbarerDatensatz());
    to->setValue(n);
    visible->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    buttons->button(QDialogButtonBox::Ok)->setText(LeseText(200));
    buttons->button(QDialogButtonBox::Cancel)->setText(LeseText(201));
    auto* g = new QGridLayout(&dlg);
    g->addWidget(visible, 0, 0, 1, 4);
    g->addWidget(range, 1, 0);
    g->addWidget(from, 1, 1);
    g->addWidget(new QLabel(LeseText(1603), &dlg), 1, 2);
    g->addWidget(to, 1, 3);
    g->addWidget(buttons, 2, 0, 1, 4);
    connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    // Editing either spin box selects the range option.
    for (QSpinBox* s : {from, to}) connect(s, &QSpinBox::valueChanged, range, [range] { range->setChecked(true); });
    if (dlg.exec() != QDialog::Accepted) return;
    if (visible->isChecked()) {
        copyVisible();
        return;
    }
    // The bounds are put in order, so "from 50 to 10" copies records 10 to 50.
    const qint32 a = std::min(from->value(), to->value()), b = std::max(from->value(), to->value());
    // A long range takes a moment: the progress window says what is happening.
    frm_WaitProgress& w = frm_WaitProgress::instanz();
    w.setWindowTitle(LeseText(36));
    w.setShowCancel(false);
    w.ProgressBar()->hide();
    w.show();
    // Lets the progress window paint before building the text blocks the event loop; user input is
    // held back meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    toClipboard(clipboardText(a, b));
    frm_WaitProgress::entladen();
}

void FunctionWindow::exportData() {
    AktivitaetMerken();
    // Nothing is exported while a readout runs or when there are no records.
    if (G.LeseVorgangAktiv || data_.P_Daten_Datensaetze() <= 0) return;
    frm_ConfigExport dlg(this);
    dlg.TitelSetzen(title());
    dlg.exec();
    if (!dlg.Bestaetigt) return;
    const QString path = DateiSpeichernDialog(
        title(), VorschlagsPfad(data_, title(), AktuelleVerzeichnisse().ausgabe, QStringLiteral(".csv")), LeseText(1959));
    if (path.isEmpty()) return;
    // The chosen folder is saved as the next suggestion for output files.
    AktuelleVerzeichnisse().ausgabe = VerzeichnisAusPfad(path);
    VerzeichnisseSpeichern();
    ExportFormat f = ExportFormatAus(ExportEinstellungenLesen());
    // Device details are switched off in the export of this window's data.
    f.geraeteAngaben = false;
    DateiExportNachEndung(data_, title(), path, f, FortschrittsFenster(LeseText(252)));
    frm_WaitProgress::entladen();
}

void FunctionWindow::mnu_DDrucken_Click() {
    AktivitaetMerken();
    if (G.LeseVorgangAktiv || data_.P_Daten_Datensaetze() <= 0) return;
    DruckDialogZeigen(printTarget());
}

DruckZiel FunctionWindow::printTarget() const {
    DruckZiel z;
    z.art = 1;
    z.caption = title();
    z.name = title();
    // The print target points at data_, so it is valid only while this window exists.
    z.logger.daten = &data_;
    z.logger.name = title();
    z.logger.caption = title();
    z.logger.datei = false;
    return z;
}

} // namespace kv::functions
