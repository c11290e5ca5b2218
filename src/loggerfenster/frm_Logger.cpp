// The logger window: controls, texts, load, activation and closing.

#include "loggerfenster/frm_Logger.h"

#include "loggerfenster/DatenSeite.h"
#include "loggerfenster/EinstellungsSeite.h"
#include "loggerfenster/GeraeteSeite.h"
#include "loggerfenster/Gitter.h"
#include "loggerfenster/KommentarSeite.h"
#include "loggerfenster/LoggerfensterHaken.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "shell/ui/Fenstertabellen.h"
#include "shell/ui/MDI.h"
#include "shell/ui/Twips.h"
#include "shell/ui/frm_WaitProgress.h"
#include "statistics/ui/StatisticsPage.h"

#include <QAbstractScrollArea>
#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace kv {

// One hooks object is created on first use and shared by every logger window. Each of its
// callbacks is checked for being set before it is called, so a window still loads and closes when
// a hook is empty.
LoggerfensterHaken& Haken() {
    static LoggerfensterHaken h;
    return h;
}

// dateifenster_ is fixed here: only BasisadresseDateifenster gives a file window, and every later
// branch reads this flag. The data are reset before the pages are built because the data and
// extras pages keep a pointer to daten_. Form_Load runs last because it fills those pages.
frm_Logger::frm_Logger(int slot, qint16 basisadresse, QWidget* eltern)
    : QWidget(eltern), slot_(slot), dateifenster_(basisadresse == BasisadresseDateifenster) {
    setObjectName(QStringLiteral("frm_Logger"));
    daten_.MyIndex = qint16(slot);
    daten_.FensterZuruecksetzen(basisadresse);
    seitenAnlegen();
    menuesAnlegen();
    Form_Load();
}

frm_Logger::~frm_Logger() {
    // The slot is free from now on; the main window's buttons follow once this window is gone.
    Fenstertabellen::instanz().loggerFreigeben(slot_);
    // The main-window updates are queued with a zero timer, so they run after this window is gone.
    // The QPointer skips them if the main window was destroyed in the meantime.
    if (QPointer<MDI> mdi = MDI::instanz()) {
        const int slot = slot_;
        QTimer::singleShot(0, mdi, [mdi, slot] {
            if (!mdi) return;
            // The active-form mark is cleared only while it still names this slot, so a window
            // activated since then keeps its mark.
            if (mdi->LoggerIsActiveForm == slot) mdi->LoggerIsActiveForm = 0;
            mdi->LoggerButtonsAus();
            mdi->CheckMDIMenues();
            mdi->CheckSchnittstelle();
        });
    }
}

