// What the logger does right now: its clock (read at most every 30 s and carried on between
// reads), its record count, its live values with their status, and setting its clock.

#include "device/Geraet.h"

#include "bus/transaktion/SENTRAX_Deklarationen.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

#include <cmath>

namespace kv {

namespace {
QString praefix() {
    return G.FehlerPraefix.isEmpty() ? LeseText(702) + u' ' : G.FehlerPraefix;
}
QString uhrText(double t) {
    return DatumText(t) + QStringLiteral(", ") + ZeitText(t);
}
constexpr double kUhrGueltigTage = 30.0 / SekundenProTag;
// Type byte 0x23: loggers whose cycle may change by itself, so it is read again while polling.
bool zyklusNachlesen(qint32 id) { return ((quint32(id) >> 20) & 0xFF) == 0x23; }
// A single value: 0, 2 or 3 decimal places as the channel says, one place for anything else.
int wertStellen(qint32 dp) { return dp == 0 || dp == 2 || dp == 3 ? dp : 1; }
} // namespace

bool Geraet::LeseEchtzeit() {
    // A loss found by an earlier step (the live values) ends the poll here.
    if (VerbindungWeg) {
        verlorenMelden();
        return false;
    }
    const int adresse = d_.P_Basisadresse();
    const double jetzt = Jetzt();
    int r = kNichtAngeboten;
    double loggerZeit = 0;
    bool uhrGelesen = false;   // the clock itself was read in this poll
    if (d_.P_IsEchtzeitLogger) {
        if (UhrBezugPc == 0 || std::abs(jetzt - UhrBezugPc) > kUhrGueltigTage) {
            qint16 k = 0;
            double w = 0;
            qint32 z = 0;
            r = BusBefehl(adresse, befehl::UhrLesen, k, w, z);
            uhrGelesen = r == 0;
            if (r == 0) {
                UhrBezugPc = jetzt;
                UhrBezugLogger = NormalzeitZuOrtszeit(w);
            } else {
                UhrBezugPc = UhrBezugLogger = 0;
            }
        } else {
            r = 0;
        }
        if (r == 0) loggerZeit = UhrBezugLogger + (jetzt - UhrBezugPc);
    }
    // Only a refusal of the clock command says the logger has no clock; any other failure is passing,
    // the logger keeps its clock and the next poll reads it again (the reference is cleared).
    d_.P_IsEchtzeitLogger = r != kNichtAngeboten;
    if (r == kNichtAngeboten) {
        d_.P_Loggertime = jetzt;
        a_.InfoZeile(0, uhrText(jetzt));
    } else if (verloren(r)) {
        verlorenMelden();
        return false;
    } else if (r != 0) {
        a_.InfoZeile(0, praefix() + QString::number(r));
        if (LeseLoggerZustand()) return true;
        verlorenMelden();
        return false;
    } else {
        d_.P_IsEchtzeitLogger = true;
        d_.P_Loggertime = loggerZeit;
        a_.InfoZeile(0, uhrText(loggerZeit));
    }
    a_.UhrKnopf(d_.P_IsEchtzeitLogger);
    // The deviation question that the connection could not ask comes with the first clock read.
    if (uhrGelesen && UhrFrageOffen && !G.LeseVorgangAktiv) UhrAbweichungPruefen();

    ++PollZaehler;
    bool zustandGelesen = false;
    if (PollZaehler % 4 == 0) {
        qint16 k = 0;
        double w = 0;
        qint32 z = 0;
        r = BusBefehl(adresse, befehl::Datensaetze, k, w, z);
        if (verloren(r)) {
            verlorenMelden();
            return false;
        }
        if (r != 0) {
            a_.HinweisKeineDaten(LeseText(778));
            a_.InfoZeile(2, QStringLiteral("---"));
        } else {
            if (z <= 0)
                a_.HinweisKeineDaten(LeseText(778));
            else
                a_.HinweisKeineDaten(LeseText(778) + u'\r' + LeseText(782) + u'\r' + LeseText(783));
            // A stopped logger counts what its memory keeps, while its state says no records.
            const bool gestopptUnveraendert = !d_.LoggerAktiv && z == d_.SpeicherDatensaetze;
            d_.SpeicherDatensaetze = std::max<qint32>(z, 0);
            if (z != d_.P_Datensaetze && !gestopptUnveraendert) {
                d_.P_Datensaetze = z;
                if (!LeseLoggerZustand()) {
                    verlorenMelden();
                    return false;
                }
                d_.Info_LMA_InfosGeladen = false;
                zustandGelesen = true;
            } else if (d_.LoggerAktiv) {
                d_.Info_LMA_InfosGeladen = false;
            }
            QString zeile = QString::number(d_.P_Datensaetze);
            if (d_.LoggerMaxDatensaetze > 0)
                zeile += QStringLiteral(" (max.") + QString::number(d_.LoggerMaxDatensaetze) + u')';
            a_.InfoZeile(2, zeile);
        }
        if (zyklusNachlesen(d_.ID)) {
            k = 0;
            w = 0;
            z = 0;
            r = BusBefehl(adresse, befehl::Zyklus, k, w, z);
            if (verloren(r)) {
                verlorenMelden();
                return false;
            }
            if (r == 0) {
                d_.P_Zykluszeit = z;
                a_.InfoZeile(1, SekundenText(z));
            }
        }
    }
    if (PollZaehler > 10 && !zustandGelesen) {
        PollZaehler = 0;
        ZeitzoneLesen();
        if (!LeseLoggerZustand()) {
            verlorenMelden();
            return false;
        }
        d_.Info_LMA_InfosGeladen = false;
    }
    return true;
}

bool Geraet::ZeigeMesswerte() {
    a_.Sanduhr(true);
    for (int i = 1; i <= d_.P_Serien && i <= d_.Kanal.size(); ++i) {
        const KanalDaten& kd = d_.Kanal[i - 1];
        qint16 anstehend = 0;
        double wert = 0;
        qint32 z = 0;
        const int r = BusBefehl(kd.Adresse, befehl::Messwert, anstehend, wert, z);
        // Noted, not told: the poll that follows ends the window's connection with the message.
        if (verloren(r)) {
            a_.Sanduhr(false);
            return false;
        }
        if (r < 0 && r != kWertAusserBereich)
            a_.MesswertZeigen(i, praefix() + QString::number(r));
        else if (wert > FehlerwertgrenzeExport)
            a_.MesswertZeigen(i, MesswertFehlertext(wert - 100000000.0 + Fehlerwertgrenze));
        else
            a_.MesswertZeigen(i, WertText(wert, wertStellen(kd.DP)) + u' ' + kd.Einheit);

        if (anstehend) {
            qint16 k = 0;
            double w = 0;
            qint32 status = 0;
            if (verloren(BusBefehl(kd.Adresse, befehl::Systemstatus, k, w, status))) {
                a_.Sanduhr(false);
                return false;
            }
            bool warnung = false, fehlerBit = false;
            a_.StatusZeigen(i, BusStatusText(status, warnung, fehlerBit), true);
            if ((status & 0x7FFF) > 3) a_.MesswertZeigen(i, LeseText(702));
            if (status & 0x8000) {
                a_.BatterieRot(true);
                if (a_.Batterie() == 100) BatterieAnfrage = 10;
            } else {
                a_.BatterieRot(false);
            }
        } else {
            a_.StatusZeigen(i, QStringLiteral("ok"), false);
            a_.BatterieRot(false);
        }
    }
    a_.MesswerteFertig();
    a_.Sanduhr(false);
    return true;
}

void Geraet::UhrStellen() {
    if (G.LeseVorgangAktiv) return;
    ZeitzoneLesen();
    const int r = BusBefehl(d_.P_Basisadresse(), befehl::UhrSetzen, 0, Jetzt() + AktuellerZeitversatz());
    if (verloren(r))
        verlorenMelden();
    else if (r < 0)
        Meldung(BusFehlertext(r), MB_ICONWARNING, titel());
    UhrBezugPc = UhrBezugLogger = 0;
}

void Geraet::UhrAbweichungPruefen() {
    if (!d_.P_IsEchtzeitLogger) {
        UhrFrageOffen = false;
        return;
    }
    if (StartLaeuft || VerbindungWeg) return;
    // Without a valid clock read (a passing error) there is nothing to compare yet: the poll reads
    // the clock again and asks then.
    if (UhrBezugPc == 0) {
        UhrFrageOffen = true;
        return;
    }
    UhrFrageOffen = false;
    if (std::abs(Jetzt() - d_.P_Loggertime) < 10.0 / 1440.0) return;
    const QString text = LeseText(734) + QStringLiteral("10") + LeseText(735) + u'\r' + LeseText(736);
    if (Meldung(text, MB_YESNO + MB_ICONQUESTION, IDText(d_.ID) + u' ' + d_.P_LoggerTyp()) == ID_YES) UhrStellen();
}

} // namespace kv
