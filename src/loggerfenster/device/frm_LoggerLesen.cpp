/*
 * A modal dialog that reads logger memory into device windows: it lists the windows that have
 * records or recordings, lets the user tick loggers and choose all data or a date and time range,
 * and keeps a running estimate of values and loading time. Row i of the list always stands for the
 * window slot fenster_[i-1]. The constructor fills the list, ticks the active window, prefills the
 * range, checks it and sizes the dialog, in that order. While the dialog exists
 * G.PauseLesenStoppen is set, and while Lesen reads G.LeseVorgangAktiv is set and the toolbars are
 * greyed. Lesen validates the range, offers to save unsaved data, hides the dialog and reads each
 * ticked logger in turn.
 */
#include "loggerfenster/device/frm_LoggerLesen.h"

#include "bus/transaktion/SENTRAX_Deklarationen.h"
#include "bus/ui/CL_Logger.h"
#include "loggerfenster/LoggerfensterHaken.h"
#include "loggerfenster/device/GeraeteFenster.h"
#include "loggerfenster/frm_Logger.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "shell/core/ZeitBasis.h"
#include "shell/ui/Fenstertabellen.h"
#include "shell/ui/MDI.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

namespace kv {

namespace {
// Times here are in days, so this tolerance is 1e-5 × 86400 ≈ 0.86 s.
constexpr double kToleranzTage = 1e-5;
// Put into all four range fields before prefilling; it stays there when nothing is ticked or the
// ticked spans do not overlap.
const QString kLeer = QStringLiteral("---");

// Greys or restores every toolbar under the main window during a readout; does nothing without an
// MDI instance.
void toolbarFreigeben(bool an) {
    if (MDI* mdi = MDI::instanz())
        for (QToolBar* t : mdi->findChildren<QToolBar*>()) t->setEnabled(an);
}
// Null-tolerant, so it can be applied directly to gelistet(), which returns nullptr for a stale or
// out-of-range row.
GeraeteFenster* geraet(frm_Logger* f) { return f ? GeraeteFenster::fuer(f) : nullptr; }
} // namespace

// In single-file mode only the recording fileIndex of the window in slot loggerIndex is listed;
// otherwise every suitable device window is.
frm_LoggerLesen::frm_LoggerLesen(bool singleFile, int loggerIndex, int fileIndex, QWidget* eltern)
    : QDialog(eltern), SingleFile(singleFile), SF_LoggerIndex(loggerIndex), SF_FileIndex(fileIndex) {
    setObjectName(QStringLiteral("frm_LoggerLesen"));
    setModal(true);
    liste_ = new CL_Logger(this);
    liste_->setObjectName(QStringLiteral("Logger1"));
    alle_ = new QRadioButton(this);
    alle_->setObjectName(QStringLiteral("opt_Alle"));
    bereich_ = new QRadioButton(this);
    bereich_->setObjectName(QStringLiteral("opt_Bereich"));
    rahmen_ = new QGroupBox(this);
    vom_ = new QLabel(rahmen_);
    bis_ = new QLabel(rahmen_);
    um1_ = new QLabel(rahmen_);
    um2_ = new QLabel(rahmen_);
    auto feld = [this](const char* name) {
        auto* e = new QLineEdit(rahmen_);
        e->setObjectName(QLatin1String(name));
        // Wide enough for the sample text plus a 12 px margin.
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 12);
        // The filter lets focus arriving at another control run the deferred fault check for a
        // field that was left.
        e->installEventFilter(this);
        // Only marks that a field was left; the check with its message follows on the next FocusIn
        // seen by eventFilter.
        connect(e, &QLineEdit::editingFinished, this, [this] { bereichVerlassen_ = true; });
        // The count and the loading time follow every keystroke; faults wait for the field to be left.
        connect(e, &QLineEdit::textEdited, this, [this] { LadeumfangPruefen(false); });
        return e;
    };
    vonDatum_ = feld("txb_VonDatum");
    vonZeit_ = feld("txb_VonZeit");
    bisDatum_ = feld("txb_BisDatum");
    bisZeit_ = feld("txb_BisZeit");
    // Once the user types an end, Lesen no longer stretches a single logger's range to its newest
    // record.
    for (QLineEdit* e : {bisDatum_, bisZeit_})
        connect(e, &QLineEdit::textEdited, this, [this] { endeVorbelegt_ = false; });
    ladeInfo_ = new QLabel(this);
    ladeInfo_->setObjectName(QStringLiteral("lbl_LoadInfo"));
    ladeInfo_->setMinimumHeight(ladeInfo_->fontMetrics().height() + 4);
    ok_ = new QPushButton(this);
    ok_->setObjectName(QStringLiteral("btn_OK"));
    ok_->setDefault(true);
    abbrechen_ = new QPushButton(this);
    abbrechen_->setObjectName(QStringLiteral("btn_Cancel"));

