// Times the logger window with 13 series of 1,000 and 1,000,000 records: opening the file into a
// window against the plain file load, refilling the table on 1,000 arrow steps and page steps, and
// a drag of the thumb to the end. Scrolling must cost the same whatever the file's size.
//
//   bench_loggerfenster [--write <path> <records> [<series>]]   (the option only writes a sample file)

#include "data/DatenDatei.h"
#include "loggerfenster/DatenSeite.h"
#include "loggerfenster/Gitter.h"
#include "loggerfenster/LoggerfensterAnbindung.h"
#include "loggerfenster/frm_Logger.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/EinstellungsSpeicher.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "shell/ui/Fenstertabellen.h"
#include "shell/ui/MDI.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace kv;

namespace {

constexpr int kSerien = 13;

// 13 series of a slow sine, a few alarms and now and then a device error value.
LoggerDaten beispielDaten(qint32 n, int kSerien = kSerien) {
    LoggerDaten d;
    d.ID = 0x32012345;
    d.ProgVersion = 53;
    d.LoggerBezeichner = true;
    DatenKopf k;
    k.Serien = kSerien;
    k.Datensaetze = n;
    k.Zyklus = 60;
    k.Start = SerialAusDatum(2024, 1, 1, 0, 0, 0);
    d.FILE_SetDaten(k);
    d.FILE_DatenRedimensionieren();
    for (int s = 1; s <= kSerien; ++s) {
        KanalDaten kd;
        kd.Adresse = qint16(s);
        kd.EinheitCode = 1;
        kd.MessartCode = 5;
        kd.DP = 1 + s % 3;
        kd.AnzeigeMin = -30;
        kd.AnzeigeMax = 70;
        kd.Bezeichner = QStringLiteral("Kanal %1").arg(s);
        KanalAlarm a;
        a.MinVorhanden = true;
        a.MinGrenze = -8;
        a.MaxGrenze = 28;
        d.FILE_SetKanal(s, kd, ErweitertAusKanal(kd));
        d.FILE_SetAlarm(s, a);
    }
    d.KanalTexteAktualisieren();
    double* w = d.Werte().data();
    for (qint32 i = 0; i < n; ++i)
        for (int s = 0; s < kSerien; ++s)
            w[qsizetype(i) * kSerien + s] = std::round((10 + 20 * std::sin(i / 500.0 + s)) * 100) / 100;
    for (qint32 i = 777; i < n; i += 100003)
        w[qsizetype(i) * kSerien + 4] = Fehlerwertgrenze + 3;
    d.Kommentar = QStringLiteral("Benchmark\r\n");
    d.SetzeMyName(QStringLiteral("Benchmark"));
    return d;
}

double ms(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

struct Ergebnis {
    double laden = 0, oeffnen = 0, proSchritt = 0, proSeite = 0, ziehen = 0;
    frm_Logger* fenster = nullptr;
};

void ziehenNach(QScrollBar* bar, int ziel) {
    bar->setSliderDown(true);
    const int start = bar->value();
    for (int k = 1; k <= 50; ++k) {
        bar->setSliderPosition(start + (ziel - start) * k / 50);
        QApplication::processEvents();
    }
    bar->setSliderDown(false);
    QApplication::processEvents();
}

// Opens the file into a window and times that against the plain load of the same file.
void oeffnen(const QString& pfad, Ergebnis& e) {
    {
        LoggerDaten d;
        QElapsedTimer t;
        t.start();
        DateiLaden(pfad, d);
        e.laden = ms(t);
    }
    QElapsedTimer t;
    t.start();
    DatendateiOeffnen(pfad);
    QApplication::processEvents();
    e.oeffnen = ms(t);
    auto& tab = Fenstertabellen::instanz();
    for (int i = 1; i <= tab.letzterLoggerSlot(); ++i)
        if (auto* x = dynamic_cast<frm_Logger*>(tab.logger(i)); x && x->Titel() == pfad) e.fenster = x;
}

// One round of 200 arrow steps (each refills the table and repaints it); ms per step.
double pfeilRunde(frm_Logger* f) {
    QScrollBar* bar = f->datenSeite()->sb_DatenLong();
    f->rahmen()->mdiArea()->setActiveSubWindow(f->rahmen());
    QApplication::processEvents();
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 200; ++i) {
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QApplication::processEvents();
    }
    return ms(t) / 200;
}

void seitenUndZiehen(frm_Logger* f, Ergebnis& e) {
    QScrollBar* bar = f->datenSeite()->sb_DatenLong();
    f->rahmen()->mdiArea()->setActiveSubWindow(f->rahmen());
    ziehenNach(bar, 0);
    // Page steps down and back up (a thousand records are 50 pages or less).
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 40; ++i) {
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QApplication::processEvents();
    }
    for (int i = 0; i < 40; ++i) {
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        QApplication::processEvents();
    }
    e.proSeite = ms(t) / 80;
    ziehenNach(bar, 0);
    t.restart();
    ziehenNach(bar, bar->maximum());
    e.ziehen = ms(t);
    Gitter* g = f->datenSeite()->grd_Daten();
    std::printf("    last row after the drag shows record %s of %d\n",
                qPrintable(g->text(g->rowCount() - 1, 0)), f->P_Daten_Datensaetze());
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    Speicher::SetzeVerzeichnis(dir.path());
    Speicher::Schreiben(kApp, "International", "Language", "ENG");
    SetzeSprachBasis(Englisch);

