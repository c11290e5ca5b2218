/*
 * Builds the device page's controls as children of the page: a measured-values grid, a logger
 * message frame with its label, a logger information grid with a clock button over its top right
 * corner, and a battery title, value and bar. TexteSetzen fills the captions in column 0 of both
 * grids. ZeigeLoggerinfo and KanaeleZeigen fill the value columns and size each grid to its
 * contents. Anordnen then stacks everything from the top using those sizes, so it has to run after
 * them. Right clicks on either grid leave through the page's own rechtsklick signal.
 */
#include "loggerfenster/GeraeteSeite.h"

#include "data/LoggerDaten.h"
#include "loggerfenster/Gitter.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "shell/ui/Twips.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace kv {

namespace {

// Short date and short time of a logger time, in the PC's clock time.
QString kurzDatumZeit(double t) {
    const double o = NormalzeitZuOrtszeit(t);
    // Both parts come from the same converted value o; only the first five characters of the time
    // text are kept.
    return DatumText(o) + QStringLiteral(", ") + ZeitText(o).left(5);
}
} // namespace

GeraeteSeite::GeraeteSeite(QWidget* eltern) : QWidget(eltern) {
    messungen_ = new Gitter(4, 2, this);
    messungen_->setObjectName(QStringLiteral("grd_Messungen"));
    meldung_ = new QFrame(this);
    meldung_->setObjectName(QStringLiteral("pic_LoggerMeldung"));
    meldung_->setFrameShape(QFrame::StyledPanel);
    meldung_->setAutoFillBackground(true);
    meldungText_ = new QLabel(meldung_);
    meldungText_->setObjectName(QStringLiteral("lbl_LoggerMeldung"));
    meldungText_->setWordWrap(true);
    auto* ml = new QHBoxLayout(meldung_);
    ml->addWidget(meldungText_);
    logger_ = new Gitter(6, 2, this);
    logger_->setObjectName(QStringLiteral("grd_Logger"));
    uhr_ = new QPushButton(QStringLiteral("\u25F7"), this);
    uhr_->setObjectName(QStringLiteral("btn_Clock"));
    batterieTitel_ = new QLabel(this);
    batterieTitel_->setObjectName(QStringLiteral("lbl_cBatterie"));
    batterie_ = new QLabel(this);
    batterie_->setObjectName(QStringLiteral("lbl_Batterie"));
    batterieBalken_ = new QProgressBar(this);
    batterieBalken_->setObjectName(QStringLiteral("pb_Batterie"));
    batterieBalken_->setRange(0, 100);
    batterieBalken_->setTextVisible(false);
    // Both grids forward their right clicks unchanged, so the signal alone does not tell which
    // grid was clicked.
    for (Gitter* g : {messungen_, logger_})
        connect(g, &Gitter::rechtsklick, this, &GeraeteSeite::rechtsklick);
}

void GeraeteSeite::TexteSetzen() {
    // Caption text numbers for logger rows 0 to 5 in row order; ZeigeLoggerinfo writes the
    // matching values into column 1 of the same rows.
    static const int zeilen[] = {901, 956, 907, 904, 905, 957};
    for (int r = 0; r < 6; ++r)
        logger_->setzeText(r, 0, LeseText(zeilen[r]));
    logger_->setToolTip(LeseText(308));
    messungen_->setzeText(0, 0, LeseText(914));
    messungen_->setzeText(1, 0, LeseText(343));
    messungen_->setzeText(2, 0, LeseText(343));
    messungen_->setzeText(3, 0, LeseText(906));
    // Rows 1 and 2 carry the same caption, so their column 0 is merged into one cell two rows
    // high.
    messungen_->setSpan(1, 0, 2, 1);
    messungen_->setColumnWidth(0, messungen_->textBreite(LeseText(343)) + tx(100));
    messungen_->setToolTip(LeseText(307));
    meldung_->setToolTip(LeseText(306));
    uhr_->setToolTip(LeseText(302));
    batterieTitel_->setText(LeseText(903));
    batterieTitel_->adjustSize();
}