    auto* g = new QGridLayout(rahmen_);
    g->addWidget(vom_, 0, 0);
    g->addWidget(vonDatum_, 0, 1);
    g->addWidget(um1_, 0, 2);
    g->addWidget(vonZeit_, 0, 3);
    g->addWidget(bis_, 1, 0);
    g->addWidget(bisDatum_, 1, 1);
    g->addWidget(um2_, 1, 2);
    g->addWidget(bisZeit_, 1, 3);
    auto* optionen = new QHBoxLayout;
    optionen->addWidget(alle_);
    optionen->addWidget(bereich_);
    optionen->addStretch();
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(ok_);
    knoepfe->addWidget(abbrechen_);
    auto* v = new QVBoxLayout(this);
    v->addWidget(liste_, 1);
    v->addLayout(optionen);
    v->addWidget(rahmen_);
    v->addWidget(ladeInfo_);
    v->addLayout(knoepfe);

    // The option buttons and the list get the filter too, so moving there after leaving a field
    // also triggers the check.
    for (QWidget* w : std::initializer_list<QWidget*>{alle_, bereich_, liste_}) w->installEventFilter(this);
    connect(alle_, &QRadioButton::clicked, this, &frm_LoggerLesen::bereichUmgeschaltet);
    connect(bereich_, &QRadioButton::clicked, this, &frm_LoggerLesen::bereichUmgeschaltet);
    // New ticks change the overlap of the ticked spans, so the range is prefilled again before the
    // estimate is redone.
    connect(liste_, &CL_Logger::MarkierungGeaendert, this, [this] {
        AktivitaetMerken();
        BereichVorbelegen();
        LadeumfangPruefen();
    });
    // On failure Lesen returns false and the dialog stays open, unless Lesen rejected it itself.
    connect(ok_, &QPushButton::clicked, this, [this] {
        AktivitaetMerken();
        if (Lesen()) accept();
    });
    connect(abbrechen_, &QPushButton::clicked, this, [this] {
        AktivitaetMerken();
        // Callers can read Cancel after exec to tell an abort from a finished read.
        Cancel = true;
        reject();
    });

    // Opening: the real-time poll pauses while the dialog exists.
    Cancel = false;
    // The previous value is saved so the destructor restores it rather than simply clearing it.
    pauseVorher_ = G.PauseLesenStoppen;
    G.PauseLesenStoppen = true;
    SetzeTexte();
    // OK starts greyed; LadeumfangPruefen enables it only when there is something to read.
    ok_->setEnabled(false);
    alle_->setChecked(true);
    // Without G.SchnittstelleBelegt the list stays empty, so OK remains greyed.
    if (G.SchnittstelleBelegt) listeFuellen();
    aktivesFensterVorwaehlen();
    BereichVorbelegen();
    LadeumfangPruefen();
    anordnen();
    // Keeps what LadeumfangPruefen decided, but forces OK off when no window is listed.
    ok_->setEnabled(!fenster_.isEmpty() && ok_->isEnabled());
    if (fenster_.isEmpty()) ok_->setEnabled(false);
}

