/*
 * Edits a copy of one autoread operation: the constructor fills the fields from it, and
 * operation() builds a new Operation from the field values. Whenever one of the interval,
 * read-mode, file or export toggles changes, freigeben enables the dependent fields and shows or
 * hides the single-file note. The logger list merges the loggers that the last search of the
 * chosen connection found with the loggers the operation already selects. Custom item roles carry
 * each logger's data back out. accept runs checkOperation and closes only when that check passes.
 */
#include "autoread/ui/AutoreadEditor.h"

#include "autoread/AutoreadSchedule.h"
#include "bus/verbindungen/VerbindungsSpeicher.h"
#include "data/LoggerDaten.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace kv::autoread {

namespace {
// These three item roles, above Qt::UserRole, hold each logger's address, ID and designation.
// operation() rebuilds a LoggerRef from them rather than from the shown text.
constexpr int kAdresse = Qt::UserRole, kId = Qt::UserRole + 1, kText = Qt::UserRole + 2;

// The shown text is the address right-aligned to width 3 (address 7 gives "  7"), then the type
// named from the ID, or eight dashes when the ID is 0, then loggerText.
QListWidgetItem* loggerEintrag(const LoggerRef& l, bool gewaehlt) {
    // The type is named from the ID in the language in use, whatever language the search that
    // found the logger (or an older operation) stored it in; only the designation is kept.
    auto* e = new QListWidgetItem(QStringLiteral("%1  %2  %3")
                                      .arg(l.address, 3)
                                      .arg(l.id ? IDText(l.id) : QStringLiteral("--------"), loggerText(l)));
    // The item becomes user-checkable. Its check state alone decides whether operation() keeps the
    // logger.
    e->setFlags(e->flags() | Qt::ItemIsUserCheckable);
    e->setCheckState(gewaehlt ? Qt::Checked : Qt::Unchecked);
    e->setData(kAdresse, l.address);
    e->setData(kId, l.id);
    e->setData(kText, loggerDesignation(l));
    return e;
}

// A line with a button that picks a folder or a file for it.
QWidget* mitWahl(QLineEdit* zeile, bool ordner, const QString& filter, QWidget* eltern) {
    auto* w = new QWidget(eltern);
    auto* h = new QHBoxLayout(w);
    // With zero margins, the line and its button align with the plain fields of the form.
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(zeile, 1);
    auto* b = new QPushButton(LeseText(1725), w);
    h->addWidget(b);
    // The lambda uses w as its context object, so the connection is dropped together with the row
    // widget.
    QObject::connect(b, &QPushButton::clicked, w, [zeile, ordner, filter, w] {
        // The dialog starts at the path already typed in. When the line is empty, it starts at the
        // folder that DialogVerzeichnis returns.
        const QString start = zeile->text().isEmpty() ? DialogVerzeichnis(QString()) : zeile->text();
        // With DontConfirmOverwrite, an existing file can be chosen without the overwrite
        // question.
        const QString gewaehlt = ordner ? QFileDialog::getExistingDirectory(w, QString(), start)
                                        : QFileDialog::getSaveFileName(w, QString(), start, filter, nullptr,
                                                                       QFileDialog::DontConfirmOverwrite);
        // A cancelled dialog returns an empty string, so the line keeps its text.
        if (!gewaehlt.isEmpty()) zeile->setText(gewaehlt);
    });
    return w;
}
} // namespace

