#include "autoread/AutoreadRun.h"

#include "alarms/AlarmSettings.h"
#include "alarms/AlarmStore.h"
#include "alarms/AlarmText.h"
#include "archive/Archive.h"
#include "archive/ArchiveSettings.h"
#include "bus/transaktion/BusBibliothek.h"
#include "bus/transaktion/BusOberflaeche.h"
#include "bus/transaktion/SENTRAX_Deklarationen.h"
#include "bus/verbindungen/PasswortSpeicher.h"
#include "bus/verbindungen/VerbindungsSpeicher.h"
#include "data/DatenDatei.h"
#include "data/Export.h"
#include "data/ExportXlsx.h"
#include "device/Geraet.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Plattform.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <cmath>

namespace kv::autoread {

namespace {

// Every message of the device procedures goes into the run's report instead of a box nobody would
// answer; questions get the safe answer (No: leave the logger's clock and error state as they are).
class BerichtResponder : public MeldungsResponder {
public:
    QStringList texte;
    int antworten(const QString& text, int knoepfe, const QString&) override {
        QString t = text;
        t.replace(u'\r', u' ').replace(u'\n', u' ');
        texte << t.simplified();
        return (knoepfe & 7) == MB_YESNO ? ID_NO : StandardAntwort(knoepfe);
    }
    QString abholen() {
        const QString t = texte.join(QStringLiteral(" / "));
        texte.clear();
        return t;
    }
};

struct ResponderTausch {
    std::shared_ptr<BerichtResponder> r = std::make_shared<BerichtResponder>();
    std::shared_ptr<MeldungsResponder> vorher = SetzeMeldungsResponder(r);
    ~ResponderTausch() { SetzeMeldungsResponder(vorher); }
};

// What a logger window would show, reduced to progress and the stop request.
struct LaufAnzeige : GeraeteAnzeige {
    std::function<void(int)> fortschritt;
    std::function<bool()> abbrechen;
    void LesenFortschritt(int prozent, const QString&) override {
        if (fortschritt) fortschritt(prozent);
    }
    bool LesenAbgebrochen() override { return abbrechen && abbrechen(); }
};

// Dial-up lines log in with the password the person stored for the connection.
struct PasswortAusSpeicher {
    std::function<bool(const QString&)> vorher = Oberflaeche().passwortAbfragen;
    bool fehlt = false;
    PasswortAusSpeicher() {
        Oberflaeche().passwortAbfragen = [this](const QString& name) {
            QString pw;
            if (Passwoerter().lesen(name, pw) != PasswortSpeicher::Status::Ok) {
                fehlt = true;
                // The far end waits for an answer; an empty password ends its wait.
                Bibliothek().SXModemEnterPassword(QString());
                return false;
            }
            return Bibliothek().SXModemEnterPassword(pw) == 0;
        };
    }
    ~PasswortAusSpeicher() { Oberflaeche().passwortAbfragen = vorher; }
};

double ueberlappungsBeginn(double letzter, Overlap o) {
    switch (o) {
    case Overlap::None: return letzter;
    case Overlap::Hour: return letzter - 1.0 / 24.0;
    case Overlap::Day: return letzter - 1.0;
    case Overlap::Week: return letzter - 7.0;
    case Overlap::Month: {
        const double tage = std::floor(letzter);
        const QDate d = QDate(1899, 12, 30).addDays(qint64(tage));
        return double(QDate(1899, 12, 30).daysTo(d.addMonths(-1))) + (letzter - tage);
    }
    }
    return letzter;
}

// Drops the first k records (those saved by an earlier run).
void vorneKuerzen(LoggerDaten& d, qint32 k) {
    const qint32 n = d.P_Daten_Datensaetze(), s = d.P_Daten_Serien();
    if (k <= 0 || k > n) return;
    Werteblock& w = d.Werte();
    std::copy(w.begin() + qsizetype(k) * s, w.end(), w.begin());
    DatenKopf kopf = d.Kopf();
    kopf.Start += double(k) * kopf.Zyklus / SekundenProTag;
    kopf.Datensaetze = n;
    d.FILE_SetDaten(kopf);
    d.DatensaetzeKuerzen(n - k);
}

// Puts the records of f (a file of the same recording) before those of d.
void vorneAnfuegen(LoggerDaten& d, const LoggerDaten& f) {
    Werteblock w;
    w.reserve(f.Werte().size() + d.Werte().size());
    w.insert(w.end(), f.Werte().begin(), f.Werte().end());
    w.insert(w.end(), d.Werte().begin(), d.Werte().end());
    DatenKopf kopf = d.Kopf();
    kopf.Start = f.Kopf().Start;
    kopf.Datensaetze = f.P_Daten_Datensaetze() + d.P_Daten_Datensaetze();
    kopf.Stopp = kopf.Start + double(kopf.Datensaetze - 1) * kopf.Zyklus / SekundenProTag;
    d.FILE_SetDaten(kopf);
    d.Werte() = std::move(w);
}

// The stored values of record i (from 1).
QList<double> werteVon(const LoggerDaten& d, qint32 i) {
    QList<double> w;
    for (int s = 1; s <= d.P_Daten_Serien(); ++s) w << d.P_Daten_Y(s, i);
    return w;
}

// The record of d at logger time t (whole seconds), 0 when d holds none at that time.
qint32 datensatzBei(const LoggerDaten& d, qint64 t) {
    const qint32 zyklus = d.Kopf().Zyklus;
    if (d.P_Daten_Datensaetze() <= 0 || zyklus <= 0) return 0;
    const qint64 ab = t - SerialSekunden(d.Kopf().Start);
    if (ab < 0 || ab % zyklus != 0) return 0;
    const qint64 i = ab / zyklus + 1;
    return i <= d.P_Daten_Datensaetze() ? qint32(i) : 0;
}

// How the recording a single-recording logger holds now stands to the newest record saved.
enum class Stand { Gleich, Kurz, Neu };   // same recording, same but overwritten past it, another one

Stand vergleichen(const RecordingMark& m, qint64 mark, const LoggerDaten& d, double startZeit, double stoppZeit) {
    const qint32 zyklus = std::max(d.P_Zykluszeit, 1);
    const qint64 start = SerialSekunden(startZeit), stopp = SerialSekunden(stoppZeit);
    // The same recording only grows, at its own cycle, on its own grid of times.
    if (m.cycle > 0 && m.cycle != d.P_Zykluszeit) return Stand::Neu;
    if (stopp < mark || (stopp - mark) % zyklus != 0) return Stand::Neu;
    if (m.first > 0) {
        const qint64 erster = SerialSekunden(m.first);
        if (start < erster || (start - erster) % zyklus != 0) return Stand::Neu;
        // Records before the mark are gone although the memory is not full: it was cleared.
        if (start > erster && d.LoggerMaxDatensaetze > 0 && d.P_Datensaetze < d.LoggerMaxDatensaetze) return Stand::Neu;
    }
    return start > mark + zyklus ? Stand::Kurz : Stand::Gleich;
}

// One readout of a logger: a recording whole, or the part of it after the newest record saved.
struct Abschnitt {
    int aufzeichnung = -1;   // of a logger that keeps several; -1: the one it keeps
    bool ganz = true;
};

class Lauf {
public:
    Lauf(Operation& op, double nominal, const RunOptions& o) : op_(op), nominal_(nominal), o_(o) {}
    RunResult ausfuehren();

private:
    void zeile(const QString& text);
    void loggerZeile(const LoggerRef& l, const QString& text) {
        notizen_ << text;
        zeile(u'\t' + loggerName(l) + QStringLiteral(": ") + text);
    }
    static QString loggerName(const LoggerRef& l) { return reportName(l); }
    int stopGrund() const { return o_.stop ? o_.stop() : 0; }
    bool verbinden(const Verbindung& v);
    LoggerOutcome loggerLesen(LoggerRef l, int index);
    bool abschnittLesen(Geraet& g, LoggerDaten& d, const LoggerRef& l, Abschnitt a, int index, LoggerOutcome& e);
    bool speichern(LoggerDaten& d, qint32 bekannt, const LoggerRef& l, LoggerOutcome& e, QStringList& ziele);
    // Counts a logger's answer or silence towards the silent-logger alarm.
    void laufAlarm(const LoggerRef& l, bool geantwortet);
    bool einzelDatei(LoggerDaten& d, qint32 bekannt, const LoggerRef& l, LoggerOutcome& e, QStringList& ziele, QString& warum);
    bool neueDatei(LoggerDaten& d, qint32 bekannt, const LoggerRef& l, LoggerOutcome& e, QStringList& ziele, QString& warum);
    bool exportieren(const LoggerDaten& d, const QString& pfad, QString& warum);
    bool markeSpeichern(const LoggerRef& l);
    void fortschritt(int index, int prozent, const QString& text) {
        if (!o_.progress || op_.loggers.isEmpty()) return;
        o_.progress((index * 100 + prozent) / int(op_.loggers.size()), text);
    }

