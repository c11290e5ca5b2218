#pragma once
// Hands logger data to diagrams: one channel into a diagram, and the diagrams following a logger
// window whose data changed or that closes.

#include "analysis/Huelle.h"

#include <QList>
#include <QString>
#include <functional>
#include <vector>

namespace kv {

class frm_Logger;
class LoggerDaten;

// The series name: "<file> - " for a file window, the channel ID, and " - <identifier>" when the
// logger uses identifiers and this one is not blank.
QString KurvenName(const LoggerDaten& d, int kanal);
// The channel's values with every value above 13056 (an error value) as a gap.
std::vector<double> KurvenWerte(const LoggerDaten& d, int kanal);
std::vector<double> KurvenZeiten(const LoggerDaten& d);
// The window's value block as diagrams share it (no copy): records, cycle and decimal places.

DatenBlock KurvenBlock(const LoggerDaten& d);

// Adds channel `kanal` of a logger window to the diagram window in slot `diagramm`. A window
// that holds no records yet (a device window not read) gives a series without data that fills
// when the window is read.
bool ZeigeDiagramm(frm_Logger& logger, int diagramm, int kanal);
// Series kind of a source a restored view named but that could not be opened (a data file gone,
// a logger not answering): `modul` numbers such sources, the series has no data and no unit
// until DiagrammQuelleGefunden hands it a window.
constexpr int kFehlendeQuelle = 2;
bool ZeigeDiagrammOhneQuelle(int diagramm, int modul, int kanal, const QString& name);
// The missing source `modul` came as logger window `logger`: its series take that window's
// channels (name, unit, values) and follow it from now on.
void DiagrammQuelleGefunden(int modul, frm_Logger& logger);
// New data in logger slot `slot`: every diagram showing it takes them; diagrams whose time axis
// is not zoomed show the whole time range again.
void DiagrammeAktualisieren(int slot);
// Logger slot `slot` closes: its series leave every diagram; a diagram left empty closes.
void DiagrammSerienEntfernen(int slot);

// Series sources besides logger windows (function windows, series kind 1): the new-diagram dialog
// lists them after the logger windows, and diagrams follow them through the calls below.
struct WeitereKurvenQuelle {
    int art = 1;                          // Kurve::art of its series
    int modul = 0;                        // the source window's slot
    QString titel;                        // the window caption
    const LoggerDaten* daten = nullptr;   // its series as one data set, named by their designations
};
std::function<QList<WeitereKurvenQuelle>()>& WeitereKurvenQuellen();
// Adds series `kanal` of such a source to the diagram window in slot `diagramm`.
bool ZeigeDiagrammReihe(const WeitereKurvenQuelle& q, int diagramm, int kanal);
// New data of a source: every diagram showing it takes them (as for a logger window).
void DiagrammeAktualisieren(int art, int modul, const LoggerDaten& d);
// Series of a source leave every diagram: all (kanal 0) or one channel, the series of the channels
// behind it moving up one; a diagram left empty closes.
void DiagrammSerienEntfernen(int art, int modul, int kanal);

} // namespace kv
