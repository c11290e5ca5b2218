/*
 * Implements the connection dialog around a CL_Connections list. In configure mode OK just closes
 * the dialog. In connect mode showEvent queues Aktivieren once; it either goes straight to the
 * search when a connection is already open or, with exactly one connection, presses OK by itself.
 * btn_OK_Click opens the chosen connection as a modem call or a local port and records it as
 * AktiverAnschluss. It then shows the search dialog or, for converter type 9, queries address 1
 * directly.
 */
#include "frm_ConfigAnschluss.h"

#include "CheckSchnittstelle.h"
#include "frm_LoggerOeffnen.h"

#include "bus/transaktion/BusBibliothek.h"
#include "bus/transaktion/SENTRAX_Deklarationen.h"
#include "bus/ui/CL_Connections.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "shell/ui/Fenstertabellen.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

QString& ConnVersionsText() {
    static QString t;
    return t;
}

// exec runs again for as long as the dialog sets NochmalZeigen, which its OK handler does when it
// goes back to the list after a logger did not answer. The same dialog object and its list are
// reused.
void SuchDialogZeigen(const QString& anschlussName, QWidget* eltern) {
    {
        frm_LoggerOeffnen dlg(anschlussName, eltern);
        do {
            dlg.NochmalZeigen = false;
            dlg.exec();
        } while (dlg.NochmalZeigen);
    }
    // Only now is the dialog gone: if it opened no device window, nothing uses the line any more.
    SchnittstellePruefen();
}

frm_ConfigAnschluss::frm_ConfigAnschluss(bool showForOpeningLogger, QWidget* eltern)
    : QDialog(eltern), ShowForOpeningLogger(showForOpeningLogger) {
    setObjectName(QStringLiteral("frm_ConfigAnschluss"));
    liste_ = new CL_Connections(this);
    liste_->SpracheSetzen(SprachBasis());
    liste_->Ausfuehrung(false);
    liste_->setBearbeitbar(!ShowForOpeningLogger);
    setWindowTitle(OhneKuerzel(LeseText(ShowForOpeningLogger ? 20 : 21)));
    ok_ = new QPushButton(LeseText(ShowForOpeningLogger ? 220 : 200), this);
    ok_->setDefault(true);
    cancel_ = new QPushButton(LeseText(201), this);

    auto* knoepfe = new QVBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(ok_);
    knoepfe->addSpacing(6); // OK sits a little above Cancel
    knoepfe->addWidget(cancel_);
    auto* l = new QHBoxLayout(this);
    l->addWidget(liste_, 1);
    l->addLayout(knoepfe);
    resize(720, 340);

    connect(ok_, &QPushButton::clicked, this, &frm_ConfigAnschluss::btn_OK_Click);
    connect(cancel_, &QPushButton::clicked, this, &frm_ConfigAnschluss::reject);
    // Deleting or renaming a connection carries over to the loggers remembered under its name, so
    // no stored list is left under a stale name.
    connect(liste_, &CL_Connections::Geloescht, this, [this](const QString& name) {
        LetzteLoggerLoeschen(name);
        okFreigeben();
    });
    connect(liste_, &CL_Connections::Umbenannt, this, [this](const QString& alt, const QString& neu) {
        LetzteLoggerUmbenennen(alt, neu);
        okFreigeben();
    });
    connect(liste_, &CL_Connections::Geaendert, this, [this] {
        okFreigeben();
        liste_->update();
    });
    // Choosing an entry in the list acts like OK.
    connect(liste_, &CL_Connections::Gewaehlt, this, &frm_ConfigAnschluss::btn_OK_Click);
    okFreigeben();
    // Refreshes the version text that the about box reuses.
    ConnVersionsText() = liste_->VersionsText();
}

void frm_ConfigAnschluss::okFreigeben() {
    ok_->setEnabled(liste_->Anzahl() > 0);
}

// Queued so that Aktivieren runs after the dialog is on screen and exec's loop is running;
// aktiviert_ makes it run only once per dialog.
void frm_ConfigAnschluss::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (aktiviert_ || !ShowForOpeningLogger) return;
    aktiviert_ = true;
    QMetaObject::invokeMethod(this, &frm_ConfigAnschluss::Aktivieren, Qt::QueuedConnection);
}

