#include "loggerfenster/device/GeraeteFenster.h"

#include "loggerfenster/device/EinstellungenBearbeiten.h"

#include "bus/transaktion/SENTRAX_Deklarationen.h"
#include "loggerfenster/DatenSeite.h"
#include "loggerfenster/GeraeteSeite.h"
#include "loggerfenster/Gitter.h"
#include "loggerfenster/KommentarSeite.h"
#include "loggerfenster/frm_Logger.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "shell/ui/MDI.h"
#include "shell/ui/Twips.h"
#include "shell/ui/frm_WaitProgress.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>

namespace kv {

namespace {
QHash<const frm_Logger*, GeraeteFenster*>& verzeichnis() {
    static QHash<const frm_Logger*, GeraeteFenster*> v;
    return v;
}
// Texts of the device procedures break lines with CR; labels want LF.
QString zeilen(QString t) { return t.replace(u'\r', u'\n'); }
} // namespace

GeraeteFenster::GeraeteFenster(frm_Logger& f) : f_(f), geraet_(f.Daten(), *this) {
    verzeichnis().insert(&f_, this);
}

GeraeteFenster::~GeraeteFenster() {
    verzeichnis().remove(&f_);
    while (sanduhr_-- > 0) QApplication::restoreOverrideCursor();
}

GeraeteFenster* GeraeteFenster::fuer(const frm_Logger* f) { return verzeichnis().value(f, nullptr); }

bool GeraeteFenster::Laden(frm_Logger&) {
    steuerungVerbinden();
    if (!geraet_.Verbinden()) return false;
    f_.ZeigeLoggerinfo();
    f_.MindestgroesseBerechnen();
    f_.FensterAnordnen();
    // The window connects before it is put into its frame, and the frame starts at its own
    // smallest size: once framed, the window takes the size its pages need.
    QTimer::singleShot(0, this, [this] {
        f_.MindestgroesseBerechnen();
        f_.FensterAnordnen();
        if (QMdiSubWindow* r = f_.rahmen()) r->installEventFilter(this);
    });
    return true;
}

void GeraeteFenster::steuerungVerbinden() {
    GeraeteSeite* s = f_.geraeteSeite();
    connect(s->btn_Clock(), &QPushButton::clicked, this, [this] {
        AktivitaetMerken();
        geraet_.UhrStellen();
    });
    Gitter* liste = f_.grd_Aufzeichnungen();
    connect(liste, &QTableWidget::cellDoubleClicked, this, [this](int zeile, int) { aufzeichnungDoppelklick(zeile); });
    // The list is read when its page is shown; the window's texts clear it, so it is rewritten.
    connect(f_.Register(), &QTabWidget::currentChanged, this, [this](int seite) {
        if (seite != SeiteAufzeichnungen) return;
        geraet_.AufzeichnungenDarstellen();
        AufzeichnungslisteZeigen();
    });
}

bool GeraeteFenster::eventFilter(QObject* o, QEvent* e) {
    // While a readout runs the window stays: the readout writes into its data.
    if (e->type() == QEvent::Close && o == f_.rahmen() && G.LeseVorgangAktiv) {
        e->ignore();
        // Saying nothing would look like a broken close button.
        if (!G.MeldungOffen) Meldung(LeseText(1301), MB_ICONINFORMATION, f_.Titel());
        return true;
    }
    return QObject::eventFilter(o, e);
}

void GeraeteFenster::AufzeichnungenAktualisieren() {
    if (G.LeseVorgangAktiv) return;
    f_.Daten().Info_LMA_InfosGeladen = false;
    geraet_.AufzeichnungenDarstellen();
}

void GeraeteFenster::aufzeichnungDoppelklick(int zeile) {
    AktivitaetMerken();
    LoggerDaten& d = f_.Daten();
    if (zeile < 1 || zeile > d.Info_LMA_Anzahl || G.LeseVorgangAktiv) return;
    f_.Register()->setCurrentIndex(SeiteDaten);
    if (MDI* mdi = MDI::instanz()) mdi->LoggerLesenSingleFile(f_.MyIndex(), zeile - 1);
}

// ---- display ----

QString GeraeteFenster::Titel() const { return f_.Titel(); }

namespace {
// The shared progress window is narrow; its caption names the logger, so it widens to show it.
void fortschrittBreite(frm_WaitProgress& p) {
    const int noetig = p.fontMetrics().horizontalAdvance(p.windowTitle()) + 160;
    if (p.width() < noetig) p.resize(noetig, p.height());
}
} // namespace

void GeraeteFenster::Fortschritt(int prozent) {
    if (!frm_WaitProgress::geladen()) return;
    frm_WaitProgress& p = frm_WaitProgress::instanz();
    fortschrittBreite(p);
    p.ProgressBar()->setValue(prozent);
    // Connecting takes a while on a slow line: the window is painted, but nobody can click yet.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void GeraeteFenster::KennungZeigen() { f_.ZeigeEigenschaften(); }

QString GeraeteFenster::Name() const { return f_.Daten().MyName(); }

void GeraeteFenster::NameZeigen(const QString& name) { f_.setzeNameAusBezeichnern(name); }

void GeraeteFenster::ZustandZeigen(const QString& text) {
    QLabel* l = f_.geraeteSeite()->lbl_LoggerMeldung();
    const QString t = zeilen(text);
    if (l->text() == t) return;
    l->setText(t);
    // The message box widens to its text; a text of two lines makes it taller and moves the
    // controls below it.
    QWidget* rahmen = f_.geraeteSeite()->pic_LoggerMeldung();
    const int hoeheVorher = rahmen->height();
    f_.geraeteSeite()->Anordnen();
    const int breite = l->sizeHint().width() + TwipsZuPixelX(240);
    if (rahmen->width() < breite) rahmen->resize(breite, rahmen->height());
    if (rahmen->height() != hoeheVorher && f_.isVisible()) {
        f_.MindestgroesseBerechnen();
        f_.FensterAnordnen();
    }
}

void GeraeteFenster::InfoZeile(int zeile, const QString& text) {
    Gitter* g = f_.geraeteSeite()->grd_Logger();
    if (zeile >= g->rowCount() || g->text(zeile, 1) == text) return;
    g->setzeText(zeile, 1, text);
    // The clock button sits at the right end of the clock row: the column leaves it room.
    const int noetig = g->textBreite(text) + TwipsZuPixelX(100) +
                       (zeile == 0 ? f_.geraeteSeite()->btn_Clock()->width() + TwipsZuPixelX(60) : 0);
    if (g->columnWidth(1) < noetig) {
        g->setColumnWidth(1, noetig);
        g->resize(g->spaltenSumme() + TwipsZuPixelX(90), g->height());
        QPushButton* k = f_.geraeteSeite()->btn_Clock();
        k->move(g->geometry().right() + 1 - k->width() - TwipsZuPixelX(30), g->y() + TwipsZuPixelY(30));
    }
}

void GeraeteFenster::InfoZeilenzahl(int n) {
    if (infoZeilen_ == n) return;
    infoZeilen_ = n;
    infoZeilenAnpassen();
}

void GeraeteFenster::infoZeilenAnpassen() {
    Gitter* g = f_.geraeteSeite()->grd_Logger();
    g->setRowCount(infoZeilen_);
    if (infoZeilen_ > 6) g->setzeText(6, 0, LeseText(601));
}

void GeraeteFenster::LoggerinfoZeigen() {
    // The window's own information rows, then the row of recordings it does not know of.
    Gitter* g = f_.geraeteSeite()->grd_Logger();
    const QString aufzeichnungen = g->rowCount() > 6 ? g->text(6, 1) : QString();
    f_.ZeigeLoggerinfo();
    infoZeilenAnpassen();
    if (infoZeilen_ > 6) {
        g->setzeText(6, 1, aufzeichnungen);
        g->resize(g->width(), g->zeilenSumme() + TwipsZuPixelY(90));
    }
    f_.CheckMenues();
}

int GeraeteFenster::Batterie() const {
    const QProgressBar* b = f_.geraeteSeite()->pb_Batterie();
    return b->value() < b->minimum() ? -1 : b->value();
}

void GeraeteFenster::BatterieZeigen(int prozent) {
    GeraeteSeite* s = f_.geraeteSeite();
    s->pb_Batterie()->setValue(std::clamp(prozent, 0, 100));
    s->lbl_Batterie()->setText(QString::number(prozent) + u'%');
    s->lbl_Batterie()->adjustSize();
}

void GeraeteFenster::AufzeichnungenSeite(bool sichtbar) {
    f_.Register()->setTabVisible(SeiteAufzeichnungen, sichtbar);
}

void GeraeteFenster::UhrKnopf(bool sichtbar) {
    QPushButton* k = f_.geraeteSeite()->btn_Clock();
    if (k->isVisibleTo(&f_) != sichtbar) k->setVisible(sichtbar);
}

void GeraeteFenster::MesswertZeigen(int kanal, const QString& text) {
    Gitter* g = f_.geraeteSeite()->grd_Messungen();
    if (kanal >= g->columnCount() || g->text(1, kanal) == text) return;
    QTableWidgetItem* z = g->setzeText(1, kanal, text);
    QFont fett = g->font();
    fett.setBold(true);
    fett.setPointSizeF(10);
    z->setFont(fett);
}

void GeraeteFenster::StatusZeigen(int kanal, const QString& text, bool rot) {
    Gitter* g = f_.geraeteSeite()->grd_Messungen();
    if (kanal >= g->columnCount()) return;
    if (g->text(3, kanal) != text) g->setzeText(3, kanal, text);
    const QColor farbe = rot ? QColor(Qt::red) : QColor(Qt::black);
    if (g->farbe(3, kanal) != farbe) g->setzeFarbe(3, kanal, farbe);
    const int noetig = g->textBreite(text) + TwipsZuPixelX(100);
    if (g->columnWidth(kanal) < noetig) g->setColumnWidth(kanal, noetig);
}

void GeraeteFenster::BatterieRot(bool rot) {
    GeraeteSeite* s = f_.geraeteSeite();
    for (QLabel* l : {s->lbl_cBatterie(), s->lbl_Batterie()}) {
        QPalette p = l->palette();
        const QColor farbe = rot ? QColor(Qt::red) : QApplication::palette(l).color(QPalette::ButtonText);
        if (p.color(QPalette::WindowText) == farbe) continue;
        p.setColor(QPalette::WindowText, farbe);
        l->setPalette(p);
    }
}

void GeraeteFenster::MesswerteFertig() {
    Gitter* g = f_.geraeteSeite()->grd_Messungen();
    const int vorher = g->width();
    g->SpaltenAusrichten();
    g->resize(g->width(), g->zeilenSumme() + TwipsZuPixelY(90));
    if (g->width() != vorher) {
        f_.MindestgroesseBerechnen();
        f_.FensterAnordnen();
    }
}

void GeraeteFenster::HinweisKeineDaten(const QString& text) {
    QLabel* l = f_.datenSeite()->lbl_noData();
    const QString t = zeilen(text);
    if (l->text() == t) return;
    l->setText(t);
    l->adjustSize();
}

void GeraeteFenster::Sanduhr(bool an) {
    if (an) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++sanduhr_;
    } else if (sanduhr_ > 0) {
        QApplication::restoreOverrideCursor();
        --sanduhr_;
    }
}

// ---- recordings list ----

void GeraeteFenster::AufzeichnungZeigen(int) {
    // The window writes the whole list at the end of the read (AufzeichnungenFertig).
}

void GeraeteFenster::AufzeichnungenFertig(bool) { AufzeichnungslisteZeigen(); }

void GeraeteFenster::AufzeichnungslisteZeigen() {
    f_.AufzeichnungenDarstellen();
    // Every column of the list in view: the window widens when the list needs more room.
    Gitter* g = f_.grd_Aufzeichnungen();
    const int noetig = g->spaltenSumme() + 2 * g->frameWidth() + g->verticalScrollBar()->sizeHint().width();
    QMdiSubWindow* r = f_.rahmen();
    if (!g->isVisible() || g->width() >= noetig || !r || r->isMaximized() || r->isMinimized()) return;
    r->resize(r->width() + noetig - g->width(), r->height());
    f_.Form_Resize();
}

// ---- readout ----

void GeraeteFenster::LesenBeginnen(const QString& titel) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    lesenSanduhr_ = true;
    frm_WaitProgress& p = frm_WaitProgress::instanz();
    p.setWindowTitle(titel);
    p.ProgressBar()->show();
    p.ProgressBar()->setValue(0);
    p.setShowCancel(true);
    p.lbl_Rest()->setText(LeseText(913) + QStringLiteral(": ") + LadezeitText(LeseRestwerte));
    fortschrittBreite(p);
    p.show();
    QCoreApplication::processEvents();
}