// Restores the real-time poll state saved in the constructor.
frm_LoggerLesen::~frm_LoggerLesen() { G.PauseLesenStoppen = pauseVorher_; }

// All captions come from the text table; both "at" labels share text 964.
void frm_LoggerLesen::SetzeTexte() {
    setWindowTitle(LeseText(17));
    alle_->setText(LeseText(962));
    bereich_->setText(LeseText(963));
    um1_->setText(LeseText(964));
    um2_->setText(LeseText(964));
    vom_->setText(LeseText(904));
    bis_->setText(LeseText(905));
    ok_->setText(LeseText(200));
    abbrechen_->setText(LeseText(201));
    liste_->Ueberschriften(LeseText(902), LeseText(914));
}

// Two-digit, zero-padded and 1-based: index 0 gives "#01", index 11 gives "#12", after text 600.
QString frm_LoggerLesen::aufzeichnungsZusatz(int index) const {
    return LeseText(600) + QStringLiteral(" #") + QStringLiteral("%1").arg(index + 1, 2, 10, QChar(u'0'));
}

// Rows are 1-based; a row outside 1..size, or a slot that no longer holds a logger window, gives
// nullptr.
frm_Logger* frm_LoggerLesen::gelistet(int i) const {
    if (i < 1 || i > fenster_.size()) return nullptr;
    return dynamic_cast<frm_Logger*>(Fenstertabellen::instanz().logger(fenster_[i - 1]));
}

// A ticked row only counts while its window still has a device side, so windows gone since listing
// are skipped everywhere.
bool frm_LoggerLesen::ausgewaehlt(int i) const { return liste_->Markiert(i) && geraet(gelistet(i)); }

// List entries and fenster_ are appended together, which keeps row i and fenster_[i-1] in step.
void frm_LoggerLesen::listeFuellen() {
    auto& t = Fenstertabellen::instanz();
    auto bezeichner = [](const LoggerDaten& d) {
        QStringList l;
        for (int s = 1; s <= d.P_BezeichnerZahl(); ++s) l << d.P_Bezeichner(s);
        return l;
    };
    if (SingleFile) {
        auto* f = dynamic_cast<frm_Logger*>(t.logger(SF_LoggerIndex));
        // Single-file mode lists nothing unless the window is a device window with at least one
        // recording; the chosen recording becomes the selected one.
        if (!f || !geraet(f) || f->Daten().Info_LMA_Anzahl <= 0) return;
        LoggerDaten& d = f->Daten();
        d.Info_LMA_AufzeichnungsIndex = qint16(SF_FileIndex);
        const QStringList b = bezeichner(d);
        liste_->Hinzufuegen(f->Titel() + QStringLiteral(", ") + aufzeichnungsZusatz(SF_FileIndex), int(b.size()), b);
        fenster_ << SF_LoggerIndex;
        return;
    }
    // Skips free slots, non-device windows, windows showing a data file, and windows with neither
    // records nor recordings.
    for (int i = 1; i <= t.letzterLoggerSlot(); ++i) {
        if (t.loggerFrei(i)) continue;
        auto* f = dynamic_cast<frm_Logger*>(t.logger(i));
        GeraeteFenster* g = geraet(f);
        if (!f || !g || f->P_DatenDatei()) continue;
        LoggerDaten& d = f->Daten();
        if (d.P_Datensaetze <= 0 && d.Info_LMA_Anzahl <= 0) continue;
        QString text = f->Titel();
        if (d.Info_LoggerMehrfach && d.Info_LMA_Anzahl > 0) {
            // The recordings are redrawn when their infos are not loaded yet or the newest one is
            // already selected.
            if (!d.Info_LMA_InfosGeladen || d.Info_LMA_AufzeichnungsIndex == d.Info_LMA_Anzahl - 1)
                g->geraet().AufzeichnungenDarstellen();
            // Reading all loggers reads the newest recording of each: the entry names that one.
            if (d.Info_LMA_Anzahl > 0) d.Info_LMA_AufzeichnungsIndex = qint16(d.Info_LMA_Anzahl - 1);
            text += u' ' + aufzeichnungsZusatz(d.Info_LMA_AufzeichnungsIndex);
        }
        const QStringList b = bezeichner(d);
        liste_->Hinzufuegen(text, int(b.size()), b);
        fenster_ << i;
    }
}

