/*
 * Maps numeric paper codes to Qt page sizes through one fixed table, and builds the lists the
 * print dialog offers from it. One list holds every format in the table; the other holds those of
 * a printer's supported sizes that the table knows, each code once. PapierIndex then picks the
 * entry for a stored code, falling back to A4 and then to the first entry.
 */
#include "Papier.h"

#include <QPrinterInfo>

namespace kv {

namespace {
struct Eintrag {
    int code;
    QPageSize::PageSizeId id;
};
// Codes as the stored settings have always used them.
constexpr Eintrag kTabelle[] = {
    {1, QPageSize::Letter},   {5, QPageSize::Legal},    {7, QPageSize::Executive}, {8, QPageSize::A3},
    {9, QPageSize::A4},       {11, QPageSize::A5},      {12, QPageSize::JisB4},    {13, QPageSize::JisB5},
    {20, QPageSize::Comm10E}, {27, QPageSize::DLE},     {28, QPageSize::C5E},      {70, QPageSize::A6},
};
} // namespace

QList<Papierformat> AllePapierformate() {
    QList<Papierformat> l;
    for (const Eintrag& e : kTabelle) {
        QPageSize g(e.id);
        l.append({e.code, g, g.name()});
    }
    return l;
}

int PapierCode(const QPageSize& groesse) {
    for (const Eintrag& e : kTabelle)
        if (groesse.id() == e.id) return e.code;
    return 0;
}

QList<Papierformat> PapierformateDesDruckers(const QPrinterInfo& drucker) {
    QList<Papierformat> l;
    // When several of the printer's sizes map to the same code, only the first is kept; a size
    // with code 0 is dropped.
    for (const QPageSize& g : drucker.supportedPageSizes()) {
        const int c = PapierCode(g);
        bool doppelt = false;
        for (const Papierformat& p : l) doppelt = doppelt || p.code == c;
        if (c != 0 && !doppelt) l.append({c, g, g.name()});
    }
    return l;
}

int PapierIndex(const QList<Papierformat>& liste, int code) {
    for (int i = 0; i < liste.size(); ++i)
        if (liste[i].code == code) return i;
    for (int i = 0; i < liste.size(); ++i)
        if (liste[i].code == PapierA4) return i;
    return liste.isEmpty() ? -1 : 0;
}

} // namespace kv
