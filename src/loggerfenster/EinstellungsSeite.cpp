/*
 * Fills and lays out the settings page and the about page. Both write their rows through
 * gitterFuellen: the column count comes from the widest row, and hidden rows get height 0. The
 * settings page stacks its check boxes and buttons below the grid. It skips those GeraetVorhanden
 * has hidden, which is all of them until a device is present. A legend with an editable and a
 * read-only colour sample follows. The about page merges equal captions of paired rows in the
 * first column and puts the version label under the grid. Each Anordnen may narrow its grid to a
 * page width less the margins.
 */
#include "loggerfenster/EinstellungsSeite.h"

#include "loggerfenster/Gitter.h"
#include "shell/core/Texte.h"
#include "shell/ui/Twips.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

namespace kv {

namespace {

// Writes rows into a grid: the column count follows the widest row; hidden rows get height 0.
void gitterFuellen(Gitter* g, const QList<GitterZeile>& zeilen) {
    int spalten = 0;
    for (const GitterZeile& z : zeilen)
        spalten = std::max<int>(spalten, z.zellen.size());
    g->clearSpans();
    g->setRowCount(zeilen.size());
    // An empty row list still leaves one column.
    g->setColumnCount(std::max(1, spalten));
    for (int r = 0; r < zeilen.size(); ++r) {
        for (int c = 0; c < spalten; ++c)
            g->setzeText(r, c, zeilen[r].zellen.value(c));
        g->setRowHeight(r, zeilen[r].sichtbar ? g->verticalHeader()->defaultSectionSize() : 0);
    }
    g->SpaltenAusrichten();
    // The grid's height is the sum of the rows plus a margin. Hidden rows add nothing, since their
    // height is 0.
    g->resize(g->width(), g->zeilenSumme() + ty(90));
}
} // namespace

EinstellungsSeite::EinstellungsSeite(QWidget* eltern) : QWidget(eltern) {
    gitter_ = new Gitter(7, 2, this);
    gitter_->setObjectName(QStringLiteral("grd_Einstellungen"));
    alarmHalten_ = new QCheckBox(this);
    alarmHalten_->setObjectName(QStringLiteral("chk_AlarmHalten"));
    alarmReset_ = new QPushButton(this);
    alarmReset_->setObjectName(QStringLiteral("btn_AlarmReset"));
    tastensperre_ = new QCheckBox(this);
    tastensperre_->setObjectName(QStringLiteral("chk_Tastensperre"));
    hoehe_ = new QCheckBox(this);
    hoehe_->setObjectName(QStringLiteral("chk_Hoehenkorrektur"));
    eingang_ = new QPushButton(this);
    eingang_->setObjectName(QStringLiteral("btn_Eingang"));
    legende_ = new QFrame(this);
    legende_->setObjectName(QStringLiteral("frm_Legende1"));
    legende_->setFrameShape(QFrame::StyledPanel);
    auto* lay = new QGridLayout(legende_);
    lay->setContentsMargins(tx(60), ty(30), tx(60), ty(30));
    for (int i = 0; i < 2; ++i) {
        auto* muster = new QLabel(QStringLiteral("    "), legende_);
        muster->setAutoFillBackground(true);
        QPalette p = muster->palette();
        // Sample 0 shows the editable colour. Sample 1 shows the grid's Base colour as it is now;
        // LegendeZeigen takes it again later.
        p.setColor(QPalette::Window, i == 0 ? EditierbarFarbe() : gitter_->palette().color(QPalette::Base));
        muster->setPalette(p);
        muster->setFrameShape(QFrame::Box);
        muster_[i] = muster;
        legendeText_[i] = new QLabel(legende_);
        lay->addWidget(muster, i, 0);
        lay->addWidget(legendeText_[i], i, 1);
    }
    legende_->hide();
    connect(gitter_, &Gitter::rechtsklick, this, &EinstellungsSeite::rechtsklick);
    // A new page starts as a file window would: its controls hidden and disabled.
    GeraetVorhanden(false);
}

void EinstellungsSeite::TexteSetzen() {
    alarmHalten_->setText(LeseText(228));
    alarmHalten_->setToolTip(LeseText(410) + QStringLiteral(" / ") + LeseText(411));
    alarmReset_->setText(LeseText(229));
    tastensperre_->setText(LeseText(231));
    hoehe_->setText(LeseText(232));
    eingang_->setText(LeseText(233));
    legendeText_[0]->setText(LeseText(380));
    legendeText_[1]->setText(LeseText(381));
    // Each widget is resized to its new text, because Anordnen and unterkante place the widgets by
    // their geometry.
    for (QWidget* w : std::initializer_list<QWidget*>{alarmHalten_, alarmReset_, tastensperre_, hoehe_,
                                                      eingang_, legende_})
        w->adjustSize();
}

void EinstellungsSeite::Fuellen(const QList<GitterZeile>& zeilen) {
    gitterFuellen(gitter_, zeilen);
    // Row and column captions are merged where neighbours repeat them.
    Anordnen();
}

void EinstellungsSeite::GeraetVorhanden(bool ja) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{alarmHalten_, alarmReset_, tastensperre_, hoehe_, eingang_}) {
        // Hiding takes a control out of the stacking in Anordnen as well as out of the input.
        w->setEnabled(ja);
        w->setVisible(ja);
    }
}

