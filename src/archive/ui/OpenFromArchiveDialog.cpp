/*
 * Lists the archive's loggers, one row each in the order of loggers_, under the text of the
 * archive address. A from/to range sits beside an "all" check box. Selecting a row fills the range
 * with that logger's first and last record time. After the dialog is accepted, loggerId, from and
 * to read the current row and the range, turning the displayed clock time back into logger time.
 * Each lookup relies on a row's index in the tree being the same as its index in loggers_.
 */
#include "archive/ui/OpenFromArchiveDialog.h"

#include "data/GeraeteTexte.h"

#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QLabel>
#include <QPushButton>
#include <QTimeZone>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kv::archive {

namespace {
// Times are shown and typed in the PC's clock time; the archive works in logger time.
QDateTime alsUhrzeit(double loggerzeit) {
    // Logger time is turned into local clock time, then labelled UTC so Qt shifts nothing further.
    // The date edits also use UTC.
    QDateTime t = DatumZeitAusSerial(NormalzeitZuOrtszeit(loggerzeit));
    t.setTimeZone(QTimeZone::utc());
    return t;
}
double alsLoggerzeit(const QDateTime& uhrzeit) {
    // The reverse: the date and time fields are taken as UTC so they pass unchanged, then turned
    // back into logger time.
    QDateTime t(uhrzeit.date(), uhrzeit.time(), QTimeZone::utc());
    return OrtszeitZuNormalzeit(SerialAusDatumZeit(t));
}
// The program's date order and separators, as every other date it shows.
QString anzeigeFormat() {
    const RegionaleFormate& r = Region();
    const QString t = r.Datumstrenner;
    // Datumsfolge 0 gives month-day-year, 1 gives day-month-year, and any other value gives
    // year-month-day. For example, order 1 with "." and ":" gives "dd.MM.yyyy HH:mm:ss".
    const QString datum = r.Datumsfolge == 0   ? QStringLiteral("MM") + t + QStringLiteral("dd") + t + QStringLiteral("yyyy")
                          : r.Datumsfolge == 1 ? QStringLiteral("dd") + t + QStringLiteral("MM") + t + QStringLiteral("yyyy")
                                               : QStringLiteral("yyyy") + t + QStringLiteral("MM") + t + QStringLiteral("dd");
    const QString z = r.Zeittrenner;
    return datum + QStringLiteral(" HH") + z + QStringLiteral("mm") + z + QStringLiteral("ss");
}
QString zeitText(double loggerzeit) {
    // A time of 0 or less shows "---" instead of a date.
    return loggerzeit > 0 ? DatumZeitText(NormalzeitZuOrtszeit(loggerzeit)) : QStringLiteral("---");
}
} // namespace

