/*
 * Builds the comment page: a name box with its label, a monospace comment box that neither wraps
 * nor hides its scroll bars, a template group with path box, change and load buttons and two check
 * boxes, and a hidden no-data label. The comment is held twice, with LF line ends in the box and
 * with CR LF in kommentar_. setzeKommentar and setzeName fill the boxes under the intern_ flag, so
 * the change handlers stay silent. Typing, or loading a template, updates kommentar_ and emits
 * kommentarGeaendert. Template options are saved through optionenSpeichern whenever the user
 * confirms or chooses a path or toggles a check box, and each such action also emits aktivitaet.
 */
#include "loggerfenster/KommentarSeite.h"

#include "loggerfenster/KommentarVorlage.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "shell/ui/Twips.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kv {


KommentarSeite::KommentarSeite(QWidget* eltern) : QWidget(eltern) {
    nameLabel_ = new QLabel(this);
    nameLabel_->setObjectName(QStringLiteral("lbl_cName"));
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("txb_Name"));
    kommentarBox_ = new QPlainTextEdit(this);
    kommentarBox_->setObjectName(QStringLiteral("txb_Kommentar"));
    kommentarBox_->setLineWrapMode(QPlainTextEdit::NoWrap);
    kommentarBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    kommentarBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A fixed font at 9.75 points, with the monospace style hint as fallback when that family is
    // missing.
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSizeF(9.75);
    kommentarBox_->setFont(mono);

    vorlage_ = new QGroupBox(this);
    vorlage_->setObjectName(QStringLiteral("frm_Standardkommentar"));
    pfad_ = new QLineEdit(vorlage_);
    pfad_->setObjectName(QStringLiteral("txb_StandardKommentar"));
    pfad_->setMinimumWidth(tx(2500)); // room for a readable part of a path
    aendern_ = new QPushButton(vorlage_);
    aendern_->setObjectName(QStringLiteral("btn_StandardKommentarChange"));
    laden_ = new QPushButton(vorlage_);
    laden_->setObjectName(QStringLiteral("btn_StandardKommentarLoad"));
    automatisch_ = new QCheckBox(vorlage_);
    automatisch_->setObjectName(QStringLiteral("chk_StandardKommentar"));
    ueberschreiben_ = new QCheckBox(vorlage_);
    ueberschreiben_->setObjectName(QStringLiteral("chk_Ueberschreiben"));
    auto* lay = new QGridLayout(vorlage_);
    lay->addWidget(pfad_, 0, 0);
    lay->addWidget(aendern_, 0, 1);
    lay->addWidget(laden_, 0, 2);
    lay->addWidget(automatisch_, 1, 0, 1, 3);
    lay->addWidget(ueberschreiben_, 2, 0, 1, 3);
    // Only the path column stretches, so the two buttons keep their own widths.
    lay->setColumnStretch(0, 1);

    keineDaten_ = new QLabel(this);
    keineDaten_->setObjectName(QStringLiteral("lbl_noData1"));
    keineDaten_->hide();

    connect(kommentarBox_, &QPlainTextEdit::textChanged, this, [this] {
        // Changes made by setzeKommentar are skipped: kommentar_ is already set there and no
        // change is reported.
        if (intern_) return;
        // The box works with line feeds; the stored comment keeps the CR LF line ends.
        kommentar_ = kommentarBox_->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
        emit aktivitaet();
        emit kommentarGeaendert();
    });
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& t) {
        QString name = t;
        // Longer input, as after a paste, is cut to MaxNamenEingabe (80) characters, and a cursor
        // beyond character 80 is put back at 80.
        if (name.size() > MaxNamenEingabe) {
            name.truncate(MaxNamenEingabe);
            const int pos = std::min<int>(name_->cursorPosition(), MaxNamenEingabe);
            name_->setText(name);
            name_->setCursorPosition(pos);
        }
        emit aktivitaet();
        // The signal carries the cut name, not the longer text that textEdited reported.
        emit nameGeaendert(name);
    });
    connect(aendern_, &QPushButton::clicked, this, [this] {
        emit aktivitaet();
        VorlageWaehlen();
    });
    connect(laden_, &QPushButton::clicked, this, [this] {
        emit aktivitaet();
        VorlageLaden();
    });
    connect(pfad_, &QLineEdit::returnPressed, this, [this] {
        emit aktivitaet();
        optionenSpeichern();
    });
    connect(automatisch_, &QCheckBox::toggled, this, [this](bool an) {
        if (intern_) return;
        emit aktivitaet();
        // The overwrite box is only shown for a device window with automatic loading on.
        ueberschreiben_->setVisible(!dateifenster_ && an);
        optionenSpeichern();
    });
    connect(ueberschreiben_, &QCheckBox::toggled, this, [this] {
        if (intern_) return;
        emit aktivitaet();
        optionenSpeichern();
    });
}

void KommentarSeite::TexteSetzen(bool dateifenster) {
    // Kept for the check-box handlers and optionenSpeichern, which treat a file window
    // differently.
    dateifenster_ = dateifenster;
    nameLabel_->setText(LeseText(960));
    nameLabel_->adjustSize();
    vorlage_->setTitle(LeseText(604));
    aendern_->setText(LeseText(612));
    laden_->setText(LeseText(608));
    automatisch_->setText(LeseText(605));
    automatisch_->setToolTip(LeseText(606));
    ueberschreiben_->setText(LeseText(607));
    keineDaten_->setText(LeseText(777) + u'\n' + LeseText(778));
    keineDaten_->adjustSize();
    // Button widths depend on their texts, so they are sized only after the texts are set.
    vorlageKnoepfeBemessen();
}

