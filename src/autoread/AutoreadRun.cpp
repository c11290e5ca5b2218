#include "autoread/AutoreadRun.h"

#include "archive/ArchiveSettings.h"
#include "bus/transaktion/BusBibliothek.h"
#include "bus/transaktion/BusOberflaeche.h"
#include "bus/transaktion/SENTRAX_Deklarationen.h"
#include "bus/verbindungen/PasswortSpeicher.h"
#include "bus/verbindungen/VerbindungsSpeicher.h"
#include "data/DatenDatei.h"
#include "data/Export.h"
#include "device/Geraet.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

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

class Lauf {
public:
    Lauf(Operation& op, double nominal, const RunOptions& o) : op_(op), nominal_(nominal), o_(o) {}
    RunResult ausfuehren();

private:
    void zeile(const QString& text);
    void loggerZeile(const LoggerRef& l, const QString& text) { zeile(u'\t' + loggerName(l) + QStringLiteral(": ") + text); }
    static QString loggerName(const LoggerRef& l) {
        return (l.id ? IDText(l.id) : QString::number(l.address)) + (l.label.isEmpty() ? QString() : u' ' + l.label);
    }
    int stopGrund() const { return o_.stop ? o_.stop() : 0; }
    bool verbinden(const Verbindung& v);
    LoggerOutcome loggerLesen(LoggerRef l, int index);
    bool speichern(LoggerDaten& d, const LoggerRef& l, LoggerOutcome& e);
    void fortschritt(int index, int prozent, const QString& text) {
        if (!o_.progress || op_.loggers.isEmpty()) return;
        o_.progress((index * 100 + prozent) / int(op_.loggers.size()), text);
    }

    Operation& op_;
    double nominal_;
    const RunOptions& o_;
    RunResult r_;
    ResponderTausch meldungen_;
    QString bericht_;   // report file lines of this run, appended at the end and on every line
};

void Lauf::zeile(const QString& text) {
    const QString z = DatumZeitText(Jetzt()) + u'\t' + text;
    r_.lines << z;
    if (o_.reportLine) o_.reportLine(z);
    if (op_.reportFile.isEmpty()) return;
    // Appended line by line: a run that is cut off still leaves what it did in the report.
    QFile f(op_.reportFile);
    if (f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) f.write((z + u'\n').toUtf8());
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
    QLockFile sperre(lineLockPath(v.Port));
    sperre.setStaleLockTime(0);   // a lock is stale only when its process is gone
    const bool gesperrt = sperre.tryLock(std::max(o_.lockWaitSeconds, 0) * 1000);
    // What another program's run saved while this one waited is where this one goes on from.
    const QList<Operation> gespeichert = loadOperations();
    if (const int k = findOperation(gespeichert, op_.name); k >= 0) {
        if (o_.skipIfDone && gespeichert[k].lastNominal >= nominal_ - 1e-9) {
            r_.ok = r_.skipped = true;
            op_.lastNominal = gespeichert[k].lastNominal;
            op_.newestSaved = gespeichert[k].newestSaved;
            return r_;
        }
        for (auto it = gespeichert[k].newestSaved.cbegin(); it != gespeichert[k].newestSaved.cend(); ++it)
            if (it.value() > op_.newestSaved.value(it.key(), 0)) op_.newestSaved.insert(it.key(), it.value());
    }
    zeile(LeseText(880) + QStringLiteral(" \"") + op_.name + QStringLiteral("\" (") + DatumZeitText(nominal_) + u')');
    if (!gesperrt) {
        zeile(LeseText(882) + QStringLiteral(": ") + LeseText(1712));
        return r_;
    }
    const bool warOffen = G.SchnittstelleBelegt;
    if (!verbinden(v)) {
        if (r_.stopped) zeile(LeseText(r_.stopped));
        else zeile(LeseText(882));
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
        const LoggerOutcome e = loggerLesen(op_.loggers[i], i);
        r_.loggers << e;
        alle = alle && e.read && e.saved;
        if (r_.stopped) {
            zeile(r_.stopped == 845 ? LeseText(845) + u' ' + LeseText(882) : LeseText(882));
            alle = false;
            break;
        }
    }
    if (!warOffen) SchnittstelleSchliessen();
    r_.ok = alle && r_.loggers.size() == op_.loggers.size();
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
    if (d.Info_LoggerMehrfach) {
        // The newest recording is the one that grows between runs.
        g.AufzeichnungenDarstellen();
        if (d.Info_LMA_Anzahl > 0) {
            d.Info_LMA_AufzeichnungsIndex = qint16(d.Info_LMA_Anzahl - 1);
            if (g.LLS_SetzeFileZeiger() < 0) return fehler({});
        }
    }
    if (d.P_Datensaetze <= 0 && d.Info_LMA_Anzahl <= 0) return fehler(LeseText(778));

    double start = g.LeseStart(), stop = g.LeseStopp();
    const auto bisher = op_.newestSaved.constFind(d.ID);
    const bool seitLetztem = !op_.readAll && bisher != op_.newestSaved.cend();
    double letzter = 0;
    if (seitLetztem) {
        letzter = bisher.value();
        // The record after the newest saved one must still be in the memory, else the gap is told.
        const qint64 naechster = SerialSekunden(letzter) + std::max(d.P_Zykluszeit, 1);
        if (SerialSekunden(start) > naechster || SerialSekunden(stop) < SerialSekunden(letzter)) {
            e.memoryShort = true;
            loggerZeile(l, LeseText(803));
        } else {
            start = std::max(start, ueberlappungsBeginn(letzter, op_.overlap));
        }
    }
    const qint32 gewollt = g.LLS_CalcNrOfValuesWanted(start, stop);
    LeseRestwerte = std::max<qint32>(gewollt, 0) * d.P_Serien;
    g.LLS_LeseLoggerspeicher(start, stop, true);
    if (d.P_Daten_Datensaetze() <= 0) {
        if (r_.stopped == 886) loggerZeile(l, LeseText(886));
        return fehler(r_.stopped ? QString() : LeseText(720));
    }
    e.read = d.DatenErwartet == 0;
    const QString lesefehler = meldungen_.r->abholen();
    // Stopped on purpose, the device's own message says the same as the reason: the reason alone.
    if (!e.read)
        loggerZeile(l, r_.stopped ? LeseText(r_.stopped == 845 ? 845 : 886)
                                  : LeseText(885) + (lesefehler.isEmpty() ? QString() : u' ' + lesefehler));
    // Records up to the newest saved one were read again as overlap: they are saved already.
    if (seitLetztem && !e.memoryShort) {
        qint32 k = 0;
        while (k < d.P_Daten_Datensaetze() && SerialSekunden(d.P_Daten_T(k + 1)) <= SerialSekunden(letzter)) ++k;
        if (k == d.P_Daten_Datensaetze()) {
            e.saved = true;
            loggerZeile(l, LeseText(884) + u' ' + DatumZeitText(nominal_) + QStringLiteral(" (") + LeseText(1707) + u')');
            return e;
        }
        vorneKuerzen(d, k);
    }
    e.saved = speichern(d, l, e);
    return e;
}

