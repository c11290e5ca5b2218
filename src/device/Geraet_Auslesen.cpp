// The memory readout: find the records wanted, point the logger's read window at the first one,
// and read them in blocks into the window's data.

#include "device/Geraet.h"
#include "device/GeraetLog.h"

#include "bus/transaktion/Ladezeit.h"
#include "bus/transaktion/SENTRAX_Deklarationen.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

namespace kv {

qint32 LeseRestwerte = 0;

namespace {
// Rounding to the nearest whole number, halves to the even neighbour.
qint64 rund(double x) { return qint64(std::nearbyint(x)); }
constexpr double kGeraetefehlerBasis = 100000000.0;
constexpr int kBeschaedigt = -21;
} // namespace

QString LesefehlerText(int r) { return VerbindungVerloren(r) ? LeseText(703) : BusFehlertext(r); }

double GespeicherterWert(double geliefert) {
    return geliefert >= Fehlerwertgrenze ? geliefert - kGeraetefehlerBasis + Fehlerwertgrenze : geliefert;
}

qint32 BlockgroesseFuer(int umsetzertyp, bool fernverbindung) {
    if (umsetzertyp == 0) return 40;
    if (umsetzertyp == 1) return 140;
    return fernverbindung ? 250 : 255;
}

qint32 Lesefenster(qint32 blockgroesse) {
    return blockgroesse > 0 ? (65535 / blockgroesse) * blockgroesse : 65535;
}

int BlockLesen(int adresse, qint32 start, qint32 n, std::vector<double>& werte) {
    int r = 0;
    bool andereAnzahl = false;
    for (int versuch = 1;; ++versuch) {
        werte.assign(size_t(std::max<qint32>(n, 1)), 0.0);
        werte[0] = start;
        qint32 zahl = n;
        qint16 kennung = 0;
        r = BusBlockBefehl(adresse, befehl::Blocklesen, kennung, std::span<double>(werte), zahl);
        qCDebug(lcDevice) << "block read at address" << adresse << "from" << start << "wanted" << n << "got" << zahl
                          << "result" << r << "attempt" << versuch;
        // A readout keeps a dial-up line busy: it must not look idle to the automatic disconnect.
        AktivitaetMerken();
        if (r >= 0 && zahl == n) return 0;
        // A port that failed or a line that dropped does not come back by asking again.
        if (r == kVerbindungVerloren) return r;
        andereAnzahl = r >= 0;
        if (versuch == 4) break;
        if (versuch >= 2) Warten(1);   // before the third and the fourth attempt
    }
    Warten(1);
    // A block that keeps coming back short is not taken as read: its values are missing.
    return andereAnzahl ? kBeschaedigt : r;
}

bool Geraet::FertigeAufzeichnungGewaehlt() const {
    if (!d_.Info_LoggerMehrfach) return false;
    const int i = d_.Info_LMA_AufzeichnungsIndex;
    const bool neueste = i == d_.Info_LMA_Anzahl - 1;
    return !(d_.LoggerAktiv && neueste && !d_.P_LoggerHalted);
}

qint32 Geraet::LLS_CalcNrOfValuesWanted(double start, double stop) {
    Blockgroesse = BlockgroesseFuer(G.Umsetzertyp, G.FernverbindungOffen);
    qint32 zyklus = d_.P_Zykluszeit;
    const int i = d_.Info_LMA_AufzeichnungsIndex;
    if (FertigeAufzeichnungGewaehlt() && i >= 0 && i < d_.LMA_Zyklus.size() && d_.LMA_Zyklus[i] > 0)
        zyklus = d_.LMA_Zyklus[i];
    if (zyklus <= 0) return 0;
    return qint32(rund((stop - start) * SekundenProTag / zyklus) + 1);
}

bool Geraet::LLS_CalcReadStartTime() {
    Lesestand& l = lesen_;
    if (d_.ProgKennung == 32 && d_.ProgVersion < 21) {
        l.start = d_.LoggerStart;
        l.stopp = d_.LoggerStopp;
    } else if (d_.P_IsEchtzeitLogger) {
        l.start = l.anzahl > 0 ? l.stopp - double(l.anzahl - 1) * l.zyklus / SekundenProTag : l.stopp;
    } else {
        const int adresse = d_.P_Basisadresse();
        double vorher = 0, wert = 0, zeit = 0;
        for (int i = 0; i < 10; ++i) {
            qint16 k = 0;
            qint32 z = 0;
            wert = 0;
            zeit = Jetzt();
            if (const int r = BusBefehl(adresse, befehl::Zustand, k, wert, z); r < 0) {
                verloren(r);   // noted for the caller, which tells it
                return false;
            }
            if (l.zyklus <= 2) break;
            // Wait for the countdown to move on, so the time taken lies close to its change.
            if (wert >= 2 && vorher != 0 && wert != vorher) break;
            vorher = wert;
        }
        l.stopp = zeit - (l.zyklus - wert) / SekundenProTag + AktuellerZeitversatz();
        qint16 k = 0;
        double w = 0;
        qint32 z = 0;
        if (const int r = BusBefehl(adresse, befehl::Datensaetze, k, w, z); r < 0) {
            verloren(r);
            return false;
        }
        d_.P_Datensaetze = z;
        l.anzahl = z;
        l.start = l.stopp - double(l.anzahl - 1) * l.zyklus / SekundenProTag;
    }
    if (d_.LLS_ReadStartTime < l.start) d_.LLS_ReadStartTime = l.start;
    d_.LLS_ReadStartTime =
        l.start + l.zyklus * double(rund((d_.LLS_ReadStartTime - l.start) * SekundenProTag / l.zyklus)) / SekundenProTag;
    return true;
}

qint32 Geraet::LLS_CalcDataOffset() {
    const Lesestand& l = lesen_;
    if (d_.LLS_NrOfValuesWanted == 0) d_.LLS_NrOfValuesWanted = 1;
    qint64 offset = rund((l.stopp - d_.LLS_ReadStartTime) * SekundenProTag / l.zyklus + 1.1574074074074074e-6);
    if (offset < 0) offset = 0;
    if (l.anzahl - offset < 0) {
        d_.LLS_NrOfValuesWanted = 1;
        offset = 0;
    }
    if (offset < d_.LLS_NrOfValuesWanted - 1) d_.LLS_NrOfValuesWanted = qint32(offset + 1);
    return qint32(offset);
}

void Geraet::leseoffsetZuruecksetzen() {
    // Nothing more to say to a logger whose line is gone; the step that found it said so.
    if (VerbindungWeg) return;
    const int r = BusBefehl(d_.P_Basisadresse(), befehl::Leseoffset, -1);
    if (r < 0 && !verloren(r)) Meldung(BusFehlertext(r), MB_ICONWARNING, titel());
}

void Geraet::neuesteAufzeichnungWaehlen() {
    // After an older recording was read the logger is pointed back at its newest one, so that the
    // device page, the state read and the next readout all mean the current recording again.
    if (!d_.Info_LoggerMehrfach || d_.Info_LMA_Anzahl <= 0 || VerbindungWeg) return;
    const qint16 neueste = qint16(d_.Info_LMA_Anzahl - 1);
    if (d_.Info_LMA_AufzeichnungsIndex == neueste) return;
    d_.Info_LMA_AufzeichnungsIndex = neueste;
    const int r = BusBefehl(d_.P_Basisadresse(), befehl::Auswahl, neueste);
    if (r < 0) {
        if (!verloren(r)) Meldung(BusFehlertext(r), MB_ICONWARNING, titel());
        return;
    }
    LeseLoggerZustand();
}

void Geraet::auslesenAbbrechen() {
    // The data held before are no longer what the window shows: drop them.
    d_.DatensaetzeKuerzen(0);
    d_.DatenGeladen = false;
    a_.DatenVerworfen();
}

// Step by step until the logger's count, newest time and read offset agree. Returns false when the
// readout ends here; abbruch: the held data are dropped; weiter: step 7 still runs.
bool Geraet::auslesenSynchronisieren(double& start, double& stop, bool bisNeuester, qint32& zyklus, bool& abbruch,
                                     bool& weiter) {
    Lesestand& l = lesen_;
    const int adresse = d_.P_Basisadresse();
    const bool uhr = d_.P_IsEchtzeitLogger;
    const bool aktuelle = d_.LoggerAktiv && (!d_.Info_LoggerMehrfach ||
                                             (d_.Info_LMA_AufzeichnungsIndex == d_.Info_LMA_Anzahl - 1 && !d_.P_LoggerHalted));
    abbruch = false;
    weiter = true;
    qint16 k = 0;
    double w = 0;
    qint32 z = 0;
    auto senden = [&](int code, qint32 zahl = 0) {
        k = 0;
        w = 0;
        z = zahl;
        return BusBefehl(adresse, code, k, w, z);
    };
    auto statusFehler = [&](int r) {
        if (verloren(r))
            verlorenMelden();
        else
            Meldung(BusFehlertext(r), MB_ICONWARNING, titel());
        return false;
    };
    int durchgang = 0, neustarts = 0;
    for (;; ++durchgang) {
        if (neustarts > 30) {
            Meldung(LeseText(444), MB_ICONCRITICAL, titel());
            weiter = false;
            return false;
        }
        l.zyklus = d_.P_Zykluszeit;
        if (uhr && aktuelle) {
            int r = senden(befehl::Datensaetze);
            if (r < 0) return statusFehler(r);
            if (z == 0) {
                Meldung(LeseText(445), MB_ICONWARNING, titel());
                return false;
            }
            if (z < 0) {
                Meldung(LeseText(446) + QString::number(z), MB_ICONWARNING,
                        titel());
                return false;
            }
            d_.P_Datensaetze = z;
            l.anzahl = z;
            r = senden(befehl::Zustandszeit);
            if (r < 0) return statusFehler(r);
            d_.LoggerStopp = w;
            l.stopp = w;
        } else if (uhr && d_.Info_LoggerMehrfach) {
            const int i = d_.Info_LMA_AufzeichnungsIndex;
            if (i < 0 || i >= d_.LMA_Datensaetze.size()) return false;
            l.anzahl = std::max<qint32>(d_.LMA_Datensaetze[i], 0);
            l.start = d_.LMA_Start[i];
            l.stopp = d_.LMA_Stopp[i];
            if (d_.LMA_Zyklus[i] > 0) l.zyklus = d_.LMA_Zyklus[i];
            if (l.anzahl == 0) return false;
        } else if (uhr) {
            d_.P_Datensaetze = 0;
            return false;
        } else {
            if (!d_.LoggerAktiv) {
                d_.P_Datensaetze = 0;
                return false;
            }
            const int r = senden(befehl::Datensaetze);
            if (r < 0) return statusFehler(r);
            d_.P_Datensaetze = z;
            l.anzahl = z;
            if (z <= 0) return false;
        }
        if (l.zyklus <= 0) return false;

        d_.LLS_ReadStartTime = start;
        if (!LLS_CalcReadStartTime()) {
            if (VerbindungWeg)
                verlorenMelden();
            else
                Meldung(LeseText(447), MB_ICONCRITICAL, titel());
            abbruch = true;
            return false;
        }
        // "All data" runs to the newest record the logger holds now, not to the one the state read
        // before the dialog saw: records written meanwhile belong to the readout too.
        if (bisNeuester) stop = l.stopp;
        // Counted from the read start as raised to the first record and put on the record grid:
        // counted from an earlier start, the records before the first one would be read past stop.
        d_.LLS_NrOfValuesWanted = std::max<qint32>(1, LLS_CalcNrOfValuesWanted(d_.LLS_ReadStartTime, stop));
        d_.LLS_DataOffset = LLS_CalcDataOffset();
        auto offsetSetzen = [&]() {
            const int r = senden(befehl::Leseoffset, d_.LLS_DataOffset);
            if (r < 0) {
                if (verloren(r))
                    verlorenMelden();
                else
                    Meldung(LeseText(447) + u'\r' + BusFehlertext(r), MB_ICONCRITICAL, titel());
                abbruch = true;
                return false;
            }
            d_.LLS_DataOffset = z;
            if (d_.LLS_DataOffset < 0) {
                abbruch = true;
                return false;
            }
            return true;
        };
        if (!offsetSetzen()) return false;
        if (!uhr) {
            if (!offsetSetzen()) return false;
            break;
        }
        if (aktuelle && !d_.P_LoggerHalted) {
            int r = senden(befehl::Datensaetze);
            if (r < 0) return statusFehler(r);
            if (z <= 0) {
                Meldung(LeseText(446) + QString::number(z), MB_ICONWARNING,
                        titel());
                return false;
            }
            if (z != l.anzahl) {
                // The logger wrote a record in between: the offset points one record off.
                ++neustarts;
                continue;
            }
            const qint32 anzahl = z;
            r = senden(befehl::Zustandszeit);
            if (r < 0) return statusFehler(r);
            if (w != l.stopp && durchgang < 3) {
                d_.P_Datensaetze = anzahl;
                continue;
            }
        }
        break;
    }
    zyklus = l.zyklus;
    return true;
}

void Geraet::AlarmgrenzenLesen() {
    for (int s = 1; s <= d_.P_Serien && s <= d_.Alarm.size() && !VerbindungWeg; ++s) {
        KanalAlarm& a = d_.Alarm[s - 1];
        const int adresse = d_.Kanal[s - 1].Adresse;
        qint16 k = 0;
        double w = 0;
        qint32 z = 0;
        int r = BusBefehl(adresse, befehl::AlarmMin, k, w, z);
        // Limits not read keep what the channel had; a lost line reads none at all.
        if (verloren(r)) break;
        a.MinVorhanden = r == 0;
        a.MinGrenze = a.MinVorhanden ? w : 0;
        w = 0;
        r = BusBefehl(adresse, befehl::AlarmMax, k, w, z);
        if (verloren(r)) break;
        a.MaxGrenze = r == 0 ? w : 0;
        z = 0;
        r = BusBefehl(adresse, befehl::AlarmVerzoegerung, k, w, z);
        if (verloren(r)) break;
        a.VerzoegerungVorhanden = r == 0;
        a.Verzoegerung = a.VerzoegerungVorhanden ? z : 0;
    }
}

void Geraet::LLS_LeseLoggerspeicher(double& start, double& stop, bool bisNeuester) {
    // Each readout is a fresh try: a line lost before is found again by its first step if it is
    // still gone.
    VerbindungWeg = false;
    verlorenGemeldet_ = false;
    if (!d_.EinstellungenGeladen || !d_.InfoErweitertGeladen) {
        // The table needs the alarm limits for its colours; the settings page reads the rest.
        if (!d_.EinstellungenGeladen) AlarmgrenzenLesen();
        if (!VerbindungWeg) a_.EinstellungenNachladen();
        if (VerbindungWeg) {
            verlorenMelden();
            a_.LesenBeenden();
            return;
        }
    }
    BusTrace = true;
    qint32 zyklus = 0;
    bool abbruch = false, weiter = true;
    const bool bereit = auslesenSynchronisieren(start, stop, bisNeuester, zyklus, abbruch, weiter);
    if (!bereit) {
        // Data the window already holds stay: a readout that could not begin replaces nothing.
        if (abbruch && d_.P_Daten_Datensaetze() == 0) auslesenAbbrechen();
        if (weiter) {
            leseoffsetZuruecksetzen();
            neuesteAufzeichnungWaehlen();
            a_.LesenBeenden();
        }
        BusTrace = false;
        return;
    }

    // Prepare the data for N records of every channel.
    const qint32 N = d_.LLS_NrOfValuesWanted;
    const qint32 S = d_.P_Serien;
    const bool vorherDaten = d_.P_Daten_Datensaetze() > 0;
    const qint32 loggerZyklus = d_.P_Zykluszeit;
    const double datenStart = d_.LLS_ReadStartTime;
    // Complete data held are kept aside until the new readout is known to be complete, or the user
    // agrees to have them replaced by fewer records.
    std::optional<LoggerDaten::Datenstand> vorher;
    if (vorherDaten && d_.DatenGeladen && d_.DatenErwartet == 0) vorher = d_.DatenSichern();
    a_.LesenBeginnen(titel() + QStringLiteral(": ") + LeseText(260));
    d_.DatenDimensionieren(S, N, datenStart, zyklus);
    d_.P_Zykluszeit = loggerZyklus;   // the logger's own cycle stays what the device page shows

    const qint32 B = Blockgroesse > 0 ? Blockgroesse : 40;
    const qint32 C = Lesefenster(B);
    const qint32 a = N % B;
    const qint32 K = N / B + (a > 0 ? 1 : 0);
    const qint32 W = N / C + 1;
    qint32 d = 0, v = 0;
    qint32 gelesen = 0;   // records of the completed blocks
    bool abgebrochen = false;   // the user's Cancel ended it
    std::vector<double> puffer;
    const int adresse = d_.P_Basisadresse();
    LeseRestzeit restzeit;   // the countdown follows this readout's own pace
    restzeit.Beginnen();
    for (qint32 k = 1; k <= K; ++k) {
        const qint32 w = k - 1;
        int r = 0;
        if (qint64(w) * B - qint64(v) * C >= C) {
            r = BusBefehl(adresse, befehl::Leseoffset, -C);
            if (r >= 0) ++v;
        }
        for (int s = 1; s <= S && r >= 0; ++s) {
            const qint32 n = N < k * B ? a : B;
            r = BlockLesen(d_.Kanal[s - 1].Adresse, w * B - v * C, n, puffer);
            LeseRestwerte -= n;
            restzeit.Gelesen(n);
            a_.LesenFortschritt(int(rund(double(s + w * S) / double(K * S) * 100.0)),
                                LeseText(913) + QStringLiteral(": ") + restzeit.Text(LeseRestwerte));
            if (r != 0) break;
            for (qint32 m = 1; m <= n; ++m) d_.SetzeY(s, w * B + m, GespeicherterWert(puffer[size_t(m - 1)]));
        }
        if (r != 0) {
            QString text = LesefehlerText(r) + u'\r' + LeseText(781) + u'\r';
            if (G.Umsetzertyp == 6 && (Kollisionsfehler(r) || r == -23))
                text += LeseText(751) + u'\r' + LeseText(763) + u'\r';
            // How far it got: nothing at all, or the records of the blocks completed before.
            text += (gelesen > 0 ? LeseText(1901).arg(gelesen).arg(N) : LeseText(1900)) + u'\r';
            // The loss is told here, with the readout's own words; the poll need not tell it again.
            if (verloren(r)) verlorenGemeldet_ = true;
            Meldung(text, MB_ICONWARNING, LeseText(260));
            a_.LesenAbbrechen();
            LeseRestwerte -= (K - d) * B;
            break;
        }
        gelesen = (k == K && a > 0) ? a + d * B : (d + 1) * B;
        if (a_.LesenAbgebrochen()) {
            LeseRestwerte -= (K - d - 1) * B - C * (W - v - 1);
            if (gelesen < N) abgebrochen = true;
            break;
        }
        if (k == K) break;
        ++d;
    }
    LeseRestwerte = std::max<qint32>(LeseRestwerte, 0);

    if (abgebrochen) Meldung(LeseText(886), MB_ICONINFORMATION, titel());
    // Fewer records than wanted replace complete data only when the user says so.
    bool behalten = false;
    if (gelesen < N && vorher) {
        behalten = gelesen <= 0 || Meldung(LeseTextZahl(2003, N).arg(gelesen), MB_YESNO + MB_ICONQUESTION,
                                           titel()) != ID_YES;
    }

    // Finish: only the records of completed blocks stay.
    if (behalten) {
        d_.DatenZurueckholen(std::move(*vorher));
        stop = d_.Kopf().Stopp;
        a_.DatenBehalten();
    } else if (gelesen <= 0) {
        // Not one block came in: the window holds no records rather than N empty ones.
        auslesenAbbrechen();
        stop = datenStart;
    } else {
        d_.DatensaetzeKuerzen(gelesen);
        d_.LLS_NrOfValuesWanted = gelesen;
        stop = datenStart + double(gelesen - 1) * zyklus / SekundenProTag;
        d_.DatenAusAufzeichnung = d_.Info_LoggerMehrfach;
        d_.DatenAufzeichnungsIndex = d_.Info_LoggerMehrfach ? d_.Info_LMA_AufzeichnungsIndex : qint16(-1);
        d_.DatenGeladen = true;
        d_.DatenErwartet = gelesen < N ? N : 0;
        a_.DatenGelesen(vorherDaten);
    }
    leseoffsetZuruecksetzen();
    neuesteAufzeichnungWaehlen();
    a_.LesenBeenden();
    BusTrace = false;
}

} // namespace kv
