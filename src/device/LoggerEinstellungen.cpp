/*
 * Reads a logger's per-channel settings (alarm limits, alarm delay, altitude, offset and slope
 * corrections, measuring range) and its flags into the device data, and writes user input back. A
 * value's editability is found by writing the value just read back to the logger: success marks it
 * changeable, kNichtAngeboten marks it readable but locked for now. Each writer parses its input
 * and skips unchanged values. When the logger refuses, PruefeAenderungErlaubt asks the user to
 * stop and clear it and reads the settings again, and the writer rechecks before sending. Every
 * command goes through senden, and results are kept in g_.Daten() and the flags member.
 */
#include "device/LoggerEinstellungen.h"

#include "bus/transaktion/SENTRAX_Deklarationen.h"
#include "data/LoggerGitter.h"
#include "device/StartStopp.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

#include <QLocale>
#include <cmath>

namespace kv {

namespace {

// One command's reply: the bus status plus the value and number fields, which hold the logger's
// answer.
struct Antwort {
    int status = 0;
    double wert = 0;
    qint32 zahl = 0;
};

// wert and zahl go out as arguments and come back overwritten by the reply, so after a write
// a.wert holds what the logger stored.
Antwort senden(int adresse, int code, double wert = 0, qint32 zahl = 0) {
    Antwort a;
    qint16 k = 0;
    a.wert = wert;
    a.zahl = zahl;
    a.status = BusBefehl(adresse, code, k, a.wert, a.zahl);
    return a;
}

// Compares bits 20 to 27 of the ID with one type value.
bool istPulskanal(qint32 id) { return ((quint32(id) >> 20) & 0xFF) == 0x32; }

// A write that only probes whether the logger takes a value: 0 takes it, -38 refuses it now.
bool probeGescheitert(int status) { return status != 0 && status != kNichtAngeboten; }

// Sanduhr for the length of a read, restored on every way out.
struct Sanduhr {
    GeraeteAnzeige& a;
    // Switches the hourglass on at construction and off in the destructor, so every early return
    // of a read turns it off.
    explicit Sanduhr(GeraeteAnzeige& anzeige) : a(anzeige) { a.Sanduhr(true); }
    ~Sanduhr() { a.Sanduhr(false); }
};

} // namespace

// Parses with the C locale after replacing the region's decimal separator with '.'. Example: "3,5"
// with a ',' separator gives 3.5. Empty, unparsable, infinite and NaN input return false and leave
// wert unchanged.
bool ZahlAusEingabe(const QString& text, double& wert) {
    QString t = text.trimmed();
    if (t.isEmpty()) return false;
    const QString trenner = Region().Dezimaltrenner;
    if (!trenner.isEmpty() && trenner != QStringLiteral(".")) t.replace(trenner, QStringLiteral("."));
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v)) return false;
    wert = v;
    return true;
}

// A trailing unit is cut before parsing: "12.5 °C" with unit "°C" leaves "12.5 ", which
// ZahlAusEingabe trims to 12.5.
bool WertMitEinheit(const QString& text, const QString& einheit, double& wert) {
    QString t = text.trimmed();
    const QString e = einheit.trimmed();
    if (!e.isEmpty() && t.endsWith(e)) t.chop(e.size());
    return ZahlAusEingabe(t, wert);
}

// Tries the whole text, then the text without its last character, so "20%" gives 20.
bool ZahlMitZeichen(const QString& text, double& wert) {
    QString t = text.trimmed();
    if (ZahlAusEingabe(t, wert)) return true;
    t.chop(1);
    return ZahlAusEingabe(t, wert);
}

// Always returns false, so callers can write return fehler(...). When g_.VerlustMelden handles the
// status, no further message is shown; otherwise the title names the failed step.
bool LoggerEinstellungen::fehler(int status, const QString& schritt) {
    if (g_.VerlustMelden(status)) return false;
    Meldung(BusFehlertext(status), MB_ICONINFORMATION, a_.Titel() + QStringLiteral(", ") + schritt);
    return false;
}

