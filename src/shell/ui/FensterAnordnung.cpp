/*
 * Lays out the MDI area's child windows: visible, non-minimised ones in equal strips across the
 * viewport, and minimised ones in rows from the bottom-left corner upwards. Both functions work on
 * the area registered in Fenstertabellen and do nothing when none is set.
 */
#include "shell/ui/FensterAnordnung.h"

#include "shell/ui/Fenstertabellen.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace kv {

void FensterNebeneinander(bool vertikal) {
    QMdiArea* bereich = Fenstertabellen::instanz().mdiBereich();
    if (!bereich) return;
    QList<QMdiSubWindow*> fenster;
    for (QMdiSubWindow* w : bereich->subWindowList())
        if (w->isVisible() && !w->isMinimized()) fenster << w;
    if (fenster.isEmpty()) return;
    const QRect r = bereich->viewport()->rect();
    const int n = int(fenster.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* w = fenster[i];
        // Restored first so that the window takes the strip's geometry instead of staying
        // maximised.
        if (w->isMaximized()) w->showNormal();
        if (vertikal) {
            // The last strip takes the remainder of the division, so no gap is left: a width of
            // 1000 over 3 windows gives 333, 333 and 334.
            const int b = r.width() / n;
            w->setGeometry(r.x() + i * b, r.y(), i == n - 1 ? r.width() - i * b : b, r.height());
        } else {
            const int h = r.height() / n;
            w->setGeometry(r.x(), r.y() + i * h, r.width(), i == n - 1 ? r.height() - i * h : h);
        }
    }
}

void SymboleAnordnen() {
    QMdiArea* bereich = Fenstertabellen::instanz().mdiBereich();
    if (!bereich) return;
    const QRect r = bereich->viewport()->rect();
    int x = r.left();
    int y = r.bottom();
    for (QMdiSubWindow* w : bereich->subWindowList()) {
        if (!w->isMinimized()) continue;
        const QSize s = w->size();
        // A new row starts only when the icon would cross the right edge and the row already holds
        // one, so an icon wider than the viewport still gets a place.
        if (x + s.width() > r.right() && x > r.left()) {
            x = r.left();
            y -= s.height();
        }
        // y is the bottom pixel of the current row (bottom() is inclusive), so the top is y -
        // height + 1.
        w->move(x, y - s.height() + 1);
        x += s.width();
    }
}

} // namespace kv
