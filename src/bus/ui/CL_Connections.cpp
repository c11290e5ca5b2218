/*
 * Shows the stored connections as a three-column list (name, interface with the dialled number for
 * modem entries, converter) beside New, Edit and Delete buttons that are visible only in configure
 * mode. fuellen rebuilds the rows from liste_ and reselects one, and every selection change
 * outside fuellen is remembered through GewaehlteVerbindungSchreiben. Edits run through
 * VerbindungsEditor, which hands each confirmed entry to Uebernehmen; Uebernehmen and Loeschen
 * refill the list and emit Geaendert together with Umbenannt or Geloescht. In connect mode Enter
 * or activating a row emits Gewaehlt instead. The password methods read, store and remove the
 * secret under the name Name() gives.
 */
#include "bus/ui/CL_Connections.h"

#include "bus/ui/ConnTexte.h"
#include "bus/ui/VerbindungsEditor.h"
#include "bus/verbindungen/VerbindungsSpeicher.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kv {

namespace {

// Column indices for the resize modes, the tooltip and the width check in spaltenAnpassen.
enum Spalte { SpalteName = 0, SpalteSchnittstelle = 1, SpalteUmsetzer = 2 };

// Turns a validation failure of the list into a message in language `basis`, filling in the name
// or the allowed limits; Keiner yields an empty text.
QString fehlerText(int basis, VerbindungsFehler f, const Verbindung& v) {
    switch (f) {
    case VerbindungsFehler::NameLeer:
        return LeseTextIn(basis, 811);
    case VerbindungsFehler::NameDoppelt:
        return ConnTextIn(basis, CT_NameDoppelt).arg(v.Name);
    case VerbindungsFehler::PortUngueltig:
        return ConnTextIn(basis, CT_PortUngueltig).arg(kMaxCom);
    case VerbindungsFehler::UmsetzerUngueltig:
        return ConnTextIn(basis, CT_UmsetzerUngueltig);
    case VerbindungsFehler::RufnummerFehlt:
        return ConnTextIn(basis, CT_RufnummerFehlt);
    case VerbindungsFehler::VerzoegerungUngueltig:
        return ConnTextIn(basis, CT_VerzoegerungUngueltig).arg(kMaxZusatzverzoegerung);
    case VerbindungsFehler::MinutenUngueltig:
        return ConnTextIn(basis, CT_MinutenUngueltig).arg(kMinTrennMinuten).arg(kMaxTrennMinuten);
    case VerbindungsFehler::Keiner:
        break;
    }
    return QString();
}

} // namespace