// Reading from a logger window means its logger: of several listed, only that one is ticked (the
// others stay listed for a tick). From any other window all listed loggers are ticked.
void frm_LoggerLesen::aktivesFensterVorwaehlen() {
    // The last listed frame matching the active subwindow wins. Example: fenster_ = {3, 5, 8} with
    // slot 5 active gives pos 1, so only row 2 stays ticked; with fewer than two rows the ticks
    // are left as they are.
    auto& t = Fenstertabellen::instanz();
    const QMdiSubWindow* vorn = t.mdiBereich() ? t.mdiBereich()->activeSubWindow() : nullptr;
    int pos = -1;
    for (int k = 0; k < fenster_.size() && vorn; ++k)
        if (t.loggerRahmen(fenster_[k]) == vorn) pos = k;
    if (SingleFile || pos < 0 || fenster_.size() < 2) return;
    for (int i = 1; i <= fenster_.size(); ++i) liste_->setMarkiert(i, i == pos + 1);
}

void frm_LoggerLesen::anordnen() {
    // With one logger the list and both options are hidden and the range option is forced on, so
    // its fields become editable.
    const bool mehrere = fenster_.size() > 1;
    liste_->setVisible(mehrere);
    alle_->setVisible(mehrere);
    bereich_->setVisible(mehrere);
    if (!mehrere) {
        bereich_->setChecked(true);
        bereichUmgeschaltet();
    } else {
        bereichUmgeschaltet();
    }
    if (fenster_.size() == 1) {
        frm_Logger* f = gelistet(1);
        QString titel = LeseText(17) + QStringLiteral(": ") + f->Titel();
        if (f->Daten().Info_LoggerMehrfach)
            titel += QStringLiteral(", ") + aufzeichnungsZusatz(SingleFile ? SF_FileIndex : f->Daten().Info_LMA_AufzeichnungsIndex);
        setWindowTitle(titel);
    }
    // The width needed for the caption is its text width plus 160 px; with several loggers the
    // dialog is at least 680 × 400.
    adjustSize();
    // The caption names the logger and its recording: the dialog is wide enough to show it.
    const int titelBreite = fontMetrics().horizontalAdvance(windowTitle()) + 160;
    if (width() < titelBreite) resize(titelBreite, height());
    if (mehrere) resize(std::max(width(), 680), std::max(height(), 400));
}

// The range fields are editable only with the range option, and the estimate follows the switch.
void frm_LoggerLesen::bereichUmgeschaltet() {
    AktivitaetMerken();
    const bool b = bereich_->isChecked();
    for (QLineEdit* e : {vonDatum_, vonZeit_, bisDatum_, bisZeit_}) e->setEnabled(b);
    LadeumfangPruefen();
}

bool frm_LoggerLesen::eventFilter(QObject* o, QEvent* e) {
    // Leaving a range field is checked once the focus has gone elsewhere in the dialog.
    if (e->type() == QEvent::FocusIn && bereichVerlassen_ && o != ok_ && o != abbrechen_) LadeumfangPruefen();
    return QDialog::eventFilter(o, e);
}