OpenFromArchiveDialog::OpenFromArchiveDialog(const QList<LoggerSummary>& loggers, const QString& archiveText,
                                             QWidget* parent)
    : QDialog(parent), loggers_(loggers) {
    setObjectName(QStringLiteral("OpenFromArchiveDialog"));
    setWindowTitle(LeseText(1431));
    auto* haupt = new QVBoxLayout(this);
    auto* quelle = new QLabel(LeseText(1446) + u' ' + archiveText, this);
    // The address text is selectable so it can be copied.
    quelle->setTextInteractionFlags(Qt::TextSelectableByMouse);
    haupt->addWidget(quelle);

    liste_ = new QTreeWidget(this);
    liste_->setObjectName(QStringLiteral("lst_Logger"));
    liste_->setRootIsDecorated(false);
    liste_->setUniformRowHeights(true);
    liste_->setAlternatingRowColors(true);
    liste_->setHeaderLabels({LeseText(1432), LeseText(1433), LeseText(1434), LeseText(2013), LeseText(1436),
                             LeseText(1437)});
    for (const LoggerSummary& l : loggers_) {
        QStringList namen;
        for (const ChannelSummary& c : l.channels)
            namen << (c.designation.isEmpty() ? QString::number(c.index) : c.designation);
        auto* z = new QTreeWidgetItem(liste_, {l.serial + QStringLiteral("  ") + LoggerTypAnzeige(l.id, l.type), l.name,
                                               namen.join(QStringLiteral(", ")),
                                               QString::number(l.count()), zeitText(l.first()), zeitText(l.last())});
        // Column 3 holds the record count and is right-aligned.
        z->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Every column shows whole: the list is as wide as its columns, within the screen.
    int breite = 2 * liste_->frameWidth() + liste_->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < liste_->columnCount(); ++c) {
        liste_->resizeColumnToContents(c);
        breite += liste_->columnWidth(c);
    }
    // The width is capped at nine tenths of the screen's usable width minus 40. For example, 1920
    // pixels gives 1688.
    if (const QScreen* s = screen()) breite = std::min(breite, s->availableGeometry().width() * 9 / 10 - 40);
    // The list is never narrower than 720 pixels, even when its columns sum to less.
    liste_->setMinimumSize(std::max(720, breite), 200);
    haupt->addWidget(liste_, 1);

    auto* bereich = new QGridLayout;
    alle_ = new QCheckBox(LeseText(1440), this);
    alle_->setObjectName(QStringLiteral("chk_Alle"));
    alle_->setChecked(true);
    von_ = new QDateTimeEdit(this);
    von_->setObjectName(QStringLiteral("txb_Von"));
    bis_ = new QDateTimeEdit(this);
    bis_->setObjectName(QStringLiteral("txb_Bis"));
    for (QDateTimeEdit* e : {von_, bis_}) {
        e->setCalendarPopup(true);
        // The edits use UTC, matching alsUhrzeit and alsLoggerzeit, so what is shown is exactly
        // the converted clock time.
        e->setTimeSpec(Qt::UTC);
        e->setDisplayFormat(anzeigeFormat());
    }
    auto* vonLabel = new QLabel(LeseText(1438), this);
    vonLabel->setBuddy(von_);
    auto* bisLabel = new QLabel(LeseText(1439), this);
    bisLabel->setBuddy(bis_);
    bereich->addWidget(alle_, 0, 0, 1, 4);
    bereich->addWidget(vonLabel, 1, 0);
    bereich->addWidget(von_, 1, 1);
    bereich->addWidget(bisLabel, 1, 2);
    bereich->addWidget(bis_, 1, 3);
    bereich->setColumnStretch(4, 1);
    haupt->addLayout(bereich);

    auto* knoepfe = new QDialogButtonBox(this);
    auto* ok = knoepfe->addButton(LeseText(200), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btn_OK"));
    ok->setDefault(true);
    auto* abbruch = knoepfe->addButton(LeseText(201), QDialogButtonBox::RejectRole);
    abbruch->setObjectName(QStringLiteral("btn_Cancel"));
    haupt->addWidget(knoepfe);

    auto bereichSchalten = [this] {
        von_->setEnabled(!alle_->isChecked());
        bis_->setEnabled(!alle_->isChecked());
    };
    // The range edits are disabled while "all" is checked.
    connect(alle_, &QCheckBox::toggled, this, bereichSchalten);
    // OK is enabled only while a row is current. Each change of row also proposes that logger's
    // range.
    connect(liste_, &QTreeWidget::currentItemChanged, this, [this, ok] {
        ok->setEnabled(liste_->currentItem() != nullptr);
        auswahlGeaendert();
    });
    connect(liste_, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(abbruch, &QPushButton::clicked, this, &QDialog::reject);
    // Called once because the check box was checked before the connection existed.
    bereichSchalten();
    // OK starts disabled, so with an empty list it stays off. Selecting the first row fires
    // currentItemChanged, which enables OK and fills the range.
    ok->setEnabled(false);
    if (!loggers_.isEmpty()) liste_->setCurrentItem(liste_->topLevelItem(0));
}

void OpenFromArchiveDialog::auswahlGeaendert() {
    const int i = liste_->indexOfTopLevelItem(liste_->currentItem());
    // i is negative when there is no current row; the range is then left as it is.
    if (i < 0) return;
    // The range proposed is the logger's whole record span; the user narrows it.
    von_->setDateTime(alsUhrzeit(loggers_[i].first()));
    bis_->setDateTime(alsUhrzeit(loggers_[i].last()));
}

qint32 OpenFromArchiveDialog::loggerId() const {
    const int i = liste_->indexOfTopLevelItem(liste_->currentItem());
    return i >= 0 ? loggers_[i].id : 0;
}

double OpenFromArchiveDialog::from() const {
    // With "all" checked both ends are 0, meaning an open range.
    return alle_->isChecked() ? 0 : alsLoggerzeit(von_->dateTime());
}

double OpenFromArchiveDialog::to() const {
    return alle_->isChecked() ? 0 : alsLoggerzeit(bis_->dateTime());
}

} // namespace kv::archive