// The widgets must exist before texteSetzen and Laden touch them; setBearbeitbar(false) last
// starts the panel in connect mode with the buttons hidden.
CL_Connections::CL_Connections(QWidget* parent) : QWidget(parent), basis_(SprachBasis()) {
    baum_ = new QTreeWidget;
    baum_->setObjectName(QStringLiteral("lst_Verbindungen"));
    baum_->setColumnCount(3);
    baum_->setRootIsDecorated(false);
    baum_->setUniformRowHeights(true);
    baum_->setAllColumnsShowFocus(true);
    baum_->setSelectionMode(QAbstractItemView::SingleSelection);
    baum_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Names and interfaces are read in full; a narrow list scrolls sideways instead of eliding them.
    baum_->header()->setSectionResizeMode(SpalteName, QHeaderView::ResizeToContents);
    baum_->header()->setSectionResizeMode(SpalteSchnittstelle, QHeaderView::ResizeToContents);
    baum_->header()->setSectionResizeMode(SpalteUmsetzer, QHeaderView::ResizeToContents);
    // The viewport filter catches resizes for spaltenAnpassen, the tree's own filter catches
    // Enter.
    baum_->viewport()->installEventFilter(this);
    baum_->installEventFilter(this);

    neu_ = new QPushButton;
    neu_->setObjectName(QStringLiteral("btn_Neu"));
    bearbeiten_ = new QPushButton;
    bearbeiten_->setObjectName(QStringLiteral("btn_Bearbeiten"));
    loeschen_ = new QPushButton;
    loeschen_->setObjectName(QStringLiteral("btn_Loeschen"));
    connect(neu_, &QPushButton::clicked, this, &CL_Connections::NeueVerbindung);
    connect(bearbeiten_, &QPushButton::clicked, this, &CL_Connections::GewaehlteBearbeiten);
    connect(loeschen_, &QPushButton::clicked, this, &CL_Connections::GewaehlteLoeschen);

    auto* knoepfe = new QVBoxLayout;
    knoepfe->addWidget(neu_);
    knoepfe->addWidget(bearbeiten_);
    knoepfe->addWidget(loeschen_);
    knoepfe->addStretch(1);
    leer_ = new QLabel;
    leer_->setObjectName(QStringLiteral("lbl_Leer"));
    leer_->setWordWrap(true);
    leer_->hide();
    auto* links = new QVBoxLayout;
    links->addWidget(leer_);
    links->addWidget(baum_, 1);
    auto* haupt = new QHBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    haupt->addLayout(links, 1);
    haupt->addLayout(knoepfe);

    // WidgetShortcut limits Delete to the moments when the tree itself has focus, so Delete typed
    // elsewhere in the dialog does not remove a connection.
    auto* entf = new QShortcut(QKeySequence::Delete, baum_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(entf, &QShortcut::activated, this, [this] {
        if (bearbeitbar_) GewaehlteLoeschen();
    });
    connect(baum_, &QTreeWidget::itemActivated, this, &CL_Connections::zeileAktiviert);
    connect(baum_, &QTreeWidget::itemSelectionChanged, this, &CL_Connections::auswahlGeaendert);

    texteSetzen();
    Laden();
    setBearbeitbar(false);
}

// Refilling at the current index keeps the same row selected while port and converter texts switch
// to the new language.
void CL_Connections::SpracheSetzen(int basis) {
    basis_ = basis;
    texteSetzen();
    fuellen(GewaehlterIndex());
}

void CL_Connections::texteSetzen() {
    baum_->setHeaderLabels({LeseTextIn(basis_, 934), LeseTextIn(basis_, 932), LeseTextIn(basis_, 933)});
    baum_->setAccessibleName(OhneKuerzel(LeseTextIn(basis_, 151)));
    neu_->setText(LeseTextIn(basis_, 223));
    bearbeiten_->setText(LeseTextIn(basis_, 224));
    loeschen_->setText(LeseTextIn(basis_, 225));
}

// The empty-list hint is refreshed too, since its text differs between configure and connect mode.
void CL_Connections::setBearbeitbar(bool b) {
    bearbeitbar_ = b;
    neu_->setVisible(b);
    bearbeiten_->setVisible(b);
    loeschen_->setVisible(b);
    knoepfeAnpassen();
    leerHinweisZeigen();
}

void CL_Connections::leerHinweisZeigen() {
    // An empty list says what to do first: in configure mode how to add a connection, in connect
    // mode where connections are configured.
    const bool leer = liste_.Anzahl() == 0;
    leer_->setVisible(leer);
    if (!leer) return;
    // Menu texts lose their accelerator mark and trailing dots, so a text ending in "..." reads
    // cleanly inside the hint sentence.
    auto menuText = [this](int k) {
        QString t = OhneKuerzel(LeseTextIn(basis_, k));
        while (t.endsWith(u'.')) t.chop(1);
        return t;
    };
    leer_->setText(bearbeitbar_ ? LeseTextIn(basis_, 1360).arg(menuText(223))
                                : LeseTextIn(basis_, 1361).arg(menuText(150), menuText(151)));
}

void CL_Connections::knoepfeAnpassen() {
    const bool gewaehlt = GewaehlterIndex() >= 0;
    bearbeiten_->setEnabled(gewaehlt);
    loeschen_->setEnabled(gewaehlt);
}

// fuellen clamps whatever index IndexVon gives for the remembered name, so with a non-empty list
// some row is always selected.
void CL_Connections::Laden() {
    liste_.Laden();
    fuellen(liste_.IndexVon(GewaehlteVerbindungLesen()));
}

// fuelltGerade_ stops auswahlGeaendert from writing the remembered connection while clear() and
// the reselection fire selection signals. Clamp example: auswahl 5 with 3 entries selects row 2,
// auswahl -1 selects row 0; an empty list gets no selection.
void CL_Connections::fuellen(int auswahl) {
    fuelltGerade_ = true;
    baum_->clear();
    for (const Verbindung& v : liste_.Eintraege()) {
        QString schnittstelle = PortText(basis_, v.Port);
        if (v.IstModem) schnittstelle += QStringLiteral(" \u2192 ") + v.Rufnummer; // dialled number
        auto* z = new QTreeWidgetItem(baum_, {v.Name, schnittstelle, UmsetzerText(basis_, v.Umsetzer)});
        z->setToolTip(SpalteName, v.Name);
    }
    if (liste_.Anzahl() > 0) {
        auto* z = baum_->topLevelItem(std::clamp(auswahl, 0, liste_.Anzahl() - 1));
        baum_->setCurrentItem(z);
        z->setSelected(true);
    }
    fuelltGerade_ = false;
    knoepfeAnpassen();
    leerHinweisZeigen();
    spaltenAnpassen();
}

void CL_Connections::spaltenAnpassen() {
    // The last column fills the row while everything fits; when it does not, the list scrolls
    // sideways rather than cutting the converter name short.
    const QFontMetrics fm(baum_->font());
    // Per-cell allowance for text: the focus frame margin on both sides plus 8 pixels.
    const int rand = 2 * baum_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, baum_) + 8;
    int noetig = 0;
    for (int c = 0; c < baum_->columnCount(); ++c) {
        // Starting from the header's size hint makes the column caption count as well as the cell
        // texts.
        int breite = baum_->header()->sectionSizeHint(c);
        for (int i = 0; i < baum_->topLevelItemCount(); ++i)
            breite = std::max(breite, fm.horizontalAdvance(baum_->topLevelItem(i)->text(c)) + rand);
        noetig += breite;
    }
    // With ResizeToContents the columns keep their full widths, so stretching only when their sum
    // fits the viewport leaves a horizontal scroll bar for the rest.
    baum_->header()->setStretchLastSection(noetig <= baum_->viewport()->width());
}

