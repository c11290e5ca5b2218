#pragma once
// What saving and restoring a view share: window state and position in twips, regional number and
// date-time values, and the guard of the pause flags.

#include <QString>

class QWidget;

namespace kv {

class IniDatei;

namespace ansicht {

inline const QString kHaupt = QStringLiteral("MDI");
inline QString LoggerAbschnitt(int n) { return QStringLiteral("Logger%1").arg(n); }
inline QString DiagrammAbschnitt(int n) { return QStringLiteral("Diagramm%1").arg(n); }
inline QString FunktionsAbschnitt(int n) { return QStringLiteral("Funktion%1").arg(n); }
// A diagram series or a function source of function window section n names it "F<n>,<channel>";
// a logger window's series keeps the plain "<n>,<channel>" older views have.
inline QString FunktionsVerweis(int n, int kanal) { return QStringLiteral("F%1,%2").arg(n).arg(kanal); }

// 0 normal, 1 minimised, 2 maximised.
int Zustand(const QWidget* w);
void ZustandSetzen(QWidget* w, int zustand);
// State, then Top/Left/Width/Height in twips (all four only when `nurNormal` is false or the window is normal).
void FensterSchreiben(IniDatei& ini, const QString& abschnitt, const QWidget* w, bool nurNormal);
// Applies each of Top/Left/Width/Height that is present and not below `grenze`.
void LageSetzen(const IniDatei& ini, const QString& abschnitt, QWidget* w, int grenze);

// Numbers and date-times in the person's regional format, and back.
QString ZahlText(double x);
bool ZahlAusText(const QString& s, double& x);
QString DatumZeitWert(double serial);
bool DatumZeitAusWert(const QString& s, double& serial);

// "major.minor.revision" of the running program.
QString VersionsText();

} // namespace ansicht
} // namespace kv
