/*
 * Classifies and normalises port texts and checks a connection record against fixed limits.
 * VerbindungPruefen reports only the first problem, in a fixed order: empty name, duplicate name,
 * port, converter, delay, then the dial-up fields. It expects a record that
 * VerbindungNormalisieren has already trimmed.
 */
#include "bus/verbindungen/Verbindung.h"

namespace kv {

namespace {

// Only ASCII digits count, and an empty text is not a number.
bool nurZiffern(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

} // namespace

PortArt PortArtVon(const QString& port) {
    // A digit text outside 1..255 is refused rather than read as anything else: "0" and "256" are
    // invalid, and "1234567" gives ComNummer 0 and is refused as well.
    if (nurZiffern(port)) {
        const int n = ComNummer(port);
        return n >= kMinCom && n <= kMaxCom ? PortArt::ComNummer : PortArt::Ungueltig;
    }
    if (port == kDemoPort) return PortArt::Demo;
    // "SIM:" alone or followed only by blanks names no file and is refused.
    if (port.startsWith(kSimPraefix))
        return port.size() > kSimPraefix.size() && !port.mid(kSimPraefix.size()).trimmed().isEmpty()
                   ? PortArt::Simulator
                   : PortArt::Ungueltig;
    // A device node: an absolute path below the root, without blanks at its ends.
    if (port.startsWith(u'/') && port.size() > 1 && port.trimmed() == port && !port.endsWith(u'/'))
        return PortArt::Geraetedatei;
    return PortArt::Ungueltig;
}

int ComNummer(const QString& port) {
    // At most six digits keeps toInt within int range; a longer text gives 0.
    if (!nurZiffern(port) || port.size() > 6) return 0;
    return port.toInt();
}

QString PortNormalisieren(const QString& port) {
    const QString t = port.trimmed();
    // Leading zeros go ("003" becomes "3"); a digit text longer than six is left as typed for the
    // check to refuse.
    if (nurZiffern(t) && t.size() <= 6) return QString::number(t.toInt());
    if (t.compare(kDemoPort, Qt::CaseInsensitive) == 0) return kDemoPort;
    // The prefix takes its stored spelling and the path is trimmed: "sim: /x" becomes "SIM:/x".
    if (t.startsWith(kSimPraefix, Qt::CaseInsensitive))
        return kSimPraefix + t.mid(kSimPraefix.size()).trimmed();
    return t;
}

QList<int> BekannteUmsetzer() {
    return {UmsetzerSX2000, UmsetzerSX3000, UmsetzerSXW2, UmsetzerEinzellogger};
}

bool UmsetzerBekannt(int typ) {
    return BekannteUmsetzer().contains(typ);
}

bool NamenGleich(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

VerbindungsFehler VerbindungPruefen(const Verbindung& v, const QStringList& andereNamen) {
    if (v.Name.trimmed().isEmpty()) return VerbindungsFehler::NameLeer;
    // NamenGleich does not trim, so the record's name must already be trimmed for " Lab" to clash
    // with "lab".
    for (const QString& n : andereNamen)
        if (NamenGleich(n, v.Name)) return VerbindungsFehler::NameDoppelt;
    if (PortArtVon(v.Port) == PortArt::Ungueltig) return VerbindungsFehler::PortUngueltig;
    // The type is a 16-bit number on the bus side; unknown ones are kept, impossible ones refused.
    if (v.Umsetzer < 0 || v.Umsetzer > 32767) return VerbindungsFehler::UmsetzerUngueltig;
    if (v.Zusatzverzoegerung < 0 || v.Zusatzverzoegerung > kMaxZusatzverzoegerung)
        return VerbindungsFehler::VerzoegerungUngueltig;
    // Dial-up fields are checked only for a modem, and the minutes only when automatic
    // disconnecting is on.
    if (v.IstModem) {
        if (v.Rufnummer.trimmed().isEmpty()) return VerbindungsFehler::RufnummerFehlt;
        if (v.AutomatischTrennen && (v.TrennMinuten < kMinTrennMinuten || v.TrennMinuten > kMaxTrennMinuten))
            return VerbindungsFehler::MinutenUngueltig;
    }
    return VerbindungsFehler::Keiner;
}

Verbindung VerbindungNormalisieren(Verbindung v) {
    v.Name = v.Name.trimmed();
    v.Port = PortNormalisieren(v.Port);
    v.InitString = v.InitString.trimmed();
    v.Rufnummer = v.Rufnummer.trimmed();
    return v;
}

} // namespace kv
