// The recording state as the program sees it, the state text, and the directory of the
// recordings of a logger that keeps several.

#include "device/Geraet.h"

#include "bus/transaktion/SENTRAX_Deklarationen.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

#include <cmath>

namespace kv {

namespace {
// The prefix set before an error number in the state label: G.FehlerPraefix when it is set,
// otherwise text 702 followed by a space.
QString praefix() {
    return G.FehlerPraefix.isEmpty() ? LeseText(702) + u' ' : G.FehlerPraefix;
}
// Joins date, text 964 and time with spaces; t is in days, the unit Jetzt() returns, as
// ZustandsText's Jetzt() + t / 1440.0 shows.
QString zeitpunktText(double t) {
    return DatumText(t) + u' ' + LeseText(964) + u' ' + ZeitText(t);
}
} // namespace

// Shown when a state read fails: the label gets the lost-connection text or the prefixed status,
// row 1 is emptied and rows 3 and 4 get dashes.
void Geraet::fehlerHinweis(int status) {
    // A lost connection is no error number of the logger's: the label says what happened.
    a_.ZustandZeigen(verloren(status) ? LeseText(703) : praefix() + QString::number(status));
    a_.InfoZeile(1, QString());
    a_.InfoZeile(3, QStringLiteral("---"));
    a_.InfoZeile(4, QStringLiteral("---"));
}

// Reads the state, the state time and the recording count for a clock logger, the record count,
// and the battery, then derives LoggerStart and LoggerStopp. Returns true with no series, on
// success, and also after a failed command while the connection stands. It returns false only
// through scheitern once VerbindungWeg is set, which AufzeichnungenDarstellen takes as a lost
// connection.
bool Geraet::LeseLoggerZustand() {
    if (d_.P_Serien == 0) return true;
    const int adresse = d_.P_Basisadresse();
    const bool uhr = d_.P_IsEchtzeitLogger;
    qint16 k = 0;
    double w = 0;
    qint32 z = 0;
    // Every command shares k, w and z: the arguments are written into them and the reply lands in
    // them. So w and z must be read right after each call, before the next senden overwrites them.
    auto senden = [&](int code, qint32 zahl = 0, double wert = 0) {
        k = 0;
        w = wert;
        z = zahl;
        return BusBefehl(adresse, code, k, w, z);
    };
    // fehlerHinweis has already shown the failure, so the result only says whether the connection
    // is gone.
    auto scheitern = [this](int r) {
        fehlerHinweis(r);
        return !VerbindungWeg;
    };

    int r = senden(befehl::Zustand);
    if (r < 0) return scheitern(r);
    const int zustand = z;
    const double zustandWert = w;
    Zustand = zustand;
    double zustandszeit = 0;
    bool zeitGelesen = false;
    if (uhr) {
        // States 0 and 7 ask for no state time. A logger that does not offer it (kNichtAngeboten)
        // leaves the time at 0, and ZustandsText then picks its no-time texts for states 2 and 4.
        if (zustand != 0 && zustand != 7) {
            r = senden(befehl::Zustandszeit);
            if (r < 0 && r != kNichtAngeboten) return scheitern(r);
            if (r >= 0) {
                zustandszeit = w;
                zeitGelesen = true;
            }
        }
        a_.ZustandZeigen(ZustandsText(zustand, zustandszeit));
        if (d_.Info_LoggerMehrfach) {
            r = senden(befehl::Mehrfach);
            if (VerbindungVerloren(r)) return scheitern(r);
            if (r == 0) {
                // A changed count drops the loaded directory, so AufzeichnungenDarstellen reads it
                // again.
                if (z != d_.Info_LMA_Anzahl) d_.Info_LMA_InfosGeladen = false;
                d_.Info_LMA_Anzahl = z;
                a_.InfoZeilenzahl(7);
                QString zeile = QString::number(d_.Info_LMA_Anzahl);
                r = senden(befehl::SpeicherMehrfach);
                if (r == 0) {
                    d_.LoggerMaxDatensaetze = z;
                    r = senden(befehl::Frei);
                    // With both reads successful, row 6 reads e.g. "3 (1200 …)": the count, then
                    // the free amount with text 869.
                    if (r == 0) zeile += QStringLiteral(" (") + QString::number(z) + u' ' + LeseText(869) + u')';
                }
                // Only a lost connection aborts; any other failure keeps row 6 with the bare
                // count.
                if (VerbindungVerloren(r)) return scheitern(r);
                a_.InfoZeile(6, zeile);
            } else {
                d_.Info_LMA_Anzahl = 0;
                a_.InfoZeilenzahl(6);
            }
        }
    } else {
        // Without a clock the state value, truncated, is passed as minutes from now; ZustandsText
        // adds t / 1440.0 days to Jetzt().
        a_.ZustandZeigen(ZustandsText(zustand, std::trunc(zustandWert)));
    }

    // Any nonzero state counts as active, the halted state 7 too.
    d_.LoggerAktiv = zustand != 0;
    if (!d_.LoggerAktiv) {
        d_.P_Datensaetze = 0;
        // What a stopped logger still keeps decides whether Clear and the start question apply.
        r = senden(befehl::Datensaetze);
        if (VerbindungVerloren(r)) return scheitern(r);
        // A failed read that is not a lost connection counts as no records; a negative count is
        // clamped to 0.
        d_.SpeicherDatensaetze = r == 0 ? std::max<qint32>(z, 0) : 0;
    } else {
        r = senden(befehl::Datensaetze);
        // Unlike the stopped branch, any nonzero status fails here. Row 2 shows the status number,
        // or dashes when the connection is lost.
        if (r != 0) {
            a_.InfoZeile(2, VerbindungVerloren(r) ? QStringLiteral("---") : QString::number(r));
            return scheitern(r);
        }
        d_.P_Datensaetze = std::max<qint32>(z, 0);
        d_.SpeicherDatensaetze = d_.P_Datensaetze;
        // With no records the previous stop time is kept, and LoggerStart then equals it.
        double stopp = d_.LoggerStopp;
        if (d_.P_Datensaetze > 0) {
            if (d_.ProgKennung == 32 && d_.ProgVersion < 21) {
                // This firmware tells no times: a new record is taken as just written.
                if (d_.P_Datensaetze != VorherigeDatensaetze) stopp = Jetzt() + AktuellerZeitversatz();
            } else if (uhr) {
                // The state time read above is reused when there is one; otherwise it is asked for
                // now.
                if (!zeitGelesen) {
                    r = senden(befehl::Zustandszeit);
                    if (r < 0) return scheitern(r);
                    zustandszeit = w;
                }
                stopp = zustandszeit;
            } else {
                // Example: cycle 60 s and w = 45 s left give a newest record 15 s ago, jetzt - 15
                // / SekundenProTag, plus the current offset.
                const double jetzt = Jetzt();
                r = senden(befehl::Zustand);
                if (r < 0) return scheitern(r);
                // Wert: seconds until the next record, so the newest lies a cycle less that ago.
                stopp = jetzt - (d_.P_Zykluszeit - w) / SekundenProTag + AktuellerZeitversatz();
            }
        }
        d_.LoggerStopp = stopp;
        // The first record lies (records - 1) cycles before the newest. Example: 10 records at 60
        // s give stopp minus 540 s, in days.
        d_.LoggerStart = d_.P_Datensaetze > 0
                             ? stopp - double(d_.P_Datensaetze - 1) * d_.P_Zykluszeit / SekundenProTag
                             : stopp;
        // Kept for the next call, where the old-firmware branch compares it with the new count.
        VorherigeDatensaetze = d_.P_Datensaetze;
    }

    a_.LoggerinfoZeigen();
    const int balken = a_.Batterie();
    // The battery is asked for while the bar is below 100 (always with the default -1) or once
    // BatterieAnfrage exceeds 9; the counter restarts at 0.
    if (balken < 100 || BatterieAnfrage > 9) {
        BatterieAnfrage = 0;
        r = senden(befehl::Batterie);
        if (r < 0) return scheitern(r);
        // Only the low 15 bits are the percentage; the bar is redrawn only when it differs.
        const int prozent = z & 0x7FFF;
        if (prozent != balken) a_.BatterieZeigen(prozent);
    }
    a_.AufzeichnungenSeite(d_.Info_LoggerMehrfach);
    return true;
}

// The formatted time is cached in Lesezeit, keyed by t rounded to a whole number; it is formatted
// again when t differs from the key or the cache is empty. P_LoggerHalted is reset on each call
// and set again only for state 7.
QString Geraet::ZustandsText(int zustand, double t) {
    if (t != double(LesezeitSchluessel) || Lesezeit.isEmpty()) {
        // A logger time is shown with the daylight saving of its own date, like every other logger time.
        const double punkt = d_.P_IsEchtzeitLogger ? NormalzeitZuOrtszeit(t) : Jetzt() + t / 1440.0;
        Lesezeit = zeitpunktText(punkt);
        LesezeitSchluessel = std::llround(t);
    }
    const QString jetztText = zeitpunktText(Jetzt());
    d_.P_LoggerHalted = false;
    const QString cr = QStringLiteral("\r");
    switch (zustand) {
    case 0: return LeseText(670);
    case 1: return LeseText(671);
    case 2:
        // A nonzero time picks the text that names it; without one, a text without a time follows.
        if (t != 0) return LeseText(675) + Lesezeit + QStringLiteral(", ") + cr + LeseText(676);
        return LeseText(672) + QStringLiteral(", ") + cr + LeseText(673);
    case 4:
        if (t != 0) return LeseText(675) + Lesezeit + QStringLiteral(", ") + cr + LeseText(677);
        return LeseText(672) + QStringLiteral(", ") + cr + LeseText(674);
    case 6:
        return LeseText(678) + u' ' + (!d_.P_IsEchtzeitLogger && t == 0 ? jetztText : Lesezeit);
    case 7:
        d_.P_LoggerHalted = true;
        return LeseText(679);
    // Unknown states give an empty label.
    default: return {};
    }
}

// Lists the recordings once per load. It reads the state first, which refreshes Info_LMA_Anzahl; a
// false result means the connection is gone.
void Geraet::AufzeichnungenDarstellen() {
    if (d_.Info_LMA_InfosGeladen) return;
    a_.AufzeichnungenSeite(true);
    a_.Sanduhr(true);
    if (!LeseLoggerZustand()) {
        a_.Sanduhr(false);
        a_.AufzeichnungenFertig(false);
        verlorenMelden();
        return;
    }
    if (d_.Info_LMA_Anzahl < 1) {
        a_.Sanduhr(false);
        a_.AufzeichnungenFertig(false);
        return;
    }
    const int n = d_.Info_LMA_Anzahl;
    // Resizes a per-recording list to n, padding with a placeholder (0.0 for times, -1 for cycle
    // and count) or trimming from the end.
    auto passend = [n](auto& liste, auto leer) {
        while (liste.size() < n) liste.append(leer);
        while (liste.size() > n) liste.removeLast();
    };
    passend(d_.LMA_Start, 0.0);
    passend(d_.LMA_Stopp, 0.0);
    passend(d_.LMA_Zyklus, qint32(-1));
    passend(d_.LMA_Datensaetze, qint32(-1));
    d_.Info_LMA_InfosGeladen = true;
    const int adresse = d_.P_Basisadresse();
    // The last recording listed may still have grown; the older ones are final.
    const int erste = std::clamp(AufzeichnungenGelistet, 0, n - 1);
    for (int k = erste; k < n; ++k) {
        qint16 kennung = 0;
        double w = 0;
        qint32 z = k;
        // Selects recording k; only then is its four-value description block read. Of that block,
        // the first three values are used.
        int r = BusBefehl(adresse, befehl::Auswahl, kennung, w, z);
        double puffer[4] = {0, 0, 0, 0};
        if (r >= 0) {
            z = 4;
            kennung = 0;
            r = BusBlockBefehl(adresse, befehl::Beschreibung, kennung, std::span<double>(puffer, 4), z);
        }
        if (r < 0) {
            if (verloren(r))
                verlorenMelden();
            else
                Meldung(BusFehlertext(r), MB_ICONWARNING, titel());
            // On failure the directory is marked unloaded so the next call retries; fertig is true
            // when at least one row was shown.
            d_.Info_LMA_InfosGeladen = false;
            a_.Sanduhr(false);
            a_.AufzeichnungenFertig(k > 0);
            return;
        }
        const double anzahl = puffer[0], neuester = puffer[1], zyklus = puffer[2];
        d_.LMA_Stopp[k] = neuester;
        // Example: 100 records, the newest at T, cycle 30 s give a start of T - 99 * 30 s, in
        // days.
        d_.LMA_Start[k] = neuester - (anzahl - 1) * zyklus / SekundenProTag;
        // A cycle at or below 0, or from 32768 up, is stored as -1; a count from 2^31 up is stored
        // as -1 too.
        d_.LMA_Zyklus[k] = zyklus > 0 && zyklus < 32768 ? qint32(std::nearbyint(zyklus)) : -1;
        d_.LMA_Datensaetze[k] = anzahl < 2147483648.0 ? qint32(std::nearbyint(anzahl)) : -1;
        a_.AufzeichnungZeigen(k);
    }
    AufzeichnungenGelistet = n - 1;
    d_.Info_LMA_AufzeichnungsIndex = qint16(n - 1);
    a_.Sanduhr(false);
    a_.AufzeichnungenFertig(true);
}

// Selects the recording at Info_LMA_AufzeichnungsIndex and returns the bus status. A lost
// connection goes to verlorenMelden; any other negative status gets a critical message.
int Geraet::LLS_SetzeFileZeiger() {
    const int r = BusBefehl(d_.P_Basisadresse(), befehl::Auswahl, d_.Info_LMA_AufzeichnungsIndex);
    if (verloren(r))
        verlorenMelden();
    else if (r < 0)
        Meldung(BusFehlertext(r), MB_ICONCRITICAL, titel());
    return r;
}

} // namespace kv