// Per channel, up to the shortest of P_Serien and the alarm and extended lists. The first hard
// failure aborts and leaves EinstellungenGeladen as it was; kNichtAngeboten only marks a value as
// absent.
bool LoggerEinstellungen::Register_EinstellungenLesen() {
    LoggerDaten& d = g_.Daten();
    Sanduhr uhr(a_);
    flags.hoehenkorrekturMoeglich = false;
    const bool schnittstelle = IstSchnittstellenLogger(d.ID);
    const int n = std::min<int>(d.P_Serien, std::min(d.Alarm.size(), d.Erweitert.size()));
    for (int i = 0; i < n; ++i) {
        const int adresse = d.Kanal[i].Adresse;
        KanalAlarm& al = d.Alarm[i];
        KanalErweitert& e = d.Erweitert[i];

        e.HoeheVorhanden = e.HoeheAenderbar = false;
        Antwort r = senden(adresse, befehl::Hoehe);
        if (r.status == 0) {
            // The address of the last channel with an altitude; FlagSchreiben sends the
            // altitude-correction flag there.
            flags.hoehenkanal = adresse;
            e.HoeheVorhanden = true;
            e.Hoehe = r.zahl;
            // Writes the altitude just read back unchanged: 0 means changeable, kNichtAngeboten
            // means not changeable now, and anything else aborts.
            const Antwort p = senden(adresse, befehl::HoeheSetzen, 0, e.Hoehe);
            if (probeGescheitert(p.status)) return fehler(p.status, QStringLiteral("Altitude"));
            e.HoeheAenderbar = p.status == 0;
            const Antwort f = senden(adresse, befehl::Flag, flag::Hoehenkorrektur);
            if (f.status == 0) {
                flags.hoehenkorrekturMoeglich = true;
                flags.hoehenkorrektur = f.zahl == 1;
            } else {
                flags.hoehenkorrekturMoeglich = false;
                if (f.status != kNichtAngeboten) return fehler(f.status, QStringLiteral("Altitude"));
            }
        } else if (r.status != kNichtAngeboten) {
            return fehler(r.status, QStringLiteral("Altitude"));
        }

        r = senden(adresse, befehl::AlarmMin);
        al.MinVorhanden = al.MinAenderbar = false;
        if (r.status == 0) {
            al.MinVorhanden = true;
            al.MinGrenze = r.wert;
            const Antwort p = senden(adresse, befehl::AlarmMinSetzen, al.MinGrenze);
            if (probeGescheitert(p.status)) return fehler(p.status, QStringLiteral("Min-Alarmgrenze lesen"));
            al.MinAenderbar = p.status == 0;
            // The maximum is read only when a minimum exists; otherwise MaxGrenze keeps its old
            // value.
            r = senden(adresse, befehl::AlarmMax);
            if (r.status < 0) return fehler(r.status, QStringLiteral("Max-Alarmgrenze lesen"));
            al.MaxGrenze = r.wert;
        } else if (r.status != kNichtAngeboten) {
            return fehler(r.status, QStringLiteral("Min-Alarmgrenze lesen"));
        }

        r = senden(adresse, befehl::AlarmVerzoegerung);
        al.VerzoegerungVorhanden = al.VerzoegerungAenderbar = false;
        if (r.status == 0) {
            al.VerzoegerungVorhanden = true;
            al.Verzoegerung = r.zahl;
            const Antwort p = senden(adresse, befehl::AlarmVerzoegerungSetzen, 0, al.Verzoegerung);
            if (probeGescheitert(p.status)) return fehler(p.status, QStringLiteral("Alarmverzögerung lesen"));
            al.VerzoegerungAenderbar = p.status == 0;
        } else if (r.status != kNichtAngeboten) {
            return fehler(r.status, QStringLiteral("Alarmverzögerung lesen"));
        }

        // Offset and slope are probed here only for interface loggers; other loggers get them,
        // read-only, in Register_InfoErweitertLesen.
        if (!schnittstelle) continue;
        r = senden(adresse, befehl::Offset);
        if (r.status < 0 && r.status != kNichtAngeboten) return fehler(r.status, QStringLiteral("OffsetKorr"));
        e.OffsetAenderbar = false;
        if (r.status == 0) {
            e.KorrekturVorhanden = true;
            e.Offset = r.wert;
            const Antwort p = senden(adresse, befehl::OffsetSetzen, e.Offset);
            if (p.status < 0 && p.status != kNichtAngeboten) return fehler(p.status, QStringLiteral("OffsetKorr"));
            e.OffsetAenderbar = p.status == 0;
        }
        r = senden(adresse, befehl::Steigung);
        if (r.status < 0 && r.status != kNichtAngeboten) return fehler(r.status, QStringLiteral("SteigungKorr"));
        e.SteigungAenderbar = false;
        if (r.status == 0) {
            e.KorrekturVorhanden = true;
            e.Steigung = r.wert;
            e.SteigungFormat = r.zahl;
            const Antwort p = senden(adresse, befehl::SteigungSetzen, e.Steigung);
            if (p.status < 0 && p.status != kNichtAngeboten) return fehler(p.status, QStringLiteral("SteigungKorr"));
            e.SteigungAenderbar = p.status == 0;
        }
    }
    if (schnittstelle)
        for (const KanalErweitert& e : d.Erweitert)
            d.KorrekturVorhanden = d.KorrekturVorhanden || e.KorrekturVorhanden;

    const int erster = d.P_Basisadresse();
    // Both flags are read from the first channel's address; any failure only marks the flag as
    // unavailable, without a message.
    Antwort f = senden(erster, befehl::Flag, flag::AlarmHalten);
    flags.alarmHaltenMoeglich = f.status == 0;
    flags.alarmHalten = f.status == 0 && f.zahl == 1;
    f = senden(erster, befehl::Flag, flag::Tastensperre);
    flags.tastensperreMoeglich = f.status == 0;
    flags.tastensperre = f.status == 0 && f.zahl == 1;
    // Reached only when every read above succeeded.
    d.EinstellungenGeladen = true;
    return true;
}

