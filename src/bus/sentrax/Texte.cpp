// The library's four-language texts: result codes, device errors, status bits, units, measuring
// types, device types. Callers add the language offset to the code, as they always have.

#include "Port.h"
#include "Sentrax.h"

#include <QFile>
#include <QHash>
#include <QStringList>
#include <cmath>

// Loads one table of four-language texts from a Qt resource on first use and answers lookups by
// kind and code. Each Get function splits its argument into a code and a language offset with
// zerlegen, records the offset for GetType, and reads the matching column. Unknown codes give a
// numbered fallback, "?", or an empty text.
static void initSentraxResource() { Q_INIT_RESOURCE(sentrax); }

namespace sentrax {

namespace {

struct Tabelle {
    // key: kind << 24 | (code & 0xFFFFFF); value: the four languages
    QHash<quint32, QStringList> texte;
};

// Codes are masked to 24 bits on insert and on lookup alike, so a negative code such as -23 still
// finds its row.
quint32 schluessel(char art, int code) { return (quint32(quint8(art)) << 24) | (quint32(code) & 0xFFFFFF); }

const Tabelle& tabelle() {
    static const Tabelle t = [] {
        initSentraxResource();
        Tabelle t;
        QFile f(QStringLiteral(":/sentrax/sentrax_texte.tsv"));
        // If the resource is missing, the table stays empty and every lookup falls back.
        if (!f.open(QIODevice::ReadOnly)) return t;
        for (const QByteArray& roh : f.readAll().split('\n')) {
            const QString zeile = QString::fromUtf8(roh);
            if (zeile.isEmpty() || zeile.startsWith(u'#')) continue;
            const QStringList s = zeile.split(u'\t');
            // A row needs exactly six tab-separated fields: a one-letter kind, the code, and the
            // four languages.
            if (s.size() != 6 || s[0].size() != 1) continue;
            int code = 0;
            // Device-type codes are hexadecimal. Codes written with a leading B get 0x1000 added,
            // the form GetType's second lookup uses.
            if (s[0] == u"T" && s[1].startsWith(u'B')) code = 0x1000 | s[1].mid(1).toInt(nullptr, 16);
            else if (s[0] == u"T") code = s[1].toInt(nullptr, 16);
            else code = s[1].toInt();
            t.texte.insert(schluessel(s[0][0].toLatin1(), code), s.mid(2));
        }
        return t;
    }();
    return t;
}

// Any offset other than 0, 8192 or 16384, including 4096, picks the English column.
int spalte(int sprachOffset) {
    switch (sprachOffset) {
    case 0: return 0;
    case 8192: return 2;
    case 16384: return 3;
    default: return 1;
    }
}

int& letzterOffset() {
    static int o = 4096;
    return o;
}

// Splits code + offset into the two again. Codes lie within -2048..2047 around each block.
void zerlegen(int mitSprache, int& code, int& offset) {
    // Checked from the highest block down. For example, 4101 is below 14336 and 6144 but not below
    // 2048, so it splits into offset 4096 and code 5; 4073 splits into 4096 and -23.
    static const int bloecke[] = {16384, 8192, 4096, 0};
    for (int b : bloecke)
        if (mitSprache >= b - 2048) {
            offset = b;
            code = mitSprache - b;
            return;
        }
    // Anything below -2048 becomes a code in the German block.
    offset = 0;
    code = mitSprache;
}

QString fehlerZahl(int code, int offset) {
    return BibliotheksText('P', 3, offset) + u' ' + QString::number(code);
}

} // namespace

QString BibliotheksText(char art, int code, int sprachOffset, bool* gefunden) {
    const auto it = tabelle().texte.constFind(schluessel(art, code));
    if (gefunden) *gefunden = it != tabelle().texte.cend();
    if (it == tabelle().texte.cend()) return {};
    return it->value(spalte(sprachOffset));
}

int LetzterSprachOffset() { return letzterOffset(); }

QString GetErrorMessageRet(int codeMitSprache) {
    int code, offset;
    zerlegen(codeMitSprache, code, offset);
    letzterOffset() = offset;
    bool da = false;
    const QString t = BibliotheksText('F', code, offset, &da);
    return da ? t : fehlerZahl(code, offset);
}

QString GetErrorMessageFL(double wertMitSprache) {
    // For example, 100004099 leaves 4099, which splits into offset 4096 and code 3. A value out of
    // range is printed as a plain number in English.
    const double rest = wertMitSprache - 100000000.0;
    if (!std::isfinite(rest) || rest < -2048 || rest > 16384 + 4096) return fehlerZahl(int(std::lround(wertMitSprache)), 4096);
    int k, offset;
    zerlegen(int(std::lround(rest)), k, offset);
    letzterOffset() = offset;
    bool da = false;
    const QString t = BibliotheksText('W', k, offset, &da);
    return da ? t : fehlerZahl(k, offset);
}

QString GetStatusMessage(int bitMitSprache) {
    int bit, offset;
    zerlegen(bitMitSprache, bit, offset);
    letzterOffset() = offset;
    return BibliotheksText('S', bit, offset);
}

QString GetUnit(int codeMitSprache) {
    int code, offset;
    zerlegen(codeMitSprache, code, offset);
    letzterOffset() = offset;
    bool da = false;
    const QString t = BibliotheksText('E', code, offset, &da);
    return da ? t : QStringLiteral("?");
}

QString GetMeasurement(int codeMitSprache) {
    int code, offset;
    zerlegen(codeMitSprache, code, offset);
    letzterOffset() = offset;
    bool da = false;
    const QString t = BibliotheksText('M', code, offset, &da);
    return da ? t : QStringLiteral("?");
}

QString GetType(quint32 id) {
    // The family is the id's top 12 bits. If no row exists for it, its low byte is looked up among
    // the B rows.
    const int familie = int(id >> 20);
    bool da = false;
    QString t = BibliotheksText('T', familie, letzterOffset(), &da);
    if (!da) t = BibliotheksText('T', 0x1000 | (familie & 0xFF), letzterOffset(), &da);
    return t;
}

} // namespace sentrax