// Prefills the overlap of all ticked loggers: latest start and earliest stop. Example: spans
// 1.0–5.0 and 2.0–4.0 give 2.0–4.0. The recording index is set before each logger's start and stop
// are read.
void frm_LoggerLesen::BereichVorbelegen() {
    for (QLineEdit* e : {vonDatum_, vonZeit_, bisDatum_, bisZeit_}) e->setText(kLeer);
    endeVorbelegt_ = false;
    bool erster = true;
    double start = 0, stop = 0;
    for (int i = 1; i <= fenster_.size(); ++i) {
        if (!ausgewaehlt(i)) continue;
        LoggerDaten& d = gelistet(i)->Daten();
        if (d.Info_LoggerMehrfach && d.Info_LMA_Anzahl > 0)
            d.Info_LMA_AufzeichnungsIndex = qint16(SingleFile ? SF_FileIndex : d.Info_LMA_Anzahl - 1);
        const double s = d.P_LoggerStart(), e = d.P_LoggerStopp();
        if (erster) {
            start = s;
            stop = e;
            erster = false;
        } else {
            start = std::max(start, s);
            stop = std::min(stop, e);
        }
    }
    // With nothing ticked, or no overlap after conversion, the fields keep the placeholder and
    // fruehesterStart_ keeps its old value.
    if (erster) return;
    start = NormalzeitZuOrtszeit(start);
    stop = NormalzeitZuOrtszeit(stop);
    if (start > stop) return;
    vonDatum_->setText(DatumText(start));
    vonZeit_->setText(ZeitText(start));
    bisDatum_->setText(DatumText(stop));
    bisZeit_->setText(ZeitText(stop));
    endeVorbelegt_ = true;
    // Stored in the converted time, which is what the parsed .wert is later compared against.
    fruehesterStart_ = start;
}

// The key joins the text number with all four field texts, so the same fault on unchanged fields
// is shown once; returns true only when a message was shown.
bool frm_LoggerLesen::einmalMelden(int textNummer) {
    const QString eintrag = QStringList{QString::number(textNummer), vonDatum_->text(), vonZeit_->text(),
                                        bisDatum_->text(), bisZeit_->text()}
                                .join(u'|');
    if (eintrag == gemeldet_) return false;
    gemeldet_ = eintrag;
    Meldung(LeseText(textNummer), MB_ICONWARNING, Produktname());
    return true;
}

// Uses only the first ticked logger and returns from inside the loop; the cycle is P_Zykluszeit,
// or the selected finished recording's cycle when that is positive, and is given in seconds.
QString frm_LoggerLesen::ersterDatensatzText(double vonNormal) const {
    for (int i = 1; i <= fenster_.size(); ++i) {
        if (!ausgewaehlt(i)) continue;
        frm_Logger* f = gelistet(i);
        const Geraet& g = geraet(f)->geraet();
        const LoggerDaten& d = f->Daten();
        qint32 zyklus = d.P_Zykluszeit;
        const int r = d.Info_LMA_AufzeichnungsIndex;
        if (g.FertigeAufzeichnungGewaehlt() && r >= 0 && r < d.LMA_Zyklus.size() && d.LMA_Zyklus[r] > 0)
            zyklus = d.LMA_Zyklus[r];
        if (zyklus <= 0) return {};
        // The readout starts on the logger's record grid: at its first record or the nearest one.
        const double start = g.LeseStart(), von = vonNormal;
        double erster = start;
        // Snaps to the nearest record. Example: start 0, cycle 60 s, requested 100 s: 100/60 ≈
        // 1.67 rounds to 2, giving 120 s. A request at or before start gives start.
        if (von > start) erster = start + zyklus * std::nearbyint((von - start) * 86400.0 / zyklus) / 86400.0;
        // Within half a second the request already lies on the grid, so no note is needed.
        if (std::fabs(erster - von) * 86400.0 < 0.5) return {};
        return LeseText(1300) + u' ' + DatumZeitText(NormalzeitZuOrtszeit(erster));
    }
    return {};
}