// The measuring range (unit, decimals, min, max) must be readable or the read aborts. The
// measuring type is optional and shows "---" when not offered.
bool LoggerEinstellungen::Register_InfoErweitertLesen() {
    LoggerDaten& d = g_.Daten();
    Sanduhr uhr(a_);
    d.KorrekturVorhanden = false;
    const bool schnittstelle = IstSchnittstellenLogger(d.ID);
    const int n = std::min<int>(d.P_Serien, d.Erweitert.size());
    for (int i = 0; i < n; ++i) {
        const int adresse = d.Kanal[i].Adresse;
        KanalErweitert& e = d.Erweitert[i];
        e.Gueltig = false;
        // An interface logger's corrections were read with the settings and stay as read there.
        if (!schnittstelle) e.KorrekturVorhanden = false;
        Antwort r = senden(adresse, befehl::BereichEinheit);
        if (r.status < 0) return fehler(r.status, QStringLiteral("Messbereich Einheit"));
        e.BereichEinheitCode = r.zahl;
        e.BereichEinheit = EinheitText(r.zahl);
        r = senden(adresse, befehl::BereichDP);
        if (r.status < 0) return fehler(r.status, QStringLiteral("Messbereich DP"));
        e.BereichDP = r.zahl;
        r = senden(adresse, befehl::BereichMin);
        if (r.status < 0) return fehler(r.status, QStringLiteral("Messbereich min"));
        e.BereichMin = r.wert;
        r = senden(adresse, befehl::BereichMax);
        if (r.status < 0) return fehler(r.status, QStringLiteral("Messbereich max"));
        e.BereichMax = r.wert;
        // Set once the four range values are in, so a later failure in this channel leaves it
        // marked valid.
        e.Gueltig = true;
        r = senden(adresse, befehl::BereichMessart);
        if (r.status == kNichtAngeboten) {
            e.BereichMessartCode = KeineMessart;
            e.BereichMessart = QStringLiteral("---");
        } else if (r.status < 0) {
            return fehler(r.status, QStringLiteral("Messbereich Messart"));
        } else {
            e.BereichMessartCode = r.zahl;
            e.BereichMessart = MessartText(r.zahl);
        }

        // Decided from the logger ID, so every channel gets the same answer. A pulse channel reads
        // its period through the offset command, shifted by kPulsPeriodeBasis.
        e.Pulskanal = istPulskanal(d.ID);
        if (e.Pulskanal) {
            e.KorrekturVorhanden = true;
            r = senden(adresse, befehl::Offset);
            if (r.status < 0 && r.status != kNichtAngeboten) return fehler(r.status, QStringLiteral("Zeitraum"));
            if (r.status == 0) e.Zeitraum = qint32(std::lround(r.wert + kPulsPeriodeBasis));
            r = senden(adresse, befehl::Pulse);
            if (r.status < 0 && r.status != kNichtAngeboten) return fehler(r.status, QStringLiteral("Pulse"));
            if (r.status == 0) e.Pulse = r.zahl;
        } else if (!schnittstelle) {
            r = senden(adresse, befehl::Offset);
            if (r.status < 0 && r.status != kNichtAngeboten) return fehler(r.status, QStringLiteral("OffsetKorr"));
            if (r.status == 0) {
                e.Offset = r.wert;
                e.KorrekturVorhanden = true;
                // Corrections read here are never probed, so they stay read-only.
                e.OffsetAenderbar = false;
            }
            r = senden(adresse, befehl::Steigung);
            if (r.status < 0 && r.status != kNichtAngeboten) return fehler(r.status, QStringLiteral("SteigungKorr"));
            if (r.status == 0) {
                e.Steigung = r.wert;
                e.SteigungFormat = r.zahl;
                e.KorrekturVorhanden = true;
                e.SteigungAenderbar = false;
            }
        }
        if (e.KorrekturVorhanden) d.KorrekturVorhanden = true;
    }
    d.InfoErweitertGeladen = true;
    return true;
}

