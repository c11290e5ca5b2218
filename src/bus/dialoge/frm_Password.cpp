#include "frm_Password.h"

#include "bus/transaktion/BusBibliothek.h"
#include "bus/transaktion/SENTRAX_Deklarationen.h"
#include "bus/verbindungen/PasswortSpeicher.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

frm_Password::frm_Password(const QString& verbindungsName, QWidget* eltern)
    : QDialog(eltern), name_(verbindungsName) {
    // The dialog names the connection: with several dial-up lines the person must know which asks.
    setWindowTitle(verbindungsName.isEmpty() ? OhneKuerzel(LeseText(7))
                                             : OhneKuerzel(LeseText(7)) + QStringLiteral(": ") + verbindungsName);
    txb_Password_ = new QLineEdit(this);
    txb_Password_->setObjectName(QStringLiteral("txb_Password"));
    txb_Password_->setEchoMode(QLineEdit::Password);
    txb_Password_->setMinimumWidth(260);
    chk_SavePassword_ = new QCheckBox(LeseText(968), this);
    chk_SavePassword_->setObjectName(QStringLiteral("chk_SavePassword"));
    auto* knoepfe = new QDialogButtonBox(this);
    ok_ = knoepfe->addButton(LeseText(200), QDialogButtonBox::AcceptRole);
    cancel_ = knoepfe->addButton(LeseText(201), QDialogButtonBox::RejectRole);
    ok_->setDefault(true); // Enter in the text box acts as OK
    connect(ok_, &QPushButton::clicked, this, &frm_Password::btn_OK_Click);
    connect(cancel_, &QPushButton::clicked, this, &frm_Password::reject);

    auto* l = new QVBoxLayout(this);
    l->addWidget(txb_Password_);
    l->addWidget(chk_SavePassword_);
    l->addWidget(knoepfe);

    QString gespeichert;
    const bool vorhanden = Passwoerter().lesen(name_, gespeichert) == PasswortSpeicher::Status::Ok;
    chk_SavePassword_->setChecked(vorhanden);
    if (!vorhanden && !Passwoerter().verfuegbar()) {
        // Without a credential store the box could promise nothing.
        chk_SavePassword_->setEnabled(false);
        chk_SavePassword_->setToolTip(LeseText(1302));
    }
    if (vorhanden) {
        txb_Password_->setText(gespeichert);
        txb_Password_->selectAll();
    }
    txb_Password_->setFocus();
}

void frm_Password::btn_OK_Click() {
    AktivitaetMerken();
    const QString passwort = txb_Password_->text();
    // A store that is missing or refuses only costs the convenience of being offered the password
    // next time; the login itself goes on.
    bool gespeichert = true;
    if (chk_SavePassword_->isChecked() && chk_SavePassword_->isEnabled())
        gespeichert = Passwoerter().speichern(name_, passwort) == PasswortSpeicher::Status::Ok;
    else if (chk_SavePassword_->isEnabled())
        Passwoerter().loeschen(name_);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int r = Bibliothek().SXModemEnterPassword(passwort);
    QApplication::restoreOverrideCursor();
    LoginSucceeded = r == 0;
    if (r != 0) Meldung(BusFehlertext(r), MB_ICONWARNING, windowTitle());
    // Told after the login, which the far end is waiting for; it went on all the same.
    if (!gespeichert) Meldung(LeseText(1303), MB_ICONWARNING, windowTitle());
    accept();
}

void frm_Password::reject() {
    LoginSucceeded = false;
    // The far end waits for an answer; an empty password ends its wait.
    Bibliothek().SXModemEnterPassword(QString());
    QDialog::reject();
}

} // namespace kv