    Operation& op_;
    double nominal_;
    const RunOptions& o_;
    RunResult r_;
    ResponderTausch meldungen_;
    bool berichtFehler_ = false;
    bool fortsetzung_ = false;   // the records being saved go on from the newest record saved
    QStringList notizen_;        // the report texts of the logger being read
};

void Lauf::zeile(const QString& text) {
    const QString z = DatumZeitText(Jetzt()) + u'\t' + text;
    r_.lines << z;
    if (o_.reportLine) o_.reportLine(z);
    if (op_.reportFile.isEmpty() || berichtFehler_) return;
    // Appended line by line: a run that is cut off still leaves what it did in the report.
    QDir().mkpath(QFileInfo(op_.reportFile).absolutePath());
    QFile f(op_.reportFile);
    const QByteArray b = (z + u'\n').toUtf8();
    // Every byte must reach the file: a full disk shows only when the buffer is written out.
    bool ok = f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text) && f.write(b) == b.size() && f.flush();
    QString grund = ok ? QString() : f.errorString();
    if (f.isOpen()) f.close();
    if (ok && f.error() != QFileDevice::NoError) {
        ok = false;
        grund = f.errorString();
    }
    if (ok) return;
    // Told once, where the run's lines go anyway; the run has failed.
    berichtFehler_ = true;
    r_.reportFailed = true;
    const QString warum = LeseText(1834).arg(QDir::toNativeSeparators(op_.reportFile), grund);
    r_.lines << DatumZeitText(Jetzt()) + u'\t' + warum;
    if (o_.reportLine) o_.reportLine(r_.lines.last());
}

bool Lauf::verbinden(const Verbindung& v) {
    if (G.SchnittstelleBelegt) {
        if (NamenGleich(o_.openConnection, v.Name)) return true;
        zeile(LeseText(882) + QStringLiteral(": ") + LeseText(1711));
        return false;
    }
    const int versuche = std::max(o_.connectAttempts, 1);
    for (int versuch = 1; versuch <= versuche; ++versuch) {
        if (const int grund = stopGrund()) {
            r_.stopped = grund;
            return false;
        }
        Bibliothek().SetAdditionalDelay(v.Zusatzverzoegerung);
        ModemInitString = v.InitString;
        int rc = 0;
        PasswortAusSpeicher passwort;
        if (v.IstModem) {
            QString nummer = v.Rufnummer;
            rc = VerbindungOeffnen(v.Port, v.Umsetzer, nummer, v.Name, v.AutomatischTrennen, v.TrennMinuten);
        } else {
            rc = SchnittstelleOeffnen(v.Port, v.Umsetzer);
        }
        if (rc >= 0) {
            G.Umsetzertyp = v.Umsetzer;
            return true;
        }
        QString grund = meldungen_.r->abholen();
        if (passwort.fehlt) grund = LeseText(1713);
        zeile(LeseText(881) + u' ' + QString::number(versuch) + (grund.isEmpty() ? QString() : QStringLiteral(": ") + grund));
        if (passwort.fehlt) break;   // another attempt would not find one either
        if (versuch < versuche) Warten(float(o_.attemptPauseSeconds));
    }
    return false;
}

RunResult Lauf::ausfuehren() {
    Verbindung v;
    for (const Verbindung& k : VerbindungenLesen())
        if (NamenGleich(k.Name, op_.connection)) v = k;
    if (v.Name.isEmpty()) {
        zeile(LeseText(880) + QStringLiteral(" \"") + op_.name + QStringLiteral("\" (") + DatumZeitText(nominal_) + u')');
        zeile(LeseText(882) + QStringLiteral(": ") + LeseText(1710).arg(op_.connection));
        return r_;
    }
    // Two runs never talk on one line: the lock belongs to the port, which two connections may share.
    const QString sperrPfad = lineLockPath(v.Port);
    QLockFile sperre(sperrPfad);
    // Stale only when its process is gone (a run of a dead program on this machine); a run that
    // lasts long is not.
    sperre.setStaleLockTime(0);
    const bool gesperrt = !sperrPfad.isEmpty() && sperre.tryLock(std::max(o_.lockWaitSeconds, 0) * 1000);
    // What another program's run saved while this one waited is where this one goes on from: runs
    // write the run state only while they hold the line, so the store is the newest word on it.
    Operation gespeichert;
    if (loadRunState(op_.name, gespeichert)) {
        if (o_.skipIfDone && gespeichert.lastNominal >= nominal_ - 1e-9) {
            r_.ok = r_.skipped = true;
            op_.lastNominal = gespeichert.lastNominal;
            op_.newestSaved = gespeichert.newestSaved;
            op_.recordings = gespeichert.recordings;
            return r_;
        }
        op_.lastNominal = gespeichert.lastNominal;
        op_.newestSaved = gespeichert.newestSaved;
        op_.recordings = gespeichert.recordings;
    }
    zeile(LeseText(880) + QStringLiteral(" \"") + op_.name + QStringLiteral("\" (") + DatumZeitText(nominal_) + u')');
    if (sperrPfad.isEmpty()) {
        zeile(LeseText(882) + QStringLiteral(": ") + LeseText(1835).arg(QDir::toNativeSeparators(lineLockFolder())));
        return r_;
    }
    if (!gesperrt) {
        zeile(LeseText(882) + QStringLiteral(": ") + LeseText(1712));
        return r_;
    }
    const bool warOffen = G.SchnittstelleBelegt;
    if (!verbinden(v)) {
        if (r_.stopped) {
            zeile(LeseText(r_.stopped));
        } else {
            zeile(LeseText(882));
            // No logger of the operation could be asked: each counts as not answering.
            for (const LoggerRef& l : op_.loggers) laufAlarm(l, false);
        }
        return r_;
    }
    r_.connected = true;
    bool alle = true;
    for (int i = 0; i < op_.loggers.size(); ++i) {
        if (const int grund = stopGrund()) {
            r_.stopped = grund;
            zeile(LeseText(grund) + u' ' + LeseText(882));
            alle = false;
            break;
        }
        notizen_.clear();
        LoggerOutcome e = loggerLesen(op_.loggers[i], i);
        e.notes = notizen_;
        r_.loggers << e;
        if (!r_.stopped) laufAlarm(e.logger, e.answered);
        alle = alle && e.read && e.saved;
        if (r_.stopped) {
            zeile(r_.stopped == 845 ? LeseText(845) + u' ' + LeseText(882) : LeseText(882));
            alle = false;
            break;
        }
    }
    if (!warOffen) SchnittstelleSchliessen();
    r_.ok = alle && r_.loggers.size() == op_.loggers.size() && !r_.alarmsFailed;
    zeile(runSummary(r_, int(op_.loggers.size())));
    return r_;
}

LoggerOutcome Lauf::loggerLesen(LoggerRef l, int index) {
    LoggerOutcome e;
    e.logger = l;
    fortschritt(index, 0, LeseText(976) + QStringLiteral(": ") + loggerName(l));
    LoggerDaten d;
    LaufAnzeige anzeige;
    anzeige.fortschritt = [&](int p) { fortschritt(index, p, LeseText(976) + QStringLiteral(": ") + loggerName(l)); };
    anzeige.abbrechen = [&] {
        if (const int grund = stopGrund()) r_.stopped = grund;
        return r_.stopped != 0;
    };
    Geraet g(d, anzeige);
    d.FensterZuruecksetzen(qint16(l.address));
    meldungen_.r->abholen();
    auto fehler = [&](const QString& warum) {
        const QString m = meldungen_.r->abholen();
        loggerZeile(l, LeseText(885) + (warum.isEmpty() ? QString() : u' ' + warum) + (m.isEmpty() ? QString() : u' ' + m));
        return e;
    };
    if (!g.Verbinden()) return fehler({});
    if (l.id != 0 && d.ID != l.id) return fehler(LeseText(1709).arg(l.address).arg(IDText(d.ID)));
    if (l.id == 0) l.id = d.ID;   // an address typed in: the report names the logger that answered
    e.logger.id = d.ID;
    e.answered = true;
    if (d.Info_LoggerMehrfach) {
        g.AufzeichnungenDarstellen();
        if (!d.Info_LMA_InfosGeladen && d.Info_LMA_Anzahl > 0) return fehler({});
    }
    if (d.P_Datensaetze <= 0 && d.Info_LMA_Anzahl <= 0) {
        // Nothing recorded (yet, or since the memory was cleared): nothing to read, nothing failed.
        meldungen_.r->abholen();
        e.read = e.saved = e.empty = true;
        loggerZeile(l, LeseText(884) + u' ' + DatumZeitText(nominal_) + QStringLiteral(" (") + LeseText(2070) + u')');
        return e;
    }

    // What to read: after the newest record saved, as long as the logger still holds its recording.
    const bool seitLetztem = !op_.readAll && op_.newestSaved.contains(d.ID);
    const qint64 mark = seitLetztem ? SerialSekunden(op_.newestSaved.value(d.ID)) : 0;
    const RecordingMark aufnahme = op_.recordings.value(d.ID);
    QList<Abschnitt> plan;
    if (!d.Info_LoggerMehrfach) {
        Abschnitt a;
        if (seitLetztem) {
            switch (vergleichen(aufnahme, mark, d, g.LeseStart(), g.LeseStopp())) {
            case Stand::Gleich: a.ganz = false; break;
            case Stand::Kurz:
                e.memoryShort = true;
                loggerZeile(l, LeseText(803));
                break;
            case Stand::Neu:
                e.newRecording = true;
                loggerZeile(l, LeseText(1830).arg(DatumZeitText(g.LeseStart())));
                break;
            }
        }
        plan << a;
    } else {
        const int n = d.Info_LMA_Anzahl;
        int j = -1;
        for (int k = n - 1; seitLetztem && k >= 0 && j < 0; --k) {
            const qint32 zyklus = std::max(d.LMA_Zyklus.value(k), 1);
            const qint64 start = SerialSekunden(d.LMA_Start.value(k)), stopp = SerialSekunden(d.LMA_Stopp.value(k));
            if (aufnahme.cycle > 0 && aufnahme.cycle != d.LMA_Zyklus.value(k)) continue;
            if (aufnahme.first > 0 && SerialSekunden(aufnahme.first) != start) continue;
            if (mark < start || mark > stopp || (mark - start) % zyklus != 0) continue;
            j = k;
        }
        if (!seitLetztem) {
            // The newest recording is the one that grows between runs.
            plan << Abschnitt{n - 1, true};
        } else if (j >= 0) {
            // The rest of the recording that holds the mark, then every one started after it.
            if (SerialSekunden(d.LMA_Stopp.value(j)) > mark) plan << Abschnitt{j, false};
            for (int k = j + 1; k < n; ++k) plan << Abschnitt{k, true};
        } else {
            // The recording of the mark is gone (the memory was cleared): what it holds now is new.
            e.newRecording = true;
            loggerZeile(l, LeseText(1831));
            for (int k = 0; k < n; ++k)
                if (aufnahme.first > 0 || SerialSekunden(d.LMA_Start.value(k)) > mark) plan << Abschnitt{k, true};
            if (plan.isEmpty()) plan << Abschnitt{n - 1, true};
        }
    }
    if (plan.isEmpty()) {
        e.read = e.saved = true;
        loggerZeile(l, LeseText(884) + u' ' + DatumZeitText(nominal_) + QStringLiteral(" (") + LeseText(1707) + u')');
        return e;
    }
    e.read = e.saved = true;
    for (int p = 0; p < plan.size(); ++p) {
        if (p > 0) {
            if (const int grund = stopGrund()) {
                r_.stopped = grund;
                e.read = false;
                loggerZeile(l, LeseText(grund == 845 ? 845 : 886));
                break;
            }
            // The next readout of this logger begins afresh.
            d.DatenLeeren();
            d.DatenGeladen = false;
            d.DatenErwartet = 0;
        }
        if (d.Info_LoggerMehrfach && plan[p].ganz && seitLetztem && plan[p].aufzeichnung >= 0)
            loggerZeile(l, LeseText(1832)
                               .arg(plan[p].aufzeichnung + 1)
                               .arg(d.Info_LMA_Anzahl)
                               .arg(DatumZeitText(d.LMA_Start.value(plan[p].aufzeichnung))));
        if (!abschnittLesen(g, d, l, plan[p], index, e)) break;
    }
    return e;
}

bool Lauf::abschnittLesen(Geraet& g, LoggerDaten& d, const LoggerRef& l, Abschnitt a, int index, LoggerOutcome& e) {
    (void)index;
    auto fehler = [&](const QString& warum) {
        const QString m = meldungen_.r->abholen();
        loggerZeile(l, LeseText(885) + (warum.isEmpty() ? QString() : u' ' + warum) + (m.isEmpty() ? QString() : u' ' + m));
        e.read = e.saved = false;
        return false;
    };
    const double markZeit = op_.newestSaved.value(d.ID);
    const qint64 mark = SerialSekunden(markZeit);
    const RecordingMark aufnahme = op_.recordings.value(d.ID);
    double ersterGehalten = g.LeseStart();
    bool gelesen = false;
    for (int versuch = 0; versuch < 2; ++versuch) {
        // A readout leaves the newest recording chosen: the one wanted is chosen for each.
        if (a.aufzeichnung >= 0) {
            d.Info_LMA_AufzeichnungsIndex = qint16(a.aufzeichnung);
            if (g.LLS_SetzeFileZeiger() < 0) return fehler({});
        }
        ersterGehalten = g.LeseStart();
        double start = ersterGehalten, stop = g.LeseStopp();
        if (!a.ganz) start = std::max(start, ueberlappungsBeginn(markZeit, op_.overlap));
        const qint32 gewollt = g.LLS_CalcNrOfValuesWanted(start, stop);
        LeseRestwerte = std::max<qint32>(gewollt, 0) * d.P_Serien;
        g.LLS_LeseLoggerspeicher(start, stop, true);
        if (d.P_Daten_Datensaetze() <= 0) {
            if (r_.stopped == 886) loggerZeile(l, LeseText(886));
            return fehler(r_.stopped ? QString() : LeseText(720));
        }
        gelesen = d.DatenErwartet == 0;
        if (a.ganz) break;
        // The newest record saved, read again, must be what was saved: else the logger holds
        // another recording on the same grid of times, and that one is read whole.
        const qint32 i = datensatzBei(d, mark);
        if (i == 0 || aufnahme.values.isEmpty() || werteVon(d, i) == aufnahme.values) break;
        e.newRecording = true;
        loggerZeile(l, LeseText(1830).arg(DatumZeitText(ersterGehalten)));
        a.ganz = true;
        meldungen_.r->abholen();
        d.DatenLeeren();
        d.DatenGeladen = false;
        d.DatenErwartet = 0;
    }
    e.read = e.read && gelesen;
    const QString lesefehler = meldungen_.r->abholen();
    // Stopped on purpose, the device's own message says the same as the reason: the reason alone.
    if (!gelesen)
        loggerZeile(l, r_.stopped ? LeseText(r_.stopped == 845 ? 845 : 886)
                                  : LeseText(885) + (lesefehler.isEmpty() ? QString() : u' ' + lesefehler));
    // Records up to the newest saved one were read again as overlap: they are saved already.
    qint32 bekannt = 0;
    if (!a.ganz) {
        while (bekannt < d.P_Daten_Datensaetze() && SerialSekunden(d.P_Daten_T(bekannt + 1)) <= mark) ++bekannt;
        if (bekannt == d.P_Daten_Datensaetze()) {
            loggerZeile(l, LeseText(884) + u' ' + DatumZeitText(nominal_) + QStringLiteral(" (") + LeseText(1707) + u')');
            return gelesen;
        }
    }
    const double erster = d.Kopf().Start;
    fortsetzung_ = !a.ganz;
    QStringList ziele;
    if (!speichern(d, bekannt, l, e, ziele)) {
        e.saved = false;
        return false;
    }
    // Every target took the records (d holds only the new ones now): the mark moves on, with the
    // recording it belongs to.
    const qint32 n = d.P_Daten_Datensaetze();
    op_.newestSaved.insert(d.ID, d.P_Daten_T(n));
    RecordingMark m;
    m.first = a.ganz ? erster : aufnahme.first > 0 ? aufnahme.first : ersterGehalten;
    m.cycle = d.Kopf().Zyklus;
    m.values = werteVon(d, n);
    op_.recordings.insert(d.ID, m);
    const qint32 neu = n;
    e.records += neu;
    const bool gemerkt = markeSpeichern(l);
    if (gelesen)
        loggerZeile(l, LeseText(884) + u' ' + DatumZeitText(nominal_) + QStringLiteral(" (") + LeseTextZahl(2014, neu) +
                           QStringLiteral(" -> ") + ziele.join(QStringLiteral(", ")) + u')');
    else
        loggerZeile(l, LeseTextZahl(2014, neu) + QStringLiteral(" -> ") + ziele.join(QStringLiteral(", ")));
    if (!gemerkt) e.saved = false;
    return gelesen && gemerkt;
}

bool Lauf::markeSpeichern(const LoggerRef& l) {
    SpeicherFehler sf;
    if (saveRunState(op_, &sf)) return true;
    // The records are saved, but the next run would not know it: the run has failed.
    loggerZeile(l, LeseText(1833).arg(sf.beschreibung));
    return false;
}

bool Lauf::exportieren(const LoggerDaten& d, const QString& pfad, QString& warum) {
    meldungen_.r->abholen();
    // Delimited text or a workbook, by the ending the operation's choice gave the path.
    if (DateiExportNachEndung(d, IDText(d.ID), pfad, ExportFormatAus(ExportEinstellungenLesen()))) return true;
    const QString m = meldungen_.r->abholen();
    warum = LeseText(866) + (m.isEmpty() ? QString() : QStringLiteral(": ") + m);
    return false;
}

// The export beside a data file, in the format the operation chose.
QString exportBeside(const QString& kv1, bool xlsx) {
    return kv1.left(kv1.size() - 4) + (xlsx ? QStringLiteral(".xlsx") : QStringLiteral(".csv"));
}

// The newest data file an operation's runs wrote for a logger into its folder (by the time in its
// name), empty when there is none.
QString neuesteDatei(const Operation& op, const QString& serial) {
    const QString prefix = DateinameAus(op.prefix.trimmed());
    const QString basis = (prefix.isEmpty() ? QString() : prefix + u'_') + serial + u'_';
    const QDir ordner(op.folder.trimmed());
    QString beste;
    std::pair<QString, int> besterSchluessel;
    for (const QString& name : ordner.entryList({basis + QStringLiteral("*.kv1")}, QDir::Files)) {
        const QString rest = name.mid(basis.size()).chopped(4);   // yyyyMMdd-HHmmss[_n]
        if (rest.size() < 15) continue;
        bool ok = true;
        const int n = rest.size() > 16 ? rest.mid(16).toInt(&ok) : 1;
        if (!ok) continue;
        const std::pair<QString, int> schluessel{rest.left(15), n};
        if (beste.isEmpty() || schluessel > besterSchluessel) {
            beste = ordner.filePath(name);
            besterSchluessel = schluessel;
        }
    }
    return beste;
}

// The record of d the file f ends with (same logger, cycle and values), 0 when f does not end
// inside d. Every record of f within the time d covers must be the same in d. A single record in
// common is taken only when d goes on from the newest record saved (fortsetzung): a new recording
// read whole may well begin at the time an older one ended, with the same values.
qint32 dateiEndetIn(const LoggerDaten& d, const LoggerDaten& f, bool fortsetzung) {
    if (f.ID != d.ID || f.P_Daten_Serien() != d.P_Daten_Serien() || f.Kopf().Zyklus != d.Kopf().Zyklus ||
        f.P_Daten_Datensaetze() <= 0 || d.P_Daten_Datensaetze() <= 0)
        return 0;
    const qint32 letzter = f.P_Daten_Datensaetze();
    const qint32 i = datensatzBei(d, SerialSekunden(f.P_Daten_T(letzter)));
    if (i == 0) return 0;
    const qint64 anfang = SerialSekunden(d.Kopf().Start);
    int verglichen = 0;
    for (qint32 k = letzter; k >= 1; --k) {
        const qint64 t = SerialSekunden(f.P_Daten_T(k));
        if (t < anfang) break;
        const qint32 j = datensatzBei(d, t);
        if (j == 0 || werteVon(d, j) != werteVon(f, k)) return 0;
        ++verglichen;
    }
    return verglichen >= 2 || fortsetzung ? i : 0;
}

bool Lauf::neueDatei(LoggerDaten& d, qint32 bekannt, const LoggerRef& l, LoggerOutcome& e, QStringList& ziele, QString& warum) {
    const QString serial = IDText(d.ID);
    qint32 ab = bekannt;
    if (!op_.readAll) {
        // Records a data file holds already (its run saved them, but was cut off or a later target
        // refused them before the mark moved) are not saved into a second file.
        const QString neueste = neuesteDatei(op_, serial);
        LoggerDaten f;
        if (!neueste.isEmpty() && DateiLaden(neueste, f) == 0) {
            const qint32 i = dateiEndetIn(d, f, fortsetzung_);
            if (i > ab) {
                loggerZeile(l, LeseTextZahl(2075, i - ab).arg(QFileInfo(neueste).fileName()));
                ab = i;
                // Its export may not have been written before the run ended.
                const QString csv = exportBeside(neueste, op_.exportXlsx);
                if (op_.exportCsv && !QFileInfo::exists(csv)) {
                    if (!exportieren(f, csv, warum)) return false;
                    e.files << csv;
                    loggerZeile(l, LeseText(1841).arg(QFileInfo(csv).fileName()));
                }
            }
        }
        meldungen_.r->abholen();
    }
    if (ab >= d.P_Daten_Datensaetze()) return true;
    LoggerDaten neu = d;
    vorneKuerzen(neu, ab);
    const QString pfad = targetFile(op_, serial, Jetzt(), int(op_.loggers.size()));
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    // Written aside and put in place whole: a cut-off run leaves the old file or none.
    const int rc = DateiSchreiben(neu, pfad, false);
    if (rc != 0) {
        warum = Laufzeitfehlertext(rc, pfad);
        return false;
    }
    if (op_.exportCsv) {
        const QString csv = exportBeside(pfad, op_.exportXlsx);
        if (!exportieren(neu, csv, warum)) {
            // The file and its export are one step: without the export the next run writes both.
            QFile::remove(pfad);
            return false;
        }
        e.files << pfad << csv;
        ziele << QFileInfo(pfad).fileName() << QFileInfo(csv).fileName();
    } else {
        e.files << pfad;
        ziele << QFileInfo(pfad).fileName();
    }
    return true;
}

bool Lauf::einzelDatei(LoggerDaten& d, qint32 bekannt, const LoggerRef& l, LoggerOutcome& e, QStringList& ziele, QString& warum) {
    const QString pfad = targetFile(op_, IDText(d.ID), Jetzt(), int(op_.loggers.size()));
    const QString csv = exportBeside(pfad, op_.exportXlsx);
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    LoggerDaten neu = d;
    qint32 ab = bekannt;
    bool anhaengen = false;
    LoggerDaten f;
    if (!op_.readAll && QFileInfo::exists(pfad)) {
        const int rc = DateiLaden(pfad, f);
        meldungen_.r->abholen();
        const qint32 i = rc == 0 ? dateiEndetIn(d, f, fortsetzung_) : 0;
        if (i > 0) {
            // The file ends inside what was read: the records after its end are added to it.
            anhaengen = true;
            if (i > bekannt) loggerZeile(l, LeseTextZahl(2075, i - bekannt).arg(QFileInfo(pfad).fileName()));
            ab = i;
        } else {
            // Another recording, or a gap it cannot hold: the file so far is kept beside it.
            const QFileInfo fi(pfad);
            const double t = rc == 0 && f.P_Daten_Datensaetze() > 0 ? f.Kopf().Start : SerialAusDatumZeit(fi.lastModified());
            const QString basis = pfad.left(pfad.size() - 4) + u'_' + DatumZeitAusSerial(t).toString(QStringLiteral("yyyyMMdd-HHmmss"));
            QString beiseite = basis + QStringLiteral(".kv1");
            for (int n = 2; QFileInfo::exists(beiseite) && n < 1000; ++n) beiseite = basis + u'_' + QString::number(n) + QStringLiteral(".kv1");
            if (!QFile::rename(pfad, beiseite)) {
                warum = LeseText(1839).arg(QDir::toNativeSeparators(beiseite));
                return false;
            }
            // Its export goes with it, whichever format it was written in.
            for (bool xlsx : {false, true})
                if (QFileInfo::exists(exportBeside(pfad, xlsx))) QFile::rename(exportBeside(pfad, xlsx), exportBeside(beiseite, xlsx));
            loggerZeile(l, LeseText(1836).arg(QFileInfo(beiseite).fileName()));
        }
    }
    if (ab >= d.P_Daten_Datensaetze()) {
        // Nothing to add; an export the last run could not write is written now.
        if (op_.exportCsv && (!QFileInfo::exists(csv) || QFileInfo(csv).lastModified() < QFileInfo(pfad).lastModified())) {
            if (!exportieren(f, csv, warum)) return false;
            e.files << csv;
            loggerZeile(l, LeseText(1841).arg(QFileInfo(csv).fileName()));
        }
        return true;
    }
    vorneKuerzen(neu, ab);
    if (anhaengen) vorneAnfuegen(neu, f);
    const int rc = DateiSchreiben(neu, pfad, false);
    if (rc != 0) {
        warum = Laufzeitfehlertext(rc, pfad);
        return false;
    }
    e.files << pfad;
    ziele << QFileInfo(pfad).fileName();
    if (op_.exportCsv) {
        // The export shows what the file holds; when it fails, the next run writes it again.
        if (!exportieren(neu, csv, warum)) return false;
        e.files << csv;
        ziele << QFileInfo(csv).fileName();
    }
    return true;
}

void Lauf::laufAlarm(const LoggerRef& l, bool geantwortet) {
    if (l.id == 0) return;   // an address typed in that never answered: no logger to name
    alarms::AlarmStore st;
    const alarms::JudgeResult r = st.open() ? st.runOutcome(IDText(l.id), geantwortet, alarms::silentAfterRuns(), op_.name)
                                            : alarms::JudgeResult::failure(st.error());
    if (!r.ok) {
        loggerZeile(l, LeseText(2168).arg(r.error));
        r_.alarmsFailed = true;
    }
    for (const alarms::Event& ev : r.events) loggerZeile(l, alarms::describe(ev));
}

bool Lauf::speichern(LoggerDaten& d, qint32 bekannt, const LoggerRef& l, LoggerOutcome& e, QStringList& ziele) {
    bool ok = true;
    QString warum;
    if (op_.toFiles) ok = op_.singleFile ? einzelDatei(d, bekannt, l, e, ziele, warum) : neueDatei(d, bekannt, l, e, ziele, warum);
    if (ok && op_.toArchive) {
        // The archive keeps each record once: what it holds already is counted, not added again.
        LoggerDaten neu = d;
        vorneKuerzen(neu, bekannt);
        const archive::ImportResult a = archive::importIntoConfiguredArchive(neu, QStringLiteral("autoread ") + op_.name);
        if (!a.ok) {
            ok = false;
            warum = a.error;
        } else {
            ziele << LeseText(2008).arg(archive::importCounts(a));
        }
    }
    if (!ok) {
        loggerZeile(l, LeseText(885).section(u':', 0, 0) + LeseText(883) + (warum.isEmpty() ? QString() : u' ' + warum));
        return false;
    }
    // The records are judged for alarms once they are saved: an archive that cannot judge them
    // (a server away) must not keep records from their files. The run then fails and says why.
    const alarms::JudgeResult alarme = alarms::judgeIntoArchive(d);
    if (!alarme.ok) {
        loggerZeile(l, LeseText(2168).arg(alarme.error));
        r_.alarmsFailed = true;
    }
    for (const alarms::Event& ev : alarme.events) loggerZeile(l, alarms::describe(ev));
    vorneKuerzen(d, bekannt);
    return true;
}

} // namespace

