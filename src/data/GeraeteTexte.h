#pragma once
// Texts that belong to the bus library (unit, measuring kind, device type, device error texts).
// The data library must not depend on the bus layer, so it asks through this seam; the program
// installs the bus library's tables at start, tests install fixed tables.

#include <QString>
#include <memory>

namespace kv {

class GeraeteTextQuelle {
public:
    virtual ~GeraeteTextQuelle() = default;
    // Unit text of a unit code in the current language; "?" when the code is unknown.
    virtual QString EinheitText(int code) const;
    // Unit text in a given language (bus text offset 0 German, 4096 English, ...); used to find the
    // code of a unit stored as text in legacy files.
    virtual QString EinheitTextIn(int code, int busSprachOffset) const;
    // Measuring-kind text; "?" when unknown (the caller maps -38 to "---" itself).
    virtual QString MessartText(int code) const;
    // Device type name for a logger ID; empty when unknown.
    virtual QString LoggerTypText(qint32 id) const;
    // Error text for device error code k (a stored value of 16352 + k).
    virtual QString FehlerText(int k) const;
};

// A logger type name to show: in the current language from the logger's ID, so that names stored
// while another language was chosen (the loggers of the last search, the archive) read as the rest
// of the program; the stored name only where the ID names no known type.
QString LoggerTypAnzeige(qint32 id, const QString& gespeichert);

// The installed source; never null (a default answering "?" is there from the start).
const GeraeteTextQuelle& GeraeteTexte();
std::shared_ptr<GeraeteTextQuelle> SetzeGeraeteTextQuelle(std::shared_ptr<GeraeteTextQuelle> q);

} // namespace kv