void frm_Logger::seitenAnlegen() {
    // Every label gets this window as its event filter, so a right click on it reaches eventFilter
    // and opens the Logger menu.
    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->installEventFilter(this);
        return l;
    };
    name_ = label("lbl_MyName");
    QFont fett = name_->font();
    fett.setBold(true);
    name_->setFont(fett);
    cId_ = label("lbl_cID");
    id_ = label("lbl_ID");
    cTyp_ = label("lbl_cType");
    typ_ = label("lbl_Type");

    register_ = new QTabWidget(this);
    register_->setObjectName(QStringLiteral("Register"));
    // The filter sits on the tab bar rather than the tab widget, so presses on the page captions
    // are caught.
    register_->tabBar()->installEventFilter(this);
    geraeteSeite_ = new GeraeteSeite;
    geraeteSeite_->setObjectName(QStringLiteral("frm_Geraet"));
    auto* aufzeichnungsSeite = new QWidget;
    aufzeichnungen_ = new Gitter(1, 5, aufzeichnungsSeite);
    aufzeichnungen_->setObjectName(QStringLiteral("grd_Aufzeichnungen"));
    aufzeichnungen_->move(TwipsZuPixelX(100), TwipsZuPixelY(100));
    datenSeite_ = new DatenSeite;
    datenSeite_->setzeDaten(&daten_);
    kommentarSeite_ = new KommentarSeite;
    einstellungsSeite_ = new EinstellungsSeite;
    infoSeite_ = new InfoSeite;
    extrasSeite_ = new StatisticsPage;
    extrasSeite_->setObjectName(QStringLiteral("frm_Extras"));
    extrasSeite_->setData(&daten_, slot_);
    // The order of addTab must match the LoggerSeite numbers, because captions and visibility are
    // later set by those numbers.
    for (QWidget* s : std::initializer_list<QWidget*>{geraeteSeite_, aufzeichnungsSeite, datenSeite_,
                                                      kommentarSeite_, einstellungsSeite_, infoSeite_, extrasSeite_}) {
        register_->addTab(s, QString());
        s->installEventFilter(this);
    }
    // Right clicks on grids, labels, frames and the tabs open the Logger menu.
    // Labels and frames of every page open the Logger menu on a right click, as grids and tabs do.
    for (QFrame* w : findChildren<QFrame*>())
        if (!qobject_cast<QAbstractScrollArea*>(w)) w->installEventFilter(this);
    // The loop above skips scroll areas such as the grids, which report right clicks through their
    // rechtsklick signals connected below. Group boxes are not QFrames, so they get the filter
    // here. findChildren only sees widgets the pages have already made.
    for (QGroupBox* w : findChildren<QGroupBox*>())
        w->installEventFilter(this);
    connect(geraeteSeite_, &GeraeteSeite::rechtsklick, this, &frm_Logger::LoggerMenueZeigen);
    connect(datenSeite_, &DatenSeite::rechtsklick, this, &frm_Logger::LoggerMenueZeigen);
    connect(einstellungsSeite_, &EinstellungsSeite::rechtsklick, this, &frm_Logger::LoggerMenueZeigen);
    connect(infoSeite_, &InfoSeite::rechtsklick, this, &frm_Logger::LoggerMenueZeigen);
    connect(aufzeichnungen_, &Gitter::rechtsklick, this, &frm_Logger::LoggerMenueZeigen);
    // Row 0 of the recordings grid is the heading; AufzeichnungWaehlen maps that row and rows past
    // the end to the first recording.
    connect(aufzeichnungen_, &QTableWidget::cellPressed, this,
            [this](int zeile, int) { AufzeichnungWaehlen(zeile); });
    connect(datenSeite_, &DatenSeite::aktivitaet, this, [] { AktivitaetMerken(); });
    connect(kommentarSeite_, &KommentarSeite::aktivitaet, this, [] { AktivitaetMerken(); });
    connect(extrasSeite_, &StatisticsPage::aktivitaet, this, [] { AktivitaetMerken(); });
    connect(register_, &QTabWidget::currentChanged, this, [] { AktivitaetMerken(); });

    // Any comment edit marks the data as changed. A name edit does so only when records are held.
    connect(kommentarSeite_, &KommentarSeite::kommentarGeaendert, this, [this] {
        daten_.Kommentar = kommentarSeite_->kommentar();
        setzeGeaendert(true);
        CheckMenues();
    });
    connect(kommentarSeite_, &KommentarSeite::nameGeaendert, this, [this](const QString& n) {
        daten_.SetzeMyName(n);
        nameZeigen();
        // A renamed logger without records has nothing to save, so the changed flag stays as it
        // is.
        if (daten_.P_Daten_Datensaetze() > 0) setzeGeaendert(true);
        CheckMenues();
    });
}