    if ((argc == 4 || argc == 5) && QByteArray(argv[1]) == "--write") {
        const int serien = argc == 5 ? std::clamp(QByteArray(argv[4]).toInt(), 1, kSerien) : kSerien;
        const LoggerDaten d = beispielDaten(QByteArray(argv[3]).toInt(), serien);
        return DateiSpeichern(d, QString::fromLocal8Bit(argv[2]), true) == 0 ? 0 : 1;
    }

    LoggerfensterAnbinden();
    MDI mdi;
    mdi.resize(1400, 1000);
    mdi.starten(QString(), false);
    mdi.timer().stop();

    std::printf("logger window, %d series (offscreen)\n", kSerien);
    Ergebnis ergebnisse[2];
    const qint32 groessen[2] = {1000, 1000000};
    for (int k = 0; k < 2; ++k) {
        const QString pfad = dir.filePath(QStringLiteral("b%1.kv1").arg(groessen[k]));
        DateiSpeichern(beispielDaten(groessen[k]), pfad, true);
        oeffnen(pfad, ergebnisse[k]);
        if (!ergebnisse[k].fenster) return 1;
    }
    // The two windows take turns, five rounds of 200 steps each, so that a busy machine slows both
    // alike; the median round counts.
    std::vector<double> runden[2];
    for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 2; ++k) {
            ziehenNach(ergebnisse[k].fenster->datenSeite()->sb_DatenLong(), 0);
            runden[k].push_back(pfeilRunde(ergebnisse[k].fenster));
        }
    for (int k = 0; k < 2; ++k) {
        std::sort(runden[k].begin(), runden[k].end());
        ergebnisse[k].proSchritt = runden[k][2];
    }
    for (int k = 0; k < 2; ++k) {
        Ergebnis& e = ergebnisse[k];
        std::printf("  %7d records:\n", groessen[k]);
        seitenUndZiehen(e.fenster, e);
        std::printf("    plain load %.1f ms, open into window %.1f ms (%.2f x load)\n", e.laden, e.oeffnen,
                    e.oeffnen / std::max(0.001, e.laden));
        std::printf("    arrow step + refill %.3f ms (median of 5 x 200), page step %.3f ms, drag to end (50 "
                    "moves) %.1f ms\n",
                    e.proSchritt, e.proSeite, e.ziehen);
    }
    std::printf("refill at 1,000,000 / at 1,000 records: %.2f (goal <= 1.2)\n",
                ergebnisse[1].proSchritt / std::max(0.0001, ergebnisse[0].proSchritt));
    std::printf("open 1,000,000 records / plain load: %.2f (goal <= 2)\n",
                ergebnisse[1].oeffnen / std::max(0.001, ergebnisse[1].laden));
    for (Ergebnis& e : ergebnisse) {
        e.fenster->setzeGeaendert(false);
        e.fenster->rahmen()->close();
    }
    QApplication::processEvents();
    return 0;
}
