/*
 * Builds the start dialog from five parts: a list of connected device windows, a start date and
 * time row joined by drawn lines to three start conditions, a live PC clock, a cycle field with
 * the storable period, and two memory modes. A QTimer ticks at once and then every 400 ms. Each
 * tick refreshes the clock and moves a start left in the past up to the current minute, until a
 * key is pressed in the start fields. On OK, Starten gathers the entries into one StartEingabe and
 * one StartLogger per device window. It hands them to LoggerStarten with a callback for unsaved
 * data, then updates the list ticks and window menus from the result.
 */
#include "loggerfenster/device/frm_LoggerStarten.h"

#include "bus/ui/CL_Logger.h"
#include "device/StartStopp.h"
#include "loggerfenster/device/GeraeteFenster.h"
#include "loggerfenster/frm_Logger.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "shell/core/ZeitBasis.h"
#include "shell/ui/Fenstertabellen.h"
#include "shell/ui/MDI.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace kv {

// The lines that join the start time to the start conditions, so the row and the chosen option
// read as one sentence: the chosen one drawn strong, the others thin and grey.
class StartKlammer : public QWidget {
public:
    // The row and the options must lie inside this widget's parent, since paintEvent maps their
    // centres into that parent.
    StartKlammer(QWidget* eltern, QWidget* zeile, QList<QRadioButton*> optionen)
        : QWidget(eltern), zeile_(zeile), optionen_(std::move(optionen)) {
        // At a fixed 28 px, the vertical line runs at 14 px.
        setFixedWidth(28);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // von is the left edge at the row's vertical centre. It is mapped into the shared parent,
        // then moved into this widget's coordinates by subtracting its own y.
        const QPoint von(0, zeile_->mapTo(parentWidget(), zeile_->rect().center()).y() - y());
        for (int pass = 0; pass < 2; ++pass) { // the chosen line last, on top
            for (QRadioButton* o : optionen_) {
                // Hidden options get no line, so the hidden external start option leaves no stub.
                if (!o->isVisible() || o->isChecked() != (pass == 1)) continue;
                const int zielY = o->mapTo(parentWidget(), o->rect().center()).y() - y();
                const QPalette::ColorGroup gruppe = o->isChecked() ? QPalette::Active : QPalette::Disabled;
                // The chosen option is drawn 3 px in the active text colour, the others 1 px in
                // the disabled colour.
                p.setPen(QPen(palette().color(gruppe, QPalette::WindowText), o->isChecked() ? 3 : 1));
                const int mitte = width() / 2;
                // Three segments: across to the middle at the row's height, then up or down to the
                // option's height, then across to the right edge beside the option.
                p.drawLine(von, QPoint(mitte, von.y()));
                p.drawLine(QPoint(mitte, von.y()), QPoint(mitte, zielY));
                p.drawLine(QPoint(mitte, zielY), QPoint(width(), zielY));
            }
        }
    }

private:
    QWidget* zeile_;
    QList<QRadioButton*> optionen_;
};

namespace {
// Indexed by option number, so start_[i] stands for kStartAktion[i].
constexpr int kStartAktion[3] = {aktion::Zeitpunkt, aktion::OhneAlarm, aktion::Extern};
// Cycle shown before any logger is listed: 15 minutes.
constexpr qint32 kVorgabeZyklus = 900;

GeraeteFenster* geraet(frm_Logger* f) {
    return f ? GeraeteFenster::fuer(f) : nullptr;
}

// Interface loggers and loggers of type byte 0x23 have no external start input.
bool ohneExternenStart(const LoggerDaten& d) {
    // The type byte tested is the low 8 bits of the family, which is bits 20 to 27 of the ID. The
    // family itself is every bit from 20 up. For example, ID 0x02300000 gives family 0x023, whose
    // low byte 0x23 matches.
    const quint32 id = quint32(d.ID);
    const quint32 familie = id >> 20;
    return ((id >> 20) & 0xFF) == 0x23 || familie == 0x381 || familie == 0x981;
}

QString farbeAusBgr(quint32 bgr) {
    // The colour is packed with red in the low byte and blue in bits 16 to 23. It is written as
    // #rrggbb in lower-case hex, so 0x0080FF gives #ff8000.
    return QStringLiteral("#%1%2%3")
        .arg(bgr & 0xFF, 2, 16, QChar(u'0'))
        .arg((bgr >> 8) & 0xFF, 2, 16, QChar(u'0'))
        .arg((bgr >> 16) & 0xFF, 2, 16, QChar(u'0'));
}
} // namespace

