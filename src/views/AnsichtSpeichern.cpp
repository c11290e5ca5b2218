// Save View: the main window, every logger window and every diagram window into one .tvw file.

#include "Ansichtformat.h"
#include "views/AnsichtLog.h"
#include "AnsichtGemeinsam.h"
#include "FehlendeQuellen.h"
#include "IniDatei.h"

#include "analysis/DiagrammUebergabe.h"
#include "analysis/frm_Diagramm.h"
#include "bus/dialoge/CheckSchnittstelle.h"
#include "bus/ui/CL_Connections.h"
#include "functions/ui/FunctionWindow.h"
#include "loggerfenster/frm_Logger.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Pfade.h"
#include "shell/core/Texte.h"
#include "shell/ui/Fenstertabellen.h"
#include "shell/ui/MDI.h"

#include <QFileInfo>
#include <QSet>
#include <QMdiSubWindow>
#include <QTabWidget>

namespace kv {

using namespace ansicht;

namespace {

constexpr int kSchreibfehler = 75;   // path/file access error

// The connection a device window uses: the one opened last, else the one chosen in the list.
QString VerbindungsName() {
    if (!AktiverAnschluss().isEmpty()) return AktiverAnschluss();
    return CL_Connections().Name();
}

void LoggerSchreiben(IniDatei& ini, int n, frm_Logger& f, int slot) {
    const QString a = LoggerAbschnitt(n);
    const LoggerDaten& d = f.Daten();
    ini.setzen(a, QStringLiteral("Name"), d.MyName());
    ini.setzen(a, QStringLiteral("Schnittstelle"), Fenstertabellen::instanz().status(slot).Basisadresse);
    if (f.P_DatenDatei())
        ini.setzen(a, QStringLiteral("Pfad"), f.Filename());
    else
        ini.setzen(a, QStringLiteral("Verbindung"), VerbindungsName());
    ini.setzen(a, QStringLiteral("Index"), n);
    ini.setzen(a, QStringLiteral("Tab"), f.Register()->currentIndex());
    ini.setzen(a, QStringLiteral("Daten"), f.P_Daten_Datensaetze());
    if (QMdiSubWindow* r = f.rahmen())
        FensterSchreiben(ini, a, r, false);
    else
        FensterSchreiben(ini, a, &f, false);
    ini.setzen(a, QStringLiteral("Mehrfach"), d.Info_LoggerMehrfach ? -1 : 0);
    // The recording whose values the window holds; a row picked in the list since counts only
    // once it is read.
    ini.setzen(a, QStringLiteral("MehrfachNr"),
               d.DatenAusAufzeichnung && d.DatenAufzeichnungsIndex >= 0 ? d.DatenAufzeichnungsIndex
                                                                         : d.Info_LMA_AufzeichnungsIndex);
}

// A function window: its title and place, and per function its kind, parameters and sources
// ("L<logger section>,<series>" or "F<function window section>,<function>", "-" for a source that
// is gone), so that the functions are computed again from the restored windows.
void FunktionSchreiben(IniDatei& ini, int n, functions::FunctionWindow& w, const QHash<int, int>& logger,
                       const QHash<int, int>& funktion, const QHash<int, int>& fehlend) {
    const QString a = FunktionsAbschnitt(n);
    ini.setzen(a, QStringLiteral("Name"), w.title());
    if (QMdiSubWindow* r = w.frame())
        FensterSchreiben(ini, a, r, false);
    else
        FensterSchreiben(ini, a, &w, false);
    ini.setzen(a, QStringLiteral("Anzahl"), w.functions().size());
    int i = 0;
    for (const functions::FunctionEntry& e : w.functions()) {
        const QString f = QStringLiteral("F%1").arg(++i);
        const functions::Definition& d = e.definition;
        ini.setzen(a, f + QStringLiteral("Art"), functions::kindKey(d.kind));
        ini.setzen(a, f + QStringLiteral("Name"), d.name);
        ini.setzen(a, f + QStringLiteral("Einheit"), d.unit);
        ini.setzen(a, f + QStringLiteral("Stellen"), d.decimals);
        ini.setzen(a, f + QStringLiteral("Skalierung"), ZahlText(d.scale));
        ini.setzen(a, f + QStringLiteral("Offset"), ZahlText(d.offset));
        ini.setzen(a, f + QStringLiteral("Werte"), d.count);
        QStringList quellen;
        for (const functions::SourceRef& q : e.sources) {
            int abschnitt = 0;
            if (q.window && q.kind == 0)
                if (auto* l = qobject_cast<frm_Logger*>(q.window.data())) abschnitt = logger.value(l->MyIndex(), 0);
            if (q.window && q.kind == 1)
                if (auto* fw = qobject_cast<functions::FunctionWindow*>(q.window.data()))
                    abschnitt = funktion.value(fw->MyIndex(), 0);
            if (!q.window && q.kind == 0 && q.absent > 0) abschnitt = fehlend.value(q.absent, 0);
            quellen << (abschnitt <= 0 ? QStringLiteral("-")
                        : q.kind == 0  ? QStringLiteral("L%1,%2").arg(abschnitt).arg(q.channel)
                                       : FunktionsVerweis(abschnitt, q.channel));
        }
        ini.setzen(a, f + QStringLiteral("Quellen"), quellen.join(u';'));
    }
}

void DiagrammSchreiben(IniDatei& ini, int n, frm_Diagramm& d, const QHash<int, int>& abschnittVonSlot,
                       const QHash<int, int>& funktionVonSlot, const QHash<int, int>& fehlend) {
    const QString a = DiagrammAbschnitt(n);
    if (QMdiSubWindow* r = d.rahmen())
        FensterSchreiben(ini, a, r, false);
    else
        FensterSchreiben(ini, a, &d, false);
    const DiagrammControl& c = *d.Diagram1;
    ini.setzen(a, QStringLiteral("Toolbar"), c.Toolbar() ? -1 : 0);
    int j = 0;
    for (int g = 1; g <= d.NumGroups(); ++g) {
        for (int s = 1; s <= d.NumSeries(g); ++s) {
            // A series whose window is no longer saved cannot come back; it gets no key.
            if (d.QuellFormArt(g, s) == 1) {
                const int funktion = funktionVonSlot.value(d.QuellModul(g, s), 0);
                if (funktion > 0) ini.setzen(a, QStringLiteral("Kurve%1").arg(++j), FunktionsVerweis(funktion, d.QuellKanal(g, s)));
                continue;
            }
            const int logger = d.QuellFormArt(g, s) == kFehlendeQuelle ? fehlend.value(d.QuellModul(g, s), 0)
                                                                       : abschnittVonSlot.value(d.QuellModul(g, s), 0);
            if (logger <= 0) continue;
            ini.setzen(a, QStringLiteral("Kurve%1").arg(++j),
                       QStringLiteral("%1,%2").arg(logger).arg(d.QuellKanal(g, s)));
        }
        if (d.Zoomed(g) && d.vorgemerkterZoom.schluessel.isEmpty()) {
            ini.setzen(a, QStringLiteral("Xmin"), DatumZeitWert(d.Tmin()));
            ini.setzen(a, QStringLiteral("Xmax"), DatumZeitWert(d.Tmax()));
            // A group whose values follow the time window has no range of its own to keep.
            if (d.WerteFest(g)) {
                ini.setzen(a, QStringLiteral("%1Ymin").arg(g), ZahlText(d.Ymin(g)));
                ini.setzen(a, QStringLiteral("%1Ymax").arg(g), ZahlText(d.Ymax(g)));
            }
        }
    }
    // A zoom still waiting for the first records is written as the view had it.
    for (const auto& [k, w] : d.vorgemerkterZoom.schluessel)
        if (k.compare(QStringLiteral("Xall"), Qt::CaseInsensitive) != 0) ini.setzen(a, k, w);
    ini.setzen(a, QStringLiteral("Name"), d.MyName());
    ini.setzen(a, QStringLiteral("Cursor"), c.Cursor() ? -1 : 0);
    ini.setzen(a, QStringLiteral("Legende"), c.Legende() ? -1 : 0);
    ini.setzen(a, QStringLiteral("Symbole"), c.Symbole() ? -1 : 0);
    ini.setzen(a, QStringLiteral("Xall"), c.ZoomedX() ? 0 : -1);
    for (const auto& [k, w] : d.vorgemerkterZoom.schluessel)
        if (k.compare(QStringLiteral("Xall"), Qt::CaseInsensitive) == 0) ini.setzen(a, QStringLiteral("Xall"), w);
    ini.setzen(a, QStringLiteral("Lcount"), c.Lcount());
    for (int i = 1; i <= c.Lcount(); ++i) {
        ini.setzen(a, QStringLiteral("Ltext%1").arg(i), c.Ltext(i));
        ini.setzen(a, QStringLiteral("Lgroup%1").arg(i), c.Lgroup(i));
        ini.setzen(a, QStringLiteral("Lseries%1").arg(i), c.Lseries(i));
        ini.setzen(a, QStringLiteral("Lpoint%1").arg(i), c.Lpoint(i));
    }
    // Added later, after every older key: 0 legend beside the plot, 1 below it.
    ini.setzen(a, QStringLiteral("LegendePlatz"), int(c.legendenPlatz()));
}

} // namespace

int AnsichtSchreiben(const QString& pfad, QString* fehler) {
    qCDebug(lcViews).noquote() << "save" << pfad;
    IniDatei ini;
    ini.setzen(kHaupt, QStringLiteral("Version"), VersionsText());
    ini.setzen(kHaupt, QStringLiteral("Program"), QString::fromLatin1(kAnsichtProgramm));
    if (const QWidget* haupt = MDI::instanz())
        FensterSchreiben(ini, kHaupt, haupt, true);
    else
        ini.setzen(kHaupt, QStringLiteral("State"), 0);

    auto& t = Fenstertabellen::instanz();
    QHash<int, int> abschnittVonSlot;
    int n = 0;
    for (int slot = 1; slot <= t.letzterLoggerSlot(); ++slot) {
        if (t.loggerFrei(slot)) continue;
        auto* f = dynamic_cast<frm_Logger*>(t.logger(slot));
        if (!f) continue;
        LoggerSchreiben(ini, ++n, *f, slot);
        abschnittVonSlot.insert(slot, n);
    }
    // Windows the view opened last could not open keep their sections while a diagram or a
    // function still names them, so that the view keeps what those read.
    QSet<int> genannt;
    for (int slot = 1; slot <= t.letzterDiagrammSlot(); ++slot)
        if (const frm_Diagramm* d = DiagrammInSlot(slot))
            for (int g = 1; g <= d->NumGroups(); ++g)
                for (int s = 1; s <= d->NumSeries(g); ++s)
                    if (d->QuellFormArt(g, s) == kFehlendeQuelle) genannt.insert(d->QuellModul(g, s));
    for (const functions::FunctionWindow* w : functions::AllFunctionWindows())
        for (const functions::FunctionEntry& e : w->functions())
            for (const functions::SourceRef& q : e.sources)
                if (!q.window && q.kind == 0 && q.absent > 0) genannt.insert(q.absent);
    QHash<int, int> fehlend;
    for (const FehlendeQuelle& q : FehlendeQuellen()) {
        if (!genannt.contains(q.nummer)) continue;
        const QString a = LoggerAbschnitt(++n);
        for (const auto& [k, w] : q.schluessel) ini.setzen(a, k, w);
        ini.setzen(a, QStringLiteral("Index"), n);
        fehlend.insert(q.nummer, n);
    }
    ini.setzen(kHaupt, QStringLiteral("LoggerZahl"), n);
    ini.setzen(kHaupt, QStringLiteral("Port"), CL_Connections().Port());

    // Function windows come after the logger windows they read and before the diagrams showing them.
    QHash<int, int> funktionVonSlot;
    const QList<functions::FunctionWindow*> funktionen = functions::AllFunctionWindows();
    for (int i = 0; i < funktionen.size(); ++i) funktionVonSlot.insert(funktionen[i]->MyIndex(), i + 1);
    for (int i = 0; i < funktionen.size(); ++i) FunktionSchreiben(ini, i + 1, *funktionen[i], abschnittVonSlot, funktionVonSlot, fehlend);
    if (!funktionen.isEmpty()) ini.setzen(kHaupt, QStringLiteral("FunktionZahl"), funktionen.size());

    int m = 0;
    for (int slot = 1; slot <= t.letzterDiagrammSlot(); ++slot)
        // A diagram without series could not be restored; it is left out.
        if (frm_Diagramm* d = DiagrammInSlot(slot); d && d->NumGroups() > 0)
            DiagrammSchreiben(ini, ++m, *d, abschnittVonSlot, funktionVonSlot, fehlend);
    ini.setzen(kHaupt, QStringLiteral("DiagrammZahl"), m);
    // Marks files of this program: their tab numbers already count every page (see the restore).
    ini.setzen(kHaupt, QStringLiteral("Erzeuger"), G.ProgrammKennung);

    return ini.speichern(pfad, fehler) ? 0 : kSchreibfehler;
}

int AnsichtSpeichern() {
    if (G.LeseVorgangAktiv) return 0;
    Verzeichnisse& v = AktuelleVerzeichnisse();
    const QString vorschlag = DialogVerzeichnis(v.view) + u'/';
    const QString pfad = DateiSpeichernDialog(LeseText(19), vorschlag, LeseText(405));
    if (pfad.isEmpty()) return 2;
    v.view = QFileInfo(pfad).absolutePath();
    VerzeichnisseSpeichern();
    QString fehler;
    const int r = AnsichtSchreiben(pfad, &fehler);
    if (r != 0)
        Meldung(LeseText(702) + u' ' + QString::number(r) + QStringLiteral(": ") + fehler, MB_ICONWARNING,
                LeseText(19));
    return r;
}

} // namespace kv