void GeraeteFenster::LesenFortschritt(int prozent, const QString& rest) {
    frm_WaitProgress& p = frm_WaitProgress::instanz();
    p.ProgressBar()->setValue(std::clamp(prozent, 0, 100));
    p.lbl_Rest()->setText(rest);
    QCoreApplication::processEvents();
}

bool GeraeteFenster::LesenAbgebrochen() {
    QCoreApplication::processEvents();
    return frm_WaitProgress::geladen() && frm_WaitProgress::instanz().Cancel;
}

void GeraeteFenster::LesenAbbrechen() {
    if (frm_WaitProgress::geladen()) frm_WaitProgress::instanz().Cancel = true;
}

void GeraeteFenster::LesenBeenden() {
    frm_WaitProgress::entladen();
    if (lesenSanduhr_) QApplication::restoreOverrideCursor();
    lesenSanduhr_ = false;
    if (QMdiSubWindow* r = f_.rahmen(); r && r->mdiArea()) r->mdiArea()->setActiveSubWindow(r);
}

void GeraeteFenster::DatenVerworfen() {
    f_.ZeigeTabelle();
    f_.setzeGeaendert(false);
    f_.Form_Resize();
    f_.CheckMenues();
}

void GeraeteFenster::DatenBehalten() {
    f_.ZeigeTabelle();
    f_.Register()->setCurrentIndex(SeiteDaten);
    f_.Form_Resize();
    f_.CheckMenues();
}

void GeraeteFenster::DatenGelesen(bool) {
    f_.DatenGelesen();
    f_.Register()->setCurrentIndex(SeiteDaten);
    f_.Form_Resize();
    QApplication::beep();
}

// Before a readout the settings page reads what it has not read yet, so the table shows alarm
// colours and display settings of the logger as it is now.
void GeraeteFenster::EinstellungenNachladen() {
    if (auto* e = EinstellungenBearbeiten::fuer(&f_)) e->Nachladen();
}

} // namespace kv
