#include "bus/ui/VerbindungsEditor.h"

#include "bus/ui/ConnTexte.h"
#include "shell/core/Texte.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kv {

QString UmsetzerText(int basis, int typ) {
    switch (typ) {
    case UmsetzerSX2000:
        return QStringLiteral("SX2000");
    case UmsetzerSX3000:
        return QStringLiteral("SX3000");
    case UmsetzerSXW2:
        return QStringLiteral("SXW2");
    case UmsetzerEinzellogger:
        return ConnTextIn(basis, CT_Einzellogger);
    default:
        return ConnTextIn(basis, CT_UmsetzerTyp).arg(typ);
    }
}

QString PortText(int basis, const QString& port) {
    switch (PortArtVon(port)) {
    case PortArt::ComNummer:
        return ConnTextIn(basis, CT_ComPort) + u' ' + port;
    case PortArt::Demo:
        return ConnTextIn(basis, CT_DemoBus);
    case PortArt::Simulator:
        return ConnTextIn(basis, CT_Simulator) + QStringLiteral(": ") + port.mid(kSimPraefix.size());
    default:
        return port; // a device node, or a stored text that needs repair: shown as it is
    }
}

VerbindungsEditor::VerbindungsEditor(int basis, const Verbindung& start, bool neu, Pruefung pruefung,
                                     QWidget* parent)
    : QDialog(parent), basis_(basis), pruefung_(std::move(pruefung)) {
    setWindowTitle(ConnTextIn(basis, neu ? CT_NeueVerbindung : CT_VerbindungBearbeiten));

    name_ = new QLineEdit;
    name_->setObjectName(QStringLiteral("txb_Name"));
    name_->setMaxLength(200);

    portArt_ = new QComboBox;
    portArt_->setObjectName(QStringLiteral("cmb_PortArt"));
    portArt_->addItem(ConnTextIn(basis, CT_ComPort));
    portArt_->addItem(ConnTextIn(basis, CT_Geraetedatei));
    portArt_->addItem(ConnTextIn(basis, CT_DemoBus));
    // Simulator scenarios are set up by tools, not typed by people; offered only to keep one.
    if (PortArtVon(start.Port) == PortArt::Simulator) portArt_->addItem(ConnTextIn(basis, CT_Simulator));

    com_ = new QSpinBox;
    com_->setObjectName(QStringLiteral("spn_Com"));
    com_->setRange(kMinCom, kMaxCom);
    geraet_ = new QComboBox;
    geraet_->setObjectName(QStringLiteral("cmb_Geraet"));
    geraet_->setEditable(true);
    geraet_->setInsertPolicy(QComboBox::NoInsert);
    for (const QSerialPortInfo& p : QSerialPortInfo::availablePorts())
        if (p.systemLocation().startsWith(u'/')) geraet_->addItem(p.systemLocation());
    geraet_->setMinimumContentsLength(16);
    simulator_ = new QLineEdit;
    simulator_->setObjectName(QStringLiteral("txb_Simulator"));
    portSeiten_ = new QStackedWidget;
    portSeiten_->addWidget(com_);
    portSeiten_->addWidget(geraet_);
    portSeiten_->addWidget(new QWidget); // the demo bus needs no further entry
    portSeiten_->addWidget(simulator_);
    auto* portZeile = new QHBoxLayout;
    portZeile->addWidget(portArt_);
    portZeile->addWidget(portSeiten_, 1);

    umsetzer_ = new QComboBox;
    umsetzer_->setObjectName(QStringLiteral("cmb_Umsetzer"));
    for (int typ : BekannteUmsetzer())
        umsetzer_->addItem(UmsetzerText(basis, typ), typ);
    if (!UmsetzerBekannt(start.Umsetzer))
        umsetzer_->addItem(UmsetzerText(basis, start.Umsetzer), start.Umsetzer);

    // Wider than allowed on purpose: an entry out of range gets a message that names the limits.
    verzoegerung_ = new QSpinBox;
    verzoegerung_->setObjectName(QStringLiteral("spn_Verzoegerung"));
    verzoegerung_->setRange(0, 999999);
    verzoegerung_->setSuffix(u' ' + ConnTextIn(basis, CT_Millisekunden));

    modem_ = new QGroupBox(ConnTextIn(basis, CT_Waehlverbindung));
    modem_->setObjectName(QStringLiteral("grp_Modem"));
    modem_->setCheckable(true);
    init_ = new QLineEdit;
    init_->setObjectName(QStringLiteral("txb_Init"));
    rufnummer_ = new QLineEdit;
    rufnummer_->setObjectName(QStringLiteral("txb_Rufnummer"));
    autoTrennen_ = new QCheckBox(LeseTextIn(basis, 409).trimmed());
    autoTrennen_->setObjectName(QStringLiteral("chk_AutoTrennen"));
    minuten_ = new QSpinBox;
    minuten_->setObjectName(QStringLiteral("spn_Minuten"));
    minuten_->setRange(0, 99999);
    minuten_->setSuffix(u' ' + LeseTextIn(basis, 871));
    auto* trennZeile = new QHBoxLayout;
    trennZeile->addWidget(autoTrennen_);
    trennZeile->addWidget(minuten_);
    trennZeile->addStretch(1);
    auto* modemForm = new QFormLayout(modem_);
    modemForm->addRow(ConnTextIn(basis, CT_Rufnummer), rufnummer_);
    modemForm->addRow(ConnTextIn(basis, CT_InitString), init_);
    modemForm->addRow(trennZeile);
    connect(autoTrennen_, &QCheckBox::toggled, minuten_, &QWidget::setEnabled);

    auto* form = new QFormLayout;
    form->addRow(LeseTextIn(basis, 934), name_);
    form->addRow(LeseTextIn(basis, 932), portZeile);
    form->addRow(LeseTextIn(basis, 933), umsetzer_);
    form->addRow(ConnTextIn(basis, CT_Zusatzverzoegerung), verzoegerung_);

    auto* knoepfe = new QDialogButtonBox;
    auto* ok = knoepfe->addButton(LeseTextIn(basis, 200), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btn_Ok"));
    ok->setDefault(true);
    auto* abbrechen = knoepfe->addButton(LeseTextIn(basis, 201), QDialogButtonBox::RejectRole);
    abbrechen->setObjectName(QStringLiteral("btn_Abbrechen"));
    connect(ok, &QPushButton::clicked, this, &VerbindungsEditor::okGedrueckt);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);

    auto* haupt = new QVBoxLayout(this);
    haupt->addLayout(form);
    haupt->addWidget(modem_);
    haupt->addStretch(1);
    haupt->addWidget(knoepfe);

    connect(portArt_, &QComboBox::currentIndexChanged, this, &VerbindungsEditor::portArtGewaehlt);
    eintragen(start);
    setMinimumWidth(460);
}

