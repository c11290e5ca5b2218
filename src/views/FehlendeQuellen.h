#pragma once
// Logger windows a restored view named but could not open (its data file gone, its logger not
// answering, its section unreadable otherwise). The diagrams and function windows of the view keep
// their series and sources over them; a view saved meanwhile writes their sections back as they
// were, and when the window comes after all (the file opened, the logger connected and read), the
// series and functions take it.

#include <QList>
#include <QString>
#include <utility>

namespace kv {

class frm_Logger;

namespace ansicht {

struct FehlendeQuelle {
    int nummer = 0;                                 // from 1, as series and sources name it
    QList<std::pair<QString, QString>> schluessel;  // the view's section as read
    QString pfad;                                   // data file window: the file
    QString verbindung;                             // device window: the connection and address
    int adresse = -1;
    QString name;                                   // how series and sources call it
};

// The missing sources of the view opened last (emptied when the next one is opened).
QList<FehlendeQuelle>& FehlendeQuellen();
const FehlendeQuelle* FehlendeQuelleNr(int nummer);
// How a series of a missing source is named: the source, then its channel.
QString FehlendeKurveName(const FehlendeQuelle& q, int kanal);
// Whether logger window `f` is the missing source `q`.
bool IstQuelle(const FehlendeQuelle& q, const frm_Logger& f);
// Hands every missing source that has come as an open logger window to the series and functions
// naming it; from then on they follow that window.
void FehlendeQuellenSuchen();
// Looks for the missing sources whenever a window of the main window is activated.
void FehlendeQuellenBeobachten();
// ... and whenever a logger window has read data.
void FehlendeQuellenVerdrahten();

} // namespace ansicht
} // namespace kv
