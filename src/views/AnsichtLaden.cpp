// Open View: rebuilds the windows a view file describes. Loggers come first (data files read again,
// connected loggers found again at their addresses), then the diagrams over their series.

#include "Ansichtformat.h"
#include "AnsichtGemeinsam.h"
#include "AnsichtLog.h"
#include "FehlendeQuellen.h"
#include "IniDatei.h"

#include "analysis/DiagrammUebergabe.h"
#include "analysis/frm_Diagramm.h"
#include "bus/dialoge/CheckSchnittstelle.h"
#include "bus/dialoge/frm_LoggerOeffnen.h"
#include "bus/transaktion/BusBibliothek.h"
#include "bus/transaktion/SENTRAX_Deklarationen.h"
#include "bus/ui/CL_Connections.h"
#include "functions/ui/FunctionWindow.h"
#include "loggerfenster/LoggerfensterAnbindung.h"
#include "loggerfenster/device/frm_LoggerLesen.h"
#include "loggerfenster/frm_Logger.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "shell/ui/Fenstertabellen.h"
#include "shell/ui/MDI.h"
#include "shell/ui/ShellAktionen.h"
#include "shell/ui/frm_WaitProgress.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTabWidget>

namespace kv {

using namespace ansicht;

namespace {

// Bounds on what a file may ask for: no more windows than the tables hold, no endless series list.
constexpr int kMaxFenster = 239;
constexpr int kMaxKurven = 1000;
constexpr int kFehlt = -32000;

struct PauseSchalter {
    bool& flag;
    explicit PauseSchalter(bool& f) : flag(f) { flag = true; }
    ~PauseSchalter() { flag = false; }
};

frm_Logger* LoggerInSlot(int slot) {
    auto& t = Fenstertabellen::instanz();
    return slot > 0 && slot <= t.letzterLoggerSlot() && !t.loggerFrei(slot) ? dynamic_cast<frm_Logger*>(t.logger(slot))
                                                                              : nullptr;
}

QWidget* Rahmen(frm_Logger* f) { return f->rahmen() ? static_cast<QWidget*>(f->rahmen()) : f; }
QWidget* Rahmen(frm_Diagramm* d) { return d->rahmen() ? static_cast<QWidget*>(d->rahmen()) : d; }

// Closes every diagram, then every logger window. False when a window stayed open (the person
// kept unsaved data); then the view is not restored over it.
bool AlleFensterSchliessen() {
    auto& t = Fenstertabellen::instanz();
    for (int slot = t.letzterDiagrammSlot(); slot >= 1; --slot)
        if (frm_Diagramm* d = DiagrammInSlot(slot)) Rahmen(d)->close();
    for (functions::FunctionWindow* f : functions::AllFunctionWindows()) {
        if (f->frame()) f->frame()->close();
        else f->close();
    }
    for (int slot = t.letzterLoggerSlot(); slot >= 1; --slot)
        if (frm_Logger* f = LoggerInSlot(slot)) Rahmen(f)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    for (int slot = 1; slot <= t.letzterLoggerSlot(); ++slot)
        if (!t.loggerFrei(slot)) return false;
    for (int slot = 1; slot <= t.letzterDiagrammSlot(); ++slot)
        if (!t.diagrammFrei(slot)) return false;
    for (int slot = 1; slot <= t.letzterFunktionsSlot(); ++slot)
        if (!t.funktionFrei(slot)) return false;
    // What the view opened before could not find belongs to windows that are gone now.
    FehlendeQuellen().clear();
    return true;
}

// First and last time stamp over the series of a diagram that hold records; false when none does.
bool DatenZeitraum(const frm_Diagramm& d, double& erste, double& letzte) {
    bool daten = false;
    const DiagrammModell& m = d.Diagram1->modell();
    for (int g = 1; g <= m.NumGroups(); ++g)
        for (int s = 1; s <= m.NumSeries(g); ++s)
            if (const Kurve* k = m.kurve(g, s); k && k->daten.anzahl > 0) {
                erste = daten ? qMin(erste, k->daten.ersteZeit()) : k->daten.ersteZeit();
                letzte = daten ? qMax(letzte, k->daten.letzteZeit()) : k->daten.letzteZeit();
                daten = true;
            }
    return daten;
}

// The zoom keys of a diagram section: the time window, "all", and each group's value range.
bool IstZoomSchluessel(const QString& k) {
    static const QRegularExpression muster(QStringLiteral("^(Xmin|Xmax|Xall|\\d+Ymin|\\d+Ymax)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return muster.match(k).hasMatch();
}

void ZoomAnwenden(const IniDatei& ini, const QString& a, frm_Diagramm& d, double erste, double letzte);

class Wiederherstellung {
public:
    Wiederherstellung(const IniDatei& ini) : ini_(ini) {}
    void ausfuehren();

private:
    void hauptfenster();
    int tabVersatz() const;
    void logger(int n);
    void fehlt(int n);
    bool verbindungOeffnen(const QString& name);
    int loggerVerbinden(int adresse, const QString& caption);
    void fensterLage(int n, int slot);
    void LageUndZustand(const QString& abschnitt, QWidget* rahmen);
    void diagramm(int n);
    void funktionen();
    functions::FunctionWindow* funktionsFenster(int abschnitt) const;
    void zoom(frm_Diagramm& d, const QString& a, double erste, double letzte);

    const IniDatei& ini_;
    QMap<int, int> slotVonAbschnitt_;      // section number -> slot of the restored window
    QMap<int, int> funktionVonAbschnitt_;  // function window section -> slot
    QMap<int, int> fehlendeVonAbschnitt_;  // logger section not restored -> its missing source
    QList<int> geraeteMitDaten_;
    QString offeneVerbindung_;
    bool verbindungGescheitert_ = false;
    // In the main window only the active child can be maximised, and activating another child
    // takes that state over: the states are applied once every window stands in its place,
    // the minimised ones first, the maximised one last (and activated).
    QList<QPointer<QWidget>> minimiert_;
    QPointer<QWidget> maximiert_;
};

int Wiederherstellung::tabVersatz() const {
    // Views of program versions before 7.13 count the pages from one further down.
    if (ini_.hat(kHaupt, QStringLiteral("Erzeuger"))) return 0;
    const QStringList teile = ini_.text(kHaupt, QStringLiteral("Version")).split(u'.');
    if (teile.size() < 3) return 0;
    const qint64 major = IniDatei::fuehrendeZahl(teile[0]).value_or(0);
    const qint64 minor = IniDatei::fuehrendeZahl(teile[1]).value_or(0);
    return major * 10000 + minor * 100 < 71300 ? 1 : 0;
}

void Wiederherstellung::hauptfenster() {
    MDI* haupt = MDI::instanz();
    if (!haupt) return;
    const int z = ini_.zahl(kHaupt, QStringLiteral("State"), 0);
    ZustandSetzen(haupt, z);
    if (z == 0) LageSetzen(ini_, kHaupt, haupt, -9998);
}

bool Wiederherstellung::verbindungOeffnen(const QString& name) {
    CL_Connections liste;
    if (!name.isEmpty() && !liste.Auswaehlen(name))
        Meldung(LeseText(799), MB_ICONWARNING, Produktname());
    const Verbindung v = liste.Gewaehlte();
    if (v.Name.isEmpty()) return false;
    if (G.SchnittstelleBelegt && offeneVerbindung_ == v.Name) return true;
    if (G.SchnittstelleBelegt) SchnittstelleSchliessen();
    Bibliothek().SetAdditionalDelay(v.Zusatzverzoegerung);
    ModemInitString = v.InitString;
    int r = 0;
    if (v.IstModem) {
        QString nummer = v.Rufnummer;
        r = VerbindungOeffnen(v.Port, v.Umsetzer, nummer, v.Name, v.AutomatischTrennen, v.TrennMinuten);
    } else {
        r = SchnittstelleOeffnen(v.Port, v.Umsetzer);
    }
    if (r < 0) return false;
    G.Umsetzertyp = v.Umsetzer;
    AktiverAnschluss() = v.Name;
    offeneVerbindung_ = v.Name;
    return true;
}

// Identifies the logger at `adresse` and opens its device window; the slot, 0 when it failed.
int Wiederherstellung::loggerVerbinden(int adresse, const QString&) {
    qint32 id = 0;
    qint16 k = 0;
    double w = 0;
    if (BusBefehl(adresse, 12, k, w, id) != 0) {
        Meldung(LeseText(729) + QStringLiteral(": ") + LeseText(911) + u' ' + QString::number(adresse),
                MB_ICONINFORMATION, Produktname());
        return 0;
    }
    const int slot = NeuesLoggerfenster(IdText(id) + u' ' + GeraetetypText(id), qint16(adresse), 0);
    QCoreApplication::processEvents();
    frm_Logger* f = LoggerInSlot(slot);
    if (!f) return 0;
    if (!f->LeseEchtzeit()) {
        Rahmen(f)->close();
        QCoreApplication::processEvents();
        return 0;
    }
    f->CheckMenues();
    if (QMdiArea* mdi = Fenstertabellen::instanz().mdiBereich(); mdi && f->rahmen()) mdi->setActiveSubWindow(f->rahmen());
    return slot;
}

void Wiederherstellung::fehlt(int n) {
    const QString a = LoggerAbschnitt(n);
    FehlendeQuelle q;
    q.nummer = FehlendeQuellen().isEmpty() ? 1 : FehlendeQuellen().last().nummer + 1;
    for (const auto& [k, w] : ini_.eintraege(a))
        if (k.compare(QStringLiteral("Index"), Qt::CaseInsensitive) != 0) q.schluessel.append({k, w});
    q.pfad = ini_.text(a, QStringLiteral("Pfad"));
    if (q.pfad.isEmpty()) {
        q.verbindung = ini_.text(a, QStringLiteral("Verbindung"));
        q.adresse = ini_.zahl(a, QStringLiteral("Schnittstelle"), -1);
    }
    q.name = ini_.text(a, QStringLiteral("Name"));
    if (q.name.isEmpty()) q.name = !q.pfad.isEmpty() ? q.pfad : LeseText(911) + u' ' + QString::number(q.adresse);
    fehlendeVonAbschnitt_.insert(n, q.nummer);
    FehlendeQuellen().append(q);
}

void Wiederherstellung::logger(int n) {
    const QString a = LoggerAbschnitt(n);
    if (ini_.zahl(a, QStringLiteral("Index"), 0) <= 0) return;
    const QString name = ini_.text(a, QStringLiteral("Name"));
    const QString pfad = ini_.text(a, QStringLiteral("Pfad"));
    int slot = 0;
    if (pfad.isEmpty()) {
        const int adresse = ini_.zahl(a, QStringLiteral("Schnittstelle"), 0);
        if (!verbindungOeffnen(ini_.text(a, QStringLiteral("Verbindung")))) {
            // The opening has told the person why; the restore ends here.
            verbindungGescheitert_ = true;
            return;
        }
        if (adresse >= 0 && adresse <= 255) slot = loggerVerbinden(adresse, name);
        if (slot > 0 && ini_.zahl(a, QStringLiteral("Daten"), -1) > 0) geraeteMitDaten_ << slot;
    } else {
        const QFileInfo info(pfad);
        if (!info.exists() || !info.isFile()) {
            Meldung(LeseText(719) + QStringLiteral(": ") + pfad, MB_ICONWARNING, LeseText(18));
        } else if (DatendateiOeffnen(pfad) == 0) {
            // A file named twice in one view shows in one window; the second section maps to it.
            QCoreApplication::processEvents();
            auto& t = Fenstertabellen::instanz();
            for (int s = 1; s <= t.letzterLoggerSlot() && !slot; ++s)
                if (frm_Logger* f = LoggerInSlot(s); f && f->P_DatenDatei() && f->Titel() == pfad) slot = s;
            if (frm_Logger* f = LoggerInSlot(slot)) {
                f->CheckMenues();
                f->FensterAnordnen();
            }
        }
    }
    frm_Logger* f = LoggerInSlot(slot);
    // The diagrams and functions reading this window keep their series and sources over it.
    if (!f) {
        fehlt(n);
        return;
    }
    slotVonAbschnitt_.insert(n, slot);
    if (!name.isEmpty()) {
        f->setzeName(name);
        f->setzeGeaendert(false);
    }
}

void Wiederherstellung::fensterLage(int n, int slot) {
    frm_Logger* f = LoggerInSlot(slot);
    if (!f) return;
    const QString a = LoggerAbschnitt(n);
    const int tab = ini_.zahl(a, QStringLiteral("Tab"), -1);
    if (tab >= 0 && tab <= 5) {
        const int seite = tab + tabVersatz();
        // A page the window does not have (a file window has no device pages) stays unselected.
        if (seite < f->Register()->count() && f->Register()->isTabVisible(seite)) f->Register()->setCurrentIndex(seite);
    }
    LageUndZustand(a, Rahmen(f));
}

void Wiederherstellung::LageUndZustand(const QString& a, QWidget* r) {
    // The normal place and size come first, so that a maximised or minimised window goes back to
    // them when the person restores it.
    const int zustand = ini_.zahl(a, QStringLiteral("State"), kFehlt);
    if (zustand != kFehlt && ansicht::Zustand(r) != 0) r->showNormal();
    if (ansicht::Zustand(r) == 0) LageSetzen(ini_, a, r, kFehlt + 1);
    if (zustand == 1) minimiert_ << r;
    else if (zustand == 2) maximiert_ = r;
    else if (zustand != kFehlt) ZustandSetzen(r, zustand);
}

void Wiederherstellung::zoom(frm_Diagramm& d, const QString& a, double erste, double letzte) {
    ZoomAnwenden(ini_, a, d, erste, letzte);
}

void ZoomAnwenden(const IniDatei& ini_, const QString& a, frm_Diagramm& d, double erste, double letzte) {
    const bool xAlles = ini_.zahl(a, QStringLiteral("Xall"), 0) != 0;
    double tmin = erste, tmax = letzte;
    if (const auto x = ini_.wert(a, QStringLiteral("Xmin"))) {
        if (!DatumZeitAusWert(*x, tmin)) {
            Meldung(LeseText(796), MB_ICONINFORMATION, Produktname());
            return;
        }
        if (xAlles) tmin = 0;
    }
    if (const auto x = ini_.wert(a, QStringLiteral("Xmax"))) {
        if (!DatumZeitAusWert(*x, tmax)) {
            Meldung(LeseText(796), MB_ICONINFORMATION, Produktname());
            return;
        }
        if (xAlles) tmax = 73051;   // 1 Jan 2100
    }

    // A time range beyond the data now loaded is moved onto the data's end, keeping its span
    // where the data are long enough.
    const double spanne = tmax - tmin;
    if (erste > tmin || letzte < tmax) {
        tmax = letzte;
        tmin = spanne < letzte - erste ? letzte - spanne : erste;
    }
    // The file keeps whole seconds: a record standing on a limit stays inside it.
    constexpr double kMillisekunde = 1.0 / 86400000.0;
    const bool zeitGezoomt = tmin > erste || tmax < letzte;
    tmin -= kMillisekunde;
    tmax += kMillisekunde;
    bool gezoomt = false;
    for (int g = 1; g <= d.NumGroups(); ++g) {
        const auto ymin = ini_.wert(a, QStringLiteral("%1Ymin").arg(g));
        const auto ymax = ini_.wert(a, QStringLiteral("%1Ymax").arg(g));
        double y0 = 0, y1 = 0;
        if (ymin && ymax && ZahlAusText(*ymin, y0) && ZahlAusText(*ymax, y1))
            gezoomt = d.ZoomErweitert(g, tmin, tmax, y0, y1) || gezoomt;
    }
    // A time window alone (wheel, panning) comes back with values that follow it.
    if (!gezoomt && zeitGezoomt && (ini_.hat(a, QStringLiteral("Xmin")) || ini_.hat(a, QStringLiteral("Xmax"))))
        d.ZeitZoomen(tmin, tmax);
}

void Wiederherstellung::diagramm(int n) {
    const QString a = DiagrammAbschnitt(n);
    QString name = ini_.text(a, QStringLiteral("Name"));
    if (name.isEmpty()) name = LeseText(10) + u' ' + QString::number(n);
    const int slot = NeuesDiagrammfenster(name);
    // A new diagram sizes itself once it sits in its frame; that has to be over before the saved
    // place and size are applied.
    QCoreApplication::processEvents();
    frm_Diagramm* d = DiagrammInSlot(slot);
    if (!d) return;

    frm_WaitProgress& fortschritt = frm_WaitProgress::instanz();
    fortschritt.setWindowTitle(LeseText(258) + QStringLiteral(": ") + Rahmen(d)->windowTitle());
    fortschritt.setShowCancel(false);
    fortschritt.lbl_Rest()->hide();
    fortschritt.ProgressBar()->setRange(0, 100);
    fortschritt.ProgressBar()->show();
    fortschritt.ProgressBar()->setValue(10);
    fortschritt.show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    d->Diagram1->setZeichnenAus(true);
    for (int j = 1; j <= kMaxKurven; ++j) {
        const QString kurve = ini_.text(a, QStringLiteral("Kurve%1").arg(j));
        if (kurve.isEmpty()) break;
        const int komma = kurve.indexOf(u',');
        // A function of a function window: "F<section>,<function>".
        if (kurve.startsWith(u'F')) {
            const auto abschnitt = IniDatei::fuehrendeZahl(kurve.mid(1, komma - 1));
            const auto kanal = komma > 0 ? IniDatei::fuehrendeZahl(kurve.mid(komma + 1)) : std::nullopt;
            functions::FunctionWindow* w = abschnitt && kanal ? funktionsFenster(int(*abschnitt)) : nullptr;
            // A function without records yet (its sources not read) keeps its series all the same.
            if (w && *kanal >= 1 && *kanal <= w->data().P_Daten_Serien()) {
                WeitereKurvenQuelle q;
                q.modul = w->MyIndex();
                q.titel = w->title();
                q.daten = &w->data();
                ZeigeDiagrammReihe(q, slot, int(*kanal));
            }
            continue;
        }
        // Anything but "number,number" names no series; it is passed over like a skipped logger.
        const auto abschnitt = IniDatei::fuehrendeZahl(kurve.left(komma));
        const auto kanal = komma > 0 ? IniDatei::fuehrendeZahl(kurve.mid(komma + 1)) : std::nullopt;
        if (!abschnitt || !kanal || *kanal < 1 || *kanal > 999) continue;
        if (frm_Logger* f = LoggerInSlot(slotVonAbschnitt_.value(int(*abschnitt), 0))) {
            // A window without records (its logger not read) gives a series that fills when it is.
            ZeigeDiagramm(*f, slot, int(*kanal));
        } else if (const FehlendeQuelle* q = FehlendeQuelleNr(fehlendeVonAbschnitt_.value(int(*abschnitt), 0))) {
            ZeigeDiagrammOhneQuelle(slot, q->nummer, int(*kanal), FehlendeKurveName(*q, int(*kanal)));
        }
        if (j < 8) fortschritt.ProgressBar()->setValue(j * 10 + 15);
    }
    double erste = 0, letzte = 0;
    const bool daten = DatenZeitraum(*d, erste, letzte);
    // The zoom's group numbers mean the groups the view was saved with; a series whose window
    // could not be opened has no unit yet and sits elsewhere until it comes.
    bool ohneQuelle = false;
    for (int g = 1; g <= d->NumGroups(); ++g)
        for (int s = 1; s <= d->NumSeries(g); ++s) ohneQuelle = ohneQuelle || d->QuellFormArt(g, s) == kFehlendeQuelle;
    if (d->NumGroups() == 0) {
        fortschritt.hide();
        Meldung(LeseText(795), MB_ICONWARNING, Produktname());
        d->Diagram1->setZeichnenAus(false);
        d->schliessen();
        QCoreApplication::processEvents();
        return;
    }

    DiagrammControl& c = *d->Diagram1;
    if (const auto w = ini_.wert(a, QStringLiteral("Cursor")); w && (IniDatei::fuehrendeZahl(*w).value_or(0) != 0) != c.Cursor())
        d->aktion(QStringLiteral("mnu_DCursor"))->trigger();
    if (const auto w = ini_.wert(a, QStringLiteral("Legende")); w && (IniDatei::fuehrendeZahl(*w).value_or(0) != 0) != c.Legende())
        d->aktion(QStringLiteral("mnu_DLegende"))->trigger();
    if (const auto w = ini_.wert(a, QStringLiteral("Symbole"))) c.SymboleSetzen(IniDatei::fuehrendeZahl(*w).value_or(0) != 0);
    // Older views have no legend place: the default stays.
    if (const auto w = ini_.wert(a, QStringLiteral("LegendePlatz"))) {
        const int platz = IniDatei::fuehrendeZahl(*w).value_or(-1);
        if (platz == int(LegendenPlatz::Rechts) || platz == int(LegendenPlatz::Unten)) c.setLegendenPlatz(LegendenPlatz(platz));
    }
    if (const auto w = ini_.wert(a, QStringLiteral("Toolbar"))) {
        const bool an = IniDatei::fuehrendeZahl(*w).value_or(0) != 0;
        c.setToolbar(an);
        d->aktion(QStringLiteral("mnu_DToolbar"))->setChecked(an);
    }

    if (daten && !ohneQuelle) {
        zoom(*d, a, erste, letzte);
    } else {
        // No series holds records yet, or not every series has its window: the view's zoom waits
        // for them, and a view saved before they come writes it back as it was.
        frm_Diagramm::VorgemerkterZoom z;
        IniDatei keys;
        for (const auto& [k, w] : ini_.eintraege(a))
            if (IstZoomSchluessel(k)) {
                z.schluessel.append({k, w});
                keys.setzen(a, k, w);
            }
        if (!z.schluessel.isEmpty()) {
            z.anwenden = [keys, a](frm_Diagramm& dd) {
                double von = 0, bis = 0;
                if (DatenZeitraum(dd, von, bis)) ZoomAnwenden(keys, a, dd, von, bis);
            };
            d->vorgemerkterZoom = z;
        }
    }

    const auto lcount = ini_.wert(a, QStringLiteral("Lcount"));
    const qint64 labels = lcount ? IniDatei::fuehrendeZahl(*lcount).value_or(0) : 0;
    if (labels > 0 && labels < 100) {
        for (int i = 1; i <= labels; ++i) {
            const auto g = IniDatei::fuehrendeZahl(ini_.text(a, QStringLiteral("Lgroup%1").arg(i)));
            const auto s = IniDatei::fuehrendeZahl(ini_.text(a, QStringLiteral("Lseries%1").arg(i)));
            const auto p = IniDatei::fuehrendeZahl(ini_.text(a, QStringLiteral("Lpoint%1").arg(i)));
            const QString text = ini_.text(a, QStringLiteral("Ltext%1").arg(i));
            if (g && s && p && !text.isEmpty()) c.LabelSetzen(int(*g), int(*s), qint32(*p), text);
        }
    }
    // Adding series may size the window to fit them; the saved place and size come last.
    LageUndZustand(a, Rahmen(d));
    fortschritt.ProgressBar()->setValue(100);
    c.setZeichnenAus(false);
    fortschritt.hide();
}

functions::FunctionWindow* Wiederherstellung::funktionsFenster(int abschnitt) const {
    const int slot = funktionVonAbschnitt_.value(abschnitt, 0);
    return slot > 0 ? functions::FunctionWindowInSlot(slot) : nullptr;
}

// Function windows: first every window with its functions, then their sources (a function may
// read a function of a later window), then the computing, from the windows that read no other
// function window on (the others follow them).
void Wiederherstellung::funktionen() {
    namespace fn = functions;
    const int zahl = qBound(0, ini_.zahl(kHaupt, QStringLiteral("FunktionZahl"), 0), kMaxFenster);
    if (zahl == 0) return;
    bool verloren = false;
    QMap<int, QList<fn::FunctionEntry>> eintraege;
    QMap<int, QList<QStringList>> quellen;
    for (int n = 1; n <= zahl; ++n) {
        const QString a = FunktionsAbschnitt(n);
        const int anzahl = ini_.zahl(a, QStringLiteral("Anzahl"), -1);
        if (anzahl < 0) {
            verloren = true;
            continue;
        }
        const int slot = NeuesFunktionsfenster();
        QCoreApplication::processEvents();
        fn::FunctionWindow* w = fn::FunctionWindowInSlot(slot);
        if (!w) {
            verloren = true;
            continue;
        }
        funktionVonAbschnitt_.insert(n, slot);
        eintraege[n];
        quellen[n];
        const QString name = ini_.text(a, QStringLiteral("Name"));
        if (!name.isEmpty()) {
            if (w->frame()) w->frame()->setWindowTitle(name);
            w->setWindowTitle(name);
        }
        for (int i = 1; i <= qMin(anzahl, fn::kMaxFunctions); ++i) {
            const QString f = QStringLiteral("F%1").arg(i);
            fn::FunctionEntry e;
            fn::Definition& d = e.definition;
            double x = 0;
            if (!fn::kindFromKey(ini_.text(a, f + QStringLiteral("Art")), d.kind)) {
                verloren = true;
                continue;
            }
            d.name = ini_.text(a, f + QStringLiteral("Name"));
            d.unit = ini_.text(a, f + QStringLiteral("Einheit"));
            d.decimals = qBound(0, ini_.zahl(a, f + QStringLiteral("Stellen"), 1), 8);
            if (ZahlAusText(ini_.text(a, f + QStringLiteral("Skalierung")), x)) d.scale = x;
            if (ZahlAusText(ini_.text(a, f + QStringLiteral("Offset")), x)) d.offset = x;
            d.count = qBound(1, ini_.zahl(a, f + QStringLiteral("Werte"), 10), 1000000);
            eintraege[n] << e;
            quellen[n] << ini_.text(a, f + QStringLiteral("Quellen")).split(u';', Qt::SkipEmptyParts);
        }
    }
    for (auto it = eintraege.begin(); it != eintraege.end(); ++it) {
        fn::FunctionWindow* w = funktionsFenster(it.key());
        QList<fn::FunctionEntry>& liste = it.value();
        for (int i = 0; i < liste.size(); ++i)
            for (const QString& q : quellen[it.key()][i]) {
                fn::SourceRef r;
                const int komma = int(q.indexOf(u','));
                const bool funktion = q.startsWith(u'F');
                r.kind = funktion ? 1 : 0;
                const auto abschnitt = komma > 1 ? IniDatei::fuehrendeZahl(q.mid(1, komma - 1)) : std::nullopt;
                const auto kanal = komma > 1 ? IniDatei::fuehrendeZahl(q.mid(komma + 1)) : std::nullopt;
                r.channel = int(kanal.value_or(0));
                // A source that cannot be found stays empty: computing reports it (800).
                if (abschnitt && funktion) {
                    if (fn::FunctionWindow* quelle = funktionsFenster(int(*abschnitt))) {
                        r.window = quelle;
                        const auto& d = eintraege.value(int(*abschnitt));
                        r.name = quelle->title() + QStringLiteral(" - ") + (r.channel >= 1 && r.channel <= d.size() ? d[r.channel - 1].definition.name : QString());
                    }
                } else if (abschnitt && q.startsWith(u'L') && r.channel >= 1) {
                    // A logger window not read yet still names its channels; the function waits
                    // for its data. A window that could not be opened stays named in the view.
                    if (frm_Logger* l = LoggerInSlot(slotVonAbschnitt_.value(int(*abschnitt), 0)); l &&
                        r.channel <= std::max<qsizetype>(l->Daten().P_Daten_Serien(), l->Daten().Kanal.size())) {
                        r.window = l;
                        r.name = KurvenName(l->Daten(), r.channel);
                    } else if (const FehlendeQuelle* fq = FehlendeQuelleNr(fehlendeVonAbschnitt_.value(int(*abschnitt), 0))) {
                        r.absent = fq->nummer;
                        r.name = FehlendeKurveName(*fq, r.channel);
                    }
                }
                liste[i].sources << r;
            }
        w->restoreFunctions(liste);
        LageUndZustand(FunktionsAbschnitt(it.key()), w->frame() ? static_cast<QWidget*>(w->frame()) : w);
    }
    // Windows reading another function window are computed when that one is.
    for (auto it = eintraege.cbegin(); it != eintraege.cend(); ++it) {
        fn::FunctionWindow* w = funktionsFenster(it.key());
        bool liestAndere = false;
        for (const fn::FunctionEntry& e : w->functions())
            for (const fn::SourceRef& r : e.sources) liestAndere = liestAndere || (r.kind == 1 && r.window && r.window != w);
        if (!liestAndere) w->recalculate();
    }
    if (verloren) Meldung(LeseText(794), MB_ICONWARNING, Produktname());
}

void Wiederherstellung::ausfuehren() {
    if (!AlleFensterSchliessen()) return;
    hauptfenster();
    CheckSchnittstelle();

    const int loggerZahl = qBound(0, ini_.zahl(kHaupt, QStringLiteral("LoggerZahl"), 0), kMaxFenster);
    for (int n = 1; n <= loggerZahl && !verbindungGescheitert_; ++n) logger(n);
    if (verbindungGescheitert_) {
        SchnittstellePruefen();
        MenuesPruefen();
        return;
    }

    if (!geraeteMitDaten_.isEmpty() &&
        Meldung(LeseText(793), MB_YESNO + MB_ICONQUESTION, Produktname()) == ID_YES)
        LoggerLesenDialog();

    for (auto it = slotVonAbschnitt_.cbegin(); it != slotVonAbschnitt_.cend(); ++it) fensterLage(it.key(), it.value());
    funktionen();

    const int diagrammZahl = qBound(0, ini_.zahl(kHaupt, QStringLiteral("DiagrammZahl"), 0), kMaxFenster);
    for (int n = 1; n <= diagrammZahl; ++n) diagramm(n);
    if (frm_WaitProgress::geladen()) frm_WaitProgress::entladen();
    for (const QPointer<QWidget>& r : minimiert_)
        if (r) r->showMinimized();
    if (auto* r = qobject_cast<QMdiSubWindow*>(maximiert_.data()); r && r->mdiArea()) {
        r->mdiArea()->setActiveSubWindow(r);
        r->showMaximized();
    } else if (maximiert_) {
        maximiert_->showMaximized();
    }
    if (!FehlendeQuellen().isEmpty()) FehlendeQuellenBeobachten();
    SchnittstellePruefen();
    MenuesPruefen();
}

} // namespace

bool AnsichtLaden(const QString& pfad) {
    qCDebug(lcViews).noquote() << "restore" << pfad;
    PauseSchalter pause(G.PauseAnsichtLaden);
    IniDatei ini;
    QString fehler;
    if (!ini.laden(pfad, &fehler)) {
        Meldung(LeseText(702) + QStringLiteral(" 75: ") + fehler, MB_ICONCRITICAL, Produktname() + QStringLiteral(" 10"));
        return false;
    }
    if (ini.text(kHaupt, QStringLiteral("Program")) != QString::fromLatin1(kAnsichtProgramm)) return true;
    Wiederherstellung(ini).ausfuehren();
    G.PauseAnsichtLaden = false;
    // A missing window that is open by now (a file named again in the view) is taken at once.
    FehlendeQuellenSuchen();
    return false;
}

bool AnsichtOeffnen() {
    if (G.LeseVorgangAktiv) return false;
    PauseSchalter pause(G.PauseAnsichtOeffnen);
    Verzeichnisse& v = AktuelleVerzeichnisse();
    const QStringList wahl = DateiOeffnenDialog(LeseText(18), DialogVerzeichnis(v.view), LeseText(405), false);
    if (wahl.isEmpty()) return false;
    const QString pfad = wahl.first();
    const bool fremd = AnsichtLaden(pfad);
    v.view = QFileInfo(pfad).absolutePath();
    VerzeichnisseSpeichern();
    if (fremd) Meldung(LeseText(724), MB_ICONWARNING, LeseText(5));
    return fremd;
}

void AnsichtenVerdrahten() {
    Aktionen().AnsichtOeffnen = [] { AnsichtOeffnen(); };
    Aktionen().AnsichtSpeichern = [] { AnsichtSpeichern(); };
    FehlendeQuellenVerdrahten();
}

} // namespace kv
