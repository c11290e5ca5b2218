#pragma once
// Shared by the data commands of korvedat-cli: loading a data file the way the program opens it
// (without windows and without touching the recent files), and option parsing.

#include "data/Export.h"
#include "data/LoggerDaten.h"

#include <QString>
#include <QStringList>

namespace kvcli {

// Loads one data file: not found, unknown format, damaged data all give their message on stderr
// and false.
bool DatenDateiLaden(const QString& pfad, kv::LoggerDaten& d);


// The caption a file window shows for this path (its full path).
QString FensterTitelFuer(const QString& pfad);

// Splits "--name value" options and "--name" switches from the file arguments. Unknown options and
// missing values are reported on stderr; ok is false then.
struct Aufruf {
    QStringList dateien;
    QList<QPair<QString, QString>> optionen;
    bool hilfe = false;
    bool ok = true;
    QString wert(const QString& name) const;
    bool hat(const QString& name) const;
};
Aufruf AufrufZerlegen(const QStringList& args, const QStringList& bekannteOptionen,
                      const QStringList& schalter = {});

// The export format: the stored export settings, overridden by the options --divider, --decimal,
// --eol, --date and --no-bom where they are given. A bad value is reported on stderr (false).
bool ExportFormatAusOptionen(const Aufruf& a, kv::ExportFormat& format);
// The export options in the form AufrufZerlegen takes them.
QStringList ExportOptionen();
QStringList ExportSchalter();

// The options --from and --to as logger times (0 where not given; a bare date as --to means the
// whole of that day). A value that cannot be read is reported on stderr (false).
bool ZeitraumAusOptionen(const Aufruf& a, double& von, double& bis);

// Prints the synopsis and help of the named command to stdout (as "korvedat-cli help NAME").
void BefehlsHilfe(const char* name);

} // namespace kvcli
