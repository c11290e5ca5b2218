/*
 * Builds the diagram's settings dialog from the control's model and writes it back on OK. The
 * constructor lays out one axis row per group in group order and one series row per series in
 * group-then-series order, keeping the widgets in achsen and kurven. uebernehmen walks the model
 * in that same order and matches rows by position, so the rows line up only while the model still
 * has the groups and series it had when the dialog was built. Each colour button carries its
 * colour in a "farbe" property. Cancel writes nothing back.
 */
#include "analysis/DiagrammEinstellungen.h"

#include "analysis/DiagrammControl.h"
#include "shell/core/Texte.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kv {

namespace {

// Removes every '&' and every ".." from the text, so a text that carries a shortcut marker or
// trailing dots reads as a plain title or label.
QString ohneKuerzel(int k) { return LeseText(k).remove(u'&').remove(QStringLiteral("..")); }

// A solid 28×14 swatch used as a colour button's icon; it is rebuilt whenever the button gets a
// new colour.
QIcon farbSymbol(const QColor& c) {
    QPixmap pm(28, 14);
    pm.fill(c);
    return QIcon(pm);
}

// Line styles are shown as drawn samples, so they need no words.
QIcon stilSymbol(Qt::PenStyle s) {
    QPixmap pm(48, 14);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 2, s));
    p.drawLine(2, 7, 46, 7);
    return QIcon(pm);
}

// The styles offered, in this order; each combo item stores int(style) as its data, which
// uebernehmen turns back into a Qt::PenStyle.
const Qt::PenStyle kStile[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};

} // namespace

DiagrammEinstellungen::DiagrammEinstellungen(DiagrammControl& control, QWidget* eltern)
    : QDialog(eltern), control_(control) {
    setWindowTitle(ohneKuerzel(186));
    auto* layout = new QVBoxLayout(this);
    DiagrammModell& m = control.modell();

    auto* achsenBox = new QGroupBox(LeseText(900), this);
    auto* ag = new QGridLayout(achsenBox);
    ag->addWidget(new QLabel(ohneKuerzel(184), achsenBox), 0, 1);
    ag->addWidget(new QLabel(LeseText(938), achsenBox), 0, 2);
    ag->addWidget(new QLabel(LeseText(937), achsenBox), 0, 3);
    for (int g = 1; g <= m.NumGroups(); ++g) {
        const Gruppe* gr = m.gruppe(g);
        // The row for group g ends up at index g-1 of achsen, which uebernehmen relies on.
        AchsenZeile z{new QCheckBox(achsenBox), new QDoubleSpinBox(achsenBox), new QDoubleSpinBox(achsenBox)};
        for (QDoubleSpinBox* s : {z.min, z.max}) {
            // setValue clamps to this range and rounds to three decimals, so an axis range beyond
            // ±1e9 or finer than 0.001 is shown, and on OK written back, clamped or rounded.
            s->setRange(-1e9, 1e9);
            s->setDecimals(3);
            s->setMinimumWidth(110);
        }
        z.automatisch->setChecked(gr->yAuto);
        z.min->setValue(gr->ymin);
        z.max->setValue(gr->ymax);
        // Copies the row's pointers, so the lambda stays usable after z goes out of scope; toggled
        // only fires on a change, hence the direct call for the initial state.
        auto freigeben = [z] {
            z.min->setEnabled(!z.automatisch->isChecked());
            z.max->setEnabled(!z.automatisch->isChecked());
        };
        connect(z.automatisch, &QCheckBox::toggled, this, freigeben);
        freigeben();
        ag->addWidget(new QLabel(u'[' + gr->einheit + u']', achsenBox), g, 0);
        ag->addWidget(z.automatisch, g, 1, Qt::AlignCenter);
        ag->addWidget(z.min, g, 2);
        ag->addWidget(z.max, g, 3);
        achsen << z;
    }
    layout->addWidget(achsenBox);

    auto* kurvenBox = new QGroupBox(LeseText(917), this);
    auto* kg = new QGridLayout(kurvenBox);
    int zeile = 0;
    for (int g = 1; g <= m.NumGroups(); ++g)
        for (int s = 1; s <= m.NumSeries(g); ++s) {
            const Kurve* k = m.kurve(g, s);
            KurvenZeile z{new QPushButton(kurvenBox), new QComboBox(kurvenBox), new QSpinBox(kurvenBox)};
            z.farbe->setIcon(farbSymbol(k->farbe));
            // The chosen colour lives in this property until OK; the lambda captures only the
            // button pointer, not the row.
            z.farbe->setProperty("farbe", k->farbe);
            connect(z.farbe, &QPushButton::clicked, this, [this, b = z.farbe] {
                // getColor returns an invalid colour on Cancel, and the button then keeps its old
                // colour.
                const QColor c = QColorDialog::getColor(b->property("farbe").value<QColor>(), this);
                if (!c.isValid()) return;
                b->setProperty("farbe", c);
                b->setIcon(farbSymbol(c));
            });
            z.stil->setIconSize(QSize(48, 14));
            for (Qt::PenStyle st : kStile) z.stil->addItem(stilSymbol(st), QString(), int(st));
            // findData gives -1 for a style not among kStile; std::max then selects the solid
            // line, which OK would write back.
            z.stil->setCurrentIndex(std::max(0, z.stil->findData(int(k->stil))));
            // A width outside 1..5 is clamped by setValue and written back clamped on OK.
            z.breite->setRange(1, 5);
            z.breite->setValue(k->breite);
            kg->addWidget(new QLabel(k->name + QStringLiteral(" [") + k->einheit + u']', kurvenBox), zeile, 0);
            kg->addWidget(z.farbe, zeile, 1);
            kg->addWidget(z.stil, zeile, 2);
            kg->addWidget(z.breite, zeile, 3);
            kurven << z;
            ++zeile;
        }
    layout->addWidget(kurvenBox);

    auto* knoepfe = new QDialogButtonBox(this);
    knoepfe->addButton(LeseText(200), QDialogButtonBox::AcceptRole);
    knoepfe->addButton(LeseText(201), QDialogButtonBox::RejectRole);
    // The values are written before the dialog closes, and only on OK.
    connect(knoepfe, &QDialogButtonBox::accepted, this, [this] {
        uebernehmen();
        accept();
    });
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(knoepfe);
}

void DiagrammEinstellungen::uebernehmen() {
    DiagrammModell& m = control_.modell();
    // Bounded by both counts, so the loop never reads past achsen. Example: min 5 and max 5 are
    // not a range, so that axis goes back to following the data.
    for (int g = 1; g <= m.NumGroups() && g <= achsen.size(); ++g) {
        const AchsenZeile& z = achsen[g - 1];
        // A range whose maximum is not above its minimum is not taken; the axis follows the data.
        if (z.automatisch->isChecked() || !(z.max->value() > z.min->value())) m.WerteSetzen(g, std::nullopt);
        else m.WerteSetzen(g, std::make_pair(z.min->value(), z.max->value()));
    }
    // i counts rows across all groups in the order the constructor appended them.
    int i = 0;
    for (int g = 1; g <= m.NumGroups(); ++g)
        for (int s = 1; s <= m.NumSeries(g) && i < kurven.size(); ++s, ++i) {
            Kurve* k = m.kurve(g, s);
            k->farbe = kurven[i].farbe->property("farbe").value<QColor>();
            k->stil = Qt::PenStyle(kurven[i].stil->currentData().toInt());
            k->breite = kurven[i].breite->value();
        }
    // update only schedules a repaint; ZustandGeaendert lets the owner know the diagram changed.
    control_.update();
    emit control_.ZustandGeaendert();
}

} // namespace kv
