// The search dialog: layout, the stored list, OK, Cancel, closing the line and the line watch.
// The search itself is in frm_LoggerOeffnen_Suche.cpp.

#include "frm_LoggerOeffnen.h"

#include "CheckSchnittstelle.h"

#include "bus/transaktion/BusBibliothek.h"
#include "bus/transaktion/SENTRAX_Deklarationen.h"
#include "bus/ui/CL_Logger.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "shell/ui/Fenstertabellen.h"
#include "shell/ui/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

// Takes the id's bits from 20 up. It matches when bits 20 to 27 hold 0x12, or when all bits from
// 20 up equal 0x381 or 0x981. Example: 0x3812ABCD gives 0x381 and matches; 0x01200000 gives 0x012,
// whose low byte is 0x12, so it matches too.
bool FamilieLogger(qint32 id) {
    const quint32 u = quint32(id);
    const quint32 familie = u >> 20;
    return ((u >> 20) & 0xFF) == 0x12 || familie == 0x381 || familie == 0x981;
}

// Also accepts ids whose bits 20 to 27 hold 0x23, for example 0x02300000.
bool FamilieGezaehlt(qint32 id) {
    return FamilieLogger(id) || ((quint32(id) >> 20) & 0xFF) == 0x23;
}

// Eight zero-padded upper-case hex digits of the unsigned bits: 0x1A2 gives 000001A2, and -1 gives
// FFFFFFFF.
QString IdText(qint32 id) {
    return QStringLiteral("%1").arg(quint32(id), 8, 16, QLatin1Char('0')).toUpper();
}

// Registers itself in OffenerSuchDialog at once, so CheckSchnittstelle counts the line as in use
// while the dialog lives. Liste is loaded with the loggers remembered for this connection, and a
// negative count means nothing is stored.
frm_LoggerOeffnen::frm_LoggerOeffnen(const QString& anschlussName, QWidget* eltern)
    : QDialog(eltern), AnschlussName(anschlussName) {
    setObjectName(QStringLiteral("frm_LoggerOeffnen"));
    OffenerSuchDialog() = this;
    setWindowTitle(OhneKuerzel(LeseText(2)));

    cl_Logger_ = new CL_Logger(this);
    cl_Logger_->Ueberschriften(LeseText(902), LeseText(914));
    cl_Logger_->setMinimumSize(560, 240);
    warten_ = new QLabel(this);
    warten_->setObjectName(QStringLiteral("pic_Wait"));
    warten_->setWordWrap(true);
    warten_->hide();
    chk_Fast_ = new QCheckBox(LeseText(230), this);
    chk_Fast_->setToolTip(LeseText(382) + QStringLiteral(" | ") + LeseText(383));
    suchen_ = new QPushButton(LeseText(219), this);
    ok_ = new QPushButton(LeseText(200), this);
    ok_->setDefault(true);
    cancel_ = new QPushButton(LeseText(201), this);
    trennen_ = new QPushButton(LeseText(221), this);
    linie_ = new QFrame(this);
    linie_->setFrameShape(QFrame::HLine);
    linie_->setFrameShadow(QFrame::Sunken);

    auto* knoepfe = new QVBoxLayout;
    knoepfe->addWidget(ok_);
    knoepfe->addWidget(cancel_);
    knoepfe->addSpacing(12);
    knoepfe->addWidget(suchen_);
    knoepfe->addWidget(chk_Fast_);
    knoepfe->addWidget(linie_);
    knoepfe->addWidget(trennen_);
    knoepfe->addStretch(1);
    auto* links = new QVBoxLayout;
    links->addWidget(cl_Logger_, 1);
    links->addWidget(warten_);
    auto* l = new QHBoxLayout(this);
    l->addLayout(links, 1);
    l->addLayout(knoepfe);

    connect(ok_, &QPushButton::clicked, this, &frm_LoggerOeffnen::btn_OK_Click);
    connect(cancel_, &QPushButton::clicked, this, &frm_LoggerOeffnen::btn_Cancel_Click);
    connect(suchen_, &QPushButton::clicked, this, &frm_LoggerOeffnen::btn_Suchen_Click);
    connect(trennen_, &QPushButton::clicked, this, &frm_LoggerOeffnen::btn_trennen_Click);
    connect(cl_Logger_, &CL_Logger::MarkierungGeaendert, this, [] { AktivitaetMerken(); });

    chk_Fast_->setChecked(SuchOptionLesen() != 0);
    LoggerAnzahl = LetzteLoggerLesen(AnschlussName, Liste);
    // The fast option is shown only for converter types other than 0.
    chk_Fast_->setVisible(G.Umsetzertyp != 0);
    if (LoggerAnzahl < 0) {
        // Nothing known about this connection yet: search as soon as the dialog is up, and keep
        // the real-time polling out of the way until it closes.
        G.PauseVerbinden = true;
        sucheFaellig_ = true;
    }
    LoggerZeigen();
    // The 6000 ms line watch starts only when a remote connection is open.
    polling_.setInterval(6000);
    connect(&polling_, &QTimer::timeout, this, &frm_LoggerOeffnen::tmr_RemotePolling_Timer);
    if (G.FernverbindungOffen) polling_.start();
    trennen_->setVisible(G.FernverbindungOffen);
    linie_->setVisible(G.FernverbindungOffen);
    // OK stays disabled until at least one logger is listed; a count of 0 or -1 both disable it.
    ok_->setEnabled(LoggerAnzahl > 0);
    resize(760, 360);
}