bool CL_Connections::eventFilter(QObject* o, QEvent* e) {
    if (o == baum_->viewport() && e->type() == QEvent::Resize) spaltenAnpassen();
    // Enter on a row edits it (configure mode) or chooses it (connect mode), and only that: the
    // key must not reach the dialog's default button as well, which would add or confirm.
    if (o == baum_ && e->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(e)->key();
        if ((taste == Qt::Key_Return || taste == Qt::Key_Enter) && GewaehlterIndex() >= 0) {
            zeileAktiviert();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// Single selection means the first selected item is the only one; -1 when nothing is selected.
int CL_Connections::GewaehlterIndex() const {
    const auto sel = baum_->selectedItems();
    return sel.isEmpty() ? -1 : baum_->indexOfTopLevelItem(sel.first());
}

// Without a valid selection the result is a default Verbindung with its Port cleared, not an entry
// of the list.
Verbindung CL_Connections::Gewaehlte() const {
    const int i = GewaehlterIndex();
    if (i < 0 || i >= liste_.Anzahl()) {
        Verbindung leer;
        leer.Port.clear();
        return leer;
    }
    return liste_.Eintraege()[i];
}

// The buttons follow every change, but only changes made by the user (not by fuellen) are
// remembered.
void CL_Connections::auswahlGeaendert() {
    knoepfeAnpassen();
    if (fuelltGerade_) return;
    // Remembered so that the next start (and a view file without a connection) uses it again.
    const int i = GewaehlterIndex();
    if (i >= 0) GewaehlteVerbindungSchreiben(liste_.Eintraege()[i].Name);
}

// Selecting the row fires auswahlGeaendert, which stores the name as the remembered connection; an
// unknown name leaves the selection as it was.
bool CL_Connections::Auswaehlen(const QString& name) {
    const int i = liste_.IndexVon(name);
    if (i < 0) return false;
    baum_->setCurrentItem(baum_->topLevelItem(i));
    baum_->topLevelItem(i)->setSelected(true);
    return true;
}

QString CL_Connections::VersionsText() const {
    return ConnTextIn(basis_, CT_VersionsText).arg(QStringLiteral(KV_VERSION_TEXT));
}

void CL_Connections::zeileAktiviert() {
    if (bearbeitbar_)
        GewaehlteBearbeiten();
    else if (GewaehlterIndex() >= 0)
        emit Gewaehlt();
}

// ---- changes ----

bool CL_Connections::Uebernehmen(int index, const Verbindung& v) {
    // The list checks and stores the entry; on failure the message is shown and false goes back to
    // the editor's callback, with the list unchanged in the view.
    const VerbindungsAenderung a = liste_.Uebernehmen(index, v);
    if (!a.ok()) {
        Meldung(fehlerText(basis_, a.fehler, a.neu), MB_ICONWARNING, OhneKuerzel(LeseTextIn(basis_, 21)));
        return false;
    }
    // a.index is where the entry stands after taking it over, so the edited or new row is the one
    // selected.
    fuellen(a.index);
    if (a.umbenannt) emit Umbenannt(a.alterName, a.neu.Name);
    emit Geaendert();
    // A failed write to storage is reported after the view and the signals already reflect the
    // change.
    if (!a.gespeichert)
        SpeicherfehlerMelden(kAppVerbindungen, a.speicherFehler.nummer, a.speicherFehler.beschreibung);
    // After a rename the stored password is moved to the new name; the warning appears only when a
    // password store exists and the move failed.
    if (a.umbenannt && a.passwort != PasswortSpeicher::Status::Ok &&
        a.passwort != PasswortSpeicher::Status::NichtVerfuegbar)
        Meldung(ConnTextIn(basis_, CT_PasswortNichtVerschoben), MB_ICONWARNING);
    return true;
}

// The question defaults to No. Refill example: deleting index 2 of 3 entries selects the new last
// row 1; deleting the only entry gives -1 on an empty list, so nothing is selected.
bool CL_Connections::Loeschen(int index, bool fragen) {
    if (index < 0 || index >= liste_.Anzahl()) return false;
    const QString name = liste_.Eintraege()[index].Name;
    if (fragen && Meldung(ConnTextIn(basis_, CT_LoeschenFrage).arg(name),
                          MB_YESNO + MB_ICONQUESTION + MB_DEFBUTTON2) != ID_YES)
        return false;
    bool gespeichert = true;
    SpeicherFehler fehler;
    liste_.Entfernen(index, &gespeichert, &fehler);
    fuellen(std::min(index, liste_.Anzahl() - 1));
    emit Geloescht(name);
    emit Geaendert();
    if (!gespeichert) SpeicherfehlerMelden(kAppVerbindungen, fehler.nummer, fehler.beschreibung);
    return true;
}

// Index -1 means a new entry starting from a default Verbindung. Every confirmation in the editor
// goes through Uebernehmen with the same index, so a rejected entry can be corrected without
// reopening.
bool CL_Connections::bearbeiten(int index) {
    Verbindung start;
    if (index >= 0) start = liste_.Eintraege()[index];
    VerbindungsEditor editor(
        basis_, start, index < 0, [this, index](const Verbindung& v) { return Uebernehmen(index, v); }, this);
    return editor.exec() == QDialog::Accepted;
}

void CL_Connections::NeueVerbindung() {
    if (bearbeitbar_) bearbeiten(-1);
}

void CL_Connections::GewaehlteBearbeiten() {
    const int i = GewaehlterIndex();
    if (bearbeitbar_ && i >= 0) bearbeiten(i);
}

void CL_Connections::GewaehlteLoeschen() {
    const int i = GewaehlterIndex();
    if (bearbeitbar_ && i >= 0) Loeschen(i);
}

// ---- password of the selected connection ----

std::optional<QString> CL_Connections::Passwort() const {
    const QString name = Name();
    if (name.isEmpty()) return std::nullopt;
    QString pw;
    // Every status other than Ok, including a missing password store, yields no password.
    if (Passwoerter().lesen(name, pw) != PasswortSpeicher::Status::Ok) return std::nullopt;
    return pw;
}

bool CL_Connections::PasswortSetzen(const QString& passwort) {
    const QString name = Name();
    if (name.isEmpty()) return false;
    const auto s = Passwoerter().speichern(name, passwort);
    if (s == PasswortSpeicher::Status::Ok) return true;
    // A missing store is reported as information, any other failure as a warning; both return
    // false.
    Meldung(ConnTextIn(basis_, s == PasswortSpeicher::Status::NichtVerfuegbar ? CT_KeinPasswortSpeicher
                                                                              : CT_PasswortNichtGespeichert),
            s == PasswortSpeicher::Status::NichtVerfuegbar ? MB_ICONINFORMATION : MB_ICONWARNING);
    return false;
}

bool CL_Connections::PasswortEntfernen() {
    const QString name = Name();
    if (name.isEmpty()) return false;
    const auto s = Passwoerter().loeschen(name);
    // A missing store counts as removed, like a successful delete.
    return s == PasswortSpeicher::Status::Ok || s == PasswortSpeicher::Status::NichtVerfuegbar;
}

bool CL_Connections::PasswortSpeicherVerfuegbar() const {
    return Passwoerter().verfuegbar();
}

} // namespace kv