void frm_Logger::Form_Load() {
    // Width is 4000 twips for a file window and 4500 for a device window. G.PauseFormLaden stays
    // true until the end of this method on both branches.
    resize(TwipsZuPixelX(dateifenster_ ? 4000 : 4500), TwipsZuPixelY(4500));
    G.PauseFormLaden = true;
    setzeGeaendert(false);
    kommentarSeite_->OptionenUebernehmen(KommentarOptionenLesen(), dateifenster_);
    TexteSetzen();
    if (dateifenster_) {
        // The file itself is loaded by the open command into this window's data.
        daten_.DatenGeladen = true;
        kommentarSeite_->btn_StandardKommentarLoad()->show();
    } else {
        daten_.DatenGeladen = false;
        // The progress bar moves through 10, 66 and 100 only when the device loads. On failure it
        // goes from 10 straight to unloading.
        frm_WaitProgress& p = frm_WaitProgress::instanz();
        p.setWindowTitle(LeseText(250) + QStringLiteral(": ") + LeseText(911) + u' ' +
                         QString::number(Fenstertabellen::instanz().status(slot_).Basisadresse));
        p.ProgressBar()->setValue(10);
        p.show();
        // With no GeraetErzeugen hook, geraet_ stays null and the window is marked to unload on
        // activation.
        if (Haken().GeraetErzeugen) geraet_ = Haken().GeraetErzeugen(*this);
        daten_.P_IsEchtzeitLogger = true;
        // Without the device procedures nothing can be read: the window closes on activation.
        if (!geraet_ || !geraet_->Laden(*this)) {
            daten_.FormSollEntladenWerden = true;
        } else {
            ZeigeEigenschaften();
            p.ProgressBar()->setValue(66);
            // The data are emptied after the properties were shown, so the table appears with its
            // legends but no records.
            daten_.DatenLeeren();
            datenSeite_->ZeigeTabelle(G.Legends);
            kommentarSeite_->KeineDatenZeigen(true);
            kommentarSeite_->btn_StandardKommentarLoad()->hide();
            setzeGeaendert(false);
            TexteSetzen();
            FensterAnordnen();
            p.ProgressBar()->setValue(100);
        }
        // The wait dialog is unloaded on both outcomes of the device load.
        frm_WaitProgress::entladen();
    }
    letzteDateienZeigen();
    G.PauseFormLaden = false;
}

// This runs on load and on every language change. It rebuilds every caption from its text number
// and leaves the data alone.
void frm_Logger::TexteSetzen() {
    menueTexteSetzen();
    einstellungsSeite_->TexteSetzen();
    NameAusBezeichnern();
    cId_->setText(LeseText(919));
    cTyp_->setText(daten_.P_LoggerTyp().isEmpty() ? QString() : LeseText(918));
    // A device window's caption names the type in the language in use.
    if (!dateifenster_ && daten_.ID != 0 && !daten_.P_LoggerTyp().isEmpty() &&
        Titel().startsWith(IDText(daten_.ID) + u' '))
        titel_ = IDText(daten_.ID) + u' ' + daten_.P_LoggerTyp();
    nameZeigen();
    for (QLabel* l : {cId_, cTyp_, id_, typ_})
        l->adjustSize();
    register_->setTabText(SeiteGeraet, LeseText(969));
    register_->setTabText(SeiteAufzeichnungen, LeseText(601));
    register_->setTabText(SeiteDaten, LeseText(dateifenster_ ? 971 : 970));
    register_->setTabText(SeiteKommentar, LeseText(972));
    register_->setTabText(SeiteEinstellungen, LeseText(857));
    register_->setTabText(SeiteInfo, LeseText(315));
    register_->setTabText(SeiteExtras, LeseText(973));
    // The device page is hidden in file windows. The recordings page shows only in a device window
    // whose logger keeps several recordings.
    register_->setTabVisible(SeiteGeraet, !dateifenster_);
    register_->setTabVisible(SeiteAufzeichnungen, !dateifenster_ && daten_.Info_LoggerMehrfach);
    // The recordings list starts again from its heading row.
    aufzeichnungen_->setRowCount(1);
    // These are the heading text numbers, one per column. Each column's width is its text width
    // plus 100 twips; column 4 is measured from text 914 instead of its heading.
    static const int koepfe[] = {908, 907, 904, 905, 956};
    for (int c = 0; c < 5; ++c) {
        aufzeichnungen_->setzeText(0, c, LeseText(koepfe[c]));
        const QString massText = c == 4 ? LeseText(914) : LeseText(koepfe[c]);
        aufzeichnungen_->setColumnWidth(c, aufzeichnungen_->textBreite(massText) + TwipsZuPixelX(100));
    }
    datenSeite_->TexteSetzen();
    kommentarSeite_->TexteSetzen(dateifenster_);
    kommentarSeite_->OptionenUebernehmen(KommentarOptionenLesen(), dateifenster_);
    geraeteSeite_->TexteSetzen();
    extrasSeite_->TexteSetzen();
    // The read-only background goes to every grid in the window, including the grids inside the
    // pages.
    const quint32 hintergrund = HintergrundNurLesen();
    for (Gitter* g : findChildren<Gitter*>())
        g->setzeHintergrund(hintergrund);
    // The properties are shown again so their labels take the new language, but only once channels
    // are known.
    if (!daten_.Kanal.isEmpty()) ZeigeEigenschaften();
}

