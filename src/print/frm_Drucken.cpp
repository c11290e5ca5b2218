/*
 * Runs the modal print dialog for a logger window's table (art 1) or a diagram (art 2). It builds
 * the widgets and fills them from the stored print settings and the printer list. On OK it checks
 * the margins and, for a table, the time range, then hands a DruckVorgaben to Bericht. A PDF
 * target is asked for a file name, printed into a temporary folder and moved into place with
 * PdfAblegen. The chosen paper code is kept in ActivePapersize, which einstellungenLesen,
 * PapierformateLesen and drucken each read or write.
 */
#include "frm_Drucken.h"

#include "PdfAblage.h"

#include "shell/core/DateiLesen.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "shell/core/ZeitBasis.h"
#include "statistics/StatisticsSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <cmath>

namespace kv {

namespace {
constexpr double kTag1990 = 32874; // 1 Jan 1990: no logger data can be older
// Seconds of slack when record times (computed from start and cycle) meet entered times.
constexpr double kZeitToleranz = 0.5 / 86400.0;

QLineEdit* zahlBox(const char* name) {
    auto* e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    e->setMaximumWidth(60);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// Reads a margin as typed, with a comma accepted as the decimal separator: " 7,5 " gives 7.5 and
// true, while an empty text, "-1" or an infinite value gives false. wert is written even when
// false is returned.
bool randZahl(const QString& t, double& wert) {
    QString s = t.trimmed();
    s.replace(u',', u'.');
    bool ok = false;
    wert = s.toDouble(&ok);
    return ok && std::isfinite(wert) && wert >= 0;
}

// Stored options are integers; any nonzero value counts as ticked.
bool wahr(int v) { return v != 0; }
} // namespace

// Compared with the printer box's text wherever PDF output must be told apart from a real printer.
QString PdfDruckerName() { return LeseText(454); }

// Example: a file window with caption ".../Hall 3.1.KV1" gives "Hall 3.1", since the ending match
// ignores case. Other windows use the name, or the caption when the name is blank. The result
// passes through DateinameAus, and "print" is used when nothing is left.
QString PdfVorschlagsName(const DruckZiel& z) {
    QString name;
    if (z.logger.datei) {
        // A file window: its file's name without the data file's own ending, dots inside kept.
        name = QFileInfo(z.logger.caption).fileName();
        for (const QLatin1String endung : {QLatin1String(".kv1"), QLatin1String(".kvf")})
            if (name.endsWith(endung, Qt::CaseInsensitive)) name.chop(endung.size());
    } else {
        // A name or caption is not a path: "Hall 3.1" stays whole.
        name = z.name.trimmed().isEmpty() ? z.caption : z.name;
    }
    name = DateinameAus(name);
    return name.isEmpty() ? QStringLiteral("print") : name;
}

frm_Drucken::frm_Drucken(const DruckZiel& ziel, QWidget* eltern) : QDialog(eltern), ziel_(ziel) {
    setObjectName(QStringLiteral("frm_Print"));
    setModal(true);
    // The widgets must exist before anything fills them.
    aufbauen();
    einstellungenLesen();
    // Enumerating the printers can take a while, hence the wait cursor. DruckerListeFuellen also
    // resets the orientation to portrait.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DruckerListeFuellen();
    QApplication::restoreOverrideCursor();
    setWindowTitle(LeseText(3) + QStringLiteral(": ") + ziel_.caption);
    titel_->setToolTip(ziel_.name);
    // A table starts with its range covering all records; a diagram has no range. For any other
    // art, OK stays disabled.
    if (ziel_.art == 1) {
        AlleDaten();
    } else {
        bereich_->setVisible(false);
        // Only the table report carries the statistics.
        statistik_->setVisible(false);
        if (ziel_.art != 2) ok_->setEnabled(false);
    }
    // The stored orientation and options win over the printer's own.
    einstellungenLesen();
    // Runs after einstellungenLesen, so ActivePapersize holds the stored code when the paper list
    // picks its entry.
    PapierformateLesen();
    // A picture option without a file cannot print anything.
    if (kopfBildDatei_->text().isEmpty()) kopfBild_->setChecked(false);
    if (fussBildDatei_->text().isEmpty()) fussBild_->setChecked(false);
    adjustSize();
}

frm_Drucken::~frm_Drucken() = default;

// Lays out the printer row on top, then margins, orientation and paper on the left, options and
// pictures on the right, and below them the table range and the buttons. Texts are taken from
// LeseText by number.
void frm_Drucken::aufbauen() {
    auto* haupt = new QVBoxLayout(this);
    auto* druckerZeile = new QHBoxLayout;
    druckerText_ = new QLabel(LeseText(945));
    druckerText_->setObjectName(QStringLiteral("lbl_Printer_txt"));
    drucker_ = new QComboBox;
    drucker_->setObjectName(QStringLiteral("cmb_Printer"));
    drucker_->setMinimumWidth(260);
    druckerZeile->addWidget(druckerText_);
    druckerZeile->addWidget(drucker_, 1);
    haupt->addLayout(druckerZeile);

    auto* mitte = new QHBoxLayout;
    auto* links = new QVBoxLayout;
    auto* rechts = new QVBoxLayout;
    mitte->addLayout(links);
    mitte->addLayout(rechts, 1);
    haupt->addLayout(mitte);

    auto* raender = new QGroupBox(LeseText(940));
    raender->setObjectName(QStringLiteral("frm_Raender"));
    auto* rg = new QGridLayout(raender);
    oben_ = zahlBox("txb_top");
    unten_ = zahlBox("txb_bottom");
    links_ = zahlBox("txb_left");
    rechts_ = zahlBox("txb_right");
    // Each margin box is paired with the number of its label text and gets one grid row, followed
    // by a "mm" label.
    const std::pair<QLineEdit*, int> boxen[] = {{oben_, 941}, {unten_, 942}, {links_, 943}, {rechts_, 944}};
    int zeile = 0;
    for (const auto& [box, text] : boxen) {
        rg->addWidget(new QLabel(LeseText(text)), zeile, 0);
        rg->addWidget(box, zeile, 1);
        rg->addWidget(new QLabel(QStringLiteral("mm")), zeile, 2);
        ++zeile;
    }
    auto* standard = new QPushButton(LeseText(211));
    standard->setObjectName(QStringLiteral("btn_Standard"));
    // The Standard button puts back the same margins that DruckVorgaben uses by default.
    connect(standard, &QPushButton::clicked, this, &frm_Drucken::StandardRaender);
    rg->addWidget(standard, zeile, 0, 1, 3);
    links->addWidget(raender);

    auto* ausrichtung = new QGroupBox(LeseText(952));
    ausrichtung->setObjectName(QStringLiteral("frm_Orientation"));
    auto* ag = new QVBoxLayout(ausrichtung);
    hoch_ = new QRadioButton(LeseText(953));
    hoch_->setObjectName(QStringLiteral("opt_Orientation1"));
    quer_ = new QRadioButton(LeseText(954));
    quer_->setObjectName(QStringLiteral("opt_Orientation2"));
    ag->addWidget(hoch_);
    ag->addWidget(quer_);
    links->addWidget(ausrichtung);

    auto* format = new QGroupBox(LeseText(994));
    format->setObjectName(QStringLiteral("frm_Format"));
    auto* fg = new QVBoxLayout(format);
    papier_ = new QComboBox;
    papier_->setObjectName(QStringLiteral("Combo1"));
    fg->addWidget(papier_);
    links->addWidget(format);
    links->addStretch(1);

    auto* optionen = new QGroupBox(LeseText(946));
    optionen->setObjectName(QStringLiteral("frm_Optionen"));
    auto* og = new QVBoxLayout(optionen);
    // Adds one check box to the options group; the order of the calls is the order on screen.
    auto option = [&](const char* name, int text) {
        auto* c = new QCheckBox(LeseText(text));
        c->setObjectName(QLatin1String(name));
        og->addWidget(c);
        return c;
    };
    titel_ = option("chk_Titel", 960);
    bemerkung_ = option("chk_Remark", 972);
    einstellungen_ = option("chk_Einstellungen", 857);
    info_ = option("chk_Info", 315);
    druckdatum_ = option("chk_Printdate", 947);
    statistik_ = option("chk_Statistik", 1667);
    rechts->addWidget(optionen);

    auto* bilder = new QGroupBox(LeseText(890));
    bilder->setObjectName(QStringLiteral("frm_Bilder"));
    auto* bg = new QGridLayout(bilder);
    // Each picture takes two grid rows: the check box across both columns in row z, then the
    // read-only file name and the choose button in row z + 1. That is why the footer picture
    // starts at row 2. The file name can only be set through bildWaehlen.
    auto bildZeile = [&](int z, const char* chk, const char* txb, const char* btn, int text, QCheckBox*& c,
                         QLineEdit*& e, bool kopf) {
        c = new QCheckBox(LeseText(text));
        c->setObjectName(QLatin1String(chk));
        e = new QLineEdit;
        e->setObjectName(QLatin1String(txb));
        e->setReadOnly(true);
        e->setMinimumWidth(220);
        auto* b = new QPushButton(LeseText(612));
        b->setObjectName(QLatin1String(btn));
        connect(b, &QPushButton::clicked, this, [this, kopf] { bildWaehlen(kopf); });
        bg->addWidget(c, z, 0, 1, 2);
        bg->addWidget(e, z + 1, 0);
        bg->addWidget(b, z + 1, 1);
    };
    bildZeile(0, "chk_Kopfbild", "txb_Kopfbild", "btn_Kopfbild", 610, kopfBild_, kopfBildDatei_, true);
    bildZeile(2, "chk_Fussbild", "txb_Fussbild", "btn_Fussbild", 611, fussBild_, fussBildDatei_, false);
    rechts->addWidget(bilder);
    rechts->addStretch(1);

    bereich_ = new QGroupBox(LeseText(951));
    bereich_->setObjectName(QStringLiteral("frm_TabellenBereich"));
    auto* tg = new QGridLayout(bereich_);
    auto box = [](const char* name) {
        auto* e = new QLineEdit;
        e->setObjectName(QLatin1String(name));
        e->setMaximumWidth(110);
        return e;
    };
    startDatum_ = box("txb_ReadStartDate");
    startZeit_ = box("txb_ReadStartTime");
    stoppDatum_ = box("txb_ReadStopDate");
    stoppZeit_ = box("txb_ReadStopTime");
    tg->addWidget(new QLabel(LeseText(904)), 0, 0);
    tg->addWidget(startDatum_, 0, 1);
    tg->addWidget(startZeit_, 0, 2);
    tg->addWidget(new QLabel(LeseText(905)), 1, 0);
    tg->addWidget(stoppDatum_, 1, 1);
    tg->addWidget(stoppZeit_, 1, 2);
    auto* alle = new QPushButton(LeseText(212));
    alle->setObjectName(QStringLiteral("btn_All"));
    // Fills the range boxes again with the times of the first and last record.
    connect(alle, &QPushButton::clicked, this, &frm_Drucken::AlleDaten);
    tg->addWidget(alle, 0, 3, 2, 1);
    tg->setColumnStretch(4, 1);
    haupt->addWidget(bereich_);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    ok_ = new QPushButton(LeseText(200));
    ok_->setObjectName(QStringLiteral("btn_Ok"));
    ok_->setDefault(true);
    auto* abbrechen = new QPushButton(LeseText(201));
    abbrechen->setObjectName(QStringLiteral("btn_Cancel"));
    knoepfe->addWidget(ok_);
    knoepfe->addWidget(abbrechen);
    haupt->addLayout(knoepfe);
    // OK closes the dialog only when drucken returns true; false keeps it open so the input can be
    // corrected.
    connect(ok_, &QPushButton::clicked, this, [this] {
        if (drucken()) accept();
    });
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    // Each printer offers its own formats, so the paper list is rebuilt whenever the printer
    // selection changes.
    connect(drucker_, &QComboBox::currentIndexChanged, this, [this] { PapierformateLesen(); });
}

// Lists the installed printers with the PDF entry last, and selects the default printer, else the
// PDF entry. The signal blocker keeps the index change from calling PapierformateLesen while the
// list is refilled; the constructor calls it once afterwards.
void frm_Drucken::DruckerListeFuellen() {
    const QPrinterInfo standard = QPrinterInfo::defaultPrinter();
    hoch_->setChecked(true);
    QStringList namen = QPrinterInfo::availablePrinterNames();
    namen << PdfDruckerName();
    const QSignalBlocker sperre(drucker_);
    drucker_->clear();
    drucker_->addItems(namen);
    // Example: printers A and B give the list [A, B, PDF]; with no default printer, or one not in
    // the list, index 2 (the PDF entry) is selected.
    const int i = standard.isNull() ? -1 : namen.indexOf(standard.printerName());
    drucker_->setCurrentIndex(i >= 0 ? i : namen.size() - 1);
}

// Rebuilds the paper list for the selected printer and selects the stored code. The code actually
// selected is written back to ActivePapersize, so a code the printer lacks becomes A4 or the first
// entry.
void frm_Drucken::PapierformateLesen() {
    const QString name = drucker_->currentText();
    formate_ = name == PdfDruckerName() ? AllePapierformate()
                                         : PapierformateDesDruckers(QPrinterInfo::printerInfo(name));
    const QSignalBlocker sperre(papier_);
    papier_->clear();
    if (formate_.isEmpty()) {
        // The driver tells no formats this program knows: print on the formats it knows itself.
        formate_ = AllePapierformate();
    }
    for (const Papierformat& f : formate_) papier_->addItem(f.name);
    const int i = PapierIndex(formate_, ActivePapersize);
    papier_->setCurrentIndex(i);
    // i is never -1 here: the fallback above leaves formate_ holding the whole table at least.
    if (i >= 0) ActivePapersize = formate_[i].code;
}

// Margins are taken as text and checked only at print time. Orientation 2 means landscape; any
// other value means portrait. The statistics option is read from its own setting, apart from the
// other print settings.
void frm_Drucken::einstellungenLesen() {
    const DruckEinstellungen d = DruckEinstellungenLesen();
    oben_->setText(d.RandOben);
    unten_->setText(d.RandUnten);
    links_->setText(d.RandLinks);
    rechts_->setText(d.RandRechts);
    (d.Ausrichtung == 2 ? quer_ : hoch_)->setChecked(true);
    ActivePapersize = d.Papiergroesse;
    druckdatum_->setChecked(wahr(d.OptionDruckdatum));
    titel_->setChecked(wahr(d.OptionTitel));
    info_->setChecked(wahr(d.OptionInfo));
    einstellungen_->setChecked(wahr(d.OptionEinstellungen));
    bemerkung_->setChecked(wahr(d.OptionBemerkung));
    statistik_->setChecked(StoredPrintStatistics());
    kopfBild_->setChecked(wahr(d.KopfBild));
    fussBild_->setChecked(wahr(d.FussBild));
    kopfBildDatei_->setText(d.KopfBildDatei);
    fussBildDatei_->setText(d.FussBildDatei);
}

// The reverse of einstellungenLesen except for the statistics option, which drucken stores on its
// own. Picture files are kept even when their option is unticked.
DruckEinstellungen frm_Drucken::einstellungenAusDialog() const {
    DruckEinstellungen d;
    d.RandOben = oben_->text();
    d.RandUnten = unten_->text();
    d.RandLinks = links_->text();
    d.RandRechts = rechts_->text();
    d.Ausrichtung = quer_->isChecked() ? 2 : 1;
    d.Papiergroesse = ActivePapersize;
    d.OptionDruckdatum = druckdatum_->isChecked();
    d.OptionTitel = titel_->isChecked();
    d.OptionInfo = info_->isChecked();
    d.OptionEinstellungen = einstellungen_->isChecked();
    d.OptionBemerkung = bemerkung_->isChecked();
    d.KopfBild = kopfBild_->isChecked();
    d.FussBild = fussBild_->isChecked();
    d.KopfBildDatei = kopfBildDatei_->text();
    d.FussBildDatei = fussBildDatei_->text();
    return d;
}

// The file dialog starts at the current file when the box names an existing file, else in the last
// picture folder. A chosen file ticks its option, and all dialog settings are stored at once, so
// the choice is kept even if the dialog is then cancelled.
void frm_Drucken::bildWaehlen(bool kopf) {
    QLineEdit* box = kopf ? kopfBildDatei_ : fussBildDatei_;
    Verzeichnisse& v = AktuelleVerzeichnisse();
    const QString start = IstNormaleDatei(box->text()) ? box->text() : DialogVerzeichnis(v.bild);
    const QStringList wahl = DateiOeffnenDialog(LeseText(kopf ? 610 : 611), start, LeseText(406));
    if (wahl.isEmpty()) return;
    v.bild = QFileInfo(wahl.first()).absolutePath();
    VerzeichnisseSpeichern();
    box->setText(wahl.first());
    (kopf ? kopfBild_ : fussBild_)->setChecked(true);
    DruckEinstellungenSpeichern(einstellungenAusDialog());
}

void frm_Drucken::StandardRaender() {
    oben_->setText(QStringLiteral("5"));
    unten_->setText(QStringLiteral("5"));
    links_->setText(QStringLiteral("15"));
    rechts_->setText(QStringLiteral("5"));
}

// The first and last record times pass through NormalzeitZuOrtszeit before they are shown. Without
// data or without records, the boxes stay as they are.
void frm_Drucken::AlleDaten() {
    const LoggerDaten* d = ziel_.logger.daten;
    if (!d || d->P_Daten_Datensaetze() < 1) return;
    const double a = NormalzeitZuOrtszeit(d->P_Daten_T(1));
    const double b = NormalzeitZuOrtszeit(d->P_Daten_T(d->P_Daten_Datensaetze()));
    startDatum_->setText(DatumText(a));
    startZeit_->setText(ZeitText(a));
    stoppDatum_->setText(DatumText(b));
    stoppZeit_->setText(ZeitText(b));
}

// Every message box carries the dialog's own title.
int frm_Drucken::meldung(const QString& text, int knoepfe) { return Meldung(text, knoepfe, windowTitle()); }

// RaenderPruefen uses this on a screen-resolution printer and drucken on the real one, so both see
// the same page layout. A paper index outside the list leaves the printer's own page size.
void frm_Drucken::druckerEinrichten(QPrinter& p) const {
    const QString name = drucker_->currentText();
    if (name == PdfDruckerName()) {
        p.setOutputFormat(QPrinter::PdfFormat);
    } else {
        p.setOutputFormat(QPrinter::NativeFormat);
        p.setPrinterName(name);
    }
    p.setFullPage(false);
    const int i = papier_->currentIndex();
    if (i >= 0 && i < formate_.size()) p.setPageSize(formate_[i].groesse);
    p.setPageOrientation(quer_->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
    // A PDF page can be printed to its edges; a printer keeps its own unprintable border.
    if (name == PdfDruckerName())
        p.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    else
        p.setPageMargins(p.pageLayout().minimumMargins(), p.pageLayout().units());
}

// Margins are rounded as Bericht receives them. Left plus right must stay below the printable
// width minus 10 mm, and the same holds for top plus bottom against the height. Example: with a
// width of 200 mm, 15 + 5 = 20 passes, but 100 + 90 = 190 is not below 190 and fails. A margin
// that cannot be read focuses its own box.
bool frm_Drucken::RaenderPruefen() {
    QLineEdit* boxen[] = {oben_, unten_, links_, rechts_};
    double w[4];
    for (int i = 0; i < 4; ++i) {
        if (!randZahl(boxen[i]->text(), w[i])) {
            boxen[i]->setFocus();
            meldung(LeseText(711), MB_OK + MB_ICONINFORMATION);
            return false;
        }
    }
    // A screen-resolution printer is enough to read the page geometry in millimetres.
    QPrinter p(QPrinter::ScreenResolution);
    druckerEinrichten(p);
    const QRectF druckbar = p.pageLayout().paintRect(QPageLayout::Millimeter);
    const double oben = std::round(w[0]), unten = std::round(w[1]), links = std::round(w[2]),
                 rechts = std::round(w[3]);
    if (links + rechts >= druckbar.width() - 10) {
        rechts_->setFocus();
        meldung(LeseText(712), MB_OK + MB_ICONINFORMATION);
        return false;
    }
    if (oben + unten >= druckbar.height() - 10) {
        oben_->setFocus();
        meldung(LeseText(712), MB_OK + MB_ICONINFORMATION);
        return false;
    }
    return true;
}

// Turns the typed start and stop into the record indexes TabellenStartIndex..TabellenStopIndex.
// When the combined check fails, each field is parsed again on its own, so the first wrong one can
// be focused.
bool frm_Drucken::TabellenBereichPruefen() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The scope guard restores the cursor on every return, including each error return.
    const auto zurueck = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    auto fehler = [&](QLineEdit* box, const QString& text, int icon) {
        if (box) box->setFocus();
        meldung(text, MB_OK + icon);
        return false;
    };
    // The typed times as logger time; an offset ("+01:00", "Z") may say which moment is meant.
    DatumZeitPruefung pStart = PruefeDatumZeitTexte(startZeit_->text(), startDatum_->text());
    DatumZeitPruefung pStopp = PruefeDatumZeitTexte(stoppZeit_->text(), stoppDatum_->text());
    if (pStart.code == 1950) return fehler(startZeit_, ZeitLueckeText(pStart.wert), MB_ICONWARNING);
    if (pStopp.code == 1950) return fehler(stoppZeit_, ZeitLueckeText(pStopp.wert), MB_ICONWARNING);
    double zStart = 0, zStopp = 0, dStart = 0, dStopp = 0;
    if (pStart.code != 0 || pStopp.code != 0) {
        // Which field is wrong, and why.
        if (!ZeitAusText(startZeit_->text(), zStart) || zStart > 1) return fehler(startZeit_, LeseText(716), MB_ICONWARNING);
        if (!ZeitAusText(stoppZeit_->text(), zStopp) || zStopp > 1) return fehler(stoppZeit_, LeseText(716), MB_ICONWARNING);
        if (!DatumAusText(startDatum_->text(), dStart) || dStart <= 0)
            return fehler(startDatum_, LeseText(715), MB_ICONWARNING);
        if (!DatumAusText(stoppDatum_->text(), dStopp) || dStopp <= 0)
            return fehler(stoppDatum_, LeseText(715), MB_ICONWARNING);
        if (dStart < kTag1990)
            return fehler(startDatum_, startDatum_->text() + QStringLiteral(": ") + LeseText(717), MB_ICONWARNING);
        if (dStopp < kTag1990)
            return fehler(stoppDatum_, stoppDatum_->text() + QStringLiteral(": ") + LeseText(717), MB_ICONWARNING);
        // When each field parses on its own but the pair still failed, the message goes to the
        // start time if its pair failed, else to the stop time.
        return fehler(pStart.code != 0 ? startZeit_ : stoppZeit_, LeseText(716), MB_ICONWARNING);
    }
    DurchgangWaehlen(pStart, windowTitle());
    DurchgangWaehlen(pStopp, windowTitle());
    const double start = pStart.normal;
    const double stopp = pStopp.normal;
    const LoggerDaten& d = *ziel_.logger.daten;
    const qint32 n = d.P_Daten_Datensaetze();
    if (stopp < start) return fehler(nullptr, LeseText(713), MB_ICONINFORMATION);
    // A start more than the tolerance after the last record, or a logger without records, cannot
    // select anything.
    if (n < 1 || start > d.P_Daten_T(n) + kZeitToleranz) return fehler(nullptr, LeseText(731), MB_ICONWARNING);
    // Record times grow with the index: the first one not before start, the last one not after stop.
    qint32 a = 1;
    while (a <= n && d.P_Daten_T(a) < start - kZeitToleranz) ++a;
    // Example: with record times 10:00, 10:10 and 10:20, start 10:05 and stop 10:15 give a = 2 and
    // b = 2, so one record is printed. Start 10:12 and stop 10:18 give a = 3 and b = 2, an empty
    // range.
    qint32 b = a - 1;
    while (b < n && d.P_Daten_T(b + 1) <= stopp + kZeitToleranz) ++b;
    // The indexes are stored even when the range is empty; drucken reads them only after this
    // returns true.
    TabellenStartIndex = a;
    TabellenStopIndex = b;
    if (b >= a) return true;
    // An empty range that ends before the first record gets the same message as a start after the
    // last record.
    if (stopp < d.P_Daten_T(1) - kZeitToleranz) return fehler(nullptr, LeseText(731), MB_ICONWARNING);
    return fehler(nullptr, LeseText(713), MB_ICONINFORMATION);
}

// Called only after RaenderPruefen has accepted every margin, so each box reads as a finite
// non-negative number, rounded as it was there. Statistics are only for tables. A picture is
// passed only when ticked and its file is a normal file; otherwise Bericht gets an empty name.
DruckVorgaben frm_Drucken::vorgaben() const {
    DruckVorgaben v;
    double w = 0;
    randZahl(oben_->text(), w);
    v.oben = int(std::lround(w));
    randZahl(unten_->text(), w);
    v.unten = int(std::lround(w));
    randZahl(links_->text(), w);
    v.links = int(std::lround(w));
    randZahl(rechts_->text(), w);
    v.rechts = int(std::lround(w));
    v.druckdatum = druckdatum_->isChecked();
    v.titel = titel_->isChecked();
    v.info = info_->isChecked();
    v.einstellungen = einstellungen_->isChecked();
    v.bemerkung = bemerkung_->isChecked();
    v.statistik = ziel_.art == 1 && statistik_->isChecked();
    auto bild = [](QCheckBox* c, QLineEdit* e) {
        return c->isChecked() && IstNormaleDatei(e->text()) ? e->text() : QString();
    };
    v.kopfBild = bild(kopfBild_, kopfBildDatei_);
    v.fussBild = bild(fussBild_, fussBildDatei_);
    v.schrift = QApplication::font().family();
    return v;
}

// A real printer needs no file. For PDF, the proposed file is the report name plus ".pdf" in the
// last print folder; the chosen folder is remembered. ".pdf" is added only when the name has no
// ending: "Bericht" becomes "Bericht.pdf", while "Bericht.v2" stays as it is.
bool frm_Drucken::pdfZiel(QPrinter& p) {
    if (drucker_->currentText() != PdfDruckerName()) return true;
    const QString vorschlag =
        QDir(DialogVerzeichnis(AktuelleVerzeichnisse().druck)).filePath(PdfVorschlagsName(ziel_) + QStringLiteral(".pdf"));
    QString datei = DateiSpeichernDialog(LeseText(6), vorschlag, LeseText(455));
    if (datei.isEmpty()) return false;
    AktuelleVerzeichnisse().druck = QFileInfo(datei).absolutePath();
    VerzeichnisseSpeichern();
    if (QFileInfo(datei).suffix().isEmpty()) datei += QStringLiteral(".pdf");
    p.setOutputFileName(datei);
    return true;
}

// The printer is set up first so that the paper code it actually got can be stored. Then margins
// and range are checked, then the PDF file is asked for, and only then is the dialog hidden and
// the report drawn. Returns false to keep the dialog open; once a report has run it returns true,
// and PrintSuccessfull tells the outcome.
bool frm_Drucken::drucken() {
    PrintSuccessfull = false;
    QPrinter p(QPrinter::HighResolution);
    druckerEinrichten(p);
    const int i = papier_->currentIndex();
    if (i >= 0 && i < formate_.size()) {
        // The page size the printer ended up with wins when the table knows its code; otherwise
        // the code of the selected list entry is stored.
        const int code = PapierCode(p.pageLayout().pageSize());
        ActivePapersize = code != 0 ? code : formate_[i].code;
    }
    if (!RaenderPruefen()) return false;
    if (ziel_.art == 1 && !TabellenBereichPruefen()) return false;
    if (ziel_.art != 1 && ziel_.art != 2) return false;
    if (!pdfZiel(p)) return false;
    // A PDF is printed aside and reaches its file only whole (see PdfAblegen).
    const QString pdfDatei = p.outputFormat() == QPrinter::PdfFormat ? p.outputFileName() : QString();
    // The temporary folder lives until drucken returns, so the report file in it is still there
    // for PdfAblegen.
    QTemporaryDir zwischen;
    if (!pdfDatei.isEmpty()) p.setOutputFileName(zwischen.filePath(QStringLiteral("report.pdf")));
    hide();
    {
        // Bericht lives in its own block, so its destructor has run before the temporary PDF is
        // read.
        Bericht bericht(p, vorgaben());
        if (ziel_.art == 1) {
            if (bericht.ReportLogger(ziel_.logger, TabellenStartIndex, TabellenStopIndex))
                PrintSuccessfull = true;
            else
                meldung(LeseText(726), MB_OK + MB_ICONWARNING);
        } else {
            if (bericht.ReportDiagramm(ziel_.diagramm))
                PrintSuccessfull = true;
            else
                meldung(LeseText(725), MB_OK + MB_ICONWARNING);
            // Runs whether or not the diagram was printed, so the diagram window is repainted
            // after its title was taken away and put back for drawing.
            if (ziel_.nachDiagramm) ziel_.nachDiagramm();
        }
    }
    QString fehler;
    // Only a report that printed is checked and copied. On failure the message names the target
    // file and adds the reason from PdfAblegen.
    if (PrintSuccessfull && !pdfDatei.isEmpty() && !PdfAblegen(p.outputFileName(), pdfDatei, &fehler)) {
        PrintSuccessfull = false;
        meldung(LeseText(1801).arg(QDir::toNativeSeparators(pdfDatei)) + u'\n' + fehler, MB_OK + MB_ICONWARNING);
    }
    // The settings are stored after every report run, printed or not.
    DruckEinstellungenSpeichern(einstellungenAusDialog());
    // The statistics option is stored only for tables, the only case in which its box is shown.
    if (ziel_.art == 1) StorePrintStatistics(statistik_->isChecked());
    return true;
}

} // namespace kv