frm_LoggerStarten::frm_LoggerStarten(QWidget* eltern) : QDialog(eltern) {
    setObjectName(QStringLiteral("frm_LoggerStarten"));
    setModal(true);
    liste_ = new CL_Logger(this);
    liste_->setObjectName(QStringLiteral("Logger1"));

    startRahmen_ = new QGroupBox(this);
    auto* zeile = new QWidget(startRahmen_);
    nach_ = new QLabel(zeile);
    nach_->setObjectName(QStringLiteral("lbl_at"));
    // Each date or time field is sized from a sample text in the current font. Its event filter
    // lets key presses reach eventFilter.
    auto feld = [this](QWidget* eltern, const char* name, const QString& muster) {
        auto* e = new QLineEdit(eltern);
        e->setObjectName(QLatin1String(name));
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(muster) + 16);
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(muster) + 40);
        e->installEventFilter(this);
        return e;
    };
    startDatum_ = feld(zeile, "txb_StartDatum", QStringLiteral("00.00.00000"));
    startZeit_ = feld(zeile, "txb_StartZeit", QStringLiteral("00:000"));
    uhr0_ = new QLabel(zeile);
    uhr0_->setObjectName(QStringLiteral("lbl_Uhr0"));
    auto* zeileLayout = new QHBoxLayout(zeile);
    zeileLayout->setContentsMargins(0, 0, 0, 0);
    zeileLayout->addWidget(nach_);
    zeileLayout->addWidget(startDatum_);
    zeileLayout->addWidget(startZeit_);
    zeileLayout->addWidget(uhr0_);
    QList<QRadioButton*> optionen;
    for (int i = 0; i < 3; ++i) {
        start_[i] = new QRadioButton(startRahmen_);
        start_[i]->setObjectName(QStringLiteral("opt_Start%1").arg(i));
        // Any change of the chosen option repaints the connecting lines.
        connect(start_[i], &QRadioButton::toggled, this, [this] { startArtGewaehlt(); });
        optionen << start_[i];
    }
    // Built after the row and all three options, each a child of startRahmen_, which the line
    // drawing relies on.
    klammer_ = new StartKlammer(startRahmen_, zeile, optionen);
    auto* optionenLayout = new QVBoxLayout;
    for (QRadioButton* o : optionen)
        optionenLayout->addWidget(o);
    auto* startLayout = new QHBoxLayout(startRahmen_);
    startLayout->setSpacing(0);
    startLayout->addWidget(zeile, 0, Qt::AlignVCenter);
    startLayout->addSpacing(4);
    startLayout->addWidget(klammer_);
    startLayout->addLayout(optionenLayout);
    startLayout->addStretch();

    // The PC's date and time, to compare the start with.
    jetztText_ = new QLabel(this);
    jetztText_->setObjectName(QStringLiteral("lbl_cLoggerTime"));
    auto kasten = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setFrameShape(QFrame::StyledPanel);
        l->setAutoFillBackground(true);
        l->setMargin(2);
        return l;
    };
    jetztDatum_ = kasten("lbl_LoggerDate");
    jetztZeit_ = kasten("lbl_LoggerTime");
    uhr1_ = new QLabel(this);
    auto* jetztLayout = new QHBoxLayout;
    jetztLayout->addWidget(jetztText_);
    jetztLayout->addWidget(jetztDatum_);
    jetztLayout->addWidget(jetztZeit_);
    jetztLayout->addWidget(uhr1_);
    jetztLayout->addStretch();

    zyklusRahmen_ = new QGroupBox(this);
    zyklus_ = new QLineEdit(zyklusRahmen_);
    zyklus_->setObjectName(QStringLiteral("txb_Zyklus"));
    zyklus_->setMinimumWidth(zyklus_->fontMetrics().horizontalAdvance(QStringLiteral("00 h 00 min 00 sec")) +
                             16);
    zeitraum_ = new QLabel(zyklusRahmen_);
    zeitraum_->setObjectName(QStringLiteral("lbl_Zeitraum"));
    zeitraum_->setMinimumWidth(
        zeitraum_->fontMetrics().horizontalAdvance(QStringLiteral("0000 days 00 h 00 min 00 sec")));
    auto* zyklusLayout = new QHBoxLayout(zyklusRahmen_);
    zyklusLayout->addWidget(zyklus_);
    zyklusLayout->addWidget(zeitraum_, 1);
    // The storable period follows each edit of the cycle.
    connect(zyklus_, &QLineEdit::textChanged, this, [this] { ZeitraumZeigen(); });

    speicherRahmen_ = new QGroupBox(this);
    auto* speicherLayout = new QVBoxLayout(speicherRahmen_);
    for (int i = 0; i < 2; ++i) {
        speicher_[i] = new QRadioButton(speicherRahmen_);
        speicher_[i]->setObjectName(QStringLiteral("opt_Memory%1").arg(i));
        speicherLayout->addWidget(speicher_[i]);
    }

    ok_ = new QPushButton(this);
    ok_->setObjectName(QStringLiteral("btn_OK"));
    ok_->setDefault(true);
    abbrechen_ = new QPushButton(this);
    abbrechen_->setObjectName(QStringLiteral("btn_Cancel"));
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(ok_);
    knoepfe->addWidget(abbrechen_);

    auto* v = new QVBoxLayout(this);
    v->addWidget(liste_, 1);
    v->addWidget(startRahmen_);
    v->addLayout(jetztLayout);
    v->addWidget(zyklusRahmen_);
    v->addWidget(speicherRahmen_);
    v->addLayout(knoepfe);

    connect(ok_, &QPushButton::clicked, this, [this] {
        AktivitaetMerken();
        if (Starten()) accept();
    });
    connect(abbrechen_, &QPushButton::clicked, this, [this] {
        AktivitaetMerken();
        reject();
    });
    // The first tick comes 1 ms after the start below, so the clock boxes fill at once. Every tick
    // then sets 400 ms for the rest.
    connect(&timer_, &QTimer::timeout, this, [this] {
        StartTimer_Timer();
        timer_.setInterval(400);
    });

    // Opening.
    start_[0]->setChecked(true);
    // No window is listed unless the interface is taken; OK then stays disabled.
    if (G.SchnittstelleBelegt) listeFuellen();
    // The external start option is shown only if every listed logger has that input.
    for (QWidget* w : {static_cast<QWidget*>(start_[2])})
        w->setVisible(externMoeglich_);
    // Must come before the first logger's values below. It resets the cycle field to
    // kVorgabeZyklus and the title to the plain text, which would otherwise overwrite them.
    SetzeStartTexte();
    if (frm_Logger* f = gelistet(1)) {
        const LoggerDaten& d = f->Daten();
        // The memory mode and cycle come from the first listed logger. Without one, the second
        // memory option is checked.
        speicher_[d.P_Ringspeicher() ? 0 : 1]->setChecked(true);
        zyklus_->setText(SekundenText(d.P_Zykluszeit));
    } else {
        speicher_[1]->setChecked(true);
    }
    ok_->setEnabled(!fenster_.isEmpty());
    // With a single logger the list is hidden, and the logger's title goes into the window title
    // instead.
    liste_->setVisible(fenster_.size() != 1);
    if (fenster_.size() == 1) setWindowTitle(LeseText(16) + QStringLiteral(": ") + gelistet(1)->Titel());
    ZeitraumZeigen();
    adjustSize();
    if (fenster_.size() > 1) resize(std::max(width(), 640), std::max(height(), 560));
    timer_.setInterval(1);
    timer_.start();
}