// Returns true at once when the logger neither holds records nor records. Otherwise the user is
// asked: a halted logger with records gets a question, a recording one only a warning (answer
// stays No), a stopped empty one a question. On Yes the logger is stopped unless halted, cleared,
// and its settings read again, so callers recheck editability afterwards.
bool LoggerEinstellungen::PruefeAenderungErlaubt() {
    LoggerDaten& d = g_.Daten();
    // Records in the current recording, as the state read counts them: a stopped logger that keeps
    // finished recordings holds none and may be changed as it is.
    const bool daten = d.P_Datensaetze > 0;
    if (!daten && !d.LoggerAktiv) return true;
    const QString titel = a_.Titel();
    // A logger halted at the end of its memory is only cleared; one that still records must be
    // stopped by the user first, since its records would otherwise be lost unread.
    int antwort = ID_NO;
    if (daten && d.P_LoggerHalted) {
        antwort = Meldung(LeseText(770) + u'\r' + LeseText(771), MB_YESNO | MB_ICONQUESTION, titel);
    } else if (daten) {
        Meldung(LeseText(772) + u'\r' + LeseText(773), MB_OK | MB_ICONWARNING, titel);
    } else {
        antwort = Meldung(LeseText(774) + u'\r' + LeseText(775), MB_YESNO | MB_ICONQUESTION, titel);
    }
    if (antwort != ID_YES) return false;
    if (d.LoggerAktiv && !d.P_LoggerHalted) LoggerStop(g_, titel);
    LoggerClear(g_, titel);
    d.EinstellungenGeladen = false;
    Register_EinstellungenLesen();
    if (ZustandGeaendert) ZustandGeaendert();
    return true;
}

