/*
 * Lists the stored autoread operations in a six-column table, with buttons to add, edit, remove,
 * switch active and run now. ops_ holds a copy of the store. Each change edits ops_ and calls
 * speichern, which saves and then reloads ops_ from the store. fuellen then rebuilds the table and
 * reselects a row. Editing goes through the editor callback, which opens AutoreadEditor modally.
 * Run now hands the operation's name to the AutoreadController singleton and shows the run's
 * result or what holds it back.
 */
#include "autoread/ui/AutoreadListDialog.h"

#include "autoread/AutoreadSchedule.h"
#include "autoread/ui/AutoreadController.h"
#include "autoread/ui/AutoreadEditor.h"
#include "data/LoggerDaten.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kv::autoread {

AutoreadListDialog::AutoreadListDialog(QWidget* eltern) : QDialog(eltern) {
    setObjectName(QStringLiteral("AutoreadListDialog"));
    setWindowTitle(LeseText(24));
    auto* lay = new QVBoxLayout(this);
    auto* gruppe = new QGroupBox(LeseText(977), this);
    auto* g = new QHBoxLayout(gruppe);
    tabelle_ = new QTableWidget(0, 6, gruppe);
    tabelle_->setObjectName(QStringLiteral("operations"));
    tabelle_->setHorizontalHeaderLabels({LeseText(934), LeseText(1719), LeseText(1716), LeseText(1717), LeseText(1718),
                                         LeseText(1715)});
    tabelle_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabelle_->setSelectionMode(QAbstractItemView::SingleSelection);
    tabelle_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabelle_->verticalHeader()->hide();
    tabelle_->horizontalHeader()->setStretchLastSection(true);
    tabelle_->setMinimumSize(760, 220);
    g->addWidget(tabelle_, 1);
    auto* knoepfe = new QVBoxLayout;
    // The helper creates a button with the given text, connects it to a member slot and adds it to
    // the button column.
    auto knopf = [&](int text, void (AutoreadListDialog::*f)()) {
        auto* b = new QPushButton(LeseText(text), gruppe);
        connect(b, &QPushButton::clicked, this, f);
        knoepfe->addWidget(b);
        return b;
    };
    neu_ = knopf(223, &AutoreadListDialog::add);
    bearbeiten_ = knopf(224, &AutoreadListDialog::edit);
    loeschen_ = knopf(225, &AutoreadListDialog::remove);
    aktiv_ = knopf(1722, &AutoreadListDialog::toggleActive);
    jetzt_ = knopf(1720, &AutoreadListDialog::runNow);
    knoepfe->addStretch(1);
    g->addLayout(knoepfe);
    lay->addWidget(gruppe, 1);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    lay->addWidget(status_);
    auto* unten = new QDialogButtonBox(this);
    auto* schliessen = unten->addButton(OhneKuerzel(LeseText(105)), QDialogButtonBox::RejectRole);
    connect(schliessen, &QPushButton::clicked, this, &QDialog::reject);
    lay->addWidget(unten);
    connect(tabelle_, &QTableWidget::itemSelectionChanged, this, &AutoreadListDialog::knoepfeAnpassen);
    connect(tabelle_, &QTableWidget::cellDoubleClicked, this, [this] { edit(); });
    // The callback returns false and leaves op unchanged when the editor is cancelled. On OK it
    // overwrites op with the fields. Callers rely on op being unchanged when false is returned.
    editor = [this](Operation& op, const QStringList& andere) {
        AutoreadEditor e(op, andere, this);
        if (e.exec() != QDialog::Accepted) return false;
        op = e.operation();
        return true;
    };
    ops_ = loadOperations();
    // The first row is selected, or no row when the list is empty.
    fuellen(ops_.isEmpty() ? -1 : 0);
}

void AutoreadListDialog::fuellen(int auswahl) {
    // setRowCount drops surplus rows after a removal. Every call puts new items into every cell.
    tabelle_->setRowCount(int(ops_.size()));
    for (int i = 0; i < ops_.size(); ++i) {
        const Operation& op = ops_[i];
        QStringList logger;
        // Each logger is named by its type from the ID, or by its address when the ID is 0.
        for (const LoggerRef& l : op.loggers) logger << (l.id ? IDText(l.id) : QString::number(l.address));
        const QStringList zellen{op.name, LeseText(op.active ? 1729 : 1730), op.connection, logger.join(QStringLiteral(", ")),
                                 scheduleText(op), op.active ? DatumZeitText(pendingNominal(op)) : QStringLiteral("-")};
        for (int s = 0; s < zellen.size(); ++s) tabelle_->setItem(i, s, new QTableWidgetItem(zellen[s]));
    }
    tabelle_->resizeColumnsToContents();
    // An index outside the list, such as -1 after the last operation is removed, selects nothing,
    // and the buttons are then disabled.
    if (auswahl >= 0 && auswahl < ops_.size()) tabelle_->selectRow(auswahl);
    knoepfeAnpassen();
}

