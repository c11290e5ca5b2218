/*
 * Edits the input configuration of a standard-signal logger: the caller fills the cfg_ fields,
 * ZeigeKonfiguration puts them into the widgets, and each widget's signal runs a write procedure
 * that sends one bus command to cfg_Adresse. A write that antwort accepts updates the matching
 * cfg_ field and sets cfg_Changed; every procedure then shows the stored value again, so a refused
 * entry snaps back. While ZeigeKonfiguration fills the widgets, zeigt_ is set so that filling
 * writes nothing.
 */
#include "device/ui/frm_ConfigVTrak.h"

#include "bus/transaktion/SENTRAX_Deklarationen.h"
#include "data/LoggerDaten.h"
#include "device/Geraet.h"
#include "device/LoggerEinstellungen.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

namespace {
// The decimal-point patterns; the list index is the number of decimal places.
const char* const kDezimalmuster[] = {"XXXX", "XXX.X", "XX.XX", "X.XXX"};
// Unit and measuring-type codes tried when the lists are filled: 0 to 255.
constexpr int kCodes = 256;
} // namespace

std::function<int(frm_ConfigVTrak&)>& frm_ConfigVTrak::Zeigen() {
    // By default the dialog runs modally with exec and its result code is returned; replacing the
    // stored function changes how the dialog is shown.
    static std::function<int(frm_ConfigVTrak&)> z = [](frm_ConfigVTrak& d) { return d.exec(); };
    return z;
}

frm_ConfigVTrak::frm_ConfigVTrak(QWidget* eltern) : QDialog(eltern) {
    setObjectName(QStringLiteral("frm_ConfigVTrak"));
    setWindowTitle(LeseText(233));
    auto* raster = new QGridLayout;
    cDp_ = new QLabel(LeseText(920));
    dp_ = new QComboBox;
    dp_->setObjectName(QStringLiteral("cmb_Dezimalpunkt"));
    cVon_ = new QLabel(LeseText(862) + u' ' + LeseText(938));
    von_ = new QLineEdit;
    von_->setObjectName(QStringLiteral("txb_AnzeigeVon"));
    gleichVon_ = new QLabel;
    cBis_ = new QLabel(LeseText(862) + u' ' + LeseText(937));
    bis_ = new QLineEdit;
    bis_->setObjectName(QStringLiteral("txb_AnzeigeBis"));
    gleichBis_ = new QLabel;
    cEinheit_ = new QLabel(LeseText(990));
    einheit_ = new QComboBox;
    einheit_->setObjectName(QStringLiteral("cmb_Einheit"));
    cMessart_ = new QLabel(LeseText(865));
    messart_ = new QComboBox;
    messart_->setObjectName(QStringLiteral("cmb_Messart"));
    int z = 0;
    raster->addWidget(cDp_, z, 0);
    raster->addWidget(dp_, z++, 1);
    raster->addWidget(cVon_, z, 0);
    raster->addWidget(von_, z, 1);
    raster->addWidget(gleichVon_, z++, 2);
    raster->addWidget(cBis_, z, 0);
    raster->addWidget(bis_, z, 1);
    raster->addWidget(gleichBis_, z++, 2);
    raster->addWidget(cEinheit_, z, 0);
    raster->addWidget(einheit_, z++, 1);
    raster->addWidget(cMessart_, z, 0);
    raster->addWidget(messart_, z++, 1);
    raster->setColumnStretch(1, 1);
    ok_ = new QPushButton(LeseText(200));
    ok_->setObjectName(QStringLiteral("btn_Ok"));
    // Without auto-default the button is not pressed by Enter in a range field, where Enter only
    // finishes the edit.
    ok_->setAutoDefault(false);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(ok_);
    auto* haupt = new QVBoxLayout(this);
    haupt->addLayout(raster);
    haupt->addSpacing(8);
    haupt->addLayout(knoepfe);

    // Four patterns for 0 to 3 decimal places; the item index is the count DezimalpunktSchreiben
    // sends.
    for (const char* m : kDezimalmuster) dp_->addItem(QString::fromLatin1(m));
    // activated fires only on a user's choice, not on setCurrentIndex, so filling the lists does
    // not reach the write procedures.
    connect(dp_, &QComboBox::activated, this, [this] { DezimalpunktSchreiben(); });
    connect(einheit_, &QComboBox::activated, this, [this] { EinheitSchreiben(); });
    connect(messart_, &QComboBox::activated, this, [this] { MessartSchreiben(); });
    connect(von_, &QLineEdit::editingFinished, this, [this] { AnzeigeMinSchreiben(); });
    connect(bis_, &QLineEdit::editingFinished, this, [this] { AnzeigeMaxSchreiben(); });
    connect(ok_, &QPushButton::clicked, this, [this] {
        // A range typed but not yet confirmed is written before the dialog closes.
        AnzeigeMinSchreiben();
        AnzeigeMaxSchreiben();
        accept();
    });
}

