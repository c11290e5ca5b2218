/*
 * Provides the dialog for adding or editing one connection, plus helpers that list the computer's
 * serial ports and turn ports and converter types into display text. The constructor builds the
 * fields, snapshots the available ports in ports_ and fills the fields from the start record
 * through eintragen. The port-kind combo selects a page of portSeiten_, and portHinweisZeigen
 * describes the entry against the port snapshot. On OK, Eingabe builds a record from the fields
 * and the caller's check decides; on refusal the dialog stays open and focuses the field the
 * shared validation blames.
 */
#include "bus/ui/VerbindungsEditor.h"

#include "bus/sentrax/Sentrax.h"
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
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kv {

namespace {

// Reads the number from a COM name, ignoring case, with one to three digits and no leading zero:
// "com12" gives 12, while "COM0", "COM1234" or "/dev/ttyS0" give 0, meaning not a COM name.
int comAusName(const QString& name) {
    static const QRegularExpression com(QStringLiteral("^COM([1-9][0-9]{0,2})$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = com.match(name);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QString portZeile(const SeriellerPort& p) {
    // An en dash joins the name and its description; without a description only the name shows.
    return p.beschreibung.isEmpty() ? p.name : p.name + QStringLiteral(" \u2013 ") + p.beschreibung;
}

} // namespace

QList<SeriellerPort> VorhandenePorts() {
    QList<SeriellerPort> ports;
    for (const QSerialPortInfo& i : QSerialPortInfo::availablePorts()) {
        QString beschreibung = i.description().trimmed();
        // The manufacturer is added in parentheses unless the description already contains it, and
        // stands alone when there is no description.
        if (!i.manufacturer().trimmed().isEmpty() && !beschreibung.contains(i.manufacturer().trimmed()))
            beschreibung = beschreibung.isEmpty() ? i.manufacturer().trimmed()
                                                  : beschreibung + QStringLiteral(" (") + i.manufacturer().trimmed() + u')';
        // A port whose system location is an absolute path is named by that path (a device node on
        // Unix); otherwise the short port name, such as COM3, is used.
        ports.append({i.systemLocation().startsWith(u'/') ? i.systemLocation() : i.portName(), beschreibung});
    }
    std::sort(ports.begin(), ports.end(), [](const SeriellerPort& a, const SeriellerPort& b) {
        // USB adapters first: they are what people plug converters into today.
        const bool ua = !a.beschreibung.isEmpty(), ub = !b.beschreibung.isEmpty();
        if (ua != ub) return ua;
        const int ca = comAusName(a.name), cb = comAusName(b.name);
        // Two COM names compare by number, so COM2 sorts before COM10; any other pair compares as
        // text.
        if (ca && cb) return ca < cb;
        return a.name < b.name;
    });
    return ports;
}

// Turns a listed port name into the stored port text: "COM3" becomes "3", a device path stays as
// it is, and surrounding blanks are removed.
QString PortTextFuer(const QString& listenName) {
    const QString t = listenName.trimmed();
    const int n = comAusName(t);
    return n ? QString::number(n) : t;
}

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
        // A type outside the known ones is shown with its number, so a stored unknown type stays
        // recognizable.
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
        // The simulator prefix is stripped so only the scenario name shows.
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
    // Typed text stays only as the current text and is not added as a new list entry.
    geraet_->setInsertPolicy(QComboBox::NoInsert);
    // This snapshot is what the hint and Eingabe compare against later; ports plugged in while the
    // dialog is open are not listed.
    ports_ = VorhandenePorts();
    const QList<SeriellerPort>& ports = ports_;
    for (const SeriellerPort& p : ports) {
        geraet_->addItem(p.name);
        geraet_->setItemData(geraet_->count() - 1, portZeile(p), Qt::ToolTipRole);
    }
    geraet_->setMinimumContentsLength(16);
    geraet_->lineEdit()->setPlaceholderText(ports.isEmpty() ? LeseTextIn(basis, 1364) : QString());
    portHinweis_ = new QLabel;
    portHinweis_->setObjectName(QStringLiteral("lbl_PortHinweis"));
    portHinweis_->setWordWrap(true);
    portHinweis_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    simulator_ = new QLineEdit;
    simulator_->setObjectName(QStringLiteral("txb_Simulator"));
    // The pages are added in the same order as the kinds in portArt_, because portArtGewaehlt uses
    // the combo index as the page index.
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
    // A stored type that is not among the known ones gets an extra entry, so editing such a
    // connection keeps its type instead of falling back to the first entry.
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
    // The minutes field is usable only while automatic disconnect is ticked; eintragen sets the
    // starting state itself, since toggled fires only on a change.
    connect(autoTrennen_, &QCheckBox::toggled, minuten_, &QWidget::setEnabled);

    auto* form = new QFormLayout;
    form->addRow(LeseTextIn(basis, 934), name_);
    form->addRow(LeseTextIn(basis, 932), portZeile);
    form->addRow(QString(), portHinweis_);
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

    // These connections are made before eintragen, so filling in the start record already updates
    // the page and the hint.
    connect(portArt_, &QComboBox::currentIndexChanged, this, &VerbindungsEditor::portArtGewaehlt);
    connect(com_, &QSpinBox::valueChanged, this, &VerbindungsEditor::portHinweisZeigen);
    connect(geraet_, &QComboBox::currentTextChanged, this, &VerbindungsEditor::portHinweisZeigen);
    eintragen(start);
#ifndef Q_OS_WIN
    // A new connection starts on the ports this computer has: on Unix they are device nodes, and a
    // COM number would only be a guess at one of them.
    if (neu && start.Port == Verbindung{}.Port && !ports.isEmpty()) {
        portArt_->setCurrentIndex(WahlGeraet);
        geraet_->setCurrentIndex(0);
    }
#else
    // On Windows a new connection preselects the number of the first listed COM port; because of
    // the sort above, a described adapter wins over a plain port.
    if (neu && start.Port == Verbindung{}.Port)
        for (const SeriellerPort& p : ports)
            if (const int n = comAusName(p.name)) {
                com_->setValue(n);
                break;
            }
#endif
    // Called again so the hint matches the final preselection, whichever branch ran.
    portHinweisZeigen();
    ZugaenglicheNamenSetzen();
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
    // Also called directly, because setCurrentIndex signals nothing when the index does not
    // change, for example when the combo already shows the COM kind.
    portArtGewaehlt(wahl);
    // findData gives -1 for a type that is not in the combo, and max turns that into the first
    // entry.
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
    // Clamped to the four pages, so an index of -1 still selects a page.
    portSeiten_->setCurrentIndex(std::clamp(i, 0, 3));
    portHinweisZeigen();
}

void VerbindungsEditor::portHinweisZeigen() {
    if (!portHinweis_) return;
    // Says what the entry is on this computer: the device a COM number stands for, and whether
    // such a port exists (with the adapter's name).
    QString geraet;
    if (portArt_->currentIndex() == WahlCom) geraet = sentrax::PortGeraet(com_->value());
    else if (portArt_->currentIndex() == WahlGeraet) geraet = geraet_->currentText().trimmed();
    QString text;
    if (!geraet.isEmpty()) {
        // The lookup ignores case, so a typed com3 finds a listed COM3.
        const auto it = std::find_if(ports_.cbegin(), ports_.cend(), [&](const SeriellerPort& p) {
            return p.name.compare(geraet, Qt::CaseInsensitive) == 0;
        });
        // Only a COM number gets the leading sentence naming its device; a device entry shows only
        // whether it exists, or its description. Demo and simulator leave geraet empty, so the
        // hint is hidden.
        if (portArt_->currentIndex() == WahlCom) text = LeseTextIn(basis_, 1362).arg(com_->value()).arg(geraet);
        if (it == ports_.cend()) text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + LeseTextIn(basis_, 1363);
        else if (!it->beschreibung.isEmpty()) text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + it->beschreibung;
    }
    portHinweis_->setText(text);
    portHinweis_->setVisible(!text.isEmpty());
}

void VerbindungsEditor::ZugaenglicheNamenSetzen() {
    // Fields without a label of their own (the port row holds three) get their names here, so a
    // screen reader says what each one takes.
    name_->setAccessibleName(OhneKuerzel(LeseTextIn(basis_, 934)));
    portArt_->setAccessibleName(OhneKuerzel(LeseTextIn(basis_, 932)));
    com_->setAccessibleName(ConnTextIn(basis_, CT_ComPort));
    geraet_->setAccessibleName(ConnTextIn(basis_, CT_Geraetedatei));
    simulator_->setAccessibleName(ConnTextIn(basis_, CT_Simulator));
    umsetzer_->setAccessibleName(OhneKuerzel(LeseTextIn(basis_, 933)));
    verzoegerung_->setAccessibleName(ConnTextIn(basis_, CT_Zusatzverzoegerung));
    init_->setAccessibleName(ConnTextIn(basis_, CT_InitString));
    rufnummer_->setAccessibleName(ConnTextIn(basis_, CT_Rufnummer));
    minuten_->setAccessibleName(OhneKuerzel(LeseTextIn(basis_, 409)).trimmed());
    portHinweis_->setAccessibleName(LeseTextIn(basis_, 1365));
}

Verbindung VerbindungsEditor::Eingabe() const {
    Verbindung v;
    v.Name = name_->text();
    switch (portArt_->currentIndex()) {
    case WahlCom:
        v.Port = QString::number(com_->value());
        break;
    case WahlGeraet: {
        // A port picked from the list may be "COM3" on Windows: that is COM number 3. A typed or
        // stored text stays as it is, so a record that needs repair is not changed behind one's back.
        const QString t = geraet_->currentText();
        // An exact, case-sensitive match of the trimmed text decides: "COM3" or "COM3 " matching a
        // listed name becomes "3", while "com3" stays as typed.
        const bool ausListe = std::any_of(ports_.cbegin(), ports_.cend(), [&](const SeriellerPort& p) { return p.name == t.trimmed(); });
        v.Port = ausListe ? PortTextFuer(t) : t;
        break;
    }
    case WahlDemo:
        v.Port = kDemoPort;
        break;
    case WahlSimulator:
        v.Port = kSimPraefix + simulator_->text();
        break;
    }
    // Each converter entry carries its type as item data, so the number is read back rather than
    // the shown text.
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
    // Without a check function, any input is accepted.
    if (!pruefung_ || pruefung_(v)) {
        accept();
        return;
    }
    // The check has told the person what is wrong; put the cursor where it can be put right.
    // (Only the caller knows the other names, so a refusal without a field of its own is the name.)
    QWidget* feld = name_;
    // The record is normalized and checked again only to learn which field failed; any result
    // without a case below leaves the name field chosen.
    switch (VerbindungPruefen(VerbindungNormalisieren(v), {})) {
    case VerbindungsFehler::PortUngueltig:
        // A bad port puts focus on the simulator field when that page is chosen, and on the device
        // box otherwise.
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
    // Selecting the whole entry lets the person type a new value over it.
    if (auto* zeile = qobject_cast<QLineEdit*>(feld))
        zeile->selectAll();
    else if (auto* zahl = qobject_cast<QSpinBox*>(feld))
        zahl->selectAll();
}

} // namespace kv
