// Connecting a logger: who it is (identity, program, channels and their addresses) and how it
// records (cycle, memory kind, designations), then its state and the first live values.

#include "device/Geraet.h"

#include "bus/transaktion/SENTRAX_Deklarationen.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

namespace kv {

QString Geraet::titel() const {
    const QString t = a_.Titel();
    if (!t.isEmpty()) return t;
    // While connecting the window has no caption yet: the identity it will get.
    if (d_.ID != 0) return IDText(d_.ID) + u' ' + d_.P_LoggerTyp();
    return LeseText(911) + u' ' + QString::number(d_.P_Basisadresse());
}

// The Fe 7 question names the logger in its text: the title of a message box is easily overlooked,
// and with several loggers connecting one after the other the person must know which one it is.
QString Geraet::fe7Frage() const {
    return LeseText(727) + QStringLiteral("\n\n") + LeseText(902) + QStringLiteral(": ") + titel();
}

bool Geraet::fehler(int status, const QString& schritt) {
    // A lost connection is said as such, whichever step found it; no step tag would help anyone.
    if (verloren(status)) {
        verlorenMelden();
        return false;
    }
    // The step tag follows the caption like every other title suffix.
    Meldung(BusFehlertext(status), MB_ICONINFORMATION, titel() + QStringLiteral(", ") + schritt);
    return false;
}

bool Geraet::verloren(int status) {
    if (!VerbindungVerloren(status)) return false;
    if (!geantwortet_ && (status == -22 || status == -23)) return false;
    VerbindungWeg = true;
    return true;
}

void Geraet::verlorenMelden() {
    if (verlorenGemeldet_) return;
    verlorenGemeldet_ = true;
    Meldung(LeseText(703), MB_ICONWARNING, titel());
}

bool Geraet::Verbinden() {
    VerbindungWeg = false;
    verlorenGemeldet_ = false;
    geantwortet_ = false;
    UhrFrageOffen = false;
    a_.Fortschritt(10);
    d_.P_IsEchtzeitLogger = true;
    BusTrace = true;
    bool ok = LeseKennung();
    if (ok) {
        a_.Fortschritt(33);
        ok = LeseEigenschaften();
    }
    // Every step after the identity may find the line gone; a connection that ends so shows
    // nothing of what it did not read.
    if (ok && !VerbindungWeg) {
        LeseLoggerZustand();
        a_.KennungZeigen();
        if (!VerbindungWeg) ZeigeMesswerte();
        a_.Fortschritt(66);
    }
    if (VerbindungWeg) {
        verlorenMelden();
        ok = false;
    }
    BusTrace = false;
    return ok;
}

bool Geraet::LeseKennung() {
    qint16 k = 0;
    double w = 0;
    qint32 z = 0;
    auto senden = [&](int adresse, int code, qint32 zahl = 0, double wert = 0) {
        k = 0;
        w = wert;
        z = zahl;
        return BusBefehl(adresse, code, k, w, z);
    };
    const int basis = d_.Kanal.isEmpty() ? d_.P_Basisadresse() : d_.Kanal[0].Adresse;
    int adresse = basis;

    d_.P_Serien = 0;
    int r = senden(adresse, befehl::Kanalzahl);
    if (r < 0 && r != kNichtAngeboten) return fehler(r, QStringLiteral("Kanalzahl lesen"));
    geantwortet_ = true;
    qint32 kanaele = r == kNichtAngeboten ? 0 : z;
    if (kanaele == -1) {
        // The logger does not know its own address: find it again through its identity.
        r = senden(adresse, befehl::IdLesen);
        if (r < 0) return fehler(r, QStringLiteral("ID Nummer lesen"));
        r = senden(255, befehl::AdresseLesen, z);
        if (r < 0) return fehler(r, QStringLiteral("Adresse lesen"));
        adresse = z;
        r = senden(adresse, befehl::Kanalzahl);
        if (r < 0 && r != kNichtAngeboten) return fehler(r, QStringLiteral("Kanalzahl lesen"));
        kanaele = r == kNichtAngeboten ? 0 : z;
    }
    if (kanaele <= 0) kanaele = 1;
    d_.P_Serien = kanaele;
    while (d_.Kanal.size() < kanaele) d_.Kanal.append(KanalDaten{});
    while (d_.Kanal.size() > kanaele) d_.Kanal.removeLast();
    d_.Erweitert = QList<KanalErweitert>(kanaele);
    d_.Alarm = QList<KanalAlarm>(kanaele);
    d_.Kanal[0].Adresse = qint16(adresse);

    r = senden(adresse, befehl::Leseoffset, -1);
    if (r < 0) fehler(r, QStringLiteral("Loggeroffset rücksetzen"));
    if (VerbindungWeg) return false;

    r = senden(adresse, befehl::Systemstatus);
    if (r < 0) return fehler(r, QStringLiteral("Systemstatus lesen"));
    bool kanal1Zurueckgesetzt = false;
    if (z & 4096) {
        if (Meldung(fe7Frage(), MB_YESNO, titel()) == ID_YES) {
            r = senden(adresse, befehl::StatusSchreiben, z - 4096);
            if (r < 0) return fehler(r, QStringLiteral("Systemstatus rücksetzen"));
            kanal1Zurueckgesetzt = true;
        }
    }

    r = senden(adresse, befehl::Programmkennung);
    if (r < 0) return fehler(r, QStringLiteral("Programmkennung lesen"));
    d_.ProgVersion = w;
    d_.ProgKennung = z;
    if (d_.ProgKennung == 32 && (d_.ProgVersion == 52 || d_.ProgVersion == 53))
        Meldung(LeseText(704), MB_ICONINFORMATION, titel());
    NormsignalKnopfSichtbar = d_.ProgKennung == 75;
    a_.NormsignalKnopf(NormsignalKnopfSichtbar);

    // Its status does not matter (the search read the identity already), unless the line is gone.
    r = senden(adresse, befehl::IdLesen);
    if (verloren(r)) return fehler(r, QStringLiteral("ID Nummer lesen"));
    d_.ID = z;
    d_.Kanal[0].KanalID = IDText(d_.ID);

    r = senden(adresse, befehl::Mehrfach);
    if (verloren(r)) return fehler(r, QStringLiteral("Mehrfach"));
    d_.Info_LoggerMehrfach = r == 0;
    d_.LoggerMaxDatensaetze = 0;
    r = senden(adresse, d_.Info_LoggerMehrfach ? befehl::SpeicherMehrfach : befehl::Speicher);
    if (r < 0 && r != kNichtAngeboten) return fehler(r, QStringLiteral("Loggerspeichergröße lesen"));
    if (r >= 0) d_.LoggerMaxDatensaetze = z;

    for (int i = 1; i <= kanaele; ++i) {
        KanalDaten& kd = d_.Kanal[i - 1];
        kd.KanalID = KanalIDText(d_.ID, i);
        r = senden(255, befehl::AdresseLesen, qint32(kd.KanalID.toUInt(nullptr, 16)));
        if (r != 0) return fehler(r, QStringLiteral("Adresse lesen"));
        kd.Adresse = qint16(z);
        r = senden(kd.Adresse, befehl::Dezimalpunkt);
        if (r != 0) return fehler(r, QStringLiteral("Dezimalpunkt lesen"));
        kd.DP = z;
        r = senden(kd.Adresse, befehl::AnzeigeMin);
        if (r != 0 && r != kNichtAngeboten) return fehler(r, QStringLiteral("Min Anzeigebereich lesen"));
        kd.AnzeigeMin = r == 0 ? w : 0;
        r = senden(kd.Adresse, befehl::AnzeigeMax);
        if (r != 0 && r != kNichtAngeboten) return fehler(r, QStringLiteral("Max Anzeigebereich lesen"));
        kd.AnzeigeMax = r == 0 ? w : 0;
        r = senden(kd.Adresse, befehl::AnzeigeEinheit);
        if (r != 0 && r != kNichtAngeboten) return fehler(r, QStringLiteral("Anzeigeeinheit lesen"));
        d_.SetzeEinheitCode(i, r == 0 ? (z & 0x7FFF) : 0);
        r = senden(kd.Adresse, befehl::Anzeigemessart);
        if (r != 0 && r != kNichtAngeboten) return fehler(r, QStringLiteral("Anzeigemessart lesen"));
        d_.SetzeMessartCode(i, r == kNichtAngeboten ? KeineMessart : z);
    }

    if (kanaele > 1) {
        const int a2 = d_.Kanal[1].Adresse;
        r = senden(a2, befehl::Systemstatus);
        if (r < 0) return fehler(r, QStringLiteral("Status 2 lesen"));
        if (z & 4096) {
            // Channel 2 carries the same error: once the user said yes, it is reset without asking.
            if (kanal1Zurueckgesetzt || Meldung(fe7Frage(), MB_YESNO, titel()) == ID_YES) {
                r = senden(a2, befehl::StatusSchreiben, z - 4096);
                if (r < 0) return fehler(r, QStringLiteral("Systemstatus rücksetzen2"));
            }
        }
    }
    a_.KennungZeigen();
    return true;
}

bool Geraet::LeseEigenschaften() {
    qint16 k = 0;
    double w = 0;
    qint32 z = 0;
    auto senden = [&](int adresse, int code, qint32 zahl = 0, double wert = 0) {
        k = 0;
        w = wert;
        z = zahl;
        return BusBefehl(adresse, code, k, w, z);
    };
    const int adresse = d_.P_Basisadresse();
    bool ergebnis = true;

    int r = senden(adresse, befehl::Zyklus);
    if (r < 0) return fehler(r, QStringLiteral("Loggerzyklus lesen"));
    d_.P_Zykluszeit = z;
    a_.InfoZeile(1, SekundenText(d_.P_Zykluszeit));

    d_.P_IsNotStopable = false;
    r = senden(adresse, befehl::Flag, 0, 49);
    if (r == 0) {
        d_.LoggerRingMemory = z == 1;
        r = senden(adresse, befehl::Flag, 0, 48);
        if (r < 0) return fehler(r, QStringLiteral("Konfigurationsflag 48"));
        d_.P_IsNotStopable = z == 1;
    } else if (r == kNichtAngeboten) {
        // A logger that has no choice of memory kind always records into a ring.
        d_.LoggerRingMemory = true;
        a_.InfoZeile(5, LeseText(958));
    } else {
        fehler(r, QStringLiteral("Konfigurationsflag 49 lesen"));
        if (VerbindungWeg) return false;
        ergebnis = false;
    }

    for (int i = 1; i <= d_.P_Serien; ++i) {
        QString text;
        r = BusTextBefehl(d_.Kanal[i - 1].Adresse, 1, text);
        if (r == kNichtAngeboten) {
            d_.LoggerBezeichner = false;
            d_.SetzeBezeichner(i, QString());
        } else if (r < 0) {
            return fehler(r, QStringLiteral("Bezeichner lesen"));
        } else {
            d_.LoggerBezeichner = true;
            d_.SetzeBezeichner(i, text);
        }
    }
    ZeigeLoggerName();
    a_.KennungZeigen();

    if (G.AutoRealTimeSync) {
        r = BusBefehl(adresse, befehl::UhrSetzen, 0, Jetzt() + AktuellerZeitversatz());
        if (r == 0) Warten(1);
        if (verloren(r)) return fehler(r, QString());
    }
    if (!LeseEchtzeit()) return false;
    UhrAbweichungPruefen();
    return ergebnis && !VerbindungWeg;
}

void Geraet::ZeigeLoggerName() {
    if (d_.P_DatenDatei() || d_.P_Serien <= 0 || !d_.LoggerBezeichner || !a_.Name().isEmpty()) return;
    const int n = d_.Kanal.size();
    QString name = d_.Kanal[0].Bezeichner;
    if (n == 2) name += QStringLiteral(" - ") + d_.Kanal[1].Bezeichner;
    else if (n > 2) name += QStringLiteral(" ... ") + d_.Kanal[n - 1].Bezeichner;
    d_.SetzeMyName(name);
    a_.NameZeigen(name);
}

} // namespace kv