// Reads the settings only when they are not loaded; false when that read fails.
bool LoggerEinstellungen::lesenWennNoetig() {
    return g_.Daten().EinstellungenGeladen || Register_EinstellungenLesen();
}

// kAngepasst shows text 776 and counts as success; a negative status shows the read error, with
// titelZusatz added to the title when given; any other status is success.
bool LoggerEinstellungen::schreibAntwort(int status, const QString& titelZusatz) {
    if (status == kAngepasst) {
        Meldung(LeseText(776), MB_ICONINFORMATION, a_.Titel());
        return true;
    }
    if (status < 0) {
        Meldung(LesefehlerText(status), MB_ICONWARNING,
                titelZusatz.isEmpty() ? a_.Titel() : a_.Titel() + QStringLiteral(", ") + titelZusatz);
        return false;
    }
    return true;
}

// A changed designation always passes PruefeAenderungErlaubt first. What is stored and remembered
// is text as it stands after the bus call.
void LoggerEinstellungen::BezeichnerSchreiben(int kanal, const QString& eingabe) {
    if (!lesenWennNoetig()) return;
    LoggerDaten& d = g_.Daten();
    if (kanal < 1 || kanal > d.Kanal.size()) return;
    const QString& bisher = d.Kanal[kanal - 1].Bezeichner;
    // A blank designation is shown as "---": left as it is, that is no new designation.
    if (eingabe == bisher || (bisher.trimmed().isEmpty() && eingabe == QStringLiteral("---"))) return;
    // The logger takes a designation only when stopped and empty; it tells no editability for it.
    if (!PruefeAenderungErlaubt()) return;
    QString text = eingabe;
    const int r = BusTextBefehl(d.Kanal[kanal - 1].Adresse, 2, text);
    if (!schreibAntwort(r, QString())) return;
    d.SetzeBezeichner(kanal, text);
    LoggerBezeichnerMerken(d.ID, text, kanal);
    if (BezeichnerGeaendert) BezeichnerGeaendert();
}

// A reference into the data, so callers read and write through it; kanal is 1-based and checked in
// Schreiben. Any kind besides Min, Max and Offset maps to the slope.
double& LoggerEinstellungen::gespeichert(Wertart art, int kanal) {
    LoggerDaten& d = g_.Daten();
    switch (art) {
    case Wertart::Min: return d.Alarm[kanal - 1].MinGrenze;
    case Wertart::Max: return d.Alarm[kanal - 1].MaxGrenze;
    case Wertart::Offset: return d.Erweitert[kanal - 1].Offset;
    default: return d.Erweitert[kanal - 1].Steigung;
    }
}

bool LoggerEinstellungen::aenderbar(Wertart art, int kanal) const {
    const LoggerDaten& d = g_.Daten();
    switch (art) {
    case Wertart::Min:
    case Wertart::Max: return d.Alarm[kanal - 1].MinAenderbar;
    case Wertart::Offset: return d.Erweitert[kanal - 1].OffsetAenderbar;
    default: return d.Erweitert[kanal - 1].SteigungAenderbar;
    }
}

// befehle and zusaetze are indexed by int(art), so their order must follow Wertart's.
void LoggerEinstellungen::wertSchreiben(Wertart art, int kanal, double eingabe) {
    if (!aenderbar(art, kanal)) {
        if (!PruefeAenderungErlaubt()) return;
        // Stopped and cleared, the logger was read again: it may still refuse, or have the value.
        if (!aenderbar(art, kanal) || gespeichert(art, kanal) == eingabe) return;
    }
    static const int befehle[] = {befehl::AlarmMinSetzen, befehl::AlarmMaxSetzen, befehl::OffsetSetzen,
                                  befehl::SteigungSetzen};
    static const char* const zusaetze[] = {"pEdit_AlarmMin", "pEdit_AlarmMax", "pEdit_AlarmMax", ""};
    const int i = int(art);
    const Antwort r = senden(g_.Daten().Kanal[kanal - 1].Adresse, befehle[i], eingabe);
    // On success the value the logger reports back is stored, not the input.
    if (schreibAntwort(r.status, QString::fromUtf8(zusaetze[i]))) gespeichert(art, kanal) = r.wert;
}

