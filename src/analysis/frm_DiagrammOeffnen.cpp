/*
 * Builds the dialog that lists every logger window holding records, followed by any further curve
 * sources, as groups of a tick list, and adds the ticked channels to a diagram window. The
 * constructor lays out the widgets and calls laden, which fills the list and keeps quellen_
 * parallel to its groups. btn_OK_Click finds each ticked source again by caption or by kind and
 * slot, creates the new diagram only once a source is found, and turns drawing off while it adds
 * series. DiagrammDialogZeigen runs the dialog modally.
 */
#include "analysis/frm_DiagrammOeffnen.h"

#include "analysis/DiagrammUebergabe.h"
#include "analysis/frm_Diagramm.h"
#include "bus/ui/CL_Kurven.h"
#include "loggerfenster/frm_Logger.h"
#include "shell/core/Globales.h"
#include "shell/core/Pfade.h"
#include "shell/core/Texte.h"
#include "shell/ui/Fenstertabellen.h"
#include "shell/ui/MDI.h"
#include "shell/ui/frm_WaitProgress.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

namespace kv {

// Takes the first free slot from 1 up to the last diagram slot, else the one after it. With slots
// 1 and 3 in use this gives 2; with 1 to 3 all in use it gives 4.
int NaechsterDiagrammSlot() {
    auto& t = Fenstertabellen::instanz();
    for (int i = 1; i <= t.letzterDiagrammSlot(); ++i)
        if (t.diagrammFrei(i)) return i;
    return t.letzterDiagrammSlot() + 1;
}

frm_DiagrammOeffnen::frm_DiagrammOeffnen(bool neu, int index, QWidget* eltern)
    : QDialog(eltern), DiagrammNeuOeffnen(neu), DiagrammIndex(neu ? 0 : index) {
    setObjectName(QStringLiteral("frm_DiagrammOeffnen"));
    kurven_ = new CL_Kurven(this);
    kurven_->setObjectName(QStringLiteral("Kurven1"));
    txtName_ = new QLabel(this);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("txb_Name"));
    ok_ = new QPushButton(this);
    ok_->setObjectName(QStringLiteral("btn_OK"));
    cancel_ = new QPushButton(this);
    cancel_->setObjectName(QStringLiteral("btn_Cancel"));
    ok_->setDefault(true);

    // Name box over the list; OK and Cancel to the right, Cancel level with the list's bottom.
    auto* g = new QGridLayout(this);
    g->addWidget(txtName_, 0, 0);
    g->addWidget(name_, 1, 0);
    // The list spans rows 2 to 4, so Cancel in row 4 ends level with the list's bottom.
    g->addWidget(kurven_, 2, 0, 3, 1);
    g->setRowStretch(2, 1);
    g->addWidget(ok_, 3, 1);
    g->addWidget(cancel_, 4, 1);
    g->setColumnStretch(0, 1);
    kurven_->setMinimumSize(420, 260);
    connect(ok_, &QPushButton::clicked, this, &frm_DiagrammOeffnen::btn_OK_Click);
    connect(cancel_, &QPushButton::clicked, this, [this] {
        AktivitaetMerken();
        reject();
    });
    laden();
}

void frm_DiagrammOeffnen::laden() {
    ok_->setText(LeseText(200));
    cancel_->setText(LeseText(201));
    txtName_->setText(LeseText(934));
    setWindowTitle(DiagrammIndex != 0 ? LeseText(12) : LeseText(11));
    kurven_->Initialisieren(SprachBasis(), LeseText(902), LeseText(914));

    // The default name carries the slot a new diagram would take; an existing diagram replaces it
    // with its frame's caption below.
    QString name = LeseText(10) + u' ' + QString::number(NaechsterDiagrammSlot());
    name_->setEnabled(DiagrammNeuOeffnen);
    // OK stays disabled until at least one source with records is added to the list.
    ok_->setEnabled(false);
    if (!DiagrammNeuOeffnen)
        if (QMdiSubWindow* r = Fenstertabellen::instanz().diagrammRahmen(DiagrammIndex)) name = r->windowTitle();

    auto& t = Fenstertabellen::instanz();
    // Counts every open logger window, including those without records; a new diagram with exactly
    // one open window is named after that window's title.
    int offen = 0;
    QString einzigerTitel;
    for (int i = 1; i <= t.letzterLoggerSlot(); ++i) {
        auto* f = dynamic_cast<frm_Logger*>(t.logger(i));
        if (!f) continue;
        ++offen;
        einzigerTitel = f->Titel();
        const LoggerDaten& d = f->Daten();
        if (d.P_Daten_Datensaetze() <= 0) continue;
        // Never more entries than the window holds series: the identifier count comes from the
        // logger's state, the series from the data.
        const int anzahl = std::min<int>(d.P_BezeichnerZahl(), d.P_Daten_Serien());
        QStringList reihen;
        for (int k = 1; k <= anzahl; ++k) reihen << d.P_Bezeichner(k) + QStringLiteral(" [") + d.P_Daten_Einheit(k) + u']';
        kurven_->QuelleHinzufuegen(f->Titel(), anzahl, reihen);
        // One entry per list group, so group k maps to index k-1; logger windows are marked with
        // kind 0 and slot 0.
        quellen_.append({0, 0});
        ok_->setEnabled(true);
    }
    // Function windows and other sources follow the logger windows.
    if (WeitereKurvenQuellen())
        for (const WeitereKurvenQuelle& q : WeitereKurvenQuellen()()) {
            // Sources without a data object or without records get no group and no quellen_ entry,
            // which keeps the two lists aligned.
            if (!q.daten || q.daten->P_Daten_Datensaetze() <= 0) continue;
            QStringList reihen;
            for (int k = 1; k <= q.daten->P_Daten_Serien(); ++k)
                reihen << q.daten->P_Bezeichner(k) + QStringLiteral(" [") + q.daten->P_Daten_Einheit(k) + u']';
            kurven_->QuelleHinzufuegen(q.titel, int(reihen.size()), reihen);
            quellen_.append({q.art, q.modul});
            ok_->setEnabled(true);
        }
    // Every channel starts ticked.
    for (int k = 1; k <= kurven_->Quellen(); ++k)
        for (int j = 1; j <= kurven_->ReihenAnzahl(k); ++j) kurven_->setMarkiert(k, j, true);
    if (DiagrammNeuOeffnen && offen == 1) name = LeseText(10) + u' ' + einzigerTitel;
    QString kurz;
    PfadKuerzen(name, kurz, 5);
    name_->setText(kurz);
    name_->setMinimumWidth(360);
}