AutoreadEditor::AutoreadEditor(const Operation& op, const QStringList& andereNamen, QWidget* eltern)
    : QDialog(eltern), op_(op), andere_(andereNamen) {
    setObjectName(QStringLiteral("AutoreadEditor"));
    setWindowTitle(LeseText(25));
    auto* lay = new QGridLayout(this);

    auto* oben = new QFormLayout;
    name_ = new QLineEdit(op.name, this);
    name_->setMaxLength(60);
    oben->addRow(LeseText(934), name_);
    lay->addLayout(oben, 0, 0, 1, 2);

    // Connection and loggers.
    auto* quelle = new QGroupBox(LeseText(23), this);
    auto* q = new QVBoxLayout(quelle);
    q->addWidget(new QLabel(LeseText(22), quelle));
    verbindung_ = new QComboBox(quelle);
    for (const Verbindung& v : VerbindungenLesen()) verbindung_->addItem(v.Name);
    // A stored connection that is no longer among the saved connections is added as an extra
    // entry, so the operation keeps it unless another is chosen. MatchFixedString matches without
    // regard to case.
    if (!op.connection.isEmpty() && verbindung_->findText(op.connection, Qt::MatchFixedString) < 0)
        verbindung_->addItem(op.connection);
    // findText returns -1 when the connection is empty, and max turns that into index 0, the first
    // saved connection.
    verbindung_->setCurrentIndex(std::max(0, verbindung_->findText(op.connection, Qt::MatchFixedString)));
    q->addWidget(verbindung_);
    logger_ = new QListWidget(quelle);
    logger_->setMinimumHeight(140);
    q->addWidget(logger_, 1);
    auto* neu = new QHBoxLayout;
    neu->addWidget(new QLabel(LeseText(860), quelle));
    adresse_ = new QSpinBox(quelle);
    // Addresses can only be typed in the range 1 to 254.
    adresse_->setRange(1, 254);
    neu->addWidget(adresse_);
    auto* dazu = new QPushButton(OhneKuerzel(LeseText(223)), quelle);
    neu->addWidget(dazu);
    neu->addStretch(1);
    q->addLayout(neu);
    lay->addWidget(quelle, 1, 0, 2, 1);
    connect(dazu, &QPushButton::clicked, this, &AutoreadEditor::addAddress);
    // This slot is connected only after the box has its initial entry, so filling the box does not
    // clear the operation. A later change of connection drops every chosen logger, and the list
    // then shows the new connection's search result unchecked.
    connect(verbindung_, &QComboBox::currentTextChanged, this, [this] {
        op_.loggers.clear();
        loggerListeFuellen();
    });

    // When.
    auto* wann = new QGroupBox(LeseText(1718), this);
    auto* w = new QGridLayout(wann);
    taeglich_ = new QRadioButton(LeseText(993), wann);
    woechentlich_ = new QRadioButton(LeseText(992), wann);
    monatlich_ = new QRadioButton(LeseText(991), wann);
    wochentag_ = new QComboBox(wann);
    // The combo index is the weekday minus 1; operation() adds the 1 back.
    for (int t = 1; t <= 7; ++t) wochentag_->addItem(weekdayName(t));
    monatstag_ = new QSpinBox(wann);
    monatstag_->setRange(1, 31);
    monatstag_->setPrefix(LeseText(984) + u' ');
    monatstag_->setSuffix(QStringLiteral(". ") + LeseText(985));
    uhrzeit_ = new QTimeEdit(wann);
    uhrzeit_->setDisplayFormat(QStringLiteral("HH:mm"));
    w->addWidget(taeglich_, 0, 0);
    w->addWidget(woechentlich_, 1, 0);
    w->addWidget(wochentag_, 1, 1);
    w->addWidget(monatlich_, 2, 0);
    w->addWidget(monatstag_, 2, 1);
    w->addWidget(new QLabel(LeseText(1726), wann), 3, 0);
    w->addWidget(uhrzeit_, 3, 1);
    lay->addWidget(wann, 1, 1);
    (op.interval == Interval::Weekly ? woechentlich_ : op.interval == Interval::Monthly ? monatlich_ : taeglich_)->setChecked(true);
    wochentag_->setCurrentIndex(op.weekday - 1);
    monatstag_->setValue(op.dayOfMonth);
    // minuteOfDay is split into hours and minutes, so 125 shows as 02:05.
    uhrzeit_->setTime(QTime(op.minuteOfDay / 60, op.minuteOfDay % 60));

    // What to read.
    auto* was = new QGroupBox(LeseText(983), this);
    auto* r = new QGridLayout(was);
    alle_ = new QRadioButton(LeseText(986), was);
    seit_ = new QRadioButton(LeseText(987), was);
    ueberlappung_ = new QComboBox(was);
    // The combo index is the Overlap value cast to int, in both directions.
    for (int t = 806; t <= 810; ++t) ueberlappung_->addItem(LeseText(t));
    r->addWidget(alle_, 0, 0, 1, 2);
    r->addWidget(seit_, 1, 0, 1, 2);
    r->addWidget(new QLabel(LeseText(805), was), 2, 0);
    r->addWidget(ueberlappung_, 2, 1);
    lay->addWidget(was, 2, 1);
    (op.readAll ? alle_ : seit_)->setChecked(true);
    ueberlappung_->setCurrentIndex(int(op.overlap));

    // Where to.
    auto* ziel = new QGroupBox(LeseText(980), this);
    auto* z = new QFormLayout(ziel);
    dateien_ = new QCheckBox(LeseText(1723), ziel);
    dateien_->setChecked(op.toFiles);
    z->addRow(dateien_);
    ordner_ = new QLineEdit(op.folder, ziel);
    // The folder is picked with a folder dialog, so no filter is needed.
    z->addRow(LeseText(981), mitWahl(ordner_, true, {}, ziel));
    praefix_ = new QLineEdit(op.prefix, ziel);
    z->addRow(LeseText(982), praefix_);
    // Not "overwritten by each autoread" any more: the note below says what the file will hold.
    einzeln_ = new QCheckBox(LeseText(1842), ziel);
    einzeln_->setChecked(op.singleFile);
    z->addRow(einzeln_);
    einzelPfad_ = new QLineEdit(op.singleFilePath, ziel);
    z->addRow(QString(), mitWahl(einzelPfad_, false, QStringLiteral("*.kv1"), ziel));
    export_ = new QCheckBox(LeseText(866), ziel);
    export_->setChecked(op.exportCsv);
    exportFormat_ = new QComboBox(ziel);
    exportFormat_->setObjectName(QStringLiteral("exportFormat"));
    exportFormat_->addItem(LeseText(2077));
    exportFormat_->addItem(LeseText(2078));
    // exportXlsx selects index 1; otherwise index 0 is selected.
    exportFormat_->setCurrentIndex(op.exportXlsx ? 1 : 0);
    exportFormat_->setAccessibleName(LeseText(2076));
    exportFormat_->setToolTip(LeseText(2076));
    auto* exportZeile = new QHBoxLayout;
    exportZeile->addWidget(export_);
    exportZeile->addWidget(exportFormat_, 1);
    z->addRow(exportZeile);
    archiv_ = new QCheckBox(LeseText(1724), ziel);
    archiv_->setChecked(op.toArchive);
    z->addRow(archiv_);
    lay->addWidget(ziel, 3, 0);

    auto* berichtGruppe = new QGroupBox(LeseText(978), this);
    auto* b = new QFormLayout(berichtGruppe);
    bericht_ = new QLineEdit(op.reportFile, berichtGruppe);
    b->addRow(LeseText(979), mitWahl(bericht_, false, QStringLiteral("*.txt"), berichtGruppe));
    lay->addWidget(berichtGruppe, 3, 1, Qt::AlignTop);

    auto* knoepfe = new QDialogButtonBox(this);
    auto* ok = knoepfe->addButton(LeseText(200), QDialogButtonBox::AcceptRole);
    knoepfe->addButton(LeseText(201), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    // OK goes to this class's accept, which checks the fields first; Cancel goes straight to
    // QDialog::reject.
    connect(knoepfe, &QDialogButtonBox::accepted, this, &AutoreadEditor::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // What the single target file will hold, across the dialog where it has room to say it.
    einzelHinweis_ = new QLabel(this);
    einzelHinweis_->setObjectName(QStringLiteral("singleFileNote"));
    einzelHinweis_->setWordWrap(true);
    einzelHinweis_->setFrameShape(QFrame::StyledPanel);
    einzelHinweis_->setMargin(4);
    // The note spans both columns in the row above the buttons.
    lay->addWidget(einzelHinweis_, 4, 0, 1, 2);
    lay->addWidget(knoepfe, 5, 0, 1, 2);

    // Each toggle re-runs freigeben. freigeben only sets enabled states and the note from the
    // current checks, so a radio switch that emits toggled twice gives the same result.
    for (QAbstractButton* k : std::initializer_list<QAbstractButton*>{taeglich_, woechentlich_, monatlich_, alle_, seit_, dateien_, einzeln_, export_})
        connect(k, &QAbstractButton::toggled, this, &AutoreadEditor::freigeben);
    // This runs once, after every widget exists, because freigeben reads all of them.
    loggerListeFuellen();
    freigeben();
}

// Each logger found by the search appears once. If the operation already selects that address, its
// stored entry is shown checked and taken out of the pending copy. Selected loggers that the
// search did not find are appended checked at the end. For example, found 1 and 2 with selected 2
// and 9 gives 1 unchecked, 2 checked and 9 checked.
void AutoreadEditor::loggerListeFuellen() {
    logger_->clear();
    QList<LoggerRef> gewaehlt = op_.loggers;
    // The loggers the last search of this connection found, as the connect dialog lists them.
    QList<LetzterLogger> gefunden;
    LetzteLoggerLesen(verbindung_->currentText(), gefunden);
    for (const LetzterLogger& l : gefunden) {
        // When the ID is nonzero, the designation is the first label only. When the ID is 0, the
        // type text is put in front because no ID can name the type. value(0) gives an empty
        // string when there are no labels.
        LoggerRef r{l.Adresse, l.ID, l.ID != 0 ? l.Labels.value(0).trimmed() : (l.Typ + u' ' + l.Labels.value(0)).trimmed()};
        // Found and selected loggers are matched by address only.
        const auto it = std::find_if(gewaehlt.begin(), gewaehlt.end(), [&](const LoggerRef& g) { return g.address == r.address; });
        if (it != gewaehlt.end()) {
            logger_->addItem(loggerEintrag(*it, true));
            gewaehlt.erase(it);
        } else {
            logger_->addItem(loggerEintrag(r, false));
        }
    }
    for (const LoggerRef& g : gewaehlt) logger_->addItem(loggerEintrag(g, true));
}

void AutoreadEditor::addAddress() {
    // An address that is already listed is only ticked. A new address gets an entry with ID 0 and
    // no designation, and is shown with dashes.
    const int a = adresse_->value();
    for (int i = 0; i < logger_->count(); ++i)
        if (logger_->item(i)->data(kAdresse).toInt() == a) {
            logger_->item(i)->setCheckState(Qt::Checked);
            return;
        }
    logger_->addItem(loggerEintrag(LoggerRef{a, 0, QString()}, true));
}

void AutoreadEditor::freigeben() {
    wochentag_->setEnabled(woechentlich_->isChecked());
    monatstag_->setEnabled(monatlich_->isChecked());
    ueberlappung_->setEnabled(seit_->isChecked());
    const bool dateien = dateien_->isChecked();
    // The whole row from mitWahl is disabled, button included. The folder and prefix apply only to
    // separate files, not to a single file.
    ordner_->parentWidget()->setEnabled(dateien && !einzeln_->isChecked());
    praefix_->setEnabled(dateien && !einzeln_->isChecked());
    einzeln_->setEnabled(dateien);
    einzelPfad_->parentWidget()->setEnabled(dateien && einzeln_->isChecked());
    export_->setEnabled(dateien);
    exportFormat_->setEnabled(dateien && export_->isChecked());
    // With "since the last autoread" the runs add to the single file; "all data" replaces it.
    einzelHinweis_->setText(LeseText(alle_->isChecked() ? 1838 : 1837));
    // The note is visible only while files are written into a single file.
    einzelHinweis_->setVisible(dateien && einzeln_->isChecked());
}

Operation AutoreadEditor::operation() const {
    // The copy of op_ keeps every value that the dialog has no field for.
    Operation op = op_;
    op.name = name_->text().trimmed();
    op.connection = verbindung_->currentText();
    op.loggers.clear();
    for (int i = 0; i < logger_->count(); ++i) {
        const QListWidgetItem* e = logger_->item(i);
        if (e->checkState() != Qt::Checked) continue;
        // Only checked items are kept. The ID is read as unsigned and cast to qint32.
        op.loggers << LoggerRef{e->data(kAdresse).toInt(), qint32(e->data(kId).toUInt()), e->data(kText).toString()};
    }
    op.interval = woechentlich_->isChecked() ? Interval::Weekly : monatlich_->isChecked() ? Interval::Monthly : Interval::Daily;
    op.weekday = wochentag_->currentIndex() + 1;
    op.dayOfMonth = monatstag_->value();
    // 02:05 gives 2 * 60 + 5 = 125.
    op.minuteOfDay = uhrzeit_->time().hour() * 60 + uhrzeit_->time().minute();
    op.readAll = alle_->isChecked();
    op.overlap = Overlap(ueberlappung_->currentIndex());
    op.toFiles = dateien_->isChecked();
    op.folder = ordner_->text().trimmed();
    op.prefix = praefix_->text().trimmed();
    op.singleFile = einzeln_->isChecked();
    op.singleFilePath = einzelPfad_->text().trimmed();
    op.exportCsv = export_->isChecked();
    op.exportXlsx = exportFormat_->currentIndex() == 1;
    op.toArchive = archiv_->isChecked();
    op.reportFile = bericht_->text().trimmed();
    return op;
}

void AutoreadEditor::accept() {
    const Operation op = operation();
    // A nonzero result is the number of the warning text to show. The names of the other
    // operations go into the check with the operation.
    if (const int text = checkOperation(op, andere_)) {
        Meldung(LeseText(text), MB_ICONWARNING, windowTitle());
        // The text number picks the field to focus: 811 focuses the name, 812 the logger list, and
        // any other number the folder line.
        QWidget* feld = text == 811 ? static_cast<QWidget*>(name_) : text == 812 ? static_cast<QWidget*>(logger_)
                                                                                  : static_cast<QWidget*>(ordner_);
        feld->setFocus();
        return;
    }
    QDialog::accept();
}

} // namespace kv::autoread
