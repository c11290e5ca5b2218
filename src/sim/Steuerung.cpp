/*
 * Parses one control line and applies it to the simulated bus. The clock is moved directly, while
 * restart, clear and clock reach a logger through its own commands 227 and 234 on channel 0. A
 * logger is found by the bus address of its first channel.
 */
#include "Steuerung.h"

#include "Bus.h"

#include <QStringList>

namespace sim {

namespace {

// Null when the text is no number or no module at that address is a logger's first channel.
Logger* loggerAn(const Bus& bus, const QString& text) {
    bool ok = false;
    const int adresse = text.toInt(&ok);
    if (!ok) return nullptr;
    for (const BusModul& m : bus.module)
        if (m.adresse == adresse && m.logger && m.kanal == 0) return m.logger;
    return nullptr;
}

// The logger's own commands, so a restart is what the program's start and clear would do.
bool steuern(Logger& l, int aktion) { return l.befehl(0, 227, 0, 0, aktion).status >= 0; }

} // namespace

QString Steuern(Bus& bus, const QString& zeile) {
    // Words are split on any run of whitespace; the first names the control.
    const QStringList t = zeile.simplified().split(u' ', Qt::SkipEmptyParts);
    const QString was = t.value(0);
    if (was == u"advance" && t.size() == 2) {
        bool ok = false;
        const double s = t[1].toDouble(&ok);
        if (!ok || s < 0) return QStringLiteral("advance needs a number of seconds, not %1").arg(t[1]);
        if (!bus.uhr.simuliert()) return QStringLiteral("the clock is not simulated");
        bus.uhr.vorstellen(s);
        return {};
    }
    if ((was == u"restart" || was == u"clear") && t.size() == 2) {
        Logger* l = loggerAn(bus, t[1]);
        if (!l) return QStringLiteral("no logger at address %1").arg(t[1]);
        // Only a logger that is not stopped is stopped first.
        if (l->zustand != 0 && !steuern(*l, 0)) return QStringLiteral("the logger does not stop");
        if (was == u"clear" && !steuern(*l, 7)) return QStringLiteral("the logger does not clear its memory");
        // A start with 0 minutes begins at once, or at a start time set by command 232.
        if (!steuern(*l, 6)) return QStringLiteral("the logger does not start");
        return {};
    }
    if (was == u"clock" && t.size() == 3) {
        Logger* l = loggerAn(bus, t[1]);
        if (!l) return QStringLiteral("no logger at address %1").arg(t[1]);
        bool ok = false;
        const double s = t[2].toDouble(&ok);
        if (!ok) return QStringLiteral("clock needs a number of seconds, not %1").arg(t[2]);
        // The new time is sent in days; any negative status is reported as a missing clock.
        if (l->befehl(0, 234, 0, (l->jetzt() + s) / kSekundenProTag, 0).status < 0)
            return QStringLiteral("the logger has no clock");
        return {};
    }
    return QStringLiteral("unknown control '%1' (advance S | restart ADDR | clear ADDR | clock ADDR S)").arg(zeile.trimmed());
}

} // namespace sim