void LoggerEinstellungen::AlarmMinSchreiben(int kanal, const QString& eingabe) {
    if (!lesenWennNoetig()) return;
    double v = 0;
    // Unparsable or unchanged input sends nothing.
    if (!WertMitEinheit(eingabe, g_.Daten().Kanal[kanal - 1].Einheit, v) || v == gespeichert(Wertart::Min, kanal))
        return;
    wertSchreiben(Wertart::Min, kanal, v);
}

void LoggerEinstellungen::AlarmMaxSchreiben(int kanal, const QString& eingabe) {
    if (!lesenWennNoetig()) return;
    double v = 0;
    if (!WertMitEinheit(eingabe, g_.Daten().Kanal[kanal - 1].Einheit, v) || v == gespeichert(Wertart::Max, kanal))
        return;
    wertSchreiben(Wertart::Max, kanal, v);
}

void LoggerEinstellungen::OffsetSchreiben(int kanal, const QString& eingabe) {
    if (!lesenWennNoetig()) return;
    double v = 0;
    if (!WertMitEinheit(eingabe, g_.Daten().Kanal[kanal - 1].Einheit, v) ||
        v == gespeichert(Wertart::Offset, kanal))
        return;
    wertSchreiben(Wertart::Offset, kanal, v);
}

void LoggerEinstellungen::SteigungSchreiben(int kanal, const QString& eingabe) {
    if (!lesenWennNoetig()) return;
    double v = 0;
    // Invalid input gets message 714; unchanged input sends nothing.
    if (!ZahlMitZeichen(eingabe, v)) {
        Meldung(LeseText(714), MB_ICONINFORMATION, a_.Titel());
        return;
    }
    if (v == gespeichert(Wertart::Steigung, kanal)) return;
    wertSchreiben(Wertart::Steigung, kanal, v);
}

void LoggerEinstellungen::AlarmVerzoegerungSchreiben(int kanal, const QString& eingabe) {
    if (!lesenWennNoetig()) return;
    // A negative result means invalid input. The delay is kept in minutes, rounded: 90 s gives 1.5
    // and so 2 minutes.
    const qint32 sekunden = ZeitspanneAusText(eingabe);
    if (sekunden < 0) {
        Meldung(LeseText(714), MB_ICONINFORMATION, a_.Titel());
        return;
    }
    const qint32 minuten = qint32(std::lround(sekunden / 60.0));
    KanalAlarm& al = g_.Daten().Alarm[kanal - 1];
    if (minuten == al.Verzoegerung) return;
    if (!al.VerzoegerungAenderbar) {
        if (!PruefeAenderungErlaubt()) return;
        // The settings were read again: the logger may still refuse, or hold the entry already.
        if (!g_.Daten().Alarm[kanal - 1].VerzoegerungAenderbar || g_.Daten().Alarm[kanal - 1].Verzoegerung == minuten)
            return;
    }
    const Antwort r = senden(g_.Daten().Kanal[kanal - 1].Adresse, befehl::AlarmVerzoegerungSetzen, 0, minuten);
    if (schreibAntwort(r.status, QString())) g_.Daten().Alarm[kanal - 1].Verzoegerung = r.zahl;
}

