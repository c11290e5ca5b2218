// The recordings list of a logger that keeps several recordings.

#include "loggerfenster/Gitter.h"
#include "loggerfenster/LoggerfensterHaken.h"
#include "loggerfenster/frm_Logger.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "shell/ui/Twips.h"

#include <QApplication>
#include <QTabWidget>

namespace kv {

void frm_Logger::AufzeichnungenDarstellen() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const LoggerDaten& d = daten_;
    // Rows are made only for recordings present in all four lists. For example, sizes 5, 5, 4 and
    // 5 give four rows. Numbers have two digits, so 3 shows as "03".
    const int n = int(
        std::min({d.LMA_Start.size(), d.LMA_Stopp.size(), d.LMA_Datensaetze.size(), d.LMA_Zyklus.size()}));
    Gitter* g = aufzeichnungen_;
    g->setRowCount(1 + n);
    for (int i = 1; i <= n; ++i) {
        g->setzeText(i, 0, QStringLiteral("%1").arg(i, 2, 10, QChar(u'0')));
        g->setzeText(i, 1, QString::number(d.LMA_Datensaetze[i - 1]));
        g->setzeText(i, 2, DatumZeitText(NormalzeitZuOrtszeit(d.LMA_Start[i - 1])));
        g->setzeText(i, 3, DatumZeitText(NormalzeitZuOrtszeit(d.LMA_Stopp[i - 1])));
        g->setzeText(i, 4, SekundenText(d.LMA_Zyklus[i - 1]));
        for (int c = 0; c < 5; ++c)
            g->item(i, c)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
    // Column widths only grow, so headings set by TexteSetzen stay fully visible.
    for (int c = 0; c < g->columnCount(); ++c)
        for (int r = 1; r <= n; ++r)
            g->setColumnWidth(c,
                              std::max(g->columnWidth(c), g->textBreite(g->text(r, c)) + TwipsZuPixelX(100)));
    g->setVisible(n > 0);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The last row, the newest recording, is scrolled into view.
    if (n > 0) g->scrollToItem(g->item(n, 0));
    g->clearSelection();
    if (d.DatenAusAufzeichnung && d.DatenAufzeichnungsIndex >= 0 && d.DatenAufzeichnungsIndex < n) {
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        // Row numbers are shifted by the heading, so index 2 selects row 3.
        g->selectRow(d.DatenAufzeichnungsIndex + 1);
    }
    QApplication::restoreOverrideCursor();
}

void frm_Logger::AufzeichnungWaehlen(int zeile) {
    AktivitaetMerken();
    const int n = int(daten_.LMA_Datensaetze.size());
    // With four recordings, row 3 gives index 2, while row 0 or row 7 gives index 0.
    daten_.Info_LMA_AufzeichnungsIndex = qint16(zeile >= 1 && zeile <= n ? zeile - 1 : 0);
}

} // namespace kv
