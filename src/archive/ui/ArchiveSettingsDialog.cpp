/*
 * Builds the archive choice dialog: two radio buttons, each enabling its own group of controls,
 * are filled from the configured address by zeigen and turned back into an address by url. Test
 * and OK both go through gepruefteAdresse, which parses the built address, shows a reason when it
 * is invalid and hands a typed password to the credential store before going on. Test then opens
 * the archive and counts its loggers and records. OK saves the address to the settings and sets
 * Bestaetigt before accepting. The file controls and the server controls are gathered in
 * dateiTeile_ and serverTeile_ so that artGewechselt can switch each group as a whole.
 */
#include "archive/ui/ArchiveSettingsDialog.h"

#include "archive/Archive.h"
#include "archive/ArchiveSettings.h"
#include "bus/verbindungen/PasswortSpeicher.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kv::archive {

ArchiveSettingsDialog::ArchiveSettingsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ArchiveSettingsDialog"));
    setWindowTitle(OhneKuerzel(LeseText(1418)));
    auto* haupt = new QVBoxLayout(this);

    // Both radio buttons have this dialog as their parent, so Qt's auto-exclusivity makes checking
    // one uncheck the other.
    sqlite_ = new QRadioButton(LeseText(1419), this);
    sqlite_->setObjectName(QStringLiteral("opt_SQLite"));
    haupt->addWidget(sqlite_);
    auto* dateiZeile = new QHBoxLayout;
    auto* dateiLabel = new QLabel(LeseText(1421), this);
    datei_ = new QLineEdit(this);
    datei_->setObjectName(QStringLiteral("txb_Datei"));
    datei_->setMinimumWidth(360);
    dateiLabel->setBuddy(datei_);
    auto* durchsuchen = new QPushButton(LeseText(1422), this);
    durchsuchen->setObjectName(QStringLiteral("btn_Durchsuchen"));
    auto* standard = new QPushButton(LeseText(1445), this);
    standard->setObjectName(QStringLiteral("btn_Standard"));
    dateiZeile->setContentsMargins(24, 0, 0, 0);
    dateiZeile->addWidget(dateiLabel);
    dateiZeile->addWidget(datei_, 1);
    dateiZeile->addWidget(durchsuchen);
    dateiZeile->addWidget(standard);
    haupt->addLayout(dateiZeile);
    // Every control of the file row is kept here so artGewechselt enables or disables them
    // together.
    dateiTeile_ = {dateiLabel, datei_, durchsuchen, standard};

    postgres_ = new QRadioButton(LeseText(1420), this);
    postgres_->setObjectName(QStringLiteral("opt_PostgreSQL"));
    haupt->addWidget(postgres_);
    auto* form = new QFormLayout;
    form->setContentsMargins(24, 0, 0, 0);
    host_ = new QLineEdit(this);
    host_->setObjectName(QStringLiteral("txb_Server"));
    port_ = new QSpinBox(this);
    port_->setObjectName(QStringLiteral("txb_Port"));
    // The range starts at 0, and a spin box shows its special value text at the minimum. So 0
    // displays "5432", and url() turns 0 into port -1, the server's default. For example, 0
    // becomes -1 and 5433 stays 5433.
    port_->setRange(0, 65535);
    port_->setSpecialValueText(QStringLiteral("5432"));
    datenbank_ = new QLineEdit(this);
    datenbank_->setObjectName(QStringLiteral("txb_Datenbank"));
    benutzer_ = new QLineEdit(this);
    benutzer_->setObjectName(QStringLiteral("txb_Benutzer"));
    passwort_ = new QLineEdit(this);
    passwort_->setObjectName(QStringLiteral("txb_Passwort"));
    passwort_->setEchoMode(QLineEdit::Password);
    tls_ = new QComboBox(this);
    tls_->setObjectName(QStringLiteral("cmb_TLS"));
    // Item 0 is the program's default. Item i+1 is tlsModes()[i], and zeigen and url apply this
    // offset of one in both directions.
    tls_->addItem(LeseText(1877));
    tls_->addItems(tlsModes());
    auto* hinweis = new QLabel(LeseText(1428), this);
    hinweis->setWordWrap(true);
    // Each pair is a string table number for the label and the control that label names. The loop
    // below builds one form row per pair.
    const QList<QPair<int, QWidget*>> felder{{1423, host_}, {1424, port_}, {1425, datenbank_}, {1426, benutzer_},
                                             {1427, passwort_}, {1876, tls_}};
    for (const auto& [k, w] : felder) {
        auto* l = new QLabel(LeseText(k), this);
        l->setBuddy(w);
        form->addRow(l, w);
        // The label and its control both join serverTeile_ so they are switched with the
        // PostgreSQL choice.
        serverTeile_ << l << w;
    }
    form->addRow(QString(), hinweis);
    serverTeile_ << hinweis;
    haupt->addLayout(form);

    auto* knoepfe = new QDialogButtonBox(this);
    auto* okKnopf = knoepfe->addButton(LeseText(200), QDialogButtonBox::AcceptRole);
    okKnopf->setObjectName(QStringLiteral("btn_OK"));
    okKnopf->setDefault(true);
    auto* abbruch = knoepfe->addButton(LeseText(201), QDialogButtonBox::RejectRole);
    abbruch->setObjectName(QStringLiteral("btn_Cancel"));
    auto* test = knoepfe->addButton(LeseText(1429), QDialogButtonBox::ActionRole);
    test->setObjectName(QStringLiteral("btn_Test"));
    haupt->addSpacing(8);
    haupt->addWidget(knoepfe);

    // Only sqlite_ is connected. When postgres_ becomes checked, sqlite_ becomes unchecked and
    // still emits toggled(false), so this one signal covers a change in either direction.
    connect(sqlite_, &QRadioButton::toggled, this, &ArchiveSettingsDialog::artGewechselt);
    connect(okKnopf, &QPushButton::clicked, this, &ArchiveSettingsDialog::ok);
    connect(abbruch, &QPushButton::clicked, this, &QDialog::reject);
    connect(test, &QPushButton::clicked, this, &ArchiveSettingsDialog::testen);
    connect(standard, &QPushButton::clicked, this,
            [this] { datei_->setText(QDir::toNativeSeparators(parseArchiveUrl(defaultArchiveUrl()).path)); });
    connect(durchsuchen, &QPushButton::clicked, this, [this] {
        // Picks an existing archive; a new one is made by typing its name.
        const QStringList pfad = DateiOeffnenDialog(OhneKuerzel(LeseText(1418)),
                                                    QFileInfo(datei_->text()).absolutePath(), LeseText(1444));
        if (!pfad.isEmpty()) datei_->setText(QDir::toNativeSeparators(pfad.first()));
    });
    // The dialog opens showing the address stored in the settings.
    zeigen(configuredArchiveUrl());
}

