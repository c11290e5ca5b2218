/*
 * Builds the export settings dialog, with controls for the decimal character, column divider, line
 * end, date format and byte-order mark, filled from the stored ExportEinstellungen. Auswahl reads
 * the controls back into a settings value. beispieleZeigen turns that value and the moment taken
 * at construction into example strings, and runs again whenever the divider or decimal choice
 * changes. OK stores the selection, sets Bestaetigt and accepts, while Cancel only rejects. Every
 * control must exist before the stored settings are applied and beispieleZeigen first runs, since
 * both touch them all.
 */
#include "data/ui/frm_ConfigExport.h"

#include "data/Export.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "shell/core/ZeitBasis.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kv {

namespace {
// Frame captions carry a trailing blank, as all the program's frames do.
QGroupBox* rahmen(int text, QWidget* parent) {
    return new QGroupBox(LeseText(text) + u' ', parent);
}
} // namespace

frm_ConfigExport::frm_ConfigExport(QWidget* parent) : QDialog(parent) {
    // Taken once, so every rebuild of the examples shows the same instant.
    zeitpunkt_ = Jetzt();

    auto* dezimal = rahmen(920, this);
    opt_Komma_ = new QRadioButton(LeseText(926), dezimal);
    opt_Punkt_ = new QRadioButton(LeseText(927), dezimal);
    auto* ld = new QVBoxLayout(dezimal);
    ld->addWidget(opt_Komma_);
    ld->addWidget(opt_Punkt_);
    ld->addStretch();

    auto* trenner = rahmen(921, this);
    auto* lt = new QVBoxLayout(trenner);
    auto* trennerGruppe = new QButtonGroup(this);
    const int trennerTexte[4] = {926, 922, 925, 923}; // 0 comma, 1 tab, 2 semicolon, 3 blank
    for (int i = 0; i < 4; ++i) {
        opt_Trenner_[i] = new QRadioButton(LeseText(trennerTexte[i]), trenner);
        // The group id is the array index, the same number Auswahl stores as Spaltentrenner.
        trennerGruppe->addButton(opt_Trenner_[i], i);
        lt->addWidget(opt_Trenner_[i]);
    }
    // idToggled also fires for the button switched off; only the one switched on rebuilds the
    // examples.
    connect(trennerGruppe, &QButtonGroup::idToggled, this, [this](int, bool an) {
        if (an) beispieleZeigen();
    });

    auto* ende = rahmen(924, this);
    chk_CR_ = new QCheckBox(QStringLiteral("CR"), ende);
    chk_LF_ = new QCheckBox(QStringLiteral("LF"), ende);
    auto* le = new QVBoxLayout(ende);
    le->addWidget(chk_CR_);
    le->addWidget(chk_LF_);
    le->addStretch();

    auto* datum = rahmen(928, this);
    opt_DatumUnix_ = new QRadioButton(LeseText(929) + QStringLiteral(", Unix"), datum);
    opt_DatumText_ = new QRadioButton(LeseText(929), datum);
    opt_DatumZahl_ = new QRadioButton(LeseText(930), datum);
    lbl_BeispielUnix_ = new QLabel(datum);
    lbl_BeispielText_ = new QLabel(datum);
    lbl_BeispielZahl_ = new QLabel(datum);
    opt_DatumIsoVersatz_ = new QRadioButton(LeseText(1956), datum);
    opt_DatumIsoUtc_ = new QRadioButton(LeseText(1957), datum);
    opt_DatumIsoVersatz_->setObjectName(QStringLiteral("opt_DatumIsoVersatz"));
    opt_DatumIsoUtc_->setObjectName(QStringLiteral("opt_DatumIsoUtc"));
    lbl_BeispielIsoVersatz_ = new QLabel(datum);
    lbl_BeispielIsoUtc_ = new QLabel(datum);
    lbl_Zeitzone_ = new QLabel(LeseText(1952) + QStringLiteral(": ") + ZeitzonenName(), datum);
    lbl_Zeitzone_->setObjectName(QStringLiteral("lbl_Zeitzone"));
    // Plain text with preserved blanks keeps the quotes and the eight-blank tab example as
    // written, in a fixed-width face.
    for (QLabel* l : {lbl_BeispielUnix_, lbl_BeispielText_, lbl_BeispielZahl_, lbl_BeispielIsoVersatz_, lbl_BeispielIsoUtc_}) {
        l->setTextFormat(Qt::PlainText);
        l->setStyleSheet(QStringLiteral("font-family: monospace; white-space: pre;"));
    }
    auto* lg = new QGridLayout(datum);
    lg->addWidget(opt_DatumUnix_, 0, 0);
    lg->addWidget(lbl_BeispielUnix_, 0, 1);
    lg->addWidget(opt_DatumText_, 1, 0);
    lg->addWidget(lbl_BeispielText_, 1, 1);
    lg->addWidget(opt_DatumZahl_, 2, 0);
    lg->addWidget(lbl_BeispielZahl_, 2, 1);
    lg->addWidget(opt_DatumIsoVersatz_, 3, 0);
    lg->addWidget(lbl_BeispielIsoVersatz_, 3, 1);
    lg->addWidget(opt_DatumIsoUtc_, 4, 0);
    lg->addWidget(lbl_BeispielIsoUtc_, 4, 1);
    lg->addWidget(lbl_Zeitzone_, 5, 0, 1, 2);
    // Column 1 takes the spare width, so the example labels widen while the radio buttons stay
    // compact.
    lg->setColumnStretch(1, 1);

    // Spreadsheets that guess the character set need the mark to show "°C" and accented letters.
    chk_BOM_ = new QCheckBox(LeseText(1200), this);
    chk_BOM_->setObjectName(QStringLiteral("chk_BOM"));
    chk_BOM_->setToolTip(LeseText(1201));

    auto* knoepfe = new QDialogButtonBox(this);
    QPushButton* btn_OK = knoepfe->addButton(LeseText(200), QDialogButtonBox::AcceptRole);
    QPushButton* btn_Abbrechen = knoepfe->addButton(LeseText(201), QDialogButtonBox::RejectRole);
    btn_OK->setObjectName(QStringLiteral("btn_OK"));
    btn_Abbrechen->setObjectName(QStringLiteral("btn_Cancel"));
    btn_OK->setDefault(true);
    // OK goes through ok rather than straight to accept, so the settings are stored before the
    // dialog closes.
    connect(btn_OK, &QPushButton::clicked, this, &frm_ConfigExport::ok);
    connect(btn_Abbrechen, &QPushButton::clicked, this, &QDialog::reject);

    auto* oben = new QHBoxLayout;
    oben->addWidget(dezimal);
    oben->addWidget(trenner);
    oben->addWidget(ende);
    auto* haupt = new QVBoxLayout(this);
    haupt->addLayout(oben);
    haupt->addWidget(datum);
    haupt->addWidget(chk_BOM_);
    haupt->addWidget(knoepfe);

    // Controls from the stored settings.
    const ExportEinstellungen e = ExportEinstellungenLesen();
    (e.Dezimalpunkt == 1 ? opt_Komma_ : opt_Punkt_)->setChecked(true);
    // A stored divider outside 0..3 checks index 2; for example, a stored 7 selects index 2.
    opt_Trenner_[e.Spaltentrenner >= 0 && e.Spaltentrenner <= 3 ? e.Spaltentrenner : 2]->setChecked(true);
    // Zeilenende is a bit set, 1 for CR and 2 for LF: 3 checks both boxes and 0 checks neither.
    chk_CR_->setChecked(e.Zeilenende & 1);
    chk_LF_->setChecked(e.Zeilenende & 2);
    // Any non-zero value checks the box; Auswahl writes -1 back.
    chk_BOM_->setChecked(e.BOM != 0);
    // The ISO choices take precedence, then Unix, then text, then number. For example,
    // DatumsformatIso 0 with DatumsformatUnix -1 selects Unix, whatever Datumsformat holds.
    if (e.DatumsformatIso == 1)
        opt_DatumIsoVersatz_->setChecked(true);
    else if (e.DatumsformatIso == 2)
        opt_DatumIsoUtc_->setChecked(true);
    else if (e.DatumsformatUnix == -1)
        opt_DatumUnix_->setChecked(true);
    else if (e.Datumsformat == -1)
        opt_DatumText_->setChecked(true);
    else
        opt_DatumZahl_->setChecked(true);
    // Connected after the stored state is applied, so the examples are built once below. The two
    // decimal buttons share a parent and exclude each other, so opt_Komma_ toggles on either
    // choice.
    connect(opt_Komma_, &QRadioButton::toggled, this, &frm_ConfigExport::beispieleZeigen);
    beispieleZeigen();
}