void frm_DiagrammOeffnen::btn_OK_Click() {
    AktivitaetMerken();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    hide();
    int markiert = 0;
    for (int k = 1; k <= kurven_->Quellen(); ++k)
        for (int j = 1; j <= kurven_->ReihenAnzahl(k); ++j) markiert += kurven_->Markiert(k, j);
    if (markiert > 0) {
        frm_WaitProgress& w = frm_WaitProgress::instanz();
        w.setWindowTitle(LeseText(258));
        w.setShowCancel(false);
        w.lbl_Rest()->hide();
        w.ProgressBar()->setRange(0, 100);
        // The bar starts at 10 and reaches 10 + done*88/ticked, using integer division; with 4
        // ticked channels it shows 32 after the first and 98 after the last.
        w.ProgressBar()->setValue(10);
        w.ProgressBar()->show();
        w.show();
        // Lets the progress window paint before the work begins, while user input stays excluded.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        auto& t = Fenstertabellen::instanz();
        bool zeichnenGesetzt = false;
        int fertig = 0;
        frm_Diagramm* ziel = DiagrammNeuOeffnen ? nullptr : DiagrammInSlot(DiagrammIndex);
        for (int k = 1; k <= kurven_->Quellen(); ++k) {
            for (int j = 1; j <= kurven_->ReihenAnzahl(k); ++j) {
                if (!kurven_->Markiert(k, j)) continue;
                // The window is found again by its caption: it may have closed meanwhile.
                frm_Logger* logger = nullptr;
                // A group with no entry falls back to kind 0 and is treated as a logger window.
                const auto [art, modul] = quellen_.value(k - 1, {0, 0});
                std::optional<WeitereKurvenQuelle> weitere;
                // Further sources are looked up again by kind and slot; if several match, the last
                // match wins.
                if (art != 0 && WeitereKurvenQuellen())
                    for (const WeitereKurvenQuelle& q : WeitereKurvenQuellen()())
                        if (q.art == art && q.modul == modul) weitere = q;
                // Only kind 0 searches the logger windows, and it stops at the first one whose
                // caption equals the group's name.
                for (int i = 1; i <= t.letzterLoggerSlot() && !logger && art == 0; ++i) {
                    auto* f = dynamic_cast<frm_Logger*>(t.logger(i));
                    if (f && f->Titel() == kurven_->QuellenName(k)) logger = f;
                }
                if (!logger && !weitere) continue;
                // The new window is made on the first source still present, so if no source is
                // found, no window is made and DiagrammIndex stays 0.
                if (DiagrammNeuOeffnen && !ziel) {
                    DiagrammIndex = NeuesDiagrammfenster(name_->text());
                    ziel = DiagrammInSlot(DiagrammIndex);
                }
                if (!ziel) continue;
                if (QMdiSubWindow* r = ziel->rahmen()) {
                    w.setWindowTitle(LeseText(258) + QStringLiteral(": ") + r->windowTitle());
                    if (r->mdiArea()) r->mdiArea()->setActiveSubWindow(r);
                }
                if (!ziel->Diagram1->ZeichnenAus()) {
                    ziel->Diagram1->setZeichnenAus(true);
                    zeichnenGesetzt = true;
                }
                if (logger) ZeigeDiagramm(*logger, DiagrammIndex, j);
                else ZeigeDiagrammReihe(*weitere, DiagrammIndex, j);
                ++fertig;
                // Skipped channels do not advance the bar.
                w.ProgressBar()->setValue(10 + fertig * 88 / markiert);
            }
        }
        if (zeichnenGesetzt && ziel) ziel->Diagram1->setZeichnenAus(false);
        if (ziel) ziel->CheckMenues();
        frm_WaitProgress::entladen();
    }
    QApplication::restoreOverrideCursor();
    // Accepts even when nothing was added; the caller reads DiagrammIndex to tell the cases apart.
    accept();
}

void DiagrammDialogZeigen(bool neu, int index) {
    AktivitaetMerken();
    // Activity is recorded first, but no dialog opens while a readout is running.
    if (G.LeseVorgangAktiv) return;
    frm_DiagrammOeffnen d(neu, index, MDI::instanz());
    d.exec();
}

} // namespace kv