void frm_ConfigAnschluss::Aktivieren() {
    if (!ShowForOpeningLogger) return;
    if (GeraetefensterOffen() || G.FernverbindungOffen) {
        // The connection is open already: straight on to the loggers on it.
        hide();
        if (G.Umsetzertyp == 9)
            QApplication::beep();
        else
            SuchDialogZeigen(AktiverAnschluss(), parentWidget());
        accept();
        return;
    }
    // With exactly one connection there is nothing to choose. If nothing is selected, the stored
    // entry is selected only when the stored list also holds exactly one; then OK is pressed.
    if (liste_->Anzahl() == 1) {
        if (liste_->GewaehlterIndex() < 0) {
            VerbindungsListe alle;
            alle.Laden();
            if (alle.Anzahl() == 1) liste_->Auswaehlen(alle.Eintraege().first().Name);
        }
        btn_OK_Click();
    }
}

void frm_ConfigAnschluss::btn_OK_Click() {
    AktivitaetMerken();
    // The enabled state of OK stands for a non-empty list, so this also stops a Gewaehlt signal on
    // an empty list.
    if (!ok_->isEnabled()) return;
    hide();
    // Lets the hidden dialog leave the screen before the connection is opened.
    QCoreApplication::processEvents();
    if (!ShowForOpeningLogger) {
        accept();
        return;
    }
    const Verbindung v = liste_->Gewaehlte();
    // Nothing selected: the dialog just closes.
    if (v.Name.isEmpty()) {
        accept();
        return;
    }
    Bibliothek().SetAdditionalDelay(v.Zusatzverzoegerung);
    ModemInitString = v.InitString;
    // r below zero means opening failed; then neither search nor logger query follows, and the
    // dialog just closes.
    int r = 0;
    if (v.IstModem) {
        QString nummer = v.Rufnummer;
        r = VerbindungOeffnen(v.Port, v.Umsetzer, nummer, v.Name, v.AutomatischTrennen, v.TrennMinuten);
    } else {
        r = SchnittstelleOeffnen(v.Port, v.Umsetzer);
    }
    // Stored even when opening failed.
    G.Umsetzertyp = v.Umsetzer;
    if (r >= 0) {
        AktiverAnschluss() = v.Name;
        if (v.Umsetzer == 9)
            einzelloggerOeffnen();
        else
            SuchDialogZeigen(v.Name, parentWidget());
    }
    accept();
}

void frm_ConfigAnschluss::einzelloggerOeffnen() {
    // A single logger on its cable: no search, it always sits at address 1.
    G.PauseVerbinden = true;
    qint32 id = 0;
    qint16 k = 0;
    double w = 0;
    // Command 12 to address 1 fills id with the logger's id. r is 0 on success, kKeineAntwort when
    // nothing answered, and otherwise an error code.
    const int r = BusBefehl(1, 12, k, w, id);
    const QString pruefliste = u'\r' + LeseText(751) + u'\r' + LeseText(752) + u'\r' + LeseText(753) + u'\r';
    if (r == 0) {
        NeuesLoggerfenster(IdText(id) + u' ' + GeraetetypText(id), 1, 0);
    } else if (r == kKeineAntwort) {
        Meldung(LeseText(729) + pruefliste, MB_OKCANCEL + MB_ICONWARNING, OhneKuerzel(LeseText(2)));
    } else {
        QString text = BusFehlertext(r) + pruefliste;
        // For converter type 6, a collision error adds the address question with address 1 filled
        // in.
        if (G.Umsetzertyp == 6 && Kollisionsfehler(r))
            text += LeseText(756) + QStringLiteral(" 1?\r") + LeseText(757);
        Meldung(text, MB_ICONWARNING, OhneKuerzel(LeseText(2)));
    }
    G.PauseVerbinden = false;
    SchnittstellePruefen();
    MenuesPruefen();
}

void frm_ConfigAnschluss::reject() {
    AktivitaetMerken();
    // The interface check runs only when the list has entries.
    if (liste_->Anzahl() > 0) SchnittstellePruefen();
    QDialog::reject();
}

} // namespace kv