frm_LoggerStarten::~frm_LoggerStarten() = default;

// Besides the texts, this also sets the start fields to now and runs one clock tick.
void frm_LoggerStarten::SetzeStartTexte() {
    setWindowTitle(LeseText(16));
    start_[0]->setText(LeseText(681));
    start_[1]->setText(LeseText(676));
    start_[2]->setText(LeseText(677));
    nach_->setText(LeseText(680) + u' ' + LeseText(965) + u' ');
    uhr0_->setText(LeseText(966) + u',');
    jetztText_->setText(LeseText(300));
    uhr1_->setText(LeseText(966));
    startFelderAufJetzt();
    zyklusRahmen_->setTitle(LeseText(956));
    zyklus_->setToolTip(LeseText(956));
    zyklus_->setText(SekundenText(kVorgabeZyklus));
    speicherRahmen_->setTitle(LeseText(957));
    speicher_[0]->setText(LeseText(958));
    speicher_[1]->setText(LeseText(959));
    ok_->setText(LeseText(200));
    abbrechen_->setText(LeseText(201));
    liste_->Ueberschriften(LeseText(902), LeseText(914));
    const QString hintergrund =
        QStringLiteral("background-color: %1;").arg(farbeAusBgr(HintergrundNurLesen()));
    jetztDatum_->setStyleSheet(hintergrund);
    jetztZeit_->setStyleSheet(hintergrund);
    zeitraum_->setToolTip(LeseText(912));
    StartTimer_Timer();
}