void frm_ConfigExport::TitelSetzen(const QString& fensterTitel) {
    setWindowTitle(OhneKuerzel(LeseText(4)) + QStringLiteral(": ") + fensterTitel);
}

ExportEinstellungen frm_ConfigExport::Auswahl() const {
    ExportEinstellungen e;
    // With no divider checked, Spaltentrenner keeps the default ExportEinstellungen gives it.
    for (int i = 0; i < 4; ++i)
        if (opt_Trenner_[i]->isChecked()) e.Spaltentrenner = i;
    // 1 means comma and 2 means point, the coding the constructor reads.
    e.Dezimalpunkt = opt_Komma_->isChecked() ? 1 : 2;
    e.Zeilenende = (chk_CR_->isChecked() ? 1 : 0) + (chk_LF_->isChecked() ? 2 : 0);
    // A chosen flag is stored as -1 and an unchosen one as 0; an ISO choice leaves both at 0 and
    // is carried by DatumsformatIso alone.
    e.Datumsformat = opt_DatumText_->isChecked() ? -1 : 0;
    e.DatumsformatUnix = opt_DatumUnix_->isChecked() ? -1 : 0;
    e.BOM = chk_BOM_->isChecked() ? -1 : 0;
    // 1 is ISO with offset, 2 is ISO in UTC, and 0 means neither.
    e.DatumsformatIso = opt_DatumIsoVersatz_->isChecked() ? 1 : opt_DatumIsoUtc_->isChecked() ? 2 : 0;
    return e;
}

