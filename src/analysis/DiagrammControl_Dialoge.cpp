// The plot widget's own small dialogs: rename, remove series, add a data label, settings.

#include "analysis/DiagrammControl.h"
#include "analysis/DiagrammEinstellungen.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace kv {

namespace {

QString ohneKuerzel(int k) { return LeseText(k).remove(u'&').remove(QStringLiteral("..")); }

QDialogButtonBox* okAbbrechen(QDialog* d) {
    auto* knoepfe = new QDialogButtonBox(d);
    knoepfe->addButton(LeseText(200), QDialogButtonBox::AcceptRole);
    knoepfe->addButton(LeseText(201), QDialogButtonBox::RejectRole);
    QObject::connect(knoepfe, &QDialogButtonBox::accepted, d, &QDialog::accept);
    QObject::connect(knoepfe, &QDialogButtonBox::rejected, d, &QDialog::reject);
    return knoepfe;
}

QString kurvenText(const Kurve& k) { return k.name + QStringLiteral(" [") + k.einheit + u']'; }

} // namespace

void DiagrammControl::UmbenennenDialog() {
    QDialog d(this);
    d.setWindowTitle(ohneKuerzel(190));
    auto* f = new QFormLayout(&d);
    auto* name = new QLineEdit(titel_, &d);
    name->setMinimumWidth(320);
    f->addRow(LeseText(934), name);
    f->addRow(okAbbrechen(&d));
    if (d.exec() != QDialog::Accepted) return;
    setTitel(name->text());
    emit ZustandGeaendert();
}

void DiagrammControl::KurvenLoeschenDialog() {
    if (modell_.NumGroups() == 0) return;
    QDialog d(this);
    d.setWindowTitle(ohneKuerzel(188));
    auto* l = new QVBoxLayout(&d);
    auto* liste = new QListWidget(&d);
    QList<std::pair<int, int>> index;
    for (int g = 1; g <= modell_.NumGroups(); ++g)
        for (int s = 1; s <= modell_.NumSeries(g); ++s) {
            auto* z = new QListWidgetItem(kurvenText(*modell_.kurve(g, s)), liste);
            z->setFlags(z->flags() | Qt::ItemIsUserCheckable);
            z->setCheckState(Qt::Unchecked);
            index.append({g, s});
        }
    liste->setMinimumWidth(360);
    l->addWidget(liste);
    l->addWidget(okAbbrechen(&d));
    if (d.exec() != QDialog::Accepted) return;
    int markiert = 0;
    for (int i = 0; i < liste->count(); ++i) markiert += liste->item(i)->checkState() == Qt::Checked;
    if (markiert == 0) return;
    // A diagram without series means nothing and could not be restored from a view: removing
    // the last one closes the window, after asking.
    const bool alle = markiert == liste->count();
    if (alle && Meldung(LeseText(1150), MB_YESNO + MB_ICONQUESTION, ohneKuerzel(188)) != ID_YES) return;
    // From the back, so that the indices of the series still to go stay valid.
    for (int i = int(index.size()) - 1; i >= 0; --i)
        if (liste->item(i)->checkState() == Qt::Checked) modell_.KurveEntfernen(index[i].first, index[i].second);
    // The time window stays where the user put it; the value ranges follow what is left.
    geaendert();
    if (alle) {
        schliessen_ = true;
        emit SchliessenAnfordern();
    }
}

void DiagrammControl::LabelHinzufuegenDialog() {
    if (modell_.NumGroups() == 0) return;
    const double t = CursorZeit();
    QDialog d(this);
    d.setWindowTitle(ohneKuerzel(191));
    auto* f = new QFormLayout(&d);
    auto* kurve = new QComboBox(&d);
    QList<std::pair<int, int>> index;
    for (int g = 1; g <= modell_.NumGroups(); ++g)
        for (int s = 1; s <= modell_.NumSeries(g); ++s) {
            kurve->addItem(kurvenText(*modell_.kurve(g, s)));
            index.append({g, s});
        }
    auto* text = new QLineEdit(&d);
    text->setMinimumWidth(280);
    f->addRow(LeseText(450), kurve);
    f->addRow(LeseText(929), text);
    f->addRow(okAbbrechen(&d));
    if (d.exec() != QDialog::Accepted || text->text().trimmed().isEmpty()) return;
    const auto [g, s] = index.value(kurve->currentIndex());
    const Kurve* k = modell_.kurve(g, s);
    if (!k || k->daten.anzahl == 0) return;
    // The record nearest the cursor (or the middle of the view).
    LabelSetzen(g, s, qint32(k->daten.IndexNaechster(t) + 1), text->text());
}

void DiagrammControl::EinstellungenDialog() {
    DiagrammEinstellungen d(*this, this);
    d.exec();
}

} // namespace kv