// Clears the registration only if it still points here, and always releases PauseVerbinden.
frm_LoggerOeffnen::~frm_LoggerOeffnen() {
    if (OffenerSuchDialog() == this) OffenerSuchDialog() = nullptr;
    G.PauseVerbinden = false;
}

void frm_LoggerOeffnen::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (aktiviert_) return;
    aktiviert_ = true;
    // Centres the dialog on the parent's top-level window, and only on the first show.
    if (QWidget* p = parentWidget(); p && p->isVisible())
        move(p->window()->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    // After the window is on screen, so that the search's progress can be seen.
    QMetaObject::invokeMethod(this, &frm_LoggerOeffnen::Aktivieren, Qt::QueuedConnection);
}

void frm_LoggerOeffnen::Aktivieren() {
    Cancelled = false;
    chk_Fast_->setChecked(SuchOptionLesen() != 0);
    // The automatic search runs only when no logger is listed and the constructor found nothing
    // stored; sucheFaellig_ is cleared first, so it happens once.
    if (LoggerAnzahl <= 0 && sucheFaellig_) {
        sucheFaellig_ = false;
        if (G.FernverbindungOffen)
            NeueSucheRemote();
        else
            NeueSucheLocal();
    }
}

// accept and reject both end here, so every normal way out stops the line watch and releases
// PauseVerbinden.
void frm_LoggerOeffnen::done(int r) {
    polling_.stop();
    G.PauseVerbinden = false;
    QDialog::done(r);
}

void frm_LoggerOeffnen::LoggerZeigen() {
    cl_Logger_->Leeren();
    for (int i = 0; i < Liste.size(); ++i) {
        LetzterLogger& l = Liste[i];
        // The type is named in the language in use, also for loggers remembered under another one;
        // the window opened for it takes this text as its caption.
        if (l.ID != 0) l.Typ = GeraetetypText(l.ID);
        // CL_Logger numbers its rows from 1, hence i + 1; each row carries the logger's labels and
        // its stored tick.
        cl_Logger_->Hinzufuegen(IdText(l.ID) + u' ' + l.Typ, int(l.Labels.size()), l.Labels);
        cl_Logger_->setMarkiert(i + 1, l.Checked);
    }
    hoeheAnpassen();
}

void frm_LoggerOeffnen::listeSpeichern() {
    // An empty list never overwrites what is stored for the connection.
    if (!Liste.isEmpty()) LetzteLoggerSpeichern(Liste, AnschlussName);
}

void frm_LoggerOeffnen::btn_Suchen_Click() {
    AktivitaetMerken();
    if (!chk_Fast_->isChecked() && !G.FernverbindungOffen) BusBefehl(255, 240);
    SuchOptionSpeichern(chk_Fast_->isChecked() ? 1 : 0);
    if (G.FernverbindungOffen)
        NeueSucheRemote();
    else
        NeueSucheLocal();
}