void frm_Logger::NameAusBezeichnern() {
    // A name the person typed stays; a name made of the designations follows them when one is
    // renamed.
    if (dateifenster_ || !daten_.LoggerBezeichner || daten_.Kanal.isEmpty()) return;
    // A name counts as typed when it is non-empty and differs from the last name made of the
    // designations.
    if (!daten_.MyName().isEmpty() && daten_.MyName() != bezeichnerName_) return;
    // With one channel "A" the name is "A". With two channels it is "A - B". With four channels A
    // to D it is "A ... D".
    const int n = daten_.Kanal.size();
    QString name = daten_.Kanal[0].Bezeichner;
    if (n == 2)
        name += QStringLiteral(" - ") + daten_.Kanal[1].Bezeichner;
    else if (n > 2)
        name += QStringLiteral(" ... ") + daten_.Kanal[n - 1].Bezeichner;
    setzeNameAusBezeichnern(name);
}

void frm_Logger::setzeNameAusBezeichnern(const QString& name) {
    setzeName(name);
    // The name is remembered as MyName returns it after SetzeMyName, so the comparison in
    // NameAusBezeichnern matches.
    bezeichnerName_ = daten_.MyName();
}

void frm_Logger::setzeName(const QString& name) {
    daten_.SetzeMyName(name);
    nameZeigen();
    kommentarSeite_->setzeName(daten_.MyName());
}

void frm_Logger::nameZeigen() {
    name_->setText(daten_.MyName());
    name_->adjustSize();
    // The frame shows the caption and the name, so that the Window menu tells the loggers apart.
    if (titel_.isEmpty()) titel_ = rahmen() ? rahmen()->windowTitle() : windowTitle();
    if (titel_.isEmpty()) return;
    // The name is left out when it is empty or equal to the caption. For example, caption "x.kv1"
    // with name "Keller" becomes "x.kv1 - Keller".
    const QString sichtbar =
        daten_.MyName().isEmpty() || daten_.MyName() == titel_ ? titel_ : titel_ + QStringLiteral(" - ") + daten_.MyName();
    setWindowTitle(sichtbar);
    if (QMdiSubWindow* r = rahmen()) r->setWindowTitle(sichtbar);
}

// ---- display ----

void frm_Logger::ZeigeLoggerinfo() {
    geraeteSeite_->ZeigeLoggerinfo(daten_, !dateifenster_);
}

void frm_Logger::ZeigeEigenschaften() {
    // Channel texts are updated first so a name made of the designations uses the current ones.
    // After that the minimum size is recomputed and the layout resized.
    daten_.KanalTexteAktualisieren();
    NameAusBezeichnern();
    id_->setText(daten_.IDListe());
    typ_->setText(daten_.P_LoggerTyp());
    cTyp_->setText(daten_.P_LoggerTyp().isEmpty() ? QString() : LeseText(918));
    infoSeite_->setzeVersion(LeseText(935) + QStringLiteral(": ") + daten_.VersionText());
    for (QLabel* l : {id_, typ_, cTyp_})
        l->adjustSize();
    geraeteSeite_->KanaeleZeigen(daten_, !dateifenster_);
    MindestgroesseBerechnen();
    Form_Resize();
}

void frm_Logger::ZeigeTabelle() {
    // The page is shown while the table measures itself, then the previous page returns.
    const int vorher = register_->currentIndex();
    register_->setCurrentIndex(SeiteDaten);
    datenSeite_->ZeigeTabelle(G.Legends);
    // currentIndex is -1 when no page was current; the data page is kept then.
    register_->setCurrentIndex(vorher < 0 ? SeiteDaten : vorher);
    // The statistics page learns of the new data only after the table has been built.
    extrasSeite_->dataChanged();
}