void ArchiveSettingsDialog::zeigen(const QString& url) {
    const ArchiveUrl u = parseArchiveUrl(url);
    const bool pg = u.kind == ArchiveUrl::Kind::Postgres;
    (pg ? postgres_ : sqlite_)->setChecked(true);
    // For a PostgreSQL address, the file field gets the default file, so switching to SQLite
    // offers a usable path.
    datei_->setText(QDir::toNativeSeparators(pg ? parseArchiveUrl(defaultArchiveUrl()).path : u.path));
    if (pg) {
        host_->setText(u.host);
        // Port -1 (the server's default) becomes 0, the spin box's special value.
        port_->setValue(u.port > 0 ? u.port : 0);
        datenbank_->setText(u.database);
        benutzer_->setText(u.user);
        // An empty sslmode selects item 0. A mode at position k of tlsModes() selects item k+1. A
        // mode not in the list gives indexOf -1, which also lands on item 0.
        tls_->setCurrentIndex(u.sslmode.isEmpty() ? 0 : int(tlsModes().indexOf(u.sslmode)) + 1);
        // There is no field for the root certificate, so it is kept here and url() writes it back
        // unchanged.
        sslrootcert_ = u.sslrootcert;
    }
    // Called directly because, when postgres_ is checked while sqlite_ was never checked, sqlite_
    // emits no toggled signal.
    artGewechselt();
}

void ArchiveSettingsDialog::artGewechselt() {
    for (QWidget* w : dateiTeile_) w->setEnabled(sqlite_->isChecked());
    for (QWidget* w : serverTeile_) w->setEnabled(postgres_->isChecked());
}