frm_Logger* frm_LoggerStarten::gelistet(int i) const {
    // 1-based: 0 or anything past the end gives null. The window is fetched from the slot table on
    // each call.
    if (i < 1 || i > fenster_.size()) return nullptr;
    return dynamic_cast<frm_Logger*>(Fenstertabellen::instanz().logger(fenster_[i - 1]));
}

// Every occupied slot holding a device window, and not a data file, is listed with its title and
// the logger's identifiers. fenster_ gets the slot at the same position. A single logger without
// external start turns that option off for all.
void frm_LoggerStarten::listeFuellen() {
    auto& t = Fenstertabellen::instanz();
    for (int i = 1; i <= t.letzterLoggerSlot(); ++i) {
        if (t.loggerFrei(i)) continue;
        auto* f = dynamic_cast<frm_Logger*>(t.logger(i));
        if (!f || f->P_DatenDatei() || !geraet(f)) continue;
        const LoggerDaten& d = f->Daten();
        QStringList b;
        for (int s = 1; s <= d.P_BezeichnerZahl(); ++s)
            b << d.P_Bezeichner(s);
        liste_->Hinzufuegen(f->Titel(), int(b.size()), b);
        fenster_ << i;
        if (ohneExternenStart(d)) externMoeglich_ = false;
    }
}

void frm_LoggerStarten::startFelderAufJetzt() {
    const double jetzt = Jetzt();
    // Days times 1440 gives minutes, floored to the whole minute. The 1e-7 keeps a value a hair
    // under a minute boundary from dropping to the minute before. For example, 12:34:50 gives
    // 12:34.
    const double minute = std::floor(jetzt * 1440.0 + 1e-7) / 1440.0;
    startDatum_->setText(DatumText(minute));
    startZeit_->setText(ZeitText(minute).left(5));
}

void frm_LoggerStarten::StartTimer_Timer() {
    const double jetzt = Jetzt();
    jetztDatum_->setText(DatumText(jetzt));
    jetztZeit_->setText(ZeitText(jetzt));
    // Once a key has been pressed in a start field, the typed start is kept, even when it falls
    // into the past.
    if (getippt_) return;
    const DatumZeitPruefung p = PruefeDatumZeitTexte(startZeit_->text(), startDatum_->text());
    // A start left in the past follows the clock, so OK starts "now" however long the dialog was open.
    if (p.code == 0 && p.wert < std::floor(jetzt * 1440.0 + 1e-7) / 1440.0 - 1e-9) startFelderAufJetzt();
}

void frm_LoggerStarten::ZeitraumZeigen() {
    // -1 means no logger seen yet, and differing memory sizes set 0; either leaves the period
    // empty. For example, 10000 records at a 900 s cycle give 9,000,000 s, or 104 days 4 h.
    qint32 groesse = -1;
    for (int i = 1; i <= fenster_.size(); ++i) {
        const qint32 n = gelistet(i)->Daten().LoggerMaxDatensaetze;
        if (groesse >= 0 && n != groesse) {
            groesse = 0;
            break;
        }
        groesse = n;
    }
    const qint32 zyklus = ZyklusAusText(zyklus_->text());
    if (groesse > 0 && zyklus > 0)
        zeitraum_->setText(DauerText(double(zyklus) * double(groesse)));
    else
        zeitraum_->clear();
}