void GeraeteSeite::ZeigeLoggerinfo(const LoggerDaten& d, bool geraetefenster) {
    QString saetze = QString::number(d.P_Datensaetze);
    // The maximum is appended only when it is positive: 1500 records with a maximum of 32000 give
    // "1500 (max.32000)".
    if (d.LoggerMaxDatensaetze > 0)
        saetze += QStringLiteral(" (max.") + QString::number(d.LoggerMaxDatensaetze) + u')';
    logger_->setzeText(2, 1, saetze);
    logger_->setzeText(1, 1, SekundenText(d.P_Zykluszeit));
    // With no records there is no start or stop to show, so both cells get "--".
    if (d.P_Datensaetze <= 0) {
        logger_->setzeText(3, 1, QStringLiteral("--"));
        logger_->setzeText(4, 1, QStringLiteral("--"));
    } else {
        logger_->setzeText(3, 1, kurzDatumZeit(d.P_LoggerStart()));
        logger_->setzeText(4, 1, kurzDatumZeit(d.P_LoggerStopp()));
    }
    // Row 5 is written only for a device window and hidden otherwise.
    if (geraetefenster) logger_->setzeText(5, 1, LeseText(d.LoggerRingMemory ? 958 : 959));
    logger_->setRowHidden(5, !geraetefenster);
    // Column 1 never gets narrower than tx(2000) or than its current width, then widens to the
    // longest value text plus tx(100), so it keeps its width when shorter values replace longer
    // ones.
    int breit = std::max(tx(2000), logger_->columnWidth(1));
    for (int r = 0; r < 6; ++r)
        breit = std::max(breit, logger_->textBreite(logger_->text(r, 1)) + tx(100));
    logger_->setColumnWidth(1, breit);
    // Column 0 is measured afresh from the captions each time, so unlike column 1 it can shrink.
    int breit0 = 0;
    for (int r = 0; r < 6; ++r)
        breit0 = std::max(breit0, logger_->textBreite(logger_->text(r, 0)) + tx(100));
    logger_->setColumnWidth(0, breit0);
    // The grid becomes exactly its visible columns and rows plus tx(90) and ty(90); a hidden row 5
    // adds no height.
    logger_->resize(logger_->spaltenSumme() + tx(90), logger_->zeilenSumme() + ty(90));
    uhr_->resize(uhr_->sizeHint().height(), uhr_->sizeHint().height());
    // The square clock sits tx(30) inside the grid's right edge and ty(30) below its top; Anordnen
    // repeats this after moving the grid.
    uhr_->move(logger_->geometry().right() + 1 - uhr_->width() - tx(30), logger_->y() + ty(30));
}

void GeraeteSeite::KanaeleZeigen(const LoggerDaten& d, bool geraetefenster) {
    // Channel k, counted from 0, goes to column k+1; column 0 keeps the captions.
    const int serien = d.Kanal.size();
    messungen_->setColumnCount(serien + 1);
    QFont fett = messungen_->font();
    fett.setBold(true);
    fett.setPointSizeF(10);
    for (int i = 1; i <= serien; ++i) {
        messungen_->setzeText(0, i, d.Kanal[i - 1].Bezeichner);
        messungen_->setzeText(2, i, d.Kanal[i - 1].Messart);
        // Writing row 1 back with its own text creates the cell when it is missing, so the bold
        // 10-point font always has an item to go on.
        messungen_->setzeText(1, i, messungen_->text(1, i))->setFont(fett);
    }
    // Without designations the designation row takes no room.
    messungen_->setRowHeight(0, d.LoggerBezeichner ? messungen_->verticalHeader()->defaultSectionSize() : 0);
    // A device window always shows the grid; a file window shows it only when the logger has
    // designations, and Anordnen and breitesterInhalt then leave it out.
    messungen_->setVisible(geraetefenster || d.LoggerBezeichner);
    messungen_->SpaltenAusrichten();
    messungen_->resize(messungen_->width(), messungen_->zeilenSumme() + ty(90));
}

int GeraeteSeite::Anordnen() {
    int oben = ty(100);
    const int links = tx(100);
    // A hidden measured-values grid takes no room, so the message frame starts at the top.
    if (!messungen_->isHidden()) {
        messungen_->move(links, oben);
        oben = messungen_->geometry().bottom() + 1 + ty(100);
    }
    // The frame's own layout margins come on top of the label's height.
    meldung_->setGeometry(links, oben, std::max(logger_->width(), messungen_->width()),
                          std::max(meldung_->sizeHint().height(), meldungText_->sizeHint().height() + ty(120)));
    oben = meldung_->geometry().bottom() + 1 + ty(100);
    logger_->move(links, oben);
    uhr_->move(logger_->geometry().right() + 1 - uhr_->width() - tx(30), logger_->y() + ty(30));
    const int batterieOben = logger_->geometry().bottom() + 1 + ty(100);
    batterieTitel_->move(links, batterieOben);
    batterie_->move(batterieTitel_->geometry().right() + 1 + tx(100), batterieOben);
    // The bar starts tx(900) right of the title, past the value label placed tx(100) right of it,
    // and reaches ty(40) above and below the title.
    batterieBalken_->setGeometry(batterieTitel_->geometry().right() + 1 + tx(900), batterieOben - ty(40),
                                 tx(1500), batterieTitel_->height() + ty(80));
    return unterkante();
}

int GeraeteSeite::unterkante() const {
    // geometry().bottom() is the bar's last pixel row, so adding one gives the first free row
    // below the page's lowest control.
    return batterieBalken_->geometry().bottom() + 1;
}

int GeraeteSeite::breitesterInhalt() const {
    return std::max(messungen_->isHidden() ? 0 : messungen_->width(), logger_->width());
}

} // namespace kv