QString reportName(const LoggerRef& l) {
    const QString text = loggerText(l);
    return (l.id ? IDText(l.id) : QString::number(l.address)) + (text.isEmpty() ? QString() : u' ' + text);
}

QString loggerSummary(const LoggerOutcome& e) {
    QString text;
    if (e.read && e.saved) {
        text = e.empty          ? LeseText(2070)
               : e.records > 0 ? LeseText(884).section(u',', 0, 0) + QStringLiteral(": ") + LeseTextZahl(2014, e.records)
                                : LeseText(1707);
        if (e.memoryShort) text += QStringLiteral(" / ") + LeseText(803);
    } else {
        // What went wrong, as the report says it.
        text = e.notes.join(QStringLiteral(" / "));
        if (text.isEmpty()) text = LeseText(885);
    }
    return reportName(e.logger) + QStringLiteral(": ") + text;
}

QString runSummary(const RunResult& r, int loggers) {
    if (!r.connected) {
        // The run read no logger: its last line says why.
        const QString letzte = r.lines.isEmpty() ? LeseText(882) : r.lines.last().section(u'\t', 1).trimmed();
        return letzte.isEmpty() ? LeseText(882) : letzte;
    }
    int gut = 0;
    for (const LoggerOutcome& e : r.loggers)
        if (e.read && e.saved) ++gut;
    return LeseTextZahl(2015, loggers).arg(gut);
}