void frm_LoggerLesen::LadeumfangPruefen(bool melden) {
    // Guards against re-entry, for example through focus events that a warning box causes while it
    // is open.
    if (pruefungLaeuft_) return;
    pruefungLaeuft_ = true;
    // A reporting check uses up the pending "field left" flag; keystroke checks (melden false)
    // leave it pending.
    if (melden) bereichVerlassen_ = false;
    LeseRestwerte = 0;
    const DatumZeitPruefung von = PruefeDatumZeitTexte(vonZeit_->text(), vonDatum_->text());
    DatumZeitPruefung bis;
    // A negative code is no reportable fault here (Lesen turns it into 715), but a range with such
    // a code counts nothing below.
    bool gueltig = von.code <= 0;
    int fehler = 0;
    if (von.code > 0) {
        fehler = von.code;
    } else {
        bis = PruefeDatumZeitTexte(bisZeit_->text(), bisDatum_->text());
        if (bis.code > 0) {
            fehler = bis.code;
            gueltig = false;
        }
    }
    // Only the range option reads the fields; with "All data" a half-typed range is no fault.
    if (fehler && !alle_->isChecked()) {
        if (melden) einmalMelden(fehler);
    } else if (!fehler) {
        // Fault-free fields forget the last message, so the same fault is told again if it comes
        // back later.
        gemeldet_.clear();
    }
    if (gueltig) {
        for (int i = 1; i <= fenster_.size(); ++i) {
            if (!ausgewaehlt(i)) continue;
            frm_Logger* f = gelistet(i);
            Geraet& g = geraet(f)->geraet();
            qint32 n = 0;
            if (alle_->isChecked())
                n = g.LLS_CalcNrOfValuesWanted(g.LeseStart(), g.LeseStopp());
            else if (von.code == 0 && bis.code == 0)
                n = g.LLS_CalcNrOfValuesWanted(von.normal, bis.normal);
            // Values are records times series: 1000 records with 3 series add 3000.
            if (n > 0) LeseRestwerte += n * f->Daten().P_Serien;
        }
    }
    if (LeseRestwerte > 0) {
        ok_->setEnabled(true);
        // The estimate is shown only when the start is not before the earliest prefilled start,
        // allowing the tolerance.
        if (von.code == 0 && von.wert >= fruehesterStart_ - kToleranzTage) {
            QString info = QString::number(LeseRestwerte) + u' ' + LeseText(900) + QStringLiteral(", ") + LeseText(967) +
                           u' ' + LadezeitText(LeseRestwerte);
            // With a range, the note tells where the readout really begins when the start falls
            // off the record grid.
            if (bereich_->isChecked())
                if (const QString erster = ersterDatensatzText(von.normal); !erster.isEmpty()) info += u'\n' + erster;
            ladeInfo_->setText(info);
        } else {
            ladeInfo_->clear();
        }
    } else {
        ok_->setEnabled(false);
        // A field that cannot be read says so where the estimate would stand.
        ladeInfo_->setText(fehler && bereich_->isChecked()
                               ? LeseText(fehler)
                               : LeseText(fenster_.size() > 1 && bereich_->isChecked() ? 732 : 720));
    }
    pruefungLaeuft_ = false;
}