void frm_ConfigExport::beispieleZeigen() {
    // The examples follow the controls as they are now, not the stored settings.
    const ExportEinstellungen e = Auswahl();
    const QDateTime t = DatumZeitAusSerial(zeitpunkt_);
    lbl_BeispielUnix_->setText(u'"' + t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u'"');
    // The tab divider, index 1, appears in the example as eight blanks; any other divider shows
    // its character from TrennerZeichen.
    const QString trenner = e.Spaltentrenner == 1
                                ? QString(8, u' ')
                                : QString(QChar::fromLatin1(TrennerZeichen(e.Spaltentrenner)));
    lbl_BeispielText_->setText(u'"' + DatumText(zeitpunkt_) + u'"' + trenner + u'"' + ZeitText(zeitpunkt_) +
                               u'"');
    lbl_BeispielZahl_->setText(ExportZahlText(zeitpunkt_, e.Dezimalpunkt == 1 ? ',' : '.').trimmed());
    // Both ISO examples start from the value OrtszeitZuNormalzeit makes of the moment, while the
    // other examples use the moment unchanged.
    const double logger = OrtszeitZuNormalzeit(zeitpunkt_);
    lbl_BeispielIsoVersatz_->setText(u'"' + IsoMitVersatz(logger) + u'"');
    lbl_BeispielIsoUtc_->setText(u'"' + IsoUtc(logger) + u'"');
}

void frm_ConfigExport::ok() {
    // A store that cannot be written has shown its message; the choice still holds for this export.
    ExportEinstellungenSpeichern(Auswahl());
    // Set before accept, so a caller reading it after the dialog returns sees true.
    Bestaetigt = true;
    accept();
}

} // namespace kv