void frm_Logger::FILE_ZeigeDaten() {
    ZeigeLoggerinfo();
    ZeigeEigenschaften();
    ZeigeTabelle();
    // Data just loaded from a file match that file, so the changed flag is cleared.
    setzeGeaendert(false);
    einstellungsSeite_->Fuellen(EinstellungsZeilen(daten_));
    infoSeite_->Fuellen(InfoZeilen(daten_));
    kommentarSeite_->setzeKommentar(daten_.Kommentar);
    kommentarSeite_->setzeName(daten_.MyName());
    nameZeigen();
    NameAusBezeichnern();
    MindestgroesseBerechnen();
    FensterAnordnen();
    geraeteSeite_->grd_Messungen()->SpaltenAusrichten();
    // The device page is sized to the tab control's width less 200 twips.
    geraeteSeite_->resize(register_->width() - TwipsZuPixelX(200), geraeteSeite_->height());
    Form_Resize();
}

void frm_Logger::DatenGelesen() {
    daten_.DatenGeladen = true;
    kommentarSeite_->KeineDatenZeigen(false);
    kommentarSeite_->btn_StandardKommentarLoad()->show();
    ZeigeLoggerinfo();
    ZeigeTabelle();
    einstellungsSeite_->Fuellen(EinstellungsZeilen(daten_));
    infoSeite_->Fuellen(InfoZeilen(daten_));
    // The diagram is told of the new data only if that hook is set.
    if (Haken().DiagrammDatenGeaendert) Haken().DiagrammDatenGeaendert(slot_);
    kommentarSeite_->VorlageAutomatischLaden();
    // New readout data are not yet saved, so they count as changed.
    setzeGeaendert(true);
    MindestgroesseBerechnen();
    FensterAnordnen();
    CheckMenues();
}

// ---- state ----

bool frm_Logger::Geaendert() const {
    // The changed flag lives in the window table under this slot, where the main window reads it
    // too.
    return Fenstertabellen::instanz().status(slot_).Geaendert;
}

void frm_Logger::setzeGeaendert(bool g) {
    auto& t = Fenstertabellen::instanz();
    // The flag is written only for a positive slot that is still taken. After the destructor frees
    // the slot, writes are ignored.
    if (slot_ > 0 && !t.loggerFrei(slot_)) t.status(slot_).Geaendert = g;
}

QMdiSubWindow* frm_Logger::rahmen() const {
    // This is null while the window does not sit in an MDI subwindow.
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

QString frm_Logger::Titel() const {
    if (!titel_.isEmpty()) return titel_;
    if (QMdiSubWindow* r = rahmen()) return r->windowTitle();
    return windowTitle();
}

void frm_Logger::setzeTitel(const QString& t) {
    titel_ = t;
    setWindowTitle(t);
    if (QMdiSubWindow* r = rahmen()) r->setWindowTitle(t);
    nameZeigen();
}

bool frm_Logger::LeseEchtzeit() {
    // With no device object this reports true.
    return geraet_ ? geraet_->LeseEchtzeit() : true;
}

void frm_Logger::ZeigeMesswerte() {
    if (geraet_) geraet_->ZeigeMesswerte();
}

// ---- activation and closing ----

void frm_Logger::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The setup runs once, on the first show inside a frame that belongs to an MDI area; later
    // shows return at once.
    if (aktivierungVerbunden_) return;
    if (QMdiSubWindow* r = rahmen(); r && r->mdiArea()) {
        aktivierungVerbunden_ = true;
        // The name was set before the window sat in its frame: the frame's caption shows it now.
        nameZeigen();
        // Wide enough for every page caption, so no page hides behind the tab bar's arrows.
        const int noetig = register_->tabBar()->sizeHint().width() + (r->width() - register_->width()) + 8;
        if (!r->isMaximized() && !r->isMinimized() && r->width() < noetig) {
            const int bereich = r->mdiArea()->viewport()->width();
            r->resize(std::min(noetig, std::max(bereich, r->width())), r->height());
        }
        // New windows open in a cascade from the top left, each one a title bar further down.
        const int andere = int(r->mdiArea()->subWindowList().size()) - 1;
        const int schritt = r->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, r) + 4;
        if (!r->isMaximized()) r->move((andere % 8) * schritt, (andere % 8) * schritt);
        // Connected after the main window's own handler, so this window's rules come last.
        connect(r->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
            if (w && w == rahmen()) aktiviert();
        });
        // Activation may have happened before the connect, so a frame that is already active is
        // handled here directly.
        if (r->mdiArea()->activeSubWindow() == r) aktiviert();
    }
}

