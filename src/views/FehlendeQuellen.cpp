#include "FehlendeQuellen.h"

#include "analysis/DiagrammUebergabe.h"
#include "bus/dialoge/CheckSchnittstelle.h"
#include "functions/ui/FunctionWindow.h"
#include "loggerfenster/LoggerfensterHaken.h"
#include "loggerfenster/frm_Logger.h"
#include "shell/core/Globales.h"
#include "shell/core/Texte.h"
#include "shell/ui/Fenstertabellen.h"
#include "shell/ui/MDI.h"
#include "shell/ui/ShellAktionen.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

namespace kv::ansicht {

QList<FehlendeQuelle>& FehlendeQuellen() {
    static QList<FehlendeQuelle> l;
    return l;
}

const FehlendeQuelle* FehlendeQuelleNr(int nummer) {
    for (const FehlendeQuelle& q : FehlendeQuellen())
        if (q.nummer == nummer) return &q;
    return nullptr;
}

QString FehlendeKurveName(const FehlendeQuelle& q, int kanal) { return q.name + QStringLiteral(" - ") + LeseText(2052).arg(kanal); }

namespace {
QString Gleichgemacht(const QString& pfad) { return QDir::cleanPath(QFileInfo(pfad).absoluteFilePath()); }
} // namespace

bool IstQuelle(const FehlendeQuelle& q, const frm_Logger& f) {
    if (!q.pfad.isEmpty()) return f.P_DatenDatei() && Gleichgemacht(f.Titel()) == Gleichgemacht(q.pfad);
    if (f.P_DatenDatei() || q.adresse < 0) return false;
    const int slot = f.MyIndex();
    auto& t = Fenstertabellen::instanz();
    if (slot < 1 || slot > t.letzterLoggerSlot() || t.status(slot).Basisadresse != q.adresse) return false;
    // A logger at the same address on another connection is another logger.
    return q.verbindung.isEmpty() || AktiverAnschluss().isEmpty() || AktiverAnschluss() == q.verbindung;
}

void FehlendeQuellenSuchen() {
    QList<FehlendeQuelle>& l = FehlendeQuellen();
    // While a view is restored its diagrams and functions are still to come.
    if (l.isEmpty() || G.PauseAnsichtLaden) return;
    auto& t = Fenstertabellen::instanz();
    for (int slot = 1; slot <= t.letzterLoggerSlot() && !l.isEmpty(); ++slot) {
        if (t.loggerFrei(slot)) continue;
        auto* f = dynamic_cast<frm_Logger*>(t.logger(slot));
        // A data file window still reading its file is taken once it has.
        if (!f || (f->P_DatenDatei() && f->P_Daten_Datensaetze() <= 0)) continue;
        for (int i = 0; i < l.size(); ++i) {
            if (!IstQuelle(l[i], *f)) continue;
            const int nummer = l.takeAt(i).nummer;
            DiagrammQuelleGefunden(nummer, *f);
            for (functions::FunctionWindow* w : functions::AllFunctionWindows()) w->sourceFound(nummer, f);
            break;
        }
    }
}

void FehlendeQuellenBeobachten() {
    // A data file opened later becomes the active window.
    static QPointer<QMdiArea> beobachtet;
    if (QMdiArea* a = Fenstertabellen::instanz().mdiBereich(); a && a != beobachtet) {
        beobachtet = a;
        QObject::connect(a, &QMdiArea::subWindowActivated, a, [] { FehlendeQuellenSuchen(); });
    }
}

void FehlendeQuellenVerdrahten() {
    // A new logger window (a data file opened, a logger connected): looked at once it has loaded.
    ShellAktionen& a = Aktionen();
    if (a.LoggerFensterErzeugen)
        a.LoggerFensterErzeugen = [vorher = a.LoggerFensterErzeugen](int slot) {
            LoggerFensterZugang* f = vorher(slot);
            if (!f || FehlendeQuellen().isEmpty()) return f;
            // The window reads its file (or finds its logger) after it was made; it is looked at
            // as soon as that is over. The timer goes with the window.
            auto* warten = new QTimer(f->widget());
            warten->setInterval(50);
            QObject::connect(warten, &QTimer::timeout, warten, [warten, slot] {
                auto* l = dynamic_cast<frm_Logger*>(Fenstertabellen::instanz().logger(slot));
                if (l && l->P_DatenDatei() && l->P_Daten_Datensaetze() <= 0) return;
                warten->stop();
                warten->deleteLater();
                FehlendeQuellenSuchen();
            });
            warten->start();
            return f;
        };
    // A device window that reads its data.
    LoggerfensterHaken& h = Haken();
    h.DiagrammDatenGeaendert = [vorher = h.DiagrammDatenGeaendert](int slot) {
        if (vorher) vorher(slot);
        FehlendeQuellenSuchen();
    };
}

} // namespace kv::ansicht