void KommentarSeite::vorlageKnoepfeBemessen() {
    for (QPushButton* b : {aendern_, laden_})
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(OhneKuerzel(b->text())) + tx(200));
}

void KommentarSeite::OptionenUebernehmen(const KommentarOptionen& o, bool dateifenster) {
    dateifenster_ = dateifenster;
    // With intern_ set, the toggled handlers neither save the options back nor emit aktivitaet,
    // and they also leave the check-box visibility alone; that is set after the flag is cleared.
    intern_ = true;
    pfad_->setText(o.dateiname);
    automatisch_->setChecked(o.automatisch);
    ueberschreiben_->setChecked(o.ueberschreiben);
    intern_ = false;
    // A file window is never read out, so the automatic load has no meaning there.
    automatisch_->setVisible(!dateifenster);
    ueberschreiben_->setVisible(!dateifenster && o.automatisch);
}

void KommentarSeite::optionenSpeichern() {
    // Starts from the stored options, so values this page does not show stay as they are; in a
    // file window the two check-box values are also kept from storage.
    KommentarOptionen o = KommentarOptionenLesen();
    o.dateiname = pfad_->text();
    if (!dateifenster_) {
        o.automatisch = automatisch_->isChecked();
        o.ueberschreiben = ueberschreiben_->isChecked();
    }
    KommentarOptionenSpeichern(o);
}

void KommentarSeite::setzeKommentar(const QString& kommentar) {
    kommentar_ = kommentar;
    intern_ = true;
    QString anzeige = kommentar;
    // The box works with LF alone, so stored CR LF pairs are shown as LF.
    anzeige.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    kommentarBox_->setPlainText(anzeige);
    intern_ = false;
}

void KommentarSeite::setzeName(const QString& name) {
    intern_ = true;
    name_->setText(name);
    intern_ = false;
}

bool KommentarSeite::VorlageLaden() {
    const QString pfad = pfad_->text();
    // With no path, or no such file, the result is false without any message.
    if (pfad.isEmpty() || !QFileInfo(pfad).isFile()) return false;
    QStringList eintraege;
    QString fehler;
    if (!VorlageLesen(pfad, eintraege, &fehler)) {
        // A file that exists but cannot be read is reported, with LeseText(6) as the title.
        Meldung(fehler, MB_OK + MB_ICONWARNING, LeseText(6));
        return false;
    }
    // Set through the box so that the change counts like typing.
    kommentarBox_->setPlainText(
        KommentarAusEintraegen(eintraege).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    return true;
}

bool KommentarSeite::VorlageAutomatischLaden() {
    // Nothing is loaded unless automatic loading is on, and a present comment is kept unless
    // overwriting is allowed: with overwrite off and comment "x" the result is false and the
    // comment stays.
    if (!automatisch_->isChecked()) return false;
    if (!kommentar_.isEmpty() && !ueberschreiben_->isChecked()) return false;
    return VorlageLaden();
}

void KommentarSeite::VorlageWaehlen() {
    const QStringList wahl = DateiOeffnenDialog(
        LeseText(604), pfad_->text().isEmpty() ? DialogVerzeichnis(QString()) : pfad_->text(), LeseText(401), false);
    if (wahl.isEmpty()) return; // cancelled
    const QString pfad = wahl.first();
    QStringList eintraege;
    QString fehler;
    // The chosen file is read through once so that an unreadable one is reported now.
    if (!VorlageLesen(pfad, eintraege, &fehler)) {
        Meldung(fehler, MB_OK + MB_ICONWARNING, LeseText(6));
        return;
    }
    // Only a readable choice replaces the path and is saved; loading it into the comment is left
    // to the load button or the automatic load.
    pfad_->setText(pfad);
    optionenSpeichern();
}

void KommentarSeite::KeineDatenZeigen(bool keineDaten) {
    // Exactly one of the comment box and the no-data label is visible.
    kommentarBox_->setVisible(!keineDaten);
    keineDaten_->setVisible(keineDaten);
}

void KommentarSeite::Anordnen(int breite, int hoehe) {
    const int links = tx(100);
    // Placed first only to learn its right edge, which fixes where the name box starts.
    nameLabel_->move(links, ty(150));
    const int nameLinks = nameLabel_->geometry().right() + 1 + tx(100);
    // The name box fills the rest of the width, but is at least tx(1500) wide.
    name_->setGeometry(nameLinks, ty(100), std::max(tx(1500), breite - nameLinks - tx(100)),
                       name_->sizeHint().height());
    // Then the label is centred vertically on the name box.
    nameLabel_->move(links, name_->y() + (name_->height() - nameLabel_->height()) / 2);
    const int vorlageOben = name_->geometry().bottom() + 1 + ty(100);
    // The group is never narrower than its minimum size hint plus tx(100), even on a narrower
    // page.
    const int vorlageBreite = std::max(vorlage_->minimumSizeHint().width() + tx(100), breite - 2 * links);
    vorlage_->setGeometry(links, vorlageOben, vorlageBreite, vorlage_->sizeHint().height());
    const int oben = vorlage_->geometry().bottom() + 1 + ty(100);
    // The comment box takes the rest of the page down to ty(100) above its bottom, but is at least
    // tx(1000) by ty(500).
    kommentarBox_->setGeometry(links, oben, std::max(tx(1000), breite - tx(200)),
                               std::max(ty(500), hoehe - ty(100) - oben));
    // The no-data label takes the comment box's place; KeineDatenZeigen shows only one of the two.
    keineDaten_->move(links, oben + ty(200));
}

} // namespace kv