// Returns true only after the readout has run; every refusal returns false and leaves the dialog
// open.
bool frm_LoggerLesen::Lesen() {
    double von = 0, bis = 0;
    if (bereich_->isChecked()) {
        DatumZeitPruefung a = PruefeDatumZeitTexte(vonZeit_->text(), vonDatum_->text());
        DatumZeitPruefung b = PruefeDatumZeitTexte(bisZeit_->text(), bisDatum_->text());
        // A field still showing "---" cannot be read as a time: refused like an invalid date.
        const int code = a.code != 0 ? a.code : b.code;
        if (code != 0) {
            // The fault told when the field was left is not told again; OK is greyed meanwhile.
            einmalMelden(code > 0 ? code : 715);
            return false;
        }
        // A time in the hour the clock showed twice: the user says which pass is meant.
        DurchgangWaehlen(a, windowTitle());
        DurchgangWaehlen(b, windowTitle());
        // Checked after the passes are chosen, because choosing a pass can shift a normal time.
        if (a.normal > b.normal) {
            Meldung(LeseText(723), MB_ICONWARNING, Produktname());
            return false;
        }
        // A start before the earliest prefilled start is refused and the start date gets the
        // focus.
        if (a.wert < fruehesterStart_ - kToleranzTage) {
            Meldung(LeseText(709) + DatumZeitText(fruehesterStart_) + LeseText(710), MB_ICONWARNING, windowTitle());
            vonDatum_->setFocus();
            return false;
        }
        von = a.normal;
        bis = b.normal;
    }

    // Read data that were not saved yet: asked once for all ticked windows.
    bool ungespeichert = false;
    // Once one ticked window has unsaved data, the remaining rows are not looked at.
    for (int i = 1; i <= fenster_.size(); ++i) ungespeichert = ungespeichert || (ausgewaehlt(i) && gelistet(i)->Geaendert());
    if (ungespeichert) {
        const int antwort = Meldung(LeseText(722), MB_YESNOCANCEL + MB_ICONQUESTION, windowTitle());
        if (antwort == ID_CANCEL) {
            Cancel = true;
            reject();
            return false;
        }
        if (antwort == ID_YES) {
            for (int i = 1; i <= fenster_.size(); ++i) {
                if (!ausgewaehlt(i) || !gelistet(i)->Geaendert()) continue;
                if (gelistet(i)->DateiSpeichernUnter() != 0) return false;   // the dialog stays
            }
        }
    }

    // One logger whose end nobody typed: the range runs to its newest record at this moment, not
    // to the one it had when the dialog opened (it may have recorded more meanwhile).
    const bool bisNeuester = alle_->isChecked() || (fenster_.size() == 1 && endeVorbelegt_);

    // The dialog is hidden, new reads are blocked and the toolbars are greyed before the first
    // logger is read.
    hide();
    G.LeseVorgangAktiv = true;
    toolbarFreigeben(false);
    // Recomputes LeseRestwerte from the final ticks just before reading.
    LadeumfangPruefen();
    for (int i = 1; i <= fenster_.size(); ++i) {
        if (!ausgewaehlt(i)) continue;
        frm_Logger* f = gelistet(i);
        Geraet& g = geraet(f)->geraet();
        LoggerDaten& d = f->Daten();
        if (d.Info_LoggerMehrfach && d.Info_LMA_Anzahl > 0) {
            if (SingleFile) d.Info_LMA_AufzeichnungsIndex = qint16(SF_FileIndex);
            // A logger whose line is gone was told about once; its readout would only say it again.
            if (g.LLS_SetzeFileZeiger() < 0 && g.VerbindungWeg) continue;
        }
        double start = von, stop = bis;
        // "All data" uses each logger's own span; a range gives every logger the same normal
        // times.
        if (alle_->isChecked()) {
            start = g.LeseStart();
            stop = g.LeseStopp();
        }
        g.LLS_LeseLoggerspeicher(start, stop, bisNeuester);
        // The hook runs only when data arrived and a hook is installed.
        if (d.P_Daten_Datensaetze() > 0 && Haken().DatenEingelesen) Haken().DatenEingelesen(*f);
    }
    toolbarFreigeben(true);
    G.LeseVorgangAktiv = false;
    // The menus are re-evaluated once all loggers have been read.
    if (MDI* mdi = MDI::instanz()) mdi->CheckMDIMenues();
    return true;
}

void LoggerLesenDialog() {
    // No second dialog while a readout is running.
    if (G.LeseVorgangAktiv) return;
    frm_LoggerLesen dlg(false, 0, 0, MDI::instanz());
    dlg.exec();
}

void LoggerLesenEineAufzeichnung(int loggerIndex, int fileIndex) {
    if (G.LeseVorgangAktiv) return;
    // The read-busy state lasts while the dialog is open, so no other command starts meanwhile.
    G.LeseVorgangAktiv = true;
    {
        // The dialog is scoped so that its destructor restores the poll state before the busy flag
        // is cleared; it opens only if the recording was listed.
        frm_LoggerLesen dlg(true, loggerIndex, fileIndex, MDI::instanz());
        if (dlg.AnzahlGelistet() > 0) dlg.exec();
    }
    G.LeseVorgangAktiv = false;
    // After reading, the interface is checked again if it is not marked as occupied.
    if (!G.SchnittstelleBelegt && MDI::instanz()) MDI::instanz()->CheckSchnittstelle();
}

} // namespace kv