void frm_LoggerOeffnen::btn_OK_Click() {
    AktivitaetMerken();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    hide();
    if (!chk_Fast_->isChecked() && !G.FernverbindungOffen) BusBefehl(255, 240);
    // Cleared when the line is found free part-way through; then the list is not stored.
    bool speichern = true;
    const QString pruefliste =
        u'\n' + LeseText(751) + u'\n' + LeseText(752) + u'\n' + LeseText(753) + u'\n' + LeseText(754);
    for (int i = 0; i < Liste.size(); ++i) {
        LetzterLogger& e = Liste[i];
        // Unticked rows are recorded as unticked, so the next show restores the same ticks.
        if (!cl_Logger_->Markiert(i + 1)) {
            e.Checked = false;
            continue;
        }
        e.Checked = true;
        // A logger already open at this address only has its window brought to the front; it is
        // not queried again.
        if (const int slot = GeraetefensterMitAdresse(e.Adresse)) {
            if (QMdiSubWindow* r = Fenstertabellen::instanz().loggerRahmen(slot); r && r->mdiArea())
                r->mdiArea()->setActiveSubWindow(r);
            continue;
        }
        if (!G.SchnittstelleBelegt) {
            speichern = false;
            break;
        }
        if (e.Adresse <= 0) {
            // a module at its factory address 0 gets an address from a new search first
            Meldung(LeseText(785) + u'\n' + LeseText(1253), MB_ICONWARNING, windowTitle());
            continue;
        }
        // Short pause before each query. For converter types other than 1 the sx3000 check runs
        // first, and any result but NichtErkannt stops the loop with a message.
        Warten(0.2f);
        if (G.Umsetzertyp != 1) {
            const Sx3000 p = sx3000Pruefen();
            if (p != Sx3000::NichtErkannt) {
                Meldung(p == Sx3000::Fehler ? pruefungsFehlerText()
                                            : LeseText(747) + u'\n' + LeseText(751) + u'\n' + LeseText(752),
                        MB_ICONWARNING, windowTitle());
                Cancelled = true;
                break;
            }
        }
        qint32 id = 0;
        qint16 k = 0;
        double w = 0;
        const int r = BusBefehl(e.Adresse, 12, k, w, id);
        if (r == kKeineAntwort) {
            Cancelled = true;
            QApplication::restoreOverrideCursor();
            // The wait cursor is released while the message waits for an answer, then set again.
            const int a = Meldung(LeseText(729) + QStringLiteral(": ") + e.Typ + pruefliste,
                                  MB_OKCANCEL + MB_ICONWARNING, OhneKuerzel(LeseText(2)));
            QApplication::setOverrideCursor(Qt::WaitCursor);
            if (a == ID_CANCEL) {
                // Back to the list: the person may search again or tick differently.
                // Hiding the dialog has ended its modal loop; whoever shows it runs it again.
                QApplication::restoreOverrideCursor();
                Cancelled = false;
                NochmalZeigen = true;
                show();
                return;
            }
            // OK on the message skips this logger and goes on with the next; Cancelled stays set.
            continue;
        }
        // Any other negative result stops the whole loop after the message; the ticks are still
        // stored.
        if (r < 0) {
            QString text = BusFehlertext(r) + pruefliste;
            if (G.Umsetzertyp == 6 && Kollisionsfehler(r))
                text +=
                    u'\n' + LeseText(756) + u' ' + QString::number(e.Adresse) + u'?' + u'\n' + LeseText(757);
            Meldung(text, MB_ICONWARNING, OhneKuerzel(LeseText(2)) + QStringLiteral(": ") + e.Typ);
            Cancelled = true;
            break;
        }
        // The logger is opened when it still has the remembered id, or when the list has one
        // entry. With two or more entries, a different id means another device answers at this
        // address, so only a message is shown.
        if (id == e.ID || Liste.size() < 2) {
            if (id != e.ID) {
                // The only logger of the list was swapped: the new one is taken as it is.
                e.ID = id;
                e.Typ = GeraetetypText(id);
            }
            // Only ids of the logger family get a window; any other device only beeps.
            if (FamilieLogger(id))
                NeuesLoggerfenster(IdText(id) + u' ' + e.Typ, qint16(e.Adresse), 0);
            else
                QApplication::beep();
        } else {
            Meldung(LeseText(840) + u' ' + QString::number(e.Adresse) + u' ' + LeseText(841), MB_ICONWARNING,
                    windowTitle());
        }
    }
    if (speichern) listeSpeichern();
    QApplication::restoreOverrideCursor();
    G.PauseVerbinden = false;
    SchnittstellePruefen();
    MenuesPruefen();
    accept();
}

void frm_LoggerOeffnen::btn_Cancel_Click() {
    AktivitaetMerken();
    reject();
}

// Cancelled is set before the check, so this dialog no longer holds the line and the check may
// disconnect.
void frm_LoggerOeffnen::reject() {
    Cancelled = true;
    polling_.stop();
    SchnittstellePruefen();
    QDialog::reject();
}

// Closes the interface and every device window first, so reject's own check finds nothing left in
// use.
void frm_LoggerOeffnen::btn_trennen_Click() {
    AktivitaetMerken();
    Cancelled = true;
    SchnittstelleSchliessen();
    GeraetefensterSchliessen();
    reject();
}

void frm_LoggerOeffnen::tmr_RemotePolling_Timer() {
    // Never in the middle of a search or while a message waits for an answer.
    if (sucheLaeuft_ || G.MeldungOffen || !G.FernverbindungOffen) return;
    // A quick query to address 255; any result but kKeineAntwort means the line answers, and
    // nothing more is done.
    if (BusBefehl(255, 14, -1) != kKeineAntwort) return;
    const int leitung = Bibliothek().SXModemCheckLine();
    // A line check from -54 to -51 is handled without asking: polling stops, a message is shown
    // and the interface is closed. Any other value asks first, and only OK closes.
    if (leitung <= -51 && leitung >= -54) {
        polling_.stop();
        Meldung(LeseText(843), MB_ICONWARNING, windowTitle());
        Cancelled = true;
        SchnittstelleSchliessen();
        reject();
        return;
    }
    if (Meldung(LeseText(842), MB_OKCANCEL + MB_ICONQUESTION, windowTitle()) == ID_OK) {
        Cancelled = true;
        SchnittstelleSchliessen();
        reject();
    }
}

void frm_LoggerOeffnen::hoeheAnpassen() {
    // The list scrolls; the window keeps the size the person gave it rather than jumping with
    // every search.
}

} // namespace kv