void frm_LoggerStarten::startArtGewaehlt() {
    AktivitaetMerken();
    klammer_->update();
}

bool frm_LoggerStarten::eventFilter(QObject* o, QEvent* e) {
    // Only key presses in the two start fields count. The event is passed on, not consumed.
    if (e->type() == QEvent::KeyPress && (o == startDatum_ || o == startZeit_)) getippt_ = true;
    return QDialog::eventFilter(o, e);
}

void frm_LoggerStarten::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Repainted once shown, when the layout has placed the row and options that the lines join.
    klammer_->update();
}

bool frm_LoggerStarten::Starten() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The wait cursor is restored by zeiger's destructor on every return path.
    struct Zeiger {
        ~Zeiger() { QApplication::restoreOverrideCursor(); }
    } zeiger;

    DatumZeitPruefung p = PruefeDatumZeitTexte(startZeit_->text(), startDatum_->text());
    if (p.code != 0) {
        // A time the clock skips is named with the reason, as every other time entry does.
        Meldung(p.code == 1950 ? ZeitLueckeText(p.wert) : LeseText(p.code > 0 ? p.code : 715), MB_ICONWARNING, Produktname());
        (p.fokus == 1 ? startZeit_ : startDatum_)->setFocus();
        return false;
    }
    // A time in the hour the clock shows twice: its first pass unless the person chooses the second.
    DurchgangWaehlen(p, windowTitle());
    StartEingabe e;
    e.start = p.wert;
    e.startNormal = p.normal;
    // start_[0] is checked at opening and the three buttons share a parent, which makes them
    // exclusive, so one action is taken.
    for (int i = 0; i < 3; ++i)
        if (start_[i]->isChecked()) e.aktion = kStartAktion[i];
    e.zyklus = ZyklusAusText(zyklus_->text());
    // A negative cycle keeps the dialog open. A short one, up to kKurzerZyklus, only shows a note
    // and goes ahead.
    if (e.zyklus < 0) {
        Meldung(LeseText(737), MB_ICONWARNING, Produktname());
        zyklus_->setFocus();
        return false;
    }
    if (e.zyklus <= kKurzerZyklus) Meldung(LeseText(738), MB_ICONINFORMATION, Produktname());
    e.ring = speicher_[0]->isChecked();

    QList<StartLogger> logger;
    QList<frm_Logger*> fenster;
    // logger and fenster are appended together, so index k names the same window in both. Windows
    // without a device are left out of both.
    for (int i = 1; i <= fenster_.size(); ++i) {
        frm_Logger* f = gelistet(i);
        GeraeteFenster* g = geraet(f);
        if (!g) continue;
        logger.append({&g->geraet(), f->Titel(), liste_->Markiert(i), f->Geaendert()});
        fenster << f;
    }
    StartRueckrufe rueckruf;
    rueckruf.ungespeichert = [&](StartLogger& l) {
        // k is l's position in logger, found from its address; it picks the window to save.
        const int k = int(&l - logger.data());
        if (Meldung(LeseText(722), MB_YESNO + MB_ICONQUESTION, l.titel) == ID_YES)
            fenster[k]->DateiSpeichernUnter();
    };
    const StartErgebnis ergebnis = LoggerStarten(logger, e, rueckruf);
    for (int i = 0; i < logger.size(); ++i)
        if (!logger[i].markiert) liste_->setMarkiert(i + 1, false);
    // Angehalten keeps the dialog open. Otherwise the marked windows get their menus rechecked and
    // the dialog closes.
    if (ergebnis == StartErgebnis::Angehalten) return false;
    for (int i = 0; i < logger.size(); ++i)
        if (logger[i].markiert) fenster[i]->CheckMenues();
    if (MDI* mdi = MDI::instanz()) mdi->CheckMDIMenues();
    return true;
}

void LoggerStartenDialog() {
    // Nothing opens while a read is running.
    if (G.LeseVorgangAktiv) return;
    frm_LoggerStarten dlg(MDI::instanz());
    dlg.exec();
}

} // namespace kv
