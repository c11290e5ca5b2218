// Layout of the logger window: identity labels above the tab control, the smallest size that shows
// every page's contents, and the resize that hands the room to the pages.

#include "loggerfenster/frm_Logger.h"

#include "loggerfenster/DatenSeite.h"
#include "loggerfenster/EinstellungsSeite.h"
#include "loggerfenster/GeraeteSeite.h"
#include "loggerfenster/Gitter.h"
#include "loggerfenster/KommentarSeite.h"
#include "shell/core/Globales.h"
#include "shell/ui/Twips.h"

#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>

namespace kv {


QSize frm_Logger::seitenInnenmass() const {
    // The pages fill the tab control below its tabs, inside its frame.
    const int rand = 2 * register_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2;
    return {register_->width() - rand, register_->height() - register_->tabBar()->sizeHint().height() - rand};
}

void frm_Logger::MindestgroesseBerechnen() {
    geraeteSeite_->Anordnen();
    einstellungsSeite_->Anordnen();
    int seitenHoehe = einstellungsSeite_->unterkante() + ty(100);
    if (!dateifenster_) seitenHoehe = std::max(seitenHoehe, geraeteSeite_->unterkante() + ty(100));
    // The data page keeps room for a few rows and the legend, the comment page for a few lines.
    const int zeile = datenSeite_->grd_Daten()->verticalHeader()->defaultSectionSize();
    seitenHoehe = std::max(seitenHoehe, datenSeite_->grd_DatenInfo()->geometry().bottom() + ty(300) +
                                            12 * zeile + datenSeite_->frm_Legende()->sizeHint().height());
    seitenHoehe =
        std::max(seitenHoehe, kommentarSeite_->frm_Standardkommentar()->sizeHint().height() + ty(2500));

    int breite = std::max(datenSeite_->tabellenBreite() + tx(400), datenSeite_->infoBreite() + tx(200));
    breite = std::max(breite, einstellungsSeite_->gitterBreite() + tx(200));
    // The about page's grid grows with every channel's ranges; it scrolls sideways instead.
    if (!dateifenster_) {
        breite = std::max(breite, geraeteSeite_->breitesterInhalt() + tx(200));
        if (daten_.P_Daten_Datensaetze() <= 0)
            breite = std::max(breite, datenSeite_->lbl_noData()->width() + tx(300));
    }
    breite += tx(100);
    int reiter = 0, sichtbar = 0;
    for (int i = 0; i < register_->count(); ++i) {
        if (!register_->isTabVisible(i)) continue;
        reiter += register_->tabBar()->fontMetrics().horizontalAdvance(register_->tabText(i));
        ++sichtbar;
    }
    breite = std::max(breite, reiter + tx(sichtbar >= 6 ? 1300 : 1100));
    // Every tab whole, without the scroll arrows: the tab bar knows its own full width best (style
    // paddings differ between platforms and languages lengthen the captions).
    breite = std::max(breite, register_->tabBar()->sizeHint().width() + tx(100));
    breite = std::max(breite, kommentarSeite_->frm_Standardkommentar()->minimumSizeHint().width() + tx(400));
    const int rand = 2 * register_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2;
    mindestSeite_ = QSize(breite, seitenHoehe + register_->tabBar()->sizeHint().height() + rand);
    mindestBekannt_ = true;
}

void frm_Logger::FensterAnordnen() {
    anordnen_ = true;
    const int links = tx(100);
    name_->move(links, ty(60));
    const int wertLinks = links + std::max(cId_->width(), cTyp_->width()) + tx(200);
    cId_->move(links, ty(300));
    id_->move(wertLinks, ty(300));
    cTyp_->move(links, ty(520));
    typ_->move(wertLinks, ty(520));
    const int oben = std::max(cTyp_->geometry().bottom(), typ_->geometry().bottom()) + 1 + ty(220);
    register_->move(links, oben);
    if (!mindestBekannt_) MindestgroesseBerechnen();
    register_->resize(std::max(register_->width(), mindestSeite_.width()),
                      std::max(register_->height(), mindestSeite_.height()));
    QMdiSubWindow* r = rahmen();
    const bool normal = !(r ? r->isMaximized() || r->isMinimized() : isMaximized() || isMinimized());
    if (normal) {
        const int hoehe = std::max(height(), oben + mindestSeite_.height() + ty(100));
        const int breite = links + mindestSeite_.width() + tx(200);
        QSize neuRahmen = r ? r->size() + (QSize(breite, hoehe) - size()) : QSize(breite, hoehe);
        // Never wider or taller than the main window's free area: the table scrolls sideways instead.
        if (r && r->mdiArea()) {
            const QSize platz =
                r->mdiArea()->viewport()->size() - QSize(std::max(0, r->x()), std::max(0, r->y()));
            if (platz.width() > 0)
                neuRahmen.setWidth(std::min(neuRahmen.width(), std::max(platz.width(), tx(4000))));
            if (platz.height() > 0)
                neuRahmen.setHeight(std::min(neuRahmen.height(), std::max(platz.height(), ty(4500))));
        }
        if (r)
            r->resize(neuRahmen);
        else
            resize(neuRahmen);
    }
    anordnen_ = false;
    Form_Resize();
}

void frm_Logger::Form_Resize() {
    if (!mindestBekannt_ || anordnen_) return;
    const int links = register_->x();
    const int hoehe = std::max(height() - register_->y(), mindestSeite_.height());
    const int breite = std::max(tx(1000), width() - links - tx(200));
    register_->resize(breite, hoehe);
    const QSize seite = seitenInnenmass();
    kommentarSeite_->Anordnen(seite.width(), seite.height());
    aufzeichnungen_->resize(breite - tx(200), seite.height() - aufzeichnungen_->y());
    datenSeite_->Anordnen(seite.width(), seite.height(), G.Legends);
    einstellungsSeite_->Anordnen(seite.width());
    infoSeite_->Anordnen(seite.width());
    datenSeite_->KeineDatenZeigen(!dateifenster_ && daten_.P_Daten_Datensaetze() <= 0);
}

void frm_Logger::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Form_Resize();
}

} // namespace kv