void LoggerEinstellungen::HoeheSchreiben(int kanal, const QString& eingabe) {
    if (!lesenWennNoetig()) return;
    double v = 0;
    // The bound keeps the rounded value within qint32.
    if (!ZahlMitZeichen(eingabe, v) || std::abs(v) > 1e9) {
        Meldung(LeseText(714), MB_ICONINFORMATION, a_.Titel());
        return;
    }
    const qint32 hoehe = qint32(std::lround(v));
    if (hoehe == g_.Daten().Erweitert[kanal - 1].Hoehe) return;
    if (!g_.Daten().Erweitert[kanal - 1].HoeheAenderbar) {
        if (!PruefeAenderungErlaubt()) return;
        if (!g_.Daten().Erweitert[kanal - 1].HoeheAenderbar || g_.Daten().Erweitert[kanal - 1].Hoehe == hoehe) return;
    }
    const Antwort r = senden(g_.Daten().Kanal[kanal - 1].Adresse, befehl::HoeheSetzen, 0, hoehe);
    if (schreibAntwort(r.status, QString())) g_.Daten().Erweitert[kanal - 1].Hoehe = r.zahl;
}

// Checks kanal against all three lists, so the helpers index kanal - 1 without checks of their
// own.
void LoggerEinstellungen::Schreiben(EinstellungsZeile zeile, int kanal, const QString& eingabe) {
    if (kanal < 1 || kanal > g_.Daten().Kanal.size() || kanal > g_.Daten().Alarm.size() ||
        kanal > g_.Daten().Erweitert.size())
        return;
    switch (zeile) {
    case ZeileBezeichner: BezeichnerSchreiben(kanal, eingabe); break;
    case ZeileAlarmMin: AlarmMinSchreiben(kanal, eingabe); break;
    case ZeileAlarmMax: AlarmMaxSchreiben(kanal, eingabe); break;
    case ZeileVerzoegerung: AlarmVerzoegerungSchreiben(kanal, eingabe); break;
    case ZeileHoehe: HoeheSchreiben(kanal, eingabe); break;
    case ZeileOffset: OffsetSchreiben(kanal, eingabe); break;
    case ZeileSteigung: SteigungSchreiben(kanal, eingabe); break;
    }
}

// An unknown flag number falls to the altitude-correction field, whose flag goes to the altitude
// channel when one was found. A kNichtAngeboten reply leads through PruefeAenderungErlaubt and one
// retry. The field takes the logger's reply, and true means it now matches an.
bool LoggerEinstellungen::FlagSchreiben(int flagNummer, bool an) {
    if (!lesenWennNoetig()) return false;
    bool* zustand = flagNummer == flag::AlarmHalten    ? &flags.alarmHalten
                    : flagNummer == flag::Tastensperre ? &flags.tastensperre
                                                       : &flags.hoehenkorrektur;
    if (*zustand == an) return true;
    const int adresse = flagNummer == flag::Hoehenkorrektur && flags.hoehenkanal > 0 ? flags.hoehenkanal
                                                                                      : g_.Daten().P_Basisadresse();
    Antwort r = senden(adresse, befehl::FlagSetzen, flagNummer, an ? 1 : 0);
    if (r.status == kNichtAngeboten) {
        if (!PruefeAenderungErlaubt()) return false;
        // The settings were read again after stopping: the flag may already be as wanted.
        if (*zustand == an) return true;
        r = senden(adresse, befehl::FlagSetzen, flagNummer, an ? 1 : 0);
    }
    if (r.status < 0 && r.status != kNichtAngeboten) {
        Meldung(BusFehlertext(r.status), MB_ICONINFORMATION, a_.Titel());
        return false;
    }
    if (r.status == kNichtAngeboten) return false;
    *zustand = r.zahl == 1;
    return *zustand == an;
}

// Writes status 0 to each channel up to P_Serien and stops at the first failure, with a message.
void LoggerEinstellungen::AlarmZuruecksetzen() {
    const LoggerDaten& d = g_.Daten();
    for (int i = 0; i < d.P_Serien && i < d.Kanal.size(); ++i) {
        const int r = BusBefehl(d.Kanal[i].Adresse, befehl::StatusSchreiben, 0);
        if (r < 0) {
            Meldung(BusFehlertext(r), MB_ICONINFORMATION, a_.Titel());
            return;
        }
    }
}

} // namespace kv
