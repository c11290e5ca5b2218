/*
 * Keeps one flat list of loggers, each a checkable row whose first column shows the caption and
 * whose second shows the channel labels joined by " | ". The full label list is also stored on the
 * row under a private data role, so Bezeichner returns it as given rather than splitting the shown
 * text. Rows count from 1, and programm_ is set around clearing, adding and programmatic ticks so
 * that geaendert forwards only a person's clicks as MarkierungGeaendert.
 */
#include "bus/ui/CL_Logger.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kv {

namespace {
// The data role, just above Qt::UserRole, under which each row keeps its label list.
constexpr int kBezeichnerRolle = Qt::UserRole + 1;
const QString kTrenner = QStringLiteral(" | ");
} // namespace

CL_Logger::CL_Logger(QWidget* parent) : QWidget(parent) {
    baum_ = new QTreeWidget;
    baum_->setObjectName(QStringLiteral("lst_Logger"));
    baum_->setColumnCount(2);
    baum_->setRootIsDecorated(false);
    baum_->setUniformRowHeights(true);
    baum_->setAllColumnsShowFocus(true);
    baum_->setSelectionMode(QAbstractItemView::SingleSelection);
    baum_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    baum_->header()->setStretchLastSection(true);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(baum_);
    connect(baum_, &QTreeWidget::itemChanged, this, &CL_Logger::geaendert);
}

void CL_Logger::Ueberschriften(const QString& t1, const QString& t2) {
    baum_->setHeaderLabels({t1, t2});
}

void CL_Logger::Leeren() {
    programm_ = true;
    baum_->clear();
    programm_ = false;
}

void CL_Logger::Hinzufuegen(const QString& text, int anzahl, const QStringList& bezeichner) {
    // Keeps the first anzahl labels: anzahl 2 with labels A, B, C gives "A | B" in the column and
    // stores the list A, B.
    const QStringList b = bezeichner.mid(0, std::clamp(anzahl, 0, int(bezeichner.size())));
    programm_ = true;
    auto* z = new QTreeWidgetItem(baum_, {text, b.join(kTrenner)});
    z->setFlags(z->flags() | Qt::ItemIsUserCheckable);
    z->setCheckState(0, Qt::Checked);
    z->setData(0, kBezeichnerRolle, b);
    // The full labels one per line, for lines too long for the column.
    z->setToolTip(1, b.join(u'\n'));
    programm_ = false;
}

int CL_Logger::Anzahl() const {
    return baum_->topLevelItemCount();
}

QString CL_Logger::Text(int i) const {
    // Line i is top-level item i-1; an out-of-range i gives null and an empty text.
    const auto* z = baum_->topLevelItem(i - 1);
    return z ? z->text(0) : QString();
}

QStringList CL_Logger::Bezeichner(int i) const {
    const auto* z = baum_->topLevelItem(i - 1);
    return z ? z->data(0, kBezeichnerRolle).toStringList() : QStringList();
}

bool CL_Logger::Markiert(int i) const {
    const auto* z = baum_->topLevelItem(i - 1);
    return z && z->checkState(0) == Qt::Checked;
}

void CL_Logger::setMarkiert(int i, bool b) {
    auto* z = baum_->topLevelItem(i - 1);
    if (!z) return;
    programm_ = true;
    z->setCheckState(0, b ? Qt::Checked : Qt::Unchecked);
    programm_ = false;
}

void CL_Logger::geaendert(QTreeWidgetItem*, int spalte) {
    if (!programm_ && spalte == 0) emit MarkierungGeaendert();
}

} // namespace kv
