// Port texts: COM numbers, device nodes, the demo bus and simulator scenarios.

#include "Port.h"
#include "Sentrax.h"

#include <QRegularExpression>

namespace sentrax {

namespace {
// Turns port texts into a kind and a device node. PortZerlegen is the one parser, and PortGueltig
// and PortBeschreibung both go through it. PortGeraet maps a COM number to a node through a
// pattern held in a single static, which SetzeComMuster may replace.
QString& comMuster() {
    static QString m = [] {
        const QString env = qEnvironmentVariable("KORVEDAT_COM_PATTERN");
        // Read once, on first use; an environment value without %1 is ignored and the default is
        // used.
        return env.contains(u"%1") ? env : QStringLiteral("/dev/ttyS%1");
    }();
    return m;
}
} // namespace

void SetzeComMuster(const QString& muster) {
    // A pattern without %1 is ignored, so arg() keeps a place for the number.
    if (muster.contains(u"%1")) comMuster() = muster;
}

QString PortGeraet(int comNummer) {
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(comNummer);
#else
    // COM numbers count from 1 but the pattern counts from 0, so with the default COM3 becomes
    // /dev/ttyS2.
    return comMuster().arg(comNummer - 1);
#endif
}

PortAngabe PortZerlegen(const QString& port) {
    PortAngabe p;
    const QString t = port.trimmed();
    bool zahl = false;
    const int n = t.toInt(&zahl);
    if (zahl) {
        // A number outside 1..255, such as "0" or "300", stays invalid and is not tried as any
        // other form.
        if (n >= 1 && n <= 255) {
            p.art = PortArt::Com;
            p.com = n;
            p.geraet = PortGeraet(n);
        }
        return p;
    }
    if (t.compare(u"DEMO", Qt::CaseInsensitive) == 0) {
        p.art = PortArt::Demo;
        return p;
    }
    if (t.startsWith(u"SIM:", Qt::CaseInsensitive)) {
        p.geraet = t.mid(4).trimmed();
        // "SIM:" with nothing after it stays invalid.
        if (!p.geraet.isEmpty()) p.art = PortArt::Szenario;
        return p;
    }
    if (t.startsWith(u'/') && t.size() > 1) {
        p.art = PortArt::Geraet;
        p.geraet = t;
        return p;
    }
#ifdef Q_OS_WIN
    static const QRegularExpression com(QStringLiteral("^COM[1-9][0-9]{0,2}$"), QRegularExpression::CaseInsensitiveOption);
    if (com.match(t).hasMatch()) {
        p.art = PortArt::Geraet;
        p.geraet = t.toUpper();
    }
#endif
    return p;
}

bool PortGueltig(const QString& port) {
    return PortZerlegen(port).art != PortArt::Ungueltig;
}

QString PortBeschreibung(const QString& port, int sprachOffset) {
    const PortAngabe p = PortZerlegen(port);
    switch (p.art) {
    case PortArt::Com:
#ifdef Q_OS_WIN
        return p.geraet;
#else
        return QStringLiteral("COM%1 (%2)").arg(p.com).arg(p.geraet);
#endif
    case PortArt::Geraet: return p.geraet;
    case PortArt::Demo: return BibliotheksText('P', 0, sprachOffset);
    case PortArt::Szenario: return BibliotheksText('P', 1, sprachOffset) + QStringLiteral(": ") + p.geraet;
    case PortArt::Ungueltig: break;
    }
    // An invalid port is described with the caller's text as given, untrimmed.
    return BibliotheksText('P', 2, sprachOffset) + QStringLiteral(" '") + port + u'\'';
}

} // namespace sentrax