int AutoreadListDialog::gewaehlt() const {
    const auto zeilen = tabelle_->selectionModel()->selectedRows();
    // Single selection allows at most one selected row; -1 means none.
    return zeilen.isEmpty() ? -1 : zeilen.first().row();
}

void AutoreadListDialog::knoepfeAnpassen() {
    const int i = gewaehlt();
    aktiv_->setText(LeseText(i >= 0 && !ops_[i].active ? 1721 : 1722));
    // Add is not in this set, so it stays enabled with no row selected.
    for (QPushButton* b : {bearbeiten_, loeschen_, aktiv_, jetzt_}) b->setEnabled(i >= 0);
}

bool AutoreadListDialog::speichern() {
    SpeicherFehler f;
    // Only the settings are written; the list then shows the store as it is now (a run may have
    // moved an operation on meanwhile).
    const bool ok = saveOperations(ops_, &f);
    if (!ok) SpeicherfehlerMelden(QStringLiteral("Autoread"), f.nummer, f.beschreibung);
    // ops_ is reloaded even when saving failed, so the table always shows the store.
    ops_ = loadOperations();
    return ok;
}

void AutoreadListDialog::add() {
    // At the limit, the message is put together from two texts with the limit between them.
    if (ops_.size() >= kMaxOperations) {
        Meldung(LeseText(848) + QString::number(kMaxOperations) + LeseText(849), MB_ICONWARNING, windowTitle());
        return;
    }
    QStringList andere;
    for (const Operation& o : ops_) andere << o.name;
    Operation op;
    // 2 * 60 = 120 gives a default start time of 02:00.
    op.minuteOfDay = 2 * 60;   // the night, when nobody works with the loggers
    if (!editor(op, andere)) return;
    // The creation time is set only after the editor was accepted.
    op.created = Jetzt();
    ops_ << op;
    speichern();
    fuellen(int(ops_.size()) - 1);
}

void AutoreadListDialog::edit() {
    const int i = gewaehlt();
    if (i < 0) {
        Meldung(LeseText(815), MB_ICONINFORMATION, windowTitle());
        return;
    }
    // A run may have stored its state since the list was read: edit what is stored now.
    const QList<Operation> aktuell = loadOperations();
    // The operation is matched by name. If it is no longer stored, the copy in the list is edited.
    if (const int k = findOperation(aktuell, ops_[i].name); k >= 0) ops_[i] = aktuell[k];
    QStringList andere;
    for (int k = 0; k < ops_.size(); ++k)
        if (k != i) andere << ops_[k].name;
    Operation op = ops_[i];
    // The editor works on a copy, so Cancel leaves ops_[i] untouched.
    if (!editor(op, andere)) return;
    ops_[i] = op;
    speichern();
    fuellen(i);
}

void AutoreadListDialog::remove() {
    const int i = gewaehlt();
    if (i < 0) {
        Meldung(LeseText(815), MB_ICONINFORMATION, windowTitle());
        return;
    }
    // Only a Yes answer goes on to remove the operation.
    if (Meldung(LeseText(814), MB_YESNO + MB_ICONQUESTION, windowTitle()) != ID_YES) return;
    ops_.removeAt(i);
    speichern();
    // The same index is selected again, which is the next operation, or the new last one when the
    // last was removed.
    fuellen(std::min(i, int(ops_.size()) - 1));
}

void AutoreadListDialog::toggleActive() {
    const int i = gewaehlt();
    if (i < 0) {
        Meldung(LeseText(815), MB_ICONINFORMATION, windowTitle());
        return;
    }
    ops_[i].active = !ops_[i].active;
    // Activated again: it waits for its next nominal time, not for those it skipped meanwhile.
    if (ops_[i].active) ops_[i].activated = Jetzt();
    // Name and state are copied because speichern reloads ops_, after which index i may hold a
    // different operation.
    const QString name = ops_[i].name;
    const bool aktiv = ops_[i].active;
    // The status line changes only when saving succeeded.
    if (speichern()) status_->setText(name + QStringLiteral(": ") + LeseText(aktiv ? 846 : 847));
    fuellen(i);
}

void AutoreadListDialog::runNow() {
    const int i = gewaehlt();
    if (i < 0) {
        Meldung(LeseText(815), MB_ICONINFORMATION, windowTitle());
        return;
    }
    const QString name = ops_[i].name;
    AutoreadController& c = AutoreadController::instance();
    // If the run count has changed after runNow, a run started and resultText describes it.
    // Otherwise, panelText says what holds the run back.
    const int laeufe = c.runCount();
    c.runNow(name);
    // What the run came to, in words (each logger's result is behind the status bar's button); when
    // it could not start, what it waits for.
    status_->setText(c.runCount() != laeufe ? c.resultText() : name + QStringLiteral(": ") + c.panelText());
    // The list is reloaded because the run may have stored new state for the operation.
    ops_ = loadOperations();
    fuellen(i);
}

} // namespace kv::autoread