void frm_Logger::aktiviert() {
    if (daten_.FormSollEntladenWerden) {
        // A device window whose logger could not be read goes away on its first activation.
        verwerfen_ = true;
        // The close is deferred by a zero timer so the frame is not closed inside its own
        // activation. verwerfen_ skips the save question.
        QTimer::singleShot(0, this, [this] {
            if (QMdiSubWindow* r = rahmen())
                r->close();
            else
                close();
        });
        return;
    }
    MDI* mdi = MDI::instanz();
    if (mdi) {
        // A file window switches the logger buttons off. A device window becomes the active logger
        // window.
        mdi->LoggerIsActiveForm = qint16(slot_);
        if (dateifenster_)
            mdi->LoggerButtonsAus();
        else
            mdi->AktivesLoggerFenster = qint16(slot_);
    }
    CheckMenues();
    if (mdi) mdi->CheckSchnittstelle();
}

bool frm_Logger::SchliessenErlaubt() {
    // There is no question when the window is discarded, when the quit question was already
    // answered No, or when nothing changed. On Yes, closing is allowed only if Speichern returns
    // 0, so a cancelled Save As (2) or an error keeps the window open. On No it closes unsaved.
    if (verwerfen_ || beendenVerworfen_ || !Geaendert()) return true;
    const int antwort = Meldung(LeseText(722), MB_YESNOCANCEL + MB_ICONQUESTION, Titel());
    if (antwort == ID_CANCEL) return false;
    if (antwort == ID_YES) return Speichern() == 0;
    return true;
}

bool frm_Logger::BeendenFragen() {
    if (verwerfen_ || beendenVerworfen_ || !Geaendert()) return true;
    const int antwort = Meldung(LeseText(722), MB_YESNOCANCEL + MB_ICONQUESTION, Titel());
    if (antwort == ID_CANCEL) return false;
    if (antwort == ID_YES) return Speichern() == 0;
    // The No is remembered so the close that follows during quitting does not ask again.
    // BeendenZuruecknehmen clears it when quitting is called off.
    beendenVerworfen_ = true;
    return true;
}

void frm_Logger::BeendenZuruecknehmen() {
    beendenVerworfen_ = false;
}

void frm_Logger::verwerfen() {
    verwerfen_ = true;
    if (QMdiSubWindow* r = rahmen()) {
        r->close();
    } else {
        close();
    }
}

void frm_Logger::closeEvent(QCloseEvent* e) {
    if (!SchliessenErlaubt()) {
        e->ignore();
        return;
    }
    // Diagram series are removed only after closing has been allowed.
    if (Haken().DiagrammSerienEntfernen) Haken().DiagrammSerienEntfernen(slot_);
    e->accept();
}

void frm_Logger::changeEvent(QEvent* e) {
    // Texts only: the data, the changed flag and the scroll position stay as they are.
    if (e->type() == QEvent::LanguageChange) TexteSetzen();
    QWidget::changeEvent(e);
}

void frm_Logger::mousePressEvent(QMouseEvent* e) {
    AktivitaetMerken();
    // A right click on the window itself opens the menu, and the event is still passed to the base
    // class.
    if (e->button() == Qt::RightButton) LoggerMenueZeigen(e->globalPosition().toPoint());
    QWidget::mousePressEvent(e);
}

void frm_Logger::keyPressEvent(QKeyEvent* e) {
    // F5 without shift on the recordings page reads the list again.
    if (e->key() == Qt::Key_F5 && !(e->modifiers() & Qt::ShiftModifier) &&
        register_->currentIndex() == SeiteAufzeichnungen && geraet_) {
        // Without a device object, F5 falls through to the base handler.
        geraet_->AufzeichnungenAktualisieren();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool frm_Logger::eventFilter(QObject* o, QEvent* e) {
    // Any press on a filtered object counts as activity. A right press opens the Logger menu and
    // is consumed, so the child never sees it; other events pass on.
    if (e->type() == QEvent::MouseButtonPress) {
        AktivitaetMerken();
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::RightButton) {
            LoggerMenueZeigen(m->globalPosition().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

} // namespace kv
