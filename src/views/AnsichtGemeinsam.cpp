/*
 * Helpers shared by saving and restoring a view: the window state as a code, a window's place and
 * size in twips, numbers in the regional decimal format, date-times split at the first blank, and
 * the program version. FensterSchreiben and LageSetzen use the same four keys, so what one writes
 * the other reads back.
 */
#include "AnsichtGemeinsam.h"

#include "IniDatei.h"
#include "shell/core/Zeit.h"
#include "shell/ui/NormaleLage.h"
#include "shell/ui/Twips.h"

#include <QCoreApplication>
#include <QWidget>
#include <cmath>

namespace kv::ansicht {

int Zustand(const QWidget* w) {
    // Minimised is tested first, so a window that reports both states gives 1.
    if (w->isMinimized()) return 1;
    if (w->isMaximized()) return 2;
    return 0;
}

void ZustandSetzen(QWidget* w, int zustand) {
    switch (zustand) {
    case 1: w->showMinimized(); break;
    case 2: w->showMaximized(); break;
    default: w->showNormal(); break;
    }
}

void FensterSchreiben(IniDatei& ini, const QString& abschnitt, const QWidget* w, bool nurNormal) {
    const int z = Zustand(w);
    ini.setzen(abschnitt, QStringLiteral("State"), z);
    // With nurNormal set, a minimised or maximised window writes its state but no geometry keys.
    if (nurNormal && z != 0) return;
    // A minimised or maximised child keeps the geometry it had when normal; that is what comes back.
    const QRect g = NormaleLage(w);
    ini.setzen(abschnitt, QStringLiteral("Top"), qRound64(PixelZuTwipsY(g.y())));
    ini.setzen(abschnitt, QStringLiteral("Left"), qRound64(PixelZuTwipsX(g.x())));
    ini.setzen(abschnitt, QStringLiteral("Width"), qRound64(PixelZuTwipsX(g.width())));
    ini.setzen(abschnitt, QStringLiteral("Height"), qRound64(PixelZuTwipsY(g.height())));
}

void LageSetzen(const IniDatei& ini, const QString& abschnitt, QWidget* w, int grenze) {
    // A missing key reads as INT_MIN, which falls below grenze and is skipped; with grenze -9998 a
    // stored -32000 is skipped too.
    constexpr int fehlt = INT_MIN;
    const int top = ini.zahl(abschnitt, QStringLiteral("Top"), fehlt);
    const int left = ini.zahl(abschnitt, QStringLiteral("Left"), fehlt);
    const int width = ini.zahl(abschnitt, QStringLiteral("Width"), fehlt);
    const int height = ini.zahl(abschnitt, QStringLiteral("Height"), fehlt);
    QRect g = w->geometry();
    // Moving keeps the current size and resizing keeps the left and top edges, so each key takes
    // effect on its own.
    if (left >= grenze) g.moveLeft(TwipsZuPixelX(left));
    if (top >= grenze) g.moveTop(TwipsZuPixelY(top));
    // A size of nothing (or less) would make the window unreachable; such values are not applied.
    if (width >= grenze && width > 0) g.setWidth(TwipsZuPixelX(width));
    if (height >= grenze && height > 0) g.setHeight(TwipsZuPixelY(height));
    w->setGeometry(g);
}

QString ZahlText(double x) {
    QString s = QString::number(x, 'g', 15);
    // With a comma as the separator, 2.5 becomes "2,5"; up to 15 significant digits are kept.
    if (Region().Dezimaltrenner != QStringLiteral(".")) s.replace(u'.', Region().Dezimaltrenner);
    return s;
}

bool ZahlAusText(const QString& s, double& x) {
    QString t = s.trimmed();
    if (!Region().Dezimaltrenner.isEmpty()) t.replace(Region().Dezimaltrenner, QStringLiteral("."));
    bool ok = false;
    x = t.toDouble(&ok);
    return ok && std::isfinite(x);
}

QString DatumZeitWert(double serial) { return DatumZeitText(serial); }

bool DatumZeitAusWert(const QString& s, double& serial) {
    const QString t = s.trimmed();
    const int blank = t.indexOf(u' ');
    double tag = 0, bruch = 0;
    // Midnight may be written as the date alone (older programs drop a zero time).
    if (blank < 0) {
        if (!DatumAusText(t, tag)) return false;
        serial = tag;
        return true;
    }
    // The date is the text before the first blank and the time is the rest; a date value of 45000
    // and a time part of 0.25 give 45000.25.
    if (blank == 0 || !DatumAusText(t.left(blank), tag) || !ZeitAusText(t.mid(blank + 1).trimmed(), bruch)) return false;
    serial = tag + bruch;
    return true;
}

QString VersionsText() {
    const QStringList v = QCoreApplication::applicationVersion().split(u'.');
    // Missing or non-numeric parts count as 0, so "7.13" gives "7.13.0", and any parts after the
    // third are dropped.
    return QStringLiteral("%1.%2.%3").arg(v.value(0).toInt()).arg(v.value(1).toInt()).arg(v.value(2).toInt());
}

} // namespace kv::ansicht
