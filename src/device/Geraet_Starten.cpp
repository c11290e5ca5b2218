// Programming and starting a new recording on several loggers at once. The steps run logger after
// logger; a failing step stops the sequence and leaves the earlier loggers with what they already got.

#include "device/StartStopp.h"

#include "bus/transaktion/SENTRAX_Deklarationen.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

#include <cmath>

namespace kv {

namespace {
constexpr double kMinute = 1.0 / 1440.0;

bool mitUhr(const StartLogger& l) {
    return l.geraet->Daten().P_IsEchtzeitLogger;
}
LoggerDaten& daten(const StartLogger& l) {
    return l.geraet->Daten();
}

// Old firmware of program 32 below 7.1 cannot take an external start while the PC is attached.
bool alteExternStartFirmware(const LoggerDaten& d, int aktionCode) {
    return aktionCode == aktion::Extern && d.P_Programmkennung() == 32 && d.P_ProgrammVersion() < 71;
}

// Sets the start-in-progress flag of every ticked logger for the lifetime of the sequence: the
// properties read after the start must not ask about the clock deviation.
class StartLaeuftMarke {
public:
    explicit StartLaeuftMarke(QList<StartLogger>& l) : l_(l) {
        for (StartLogger& s : l_)
            s.geraet->StartLaeuft = true;
    }
    ~StartLaeuftMarke() {
        for (StartLogger& s : l_)
            s.geraet->StartLaeuft = false;
    }

private:
    QList<StartLogger>& l_;
};

// A stopped logger with a single recording may still keep it; the start would delete it.
bool gestopptMitAufzeichnung(const StartLogger& l) {
    const LoggerDaten& d = daten(l);
    if (d.LoggerAktiv || d.Info_LoggerMehrfach) return false;
    qint16 k = 0;
    double w = 0;
    qint32 z = 0;
    const int r = BusBefehl(d.P_Basisadresse(), befehl::Datensaetze, k, w, z);
    return r == 0 ? z > 0 : d.SpeicherDatensaetze > 0;
}

// Asks before recordings are ended or deleted. false: the user said No.
bool laufendeBeenden(const QList<StartLogger>& logger) {
    bool einzeln = false, mehrfachLaeuft = false, gestoppt = false;
    for (const StartLogger& l : logger) {
        if (!l.markiert) continue;
        if (!daten(l).LoggerAktiv) {
            gestoppt = gestoppt || gestopptMitAufzeichnung(l);
            continue;
        }
        if (!daten(l).Info_LoggerMehrfach)
            einzeln = true;
        else if (!daten(l).P_LoggerHalted)
            mehrfachLaeuft = true;
    }
    // Halted loggers that keep several recordings lose nothing by a stop: no question for them.
    // A recording that a stopped logger still keeps is deleted by the start: asked as well.
    int text = einzeln ? 744 : gestoppt ? 721 : mehrfachLaeuft ? 804 : 0;
    if (text == 0) return true;
    if (Meldung(LeseText(text), MB_YESNO + MB_ICONQUESTION, Produktname()) != ID_YES) return false;
    // Running recordings of several-recordings loggers are a separate matter from the deleted one.
    if (text == 721 && mehrfachLaeuft)
        return Meldung(LeseText(804), MB_YESNO + MB_ICONQUESTION, Produktname()) == ID_YES;
    return true;
}
} // namespace

qint32 ZyklusAusText(const QString& text) {
    const qint32 s = ZeitspanneAusText(text);
    return s > 0 ? s : -1;
}

qint32 StartverzoegerungMinuten(double start, double jetzt) {
    const double minute = std::floor(jetzt * 1440.0 + 1e-7) / 1440.0;
    if (start <= minute + 1e-9) return 0;
    return qint32(std::llround(1440.0 * (start - jetzt)));
}

StartErgebnis LoggerStarten(QList<StartLogger>& logger, const StartEingabe& e,
                            const StartRueckrufe& rueckruf) {
    StartLaeuftMarke marke(logger);

    // Loggers whose recording may not be stopped from here keep it.
    for (StartLogger& l : logger) {
        if (!l.markiert || !daten(l).LoggerAktiv || !daten(l).P_IsNotStopable) continue;
        Meldung(LeseText(739), MB_ICONINFORMATION, l.titel);
        l.markiert = false;
    }
    for (StartLogger& l : logger)
        if (l.markiert && l.geaendert && rueckruf.ungespeichert) rueckruf.ungespeichert(l);

    if (!laufendeBeenden(logger)) return StartErgebnis::Abgelehnt;
    for (StartLogger& l : logger) {
        if (!l.markiert) continue;
        LoggerDaten& d = daten(l);
        const int adresse = d.P_Basisadresse();
        if (d.LoggerAktiv) BusBefehl(adresse, befehl::Steuerung, aktion::Stopp, 0);
        // A logger with one recording refuses new settings while its memory holds data. A stopped
        // one may still hold its last recording, which the new start replaces anyway and which
        // the program can no longer read: it is cleared as well.
        if (!d.Info_LoggerMehrfach) {
            const int r = BusBefehl(adresse, befehl::Steuerung, aktion::Loeschen, 0);
            if (r < 0 && d.LoggerAktiv) {
                Meldung(BusFehlertext(r), MB_ICONWARNING, l.titel + QStringLiteral(", LoggerStop"));
                return StartErgebnis::Angehalten;
            }
        }
        d.LoggerAktiv = false;
    }

    // Clocks to the PC's time in the loggers' time base.
    ZeitzoneLesen();
    for (StartLogger& l : logger) {
        if (!l.markiert || !mitUhr(l)) continue;
        const int r =
            BusBefehl(daten(l).P_Basisadresse(), befehl::UhrSetzen, 0, Jetzt() + AktuellerZeitversatz());
        l.geraet->UhrBezugPc = l.geraet->UhrBezugLogger = 0;
        if (r < 0) {
            Meldung(LeseText(740) + QStringLiteral(": ") + LeseText(901), MB_ICONWARNING, l.titel);
            return StartErgebnis::Angehalten;
        }
    }

    // Memory mode: only loggers with clock can change it.
    for (StartLogger& l : logger) {
        if (!l.markiert || daten(l).P_Ringspeicher() == e.ring) continue;
        if (!mitUhr(l)) {
            if (e.ring) Meldung(LeseText(740), MB_ICONWARNING, l.titel);
            continue;
        }
        const int r = BusBefehl(daten(l).P_Basisadresse(), befehl::FlagSetzen, e.ring ? 1 : 0, 49);
        if (r < 0) {
            Meldung(LeseText(740), MB_ICONWARNING, l.titel);
            return StartErgebnis::Angehalten;
        }
    }

    // Cycle: a value the logger adapts is what the following loggers get too.
    qint32 zyklus = e.zyklus;
    for (StartLogger& l : logger) {
        if (!l.markiert) continue;
        qint16 k = 0;
        double w = 0;
        qint32 z = zyklus;
        const int r = BusBefehl(daten(l).P_Basisadresse(), befehl::ZyklusSetzen, k, w, z);
        if (r == kAngepasst) {
            Meldung(LeseText(741), MB_ICONWARNING, l.titel);
            if (z > 0) zyklus = z;
        } else if (r < 0) {
            Meldung(BusFehlertext(r), MB_ICONWARNING, l.titel + QStringLiteral(", Zykluszeit Setzen"));
            return StartErgebnis::Angehalten;
        }
    }

    // Start time and delay.
    const double jetzt = Jetzt();
    // The delay is real minutes: counted in logger time, so a clock change before the start (an hour
    // skipped or repeated) is not counted, and the second pass of a repeated hour is an hour later.
    const double startNormal = e.startNormal > 0 ? e.startNormal : OrtszeitZuNormalzeit(e.start);
    qint32 verzoegerung = StartverzoegerungMinuten(startNormal, OrtszeitZuNormalzeit(jetzt));
    const double spaetestOhneUhr = jetzt + kMaxStartverzoegerungMinuten * kMinute;
    if (e.start > spaetestOhneUhr) {
        for (const StartLogger& l : logger) {
            if (!l.markiert) continue;
            double spaetest = 0;
            if (!mitUhr(l))
                spaetest = spaetestOhneUhr;
            else if (e.start > kLetzterStartMitUhr)
                spaetest = kLetzterStartMitUhr;
            else
                continue;
            Meldung(LeseText(743) + DatumZeitText(spaetest), MB_ICONWARNING, l.titel);
            return StartErgebnis::Angehalten;
        }
        verzoegerung = 0;
    }

    for (StartLogger& l : logger) {
        if (!l.markiert) continue;
        Geraet& g = *l.geraet;
        LoggerDaten& d = g.Daten();
        const int adresse = d.P_Basisadresse();
        double t = e.start, normal = startNormal;
        if (alteExternStartFirmware(d, e.aktion) && t < d.P_Loggertime) {
            t += 2 * kMinute;
            normal += 2 * kMinute;
        }
        qint32 minuten = verzoegerung;
        if (mitUhr(l)) {
            g.UhrBezugPc = g.UhrBezugLogger = 0;
            g.LeseEchtzeit();
            // The logger cannot start before its own clock.
            if (d.P_IsEchtzeitLogger && t < d.P_Loggertime) {
                t = d.P_Loggertime;
                normal = OrtszeitZuNormalzeit(t);
            }
            const int r = BusBefehl(adresse, befehl::StartzeitSetzen, verzoegerung, normal);
            if (r != 0) {
                Meldung(BusFehlertext(r), MB_ICONWARNING, l.titel + QStringLiteral(", LoggerStart"));
                return StartErgebnis::Angehalten;
            }
            minuten = 0;
        }
        const int r = BusBefehl(adresse, befehl::Steuerung, e.aktion, double(minuten));
        d.EinstellungenGeladen = false;
        if (r == kNichtAngeboten && d.Info_LoggerMehrfach) {
            Meldung(LeseText(769), MB_ICONWARNING, l.titel);
        } else if (r != 0) {
            Meldung(BusFehlertext(r), MB_ICONWARNING, l.titel + QStringLiteral(", LoggerStart"));
        } else {
            g.LeseEigenschaften();
            g.LeseLoggerZustand();
        }
        if (alteExternStartFirmware(d, e.aktion))
            Meldung(LeseText(742) + QStringLiteral(" (") + DatumZeitText(e.start) + u')', MB_ICONINFORMATION,
                    l.titel);
    }
    return StartErgebnis::Gestartet;
}

} // namespace kv