QString targetFile(const Operation& op, const QString& serial, double zeit, int loggers) {
    if (op.singleFile) {
        QString pfad = op.singleFilePath.trimmed();
        if (!pfad.endsWith(QStringLiteral(".kv1"), Qt::CaseInsensitive)) pfad += QStringLiteral(".kv1");
        if (loggers > 1) pfad = pfad.left(pfad.size() - 4) + u'_' + serial + QStringLiteral(".kv1");
        return pfad;
    }
    const QString stempel = DatumZeitAusSerial(zeit).toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString prefix = DateinameAus(op.prefix.trimmed());
    const QString basis = (prefix.isEmpty() ? QString() : prefix + u'_') + serial + u'_' + stempel;
    const QDir ordner(op.folder.trimmed());
    QString pfad = ordner.filePath(basis + QStringLiteral(".kv1"));
    // Two runs in one second (by hand) must not replace each other's file.
    for (int n = 2; QFileInfo::exists(pfad) && n < 1000; ++n)
        pfad = ordner.filePath(basis + u'_' + QString::number(n) + QStringLiteral(".kv1"));
    return pfad;
}

QString lineLockFolder() {
    // A folder only this user can write into: nobody else can hold the lock of this user's runs.
    QString basis = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // A timer started without the variable (cron) must find the same lock as the program: the
    // user's runtime folder is there all the same while the user has a session or lingers.
    const QString ich = BenutzerKennung();
    if (basis.isEmpty() && ich.startsWith(QStringLiteral("uid:"))) {
        const QFileInfo laufzeit(QStringLiteral("/run/user/") + ich.mid(4));
        if (laufzeit.isDir() && laufzeit.ownerId() == ich.mid(4).toUInt()) basis = laufzeit.filePath();
    }
    if (basis.isEmpty() || !QFileInfo(basis).isDir()) basis = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return QDir(basis).filePath(QStringLiteral("korvedat"));
}

