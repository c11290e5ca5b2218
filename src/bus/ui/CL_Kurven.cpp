/*
 * Shows sources as top-level rows of a two-column tree, with each source's series as numbered
 * child rows that carry their own tick. Initialisieren clears the tree and sets the headers,
 * QuelleHinzufuegen appends one source with its series, and the accessors turn 1-based source and
 * series numbers into tree items. The flag programm_ is set around every programmatic change, so
 * itemChanged, routed to geaendert, reports only a person's ticks through MarkierungGeaendert.
 */
#include "bus/ui/CL_Kurven.h"

#include "bus/ui/ConnTexte.h"
#include "shell/core/Texte.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kv {

CL_Kurven::CL_Kurven(QWidget* parent) : QWidget(parent), basis_(SprachBasis()) {
    baum_ = new QTreeWidget;
    baum_->setObjectName(QStringLiteral("lst_Kurven"));
    baum_->setColumnCount(2);
    baum_->setUniformRowHeights(true);
    baum_->setAllColumnsShowFocus(true);
    baum_->setSelectionMode(QAbstractItemView::SingleSelection);
    baum_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    baum_->header()->setStretchLastSection(true);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(baum_);
    connect(baum_, &QTreeWidget::itemChanged, this, &CL_Kurven::geaendert);
}

void CL_Kurven::Initialisieren(int basis, const QString& t1, const QString& t2) {
    basis_ = basis;
    programm_ = true;
    // Clearing is wrapped in programm_ so that removing items raises no tick signal.
    baum_->clear();
    programm_ = false;
    baum_->setHeaderLabels({t1, t2});
}

void CL_Kurven::QuelleHinzufuegen(const QString& text, int anzahl, const QStringList& reihen) {
    // Caps the series count to the names given: anzahl 5 with three names adds three series, and a
    // negative anzahl adds none.
    const int n = std::clamp(anzahl, 0, int(reihen.size()));
    programm_ = true;
    auto* quelle = new QTreeWidgetItem(baum_, {text});
    quelle->setToolTip(0, text);
    quelle->setFirstColumnSpanned(true);
    // The source's tick follows its series and sets them all at once.
    quelle->setFlags(quelle->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
    for (int j = 0; j < n; ++j) {
        // Column 0 shows the 1-based series number and holds the tick; column 1 shows the series
        // name.
        auto* r = new QTreeWidgetItem(quelle, {QString::number(j + 1), reihen[j]});
        r->setFlags(r->flags() | Qt::ItemIsUserCheckable);
        r->setCheckState(0, Qt::Unchecked);
        r->setToolTip(1, reihen[j]);
    }
    // Without series there is nothing a tick could mean.
    if (n == 0)
        quelle->setFlags(quelle->flags() & ~(Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate));
    else
        quelle->setCheckState(0, Qt::Unchecked);
    quelle->setExpanded(true);
    programm_ = false;
}

int CL_Kurven::Quellen() const {
    return baum_->topLevelItemCount();
}

QString CL_Kurven::QuellenName(int k) const {
    // Sources count from 1, so k=1 is top-level item 0; an out-of-range k yields no item and an
    // empty name.
    const auto* q = baum_->topLevelItem(k - 1);
    return q ? q->text(0) : QString();
}

int CL_Kurven::ReihenAnzahl(int k) const {
    const auto* q = baum_->topLevelItem(k - 1);
    return q ? q->childCount() : 0;
}

QTreeWidgetItem* CL_Kurven::reihe(int k, int j) const {
    const auto* q = baum_->topLevelItem(k - 1);
    // Series also count from 1: k=2, j=3 is the third child of the second source. A missing source
    // or a j below 1 gives null, which every caller treats as out of range.
    return q && j >= 1 ? q->child(j - 1) : nullptr;
}

QString CL_Kurven::ReihenName(int k, int j) const {
    const auto* r = reihe(k, j);
    return r ? r->text(1) : QString();
}

bool CL_Kurven::Markiert(int k, int j) const {
    const auto* r = reihe(k, j);
    return r && r->checkState(0) == Qt::Checked;
}

void CL_Kurven::setMarkiert(int k, int j, bool b) {
    auto* r = reihe(k, j);
    if (!r) return;
    programm_ = true;
    r->setCheckState(0, b ? Qt::Checked : Qt::Unchecked);
    programm_ = false;
}

QString CL_Kurven::VersionsText() const {
    return ConnTextIn(basis_, CT_VersionsText).arg(QStringLiteral(KV_VERSION_TEXT));
}

void CL_Kurven::geaendert(QTreeWidgetItem*, int spalte) {
    // Only column 0 carries the tick, so changes in other columns stay silent.
    if (!programm_ && spalte == 0) emit MarkierungGeaendert();
}

} // namespace kv