void frm_ConfigVTrak::ZeigeKonfiguration() {
    zeigt_ = true;
    // Clamped to the four patterns, so a decimal count outside 0 to 3 shows the nearest pattern.
    dp_->setCurrentIndex(std::clamp(cfg_AnzDP, 0, 3));
    von_->setText(ZahlMitStellen(cfg_AnzMin, cfg_AnzDP));
    bis_->setText(ZahlMitStellen(cfg_AnzMax, cfg_AnzDP));
    // Each caption beside a range field shows the matching end of the measuring range with the
    // measuring decimals and unit.
    auto gleich = [this](double wert) {
        return u'(' + LeseText(620) + u' ' + ZahlMitStellen(wert, cfg_MessDP) + u' ' + cfg_MessEinheit + u')';
    };
    gleichVon_->setText(gleich(cfg_MessMin));
    gleichBis_->setText(gleich(cfg_MessMax));
    auto fuellen = [](QComboBox* c, const std::function<QString(int)>& text, int gewaehlt) {
        c->clear();
        for (int code = 0; code < kCodes; ++code) {
            const QString t = text(code);
            // Codes without a text, or with the placeholder "?", get no entry; each entry keeps
            // its code as item data.
            if (t.isEmpty() || t == QStringLiteral("?")) continue;
            c->addItem(t, code);
        }
        // A chosen code without an entry leaves the list with no selection (index -1), which the
        // write procedures then ignore.
        c->setCurrentIndex(c->findData(gewaehlt));
    };
    fuellen(einheit_, [](int c) { return EinheitText(c); }, cfg_AnzEinheit);
    fuellen(messart_, [](int c) { return MessartText(c); }, cfg_AnzMessart);
    zeigt_ = false;
}

bool frm_ConfigVTrak::antwort(int status, const char* zusatz) {
    // kAngepasst is told as information and still counts as success, so the caller takes the
    // value.
    if (status == kAngepasst) {
        Meldung(LeseText(776), MB_ICONINFORMATION, windowTitle());
        return true;
    }
    if (status < 0) {
        Meldung(BusFehlertext(status), MB_ICONWARNING, windowTitle() + QString::fromLatin1(zusatz));
        return false;
    }
    return true;
}

void frm_ConfigVTrak::DezimalpunktSchreiben() {
    // The index equals the number of decimal places, so choosing the current count, or no item,
    // sends nothing.
    if (zeigt_ || dp_->currentIndex() < 0 || dp_->currentIndex() == cfg_AnzDP) return;
    qint16 k = 0;
    double w = 0;
    qint32 z = dp_->currentIndex();
    const int r = BusBefehl(cfg_Adresse, befehl::DezimalpunktSetzen, k, w, z);
    if (antwort(r, " pEdit_AlarmMin")) {
        cfg_Changed = true;
        cfg_AnzDP = z;
        // The logger scales its display range to the new decimal places.
        qint32 zz = 0;
        // Each end is read back into w; a failed read keeps the previous value in cfg_AnzMin or
        // cfg_AnzMax.
        if (BusBefehl(cfg_Adresse, befehl::AnzeigeMin, k, w, zz) == 0) cfg_AnzMin = w;
        if (BusBefehl(cfg_Adresse, befehl::AnzeigeMax, k, w, zz) == 0) cfg_AnzMax = w;
    }
    // Refilling shows the rescaled range, or the old pattern again when the logger refused.
    ZeigeKonfiguration();
}

void frm_ConfigVTrak::AnzeigeMinSchreiben() {
    double v = 0;
    // An entry that does not parse, or equals the stored minimum, writes nothing; an unparsed text
    // stays in the field as typed.
    if (zeigt_ || !ZahlAusEingabe(von_->text(), v) || v == cfg_AnzMin) return;
    qint16 k = 0;
    qint32 z = 0;
    if (antwort(BusBefehl(cfg_Adresse, befehl::AnzeigeMinSetzen, k, v, z), " pEdit_AnzMin")) {
        cfg_AnzMin = v;
        cfg_Changed = true;
    }
    // The field is rewritten from cfg_AnzMin with cfg_AnzDP decimals, so a refused value reverts
    // and an accepted one appears in the logger's format.
    von_->setText(ZahlMitStellen(cfg_AnzMin, cfg_AnzDP));
}

void frm_ConfigVTrak::AnzeigeMaxSchreiben() {
    double v = 0;
    // Same rules as the minimum: an unparsed or unchanged entry writes nothing.
    if (zeigt_ || !ZahlAusEingabe(bis_->text(), v) || v == cfg_AnzMax) return;
    qint16 k = 0;
    qint32 z = 0;
    if (antwort(BusBefehl(cfg_Adresse, befehl::AnzeigeMaxSetzen, k, v, z), " pEdit_AnzMax")) {
        cfg_AnzMax = v;
        cfg_Changed = true;
    }
    bis_->setText(ZahlMitStellen(cfg_AnzMax, cfg_AnzDP));
}

void frm_ConfigVTrak::EinheitSchreiben() {
    if (zeigt_ || einheit_->currentIndex() < 0) return;
    // The code comes from the item data, not the list index: skipped codes make the two differ,
    // e.g. with code 1 skipped the entry at index 1 holds code 2.
    qint32 code = einheit_->currentData().toInt();
    if (code == cfg_AnzEinheit) return;
    qint16 k = 0;
    double w = 0;
    if (antwort(BusBefehl(cfg_Adresse, befehl::EinheitSetzen, k, w, code), " pEdit_AnzEinheit")) {
        cfg_AnzEinheit = code;
        cfg_Changed = true;
    }
    // Refilling selects the stored code's entry again when the logger refused.
    ZeigeKonfiguration();
}

void frm_ConfigVTrak::MessartSchreiben() {
    if (zeigt_ || messart_->currentIndex() < 0) return;
    qint32 code = messart_->currentData().toInt();
    // As for the unit, the code comes from the item data and an unchanged choice sends nothing.
    if (code == cfg_AnzMessart) return;
    qint16 k = 0;
    double w = 0;
    if (antwort(BusBefehl(cfg_Adresse, befehl::MessartSetzen, k, w, code), " pEdit_AnzMessart")) {
        cfg_AnzMessart = code;
        cfg_Changed = true;
    }
    ZeigeKonfiguration();
}

} // namespace kv