QString ArchiveSettingsDialog::url() const {
    ArchiveUrl u;
    if (sqlite_->isChecked()) {
        u.kind = ArchiveUrl::Kind::Sqlite;
        // An empty file field means the address is incomplete, so url() returns an empty string.
        u.path = QDir::fromNativeSeparators(datei_->text().trimmed());
        if (u.path.isEmpty()) return {};
        // QFileInfo resolves a relative name against the current working directory, so the stored
        // address always holds an absolute path.
        u.path = QFileInfo(u.path).absoluteFilePath();
    } else {
        u.kind = ArchiveUrl::Kind::Postgres;
        u.host = host_->text().trimmed();
        // Maps the spin box's 0 back to -1, the server's default port.
        u.port = port_->value() > 0 ? port_->value() : -1;
        u.database = datenbank_->text().trimmed();
        u.user = benutzer_->text().trimmed();
        if (tls_->currentIndex() > 0) u.sslmode = tlsModes().value(tls_->currentIndex() - 1);
        u.sslrootcert = sslrootcert_;
        // Host and database are required. User, port and TLS mode may stay empty.
        if (u.host.isEmpty() || u.database.isEmpty()) return {};
    }
    // text() builds the address from its parts, with no password in it.
    return u.text();
}

bool ArchiveSettingsDialog::passwortSpeichern(const QString& url) {
    // An empty field keeps what the credential store holds.
    if (!postgres_->isChecked() || passwort_->text().isEmpty()) return true;
    // The password is filed under a key derived from the parsed address, not under the typed text.
    const PasswortSpeicher::Status s = Passwoerter().speichern(passwordKey(parseArchiveUrl(url)), passwort_->text());
    if (s == PasswortSpeicher::Status::Ok) {
        // Clearing the field means the plain password does not stay in the dialog. A second Test
        // or OK then finds the field empty and stores nothing again.
        passwort_->clear();
        return true;
    }
    // On failure the user is warned and false is returned, so gepruefteAdresse returns empty and
    // neither Test nor OK goes on.
    Meldung(LeseText(1447), MB_OK + MB_ICONWARNING, OhneKuerzel(LeseText(1418)));
    return false;
}

QString ArchiveSettingsDialog::gepruefteAdresse() {
    const QString adresse = url();
    QString fehler;
    // If url() returned empty, the parser is never called and fehler stays empty. In that case the
    // generic message is shown with an empty address.
    if (adresse.isEmpty() || parseArchiveUrl(adresse, &fehler).kind == ArchiveUrl::Kind::Invalid) {
        // The parser's own reason is preferred. Without one, a generic text is shown with the
        // address filled in.
        Meldung(fehler.isEmpty() ? LeseText(1401).arg(adresse) : fehler, MB_OK + MB_ICONWARNING,
                OhneKuerzel(LeseText(1418)));
        return {};
    }
    // The password is stored only once the address is known to be valid.
    return passwortSpeichern(adresse) ? adresse : QString();
}

void ArchiveSettingsDialog::testen() {
    const QString titel = OhneKuerzel(LeseText(1418));
    const QString adresse = gepruefteAdresse();
    if (adresse.isEmpty()) return;
    Archive a;
    QList<LoggerSummary> liste;
    if (!a.open(adresse) || !a.list(liste)) {
        Meldung(a.error(), MB_OK + MB_ICONCRITICAL, titel);
        return;
    }
    qint64 n = 0;
    // The record counts of all loggers are summed in a 64-bit total.
    for (const LoggerSummary& l : liste) n += l.count();
    Meldung(LeseText(2012).arg(LeseTextZahl(2010, liste.size()), LeseTextZahl(2011, n)), MB_OK + MB_ICONINFORMATION, titel);
}

void ArchiveSettingsDialog::ok() {
    const QString titel = OhneKuerzel(LeseText(1418));
    const QString adresse = gepruefteAdresse();
    if (adresse.isEmpty()) return;
    QString fehler;
    if (!saveArchiveUrl(adresse, &fehler)) {
        Meldung(LeseText(784) + QStringLiteral(" (") + titel + QStringLiteral("): \r") + fehler, MB_OK + MB_ICONCRITICAL,
                titel);
        return;
    }
    // Bestaetigt becomes true only after the address was saved successfully, and before the dialog
    // closes.
    Bestaetigt = true;
    accept();
}

} // namespace kv::archive