QString lineLockPath(const QString& port) {
    const QString ordner = lineLockFolder();
    if (!QDir().mkpath(ordner)) return {};
    // Ours alone: made so, and refused when it is not (another user's folder or a link to one).
    QFile::setPermissions(ordner, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QFileInfo fi(ordner);
    const QString ich = BenutzerKennung();
    const bool eigen = !ich.startsWith(QStringLiteral("uid:")) || fi.ownerId() == ich.mid(4).toUInt();
    constexpr auto andere = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (!fi.isDir() || fi.isSymLink() || !eigen || (ich.startsWith(QStringLiteral("uid:")) && (fi.permissions() & andere)))
        return {};
    const QByteArray h = QCryptographicHash::hash(PortNormalisieren(port).toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QDir(ordner).filePath(QStringLiteral("line-") + QString::fromLatin1(h) + QStringLiteral(".lock"));
}

RunResult runOperation(Operation& op, double nominal, const RunOptions& options) {
    Lauf lauf(op, nominal, options);
    RunResult r = lauf.ausfuehren();
    if (r.skipped) return r;
    op.lastNominal = std::max(op.lastNominal, nominal);
    SpeicherFehler f;
    if (!saveRunState(op, &f)) {
        r.lines << DatumZeitText(Jetzt()) + u'\t' + LeseText(1833).arg(f.beschreibung);
        if (options.reportLine) options.reportLine(r.lines.last());
        r.stateFailed = true;
    }
    if (r.reportFailed || r.stateFailed) r.ok = false;
    // A run that failed (not one the person or the program's end stopped) is an alarm of its own.
    if (!r.ok && r.stopped == 0) {
        alarms::Event e;
        e.kind = alarms::Kind::RunFailed;
        e.start = OrtszeitZuNormalzeit(nominal);
        e.detail = op.name;
        alarms::AlarmStore st;
        const alarms::JudgeResult a = st.open() ? st.raise(e) : alarms::JudgeResult::failure(st.error());
        if (!a.ok) {
            r.lines << DatumZeitText(Jetzt()) + u'\t' + LeseText(2168).arg(a.error);
            if (options.reportLine) options.reportLine(r.lines.last());
        }
    }
    return r;
}

} // namespace kv::autoread
