#include "SENTRAX_Deklarationen.h"

#include "BusBibliothek.h"
#include "BusOberflaeche.h"
#include "Ladezeit.h"

#include "bus/sentrax/Sentrax.h"
#include "protocol/Status.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

#include "bus/sentrax/BusLog.h"

#include <cmath>
#include <exception>

// Trace records and connection events go to the bus category (QT_LOGGING_RULES="korvedat.bus.debug=true").

namespace kv {

QString BusMeldung;
QString LetzteVerbindung;
QString ModemInitString;
bool BusTrace = false;
qint32 Blockgroesse = 0;

BusOberflaeche& Oberflaeche() {
    static BusOberflaeche o;
    return o;
}

namespace {

QString zeitJetzt() {
    return DatumZeitText(Jetzt());
}

// A failed port becomes a lost connection; the trace keeps what the library said.
int portPruefen(int r, int adresse, int befehl) {
    if (!PortVerloren(r)) return r;
    BusProtokoll(zeitJetzt() + QStringLiteral(", a%1, c%2: port failed (%3), connection lost").arg(adresse).arg(befehl).arg(r));
    return kVerbindungVerloren;
}

bool nieWiederholen(int r) {
    return r == kNichtAngeboten || r == kWertAusserBereich || r == kAngepasst;
}

void trace(int adresse, int befehl, int r, double wertVor, double wertNach, qint32 zahlVor, qint32 zahlNach) {
    if (!BusTrace) return;
    auto wertText = [](double w) { return QStringLiteral("%1").arg(w, 9, 'f', 3, QLatin1Char('0')); };
    qCDebug(lcBus).noquote() << zeitJetzt() +
                                    QStringLiteral(" Adr %1").arg(adresse, 2, 10, QLatin1Char('0')) +
                                    QStringLiteral(" Code %1").arg(befehl, 3, 10, QLatin1Char('0')) +
                                    QStringLiteral(" ret %1").arg(r, 3, 10, QLatin1Char('0')) +
                                    QStringLiteral(" Flin ") + wertText(wertVor) + QStringLiteral(" FLout ") +
                                    wertText(wertNach) +
                                    QStringLiteral(" INTin %1 INTout %2").arg(zahlVor).arg(zahlNach);
}

void wiederholungMelden(int adresse, int befehl, int versuche, bool erfolg, int erstes, int letztes) {
    QString z = zeitJetzt() + QStringLiteral(", a%1, c%2: %3").arg(adresse).arg(befehl).arg(versuche);
    if (erfolg)
        z += QStringLiteral(" Versuche, erstes Ergebnis %1").arg(erstes);
    else
        z += QStringLiteral(" Versuche, letztes Ergebnis %1 - Versuch abgebrochen.").arg(letztes);
    BusProtokoll(z);
}

void fortschrittZeigen(const QString& titel, const QString& rest) {
    if (Oberflaeche().fortschrittZeigen) Oberflaeche().fortschrittZeigen(titel, rest);
}
void fortschrittSchliessen() {
    if (Oberflaeche().fortschrittSchliessen) Oberflaeche().fortschrittSchliessen();
}
void sanduhr(bool an) {
    if (Oberflaeche().sanduhr) Oberflaeche().sanduhr(an);
}
void menuesPruefen() {
    if (Oberflaeche().menuesPruefen) Oberflaeche().menuesPruefen();
}

QString fehlerPraefix() {
    return G.FehlerPraefix.isEmpty() ? LeseText(702) + u' ' : G.FehlerPraefix;
}

} // namespace

// ---- commands ----

int BusBefehl(int adresse, int befehl, qint16& kennung, double& wert, qint32& zahl) {
    const double wert0 = wert;
    const qint32 zahl0 = zahl;
    auto senden = [&] {
        const int r = Bibliothek().SXTransmit(adresse, befehl, kennung, wert, zahl);
        trace(adresse, befehl, r, wert0, wert, zahl0, zahl);
        return r;
    };
    int r = senden();
    // A direct line is reliable enough that a failure means what it says; only a telephone line
    // gets second chances. Refusals and range answers would come back the same every time, and
    // a port that failed does not come back by asking again.
    if (r >= 0 || !G.FernverbindungOffen || nieWiederholen(r) || PortVerloren(r))
        return portPruefen(r, adresse, befehl);
    const int erstes = r;
    int versuch = 1;
    while (versuch < 3) {
        ++versuch;
        wert = wert0;
        zahl = zahl0;
        r = senden();
        // Any answer that is not an error ends the repetition: sending a write again after it was
        // taken would only repeat its effect.
        if (r >= 0 || nieWiederholen(r) || PortVerloren(r)) break;
    }
    wiederholungMelden(adresse, befehl, versuch, r >= 0 || nieWiederholen(r), erstes, r);
    return portPruefen(r, adresse, befehl);
}

int BusBefehl(int adresse, int befehl, qint32 zahl, double wert) {
    qint16 kennung = 0;
    return BusBefehl(adresse, befehl, kennung, wert, zahl);
}

int BusTextBefehl(int adresse, int modus, qint16& kennung, QString& text, qint16& zusatz) {
    const QString kopie = text;
    QString puffer = modus == 2 ? BytesZuText(kopie) : QString();
    int r = Bibliothek().SXTransmitString(adresse, modus, kennung, puffer, zusatz);
    if (r < 0 && G.FernverbindungOffen && r != kNichtAngeboten && !PortVerloren(r)) {
        const int erstes = r;
        int wiederholung = 0;
        while (wiederholung < 3) {
            ++wiederholung;
            text = kopie;
            puffer = modus == 2 ? BytesZuText(kopie) : QString();
            r = Bibliothek().SXTransmitString(adresse, modus, kennung, puffer, zusatz);
            if (r == 0 || PortVerloren(r)) break;
        }
        wiederholungMelden(adresse, modus, wiederholung, r == 0, erstes, r);
    }
    text = BytesZuText(puffer);
    return portPruefen(r, adresse, modus);
}

int BusBlockBefehl(int adresse, int befehl, qint16& kennung, std::span<double> werte, qint32& zahl) {
    return portPruefen(sentrax::SXTransmit(adresse, befehl, kennung, werte, zahl), adresse, befehl);
}

bool PortVerloren(int code) {
    return code == sentrax::PortSchreiben || code == sentrax::PortLesen;
}

int BusTextBefehl(int adresse, int modus, QString& text) {
    qint16 kennung = 0, zusatz = 0;
    return BusTextBefehl(adresse, modus, kennung, text, zusatz);
}

// ---- texts ----

QString BusFehlertext(int code) {
    return fehlerPraefix() + QString::number(code) + QStringLiteral(": ") +
           sentrax::GetErrorMessageRet(code + BusSprachOffset());
}

QString BusStatusText(qint32 status, bool& warnung, bool& fehler) {
    QString text;
    for (int bit = 0; bit < 16; ++bit)
        if (status & (1 << bit)) text = sentrax::GetStatusMessage(bit + BusSprachOffset());
    fehler = (status & 0x8000) != 0;
    warnung = (status & ~qint32(0x8000)) > 3;
    return text;
}

QString MesswertFehlertext(double wert) {
    // The data keep a device error as 16352 + k; the library knows it as 100000000 + k.
    return sentrax::GetErrorMessageFL(wert + 100000000.0 - 16352.0 + BusSprachOffset());
}

QString EinheitText(int code) {
    return sentrax::GetUnit(code + BusSprachOffset());
}
QString MessartText(int code) {
    return sentrax::GetMeasurement(code + BusSprachOffset());
}
QString GeraetetypText(qint32 id) {
    // The library gives type texts in the language of the last text asked for; asking one text in
    // the program's language first makes the type follow it.
    sentrax::GetStatusMessage(0 + BusSprachOffset());
    return sentrax::GetType(quint32(id));
}

QString LadezeitText(qint32 n) {
    if (n <= 0) return QStringLiteral("-");
    return SekundenText(qint32(std::lround(LadezeitSekunden(n))));
}

int BusVersion() {
    return Bibliothek().GetVersionNumber();
}

QString BusDllVersion() {
    const int v = BusVersion();
    return QStringLiteral("DLL-Version ") + QString::number((v >> 8) & 0xFF, 16).toUpper() + u'.' +
           QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

bool Kollisionsfehler(int code) {
    return code == -26 || code == -25 || code == -24 || code == -14;
}

// ---- connections ----

QString PortAnzeige(const QString& port) {
    bool zahl = false;
    const int n = port.toInt(&zahl);
    return zahl && n > 0 ? QStringLiteral("COM") + QString::number(n) : port;
}

int SchnittstelleOeffnen(const QString& port, int umsetzer) {
    if (G.SchnittstelleBelegt) return 0;
    G.SchnittstelleBelegt = true;
    fortschrittZeigen(LeseText(267) + PortAnzeige(port), QString());
    const int r = Bibliothek().SXOpenCom(port, 4800, umsetzer);
    if (r < 0) {
        fortschrittSchliessen();
        QString text = LeseText(718) + QStringLiteral(": ") + BusFehlertext(r);
        if (r == -3 || r == -2)
            text += QStringLiteral("\n\n") + LeseText(751) + u'\n' + LeseText(761) + u'\n' + LeseText(762);
        G.SchnittstelleBelegt = false;
        G.SchnittstellenText.clear();
        Meldung(text, MB_ICONWARNING, Produktname());
        menuesPruefen();
        return r;
    }
    G.SchnittstellenText = PortAnzeige(port);
    if (umsetzer == 0)
        G.SchnittstellenText += QStringLiteral(" (SX2000)");
    else if (umsetzer == 1)
        G.SchnittstellenText += QStringLiteral(" (SX3000)");
    else if (umsetzer == 6)
        UmsetzerWecken();
    fortschrittSchliessen();
    menuesPruefen();
    return r;
}

int UmsetzerWecken() {
    // The battery converter sleeps; presence checks wake it. A second is plenty on a direct line;
    // over a telephone line each check takes a round trip (and its repetitions), so allow more. The
    // count of checks bounds the loop should the clock stand still.
    const qint64 grenzeMs = G.FernverbindungOffen ? 5000 : 1000;
    const qint64 beginn = TickMs();
    int w = 0;
    for (int versuch = 1; versuch <= 2000; ++versuch) {
        w = BusBefehl(255, 14, -1);
        if (w == 0 || Kollisionsfehler(w) || TickMs() - beginn >= grenzeMs) break;
    }
    return w;
}

int VerbindungOeffnen(const QString& port, int umsetzer, QString& rufnummer, const QString& name,
                      bool autoTrennen, int minuten) {
    int schritt = 0; // shown in the title of an unexpected failure, to tell where it happened
    int ergebnis = 0;
    auto warnen = [] { Meldung(BusMeldung, MB_ICONWARNING, Produktname()); };
    try {
        fortschrittZeigen(LeseText(264) + name, LeseText(270));
        sanduhr(true);
        G.VerbindungsName.clear();
        QString puffer;
        int init = 0;
        if (!ModemInitString.trimmed().isEmpty()) {
            puffer = ModemInitString;
            init = Bibliothek().SXModemInitString(port, puffer);
        }
        if (init == kModemInitAbgelehnt) {
            BusMeldung = BusFehlertext(init) + u'\r' + BytesZuText(puffer);
            fortschrittSchliessen();
            warnen();
            // Giving up must also let go of the port the init string was sent through, or no
            // other program (and no later attempt of ours) could use it.
            SchnittstelleSchliessen();
            ergebnis = init;
        } else {
            if (init < 0) {
                BusMeldung = LeseText(706) + u'\r' + BusFehlertext(init) + u'\r' + BytesZuText(puffer);
                warnen();
            }
            rufnummer = QStringLiteral("ATDT") + rufnummer;
            puffer = rufnummer;
            G.VerbindungsBeginn = Jetzt();
            int r = Bibliothek().SXModemOpenCom(port, umsetzer, puffer);
            G.VerbindungsName = name;
            G.VerbindungsBeginn = Jetzt() - 3.0 / 86400.0;
            BusMeldung = BytesZuText(puffer);
            G.AutoTrennen = autoTrennen;
            G.AutoTrennenSekunden = qint32(minuten) * 60;
            if (r >= 0 || r == kPasswortVerlangt) {
                if (r == kPasswortVerlangt) {
                    schritt = 10;
                    if (Oberflaeche().fortschrittVerbergen) Oberflaeche().fortschrittVerbergen();
                    if (Oberflaeche().piepen) Oberflaeche().piepen();
                    sanduhr(false);
                    const bool angemeldet =
                        Oberflaeche().passwortAbfragen && Oberflaeche().passwortAbfragen(name);
                    schritt = 20;
                    if (!angemeldet) {
                        SchnittstelleSchliessen();
                        fortschrittSchliessen();
                        return kPasswortVerlangt;
                    }
                    sanduhr(true);
                    r = 0;
                }
                schritt = 30;
                G.LetzteAktivitaet = Jetzt();
                qint16 k = 0;
                double w = 0;
                qint32 z = 0;
                Bibliothek().SXTransmit(1, 0, k, w, z); // wakes the far converter; its answer does not matter
                schritt = 40;
                BusProtokoll(QStringLiteral("OpenRemote ") + zeitJetzt() + QStringLiteral(": ") + rufnummer +
                             QStringLiteral(": ") + QString::number(init) + QStringLiteral(" - ") +
                             BusMeldung);
                schritt = 50;
                LetzteVerbindung = LeseText(1305) + u' ' + BusMeldung;
                G.SchnittstellenText = PortAnzeige(port);
                G.FernverbindungOffen = true;
                G.SchnittstelleBelegt = true;
                // A battery converter at the far end sleeps just like one on a direct line.
                if (umsetzer == 6) UmsetzerWecken();
                schritt = 60;
                ergebnis = r;
                menuesPruefen();
                schritt = 70;
            } else {
                LetzteVerbindung = LeseText(1305) + u' ' + BusMeldung;
                BusMeldung = BusFehlertext(r) + u'\n' + BusMeldung;
                fortschrittSchliessen();
                warnen();
                SchnittstelleSchliessen();
                ergebnis = r;
            }
        }
    } catch (const std::exception& ex) {
        BusMeldung = QStringLiteral("Error 0: ") + QString::fromLocal8Bit(ex.what());
        sanduhr(false);
        fortschrittSchliessen();
        Meldung(BusMeldung, MB_ICONCRITICAL, QStringLiteral("Password %1").arg(schritt));
        return -1;
    }
    sanduhr(false);
    fortschrittSchliessen();
    return ergebnis;
}

void SchnittstelleSchliessen() {
    // Each step runs whatever happened in the one before, so the program never believes a
    // connection is open that is not.
    if (G.FernverbindungOffen) BusProtokoll(QStringLiteral("CloseCOM ") + zeitJetzt());
    G.FernverbindungOffen = false;
    G.SchnittstelleBelegt = false;
    Bibliothek().SXCloseCom();
    G.SchnittstellenText.clear();
    menuesPruefen();
}

void VerbindungTrennen() {
    if (G.FernverbindungOffen) {
        sanduhr(true);
        const int r = Bibliothek().SXModemCheckLine();
        sanduhr(false);
        if (r == 0 && Meldung(LeseText(733), MB_YESNO + MB_ICONQUESTION, Produktname()) == ID_NO) {
            G.SchnittstelleBelegt = true;
            return;
        }
    }
    SchnittstelleSchliessen();
}

// ---- helpers ----

void BusProtokoll(const QString& zeile) {
    qCDebug(lcBus).noquote() << zeile;
}

QString BytesZuText(const QByteArray& puffer) {
    qsizetype n = puffer.indexOf('\0');
    if (n < 0) n = puffer.size();
    return QString::fromLatin1(puffer.left(qMin<qsizetype>(n, 255)));
}

QString BytesZuText(const QString& puffer) {
    qsizetype n = puffer.indexOf(QChar(0));
    if (n < 0) n = puffer.size();
    return puffer.left(qMin<qsizetype>(n, 255));
}

} // namespace kv
