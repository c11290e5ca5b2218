#pragma once
// Paper formats by their numeric paper code (the code the settings store keeps: 9 = A4), and the
// formats a printer offers. Printing into a PDF file offers every format of the table.

#include <QList>
#include <QPageSize>
#include <QString>

class QPrinterInfo;

namespace kv {

constexpr int PapierA4 = 9;

struct Papierformat {
    int code = 0;
    QPageSize groesse;
    QString name;
};

// The formats with a known paper code; a printer's formats without one are not offered.
QList<Papierformat> AllePapierformate();
QList<Papierformat> PapierformateDesDruckers(const QPrinterInfo& drucker);
// The paper code of a page size, 0 when the table has none.
int PapierCode(const QPageSize& groesse);
// Index of code in the list; when missing A4, when that is missing too the first entry (-1: empty).
int PapierIndex(const QList<Papierformat>& liste, int code);

} // namespace kv