void EinstellungsSeite::LegendeZeigen(bool zeigen) {
    // The grid takes the read-only background of the settings after the page was built: the
    // "not editable" sample follows it.
    QPalette p = muster_[1]->palette();
    p.setColor(QPalette::Window, gitter_->palette().color(QPalette::Base));
    muster_[1]->setPalette(p);
    legende_->setVisible(zeigen);
}

void EinstellungsSeite::Anordnen(int breite) {
    const int links = tx(100);
    gitter_->move(links, ty(100));
    gitter_->resize(gitter_->spaltenSumme() + tx(100), gitter_->zeilenSumme() + ty(90));
    // The grid is narrowed only for a known page width, which leaves 100 twips on each side.
    if (breite > 0) gitter_->breiteBegrenzen(breite - tx(200));
    int oben = gitter_->geometry().bottom() + 1 + ty(150);
    for (QWidget* w :
         std::initializer_list<QWidget*>{alarmHalten_, alarmReset_, tastensperre_, hoehe_, eingang_}) {
        // Hidden controls leave no gap in the stack.
        if (w->isHidden()) continue;
        w->move(links, oben);
        oben = w->geometry().bottom() + 1 + ty(60);
    }
    legende_->move(links, oben + ty(60));
}

// The lowest visible bottom edge among the grid, the controls and the legend.
int EinstellungsSeite::unterkante() const {
    int u = gitter_->geometry().bottom() + 1;
    for (QWidget* w : std::initializer_list<QWidget*>{alarmHalten_, alarmReset_, tastensperre_, hoehe_,
                                                      eingang_, legende_})
        if (!w->isHidden()) u = std::max(u, w->geometry().bottom() + 1);
    return u;
}

int EinstellungsSeite::gitterBreite() const {
    return gitter_->spaltenSumme() + TwipsZuPixelX(100);
}

InfoSeite::InfoSeite(QWidget* eltern) : QWidget(eltern) {
    gitter_ = new Gitter(6, 2, this);
    gitter_->setObjectName(QStringLiteral("grd_Info"));
    version_ = new QLabel(this);
    version_->setObjectName(QStringLiteral("lbl_Version"));
    connect(gitter_, &Gitter::rechtsklick, this, &InfoSeite::rechtsklick);
}

void InfoSeite::Fuellen(const QList<GitterZeile>& zeilen) {
    gitterFuellen(gitter_, zeilen);
    // The captions of the first column stand for two rows each.
    for (int r = 0; r + 1 < gitter_->rowCount(); r += 2)
        if (!gitter_->text(r, 0).isEmpty() && gitter_->text(r, 0) == gitter_->text(r + 1, 0))
            gitter_->setSpan(r, 0, 2, 1);
    Anordnen();
}

void InfoSeite::setzeVersion(const QString& version) {
    version_->setText(version);
    version_->adjustSize();
}

void InfoSeite::Anordnen(int breite) {
    gitter_->move(tx(100), ty(100));
    gitter_->resize(gitter_->spaltenSumme() + tx(100), gitter_->zeilenSumme() + ty(90));
    if (breite > 0) gitter_->breiteBegrenzen(breite - tx(200));
    version_->move(tx(100), gitter_->geometry().bottom() + 1 + ty(150));
}

int InfoSeite::gitterBreite() const {
    return gitter_->spaltenSumme() + TwipsZuPixelX(100);
}

} // namespace kv