bool Lauf::speichern(LoggerDaten& d, const LoggerRef& l, LoggerOutcome& e) {
    const QString serial = IDText(d.ID);
    QStringList ziele;
    bool ok = true;
    QString warum;
    if (op_.toFiles) {
        const QString pfad = targetFile(op_, serial, Jetzt(), int(op_.loggers.size()));
        QDir().mkpath(QFileInfo(pfad).absolutePath());
        // Written aside and put in place whole: a cut-off run leaves the old file or none.
        const int rc = DateiSchreiben(d, pfad, false);
        if (rc != 0) {
            ok = false;
            warum = Laufzeitfehlertext(rc, pfad);
        } else {
            e.files << pfad;
            ziele << QFileInfo(pfad).fileName();
            if (op_.exportCsv) {
                const QString csv = pfad.left(pfad.size() - 4) + QStringLiteral(".csv");
                if (DateiExport(d, serial, csv, ExportFormatAus(ExportEinstellungenLesen()))) {
                    e.files << csv;
                    ziele << QFileInfo(csv).fileName();
                } else {
                    // The data file holds the records; a missing export does not lose any.
                    loggerZeile(l, LeseText(866) + QStringLiteral(": ") + meldungen_.r->abholen());
                }
            }
        }
    }
    if (ok && op_.toArchive) {
        const archive::ImportResult a = archive::importIntoConfiguredArchive(d, QStringLiteral("autoread ") + op_.name);
        if (!a.ok) {
            ok = false;
            warum = a.error;
        } else {
            ziele << LeseText(1714).arg(a.added).arg(a.present).arg(a.conflicts);
        }
    }
    if (!ok) {
        loggerZeile(l, LeseText(885).section(u':', 0, 0) + LeseText(883) + (warum.isEmpty() ? QString() : u' ' + warum));
        return false;
    }
    e.records = d.P_Daten_Datensaetze();
    op_.newestSaved.insert(d.ID, d.Kopf().Stopp);
    SpeicherFehler sf;
    if (!saveRunState(op_, &sf)) loggerZeile(l, sf.beschreibung);
    if (e.read)
        loggerZeile(l, LeseText(884) + u' ' + DatumZeitText(nominal_) + QStringLiteral(" (") +
                           LeseText(1708).arg(e.records) + QStringLiteral(" -> ") + ziele.join(QStringLiteral(", ")) + u')');
    else
        loggerZeile(l, LeseText(1708).arg(e.records) + QStringLiteral(" -> ") + ziele.join(QStringLiteral(", ")));
    return true;
}

} // namespace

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

QString lineLockPath(const QString& port) {
    const QByteArray h = QCryptographicHash::hash(PortNormalisieren(port).toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QDir::temp().filePath(QStringLiteral("korvedat-line-") + QString::fromLatin1(h) + QStringLiteral(".lock"));
}

RunResult runOperation(Operation& op, double nominal, const RunOptions& options) {
    Lauf lauf(op, nominal, options);
    RunResult r = lauf.ausfuehren();
    if (r.skipped) return r;
    op.lastNominal = nominal;
    SpeicherFehler f;
    if (!saveRunState(op, &f)) r.lines << f.beschreibung;
    return r;
}

} // namespace kv::autoread