void VerbindungsEditor::eintragen(const Verbindung& v) {
    name_->setText(v.Name);
    int wahl = WahlCom;
    switch (PortArtVon(v.Port)) {
    case PortArt::ComNummer:
        com_->setValue(ComNummer(v.Port));
        break;
    case PortArt::Demo:
        wahl = WahlDemo;
        break;
    case PortArt::Simulator:
        wahl = WahlSimulator;
        simulator_->setText(v.Port.mid(kSimPraefix.size()));
        break;
    case PortArt::Geraetedatei:
    case PortArt::Ungueltig:
        // A text that needs repair is shown where it can be edited, not thrown away.
        wahl = WahlGeraet;
        geraet_->setCurrentText(v.Port);
        break;
    }
    portArt_->setCurrentIndex(wahl);
    portArtGewaehlt(wahl);
    umsetzer_->setCurrentIndex(std::max(0, umsetzer_->findData(v.Umsetzer)));
    verzoegerung_->setValue(v.Zusatzverzoegerung);
    modem_->setChecked(v.IstModem);
    init_->setText(v.InitString);
    rufnummer_->setText(v.Rufnummer);
    autoTrennen_->setChecked(v.AutomatischTrennen);
    minuten_->setValue(v.TrennMinuten);
    minuten_->setEnabled(v.AutomatischTrennen);
}

void VerbindungsEditor::portArtGewaehlt(int i) {
    portSeiten_->setCurrentIndex(std::clamp(i, 0, 3));
}

Verbindung VerbindungsEditor::Eingabe() const {
    Verbindung v;
    v.Name = name_->text();
    switch (portArt_->currentIndex()) {
    case WahlCom:
        v.Port = QString::number(com_->value());
        break;
    case WahlGeraet:
        v.Port = geraet_->currentText();
        break;
    case WahlDemo:
        v.Port = kDemoPort;
        break;
    case WahlSimulator:
        v.Port = kSimPraefix + simulator_->text();
        break;
    }
    v.Umsetzer = umsetzer_->currentData().toInt();
    v.Zusatzverzoegerung = verzoegerung_->value();
    v.IstModem = modem_->isChecked();
    v.InitString = init_->text();
    v.Rufnummer = rufnummer_->text();
    v.AutomatischTrennen = autoTrennen_->isChecked();
    v.TrennMinuten = minuten_->value();
    return v;
}

void VerbindungsEditor::okGedrueckt() {
    const Verbindung v = Eingabe();
    if (!pruefung_ || pruefung_(v)) {
        accept();
        return;
    }
    // The check has told the person what is wrong; put the cursor where it can be put right.
    // (Only the caller knows the other names, so a refusal without a field of its own is the name.)
    QWidget* feld = name_;
    switch (VerbindungPruefen(VerbindungNormalisieren(v), {})) {
    case VerbindungsFehler::PortUngueltig:
        feld = portArt_->currentIndex() == WahlSimulator ? static_cast<QWidget*>(simulator_) : geraet_;
        break;
    case VerbindungsFehler::UmsetzerUngueltig:
        feld = umsetzer_;
        break;
    case VerbindungsFehler::VerzoegerungUngueltig:
        feld = verzoegerung_;
        break;
    case VerbindungsFehler::RufnummerFehlt:
        feld = rufnummer_;
        break;
    case VerbindungsFehler::MinutenUngueltig:
        feld = minuten_;
        break;
    default:
        break;
    }
    feld->setFocus();
    if (auto* zeile = qobject_cast<QLineEdit*>(feld))
        zeile->selectAll();
    else if (auto* zahl = qobject_cast<QSpinBox*>(feld))
        zahl->selectAll();
}

} // namespace kv
