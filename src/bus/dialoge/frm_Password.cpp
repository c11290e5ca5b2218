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
    setWindowTitle(OhneKuerzel(LeseText(7)));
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
    if (chk_SavePassword_->isChecked())
        Passwoerter().speichern(name_, passwort);
    else
        Passwoerter().loeschen(name_);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int r = Bibliothek().SXModemEnterPassword(passwort);
    QApplication::restoreOverrideCursor();
    LoginSucceeded = r == 0;
    if (r != 0) Meldung(BusFehlertext(r), MB_ICONWARNING, windowTitle());
    accept();
}

void frm_Password::reject() {
    LoginSucceeded = false;
    // The far end waits for an answer; an empty password ends its wait.
    Bibliothek().SXModemEnterPassword(QString());
    QDialog::reject();
}

} // namespace kv
