/*
 * Converts text between the bytes of code page 1250 or 1252 and QString, and decides which of the
 * two is in force. DateiCodepage asks in turn the run's value, then the stored value, then the
 * environment; at each step 0 means undecided and passes on. Decoding looks bytes 0x80..0xFF up in
 * a 128-entry table per code page. Encoding looks characters up in a reverse hash built from the
 * same table on first use. Everything below 0x80 passes through unchanged both ways.
 */
#include "shell/core/Codepage.h"

#include "shell/core/Einstellungen.h"
#include "shell/core/EinstellungsSpeicher.h"
#include "shell/core/Texte.h"

#include <QHash>
#include <QLocale>

namespace kv {

namespace {

// Bytes 0x80..0xFF of Windows-1250; 0 marks an unassigned byte (read as the C1 control of the same number).
constexpr char16_t kCp1250[128] = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0000, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Bytes 0x80..0xFF of Windows-1252; 0 marks an unassigned byte (read as the C1 control of the same number).
constexpr char16_t kCp1252[128] = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x0000, 0x017D, 0x0000,
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x017E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};
// Any code page other than 1250, 0 included, gets the 1252 table; callers check beforehand whether
// a number is known.
const char16_t* tabelle(int codepage) {
    return codepage == kCodepageMitteleuropa ? kCp1250 : kCp1252;
}

// The reverse tables, built once: Unicode character -> byte.
const QHash<char16_t, char>& rueckwaerts(int codepage) {
    // An entry of 0 is keyed by the C1 control of its own byte, so an unassigned byte round-trips:
    // decoding turns it into that control and encoding turns the control back into the same byte.
    // The statics are built once, on the first call.
    static const auto bauen = [](const char16_t* t) {
        QHash<char16_t, char> h;
        for (int i = 0; i < 128; ++i)
            h.insert(t[i] ? t[i] : char16_t(0x80 + i), char(0x80 + i));
        return h;
    };
    static const QHash<char16_t, char> h1250 = bauen(kCp1250);
    static const QHash<char16_t, char> h1252 = bauen(kCp1252);
    return codepage == kCodepageMitteleuropa ? h1250 : h1252;
}

// The code page given for this run; 0 means none, which lets DateiCodepage go on to the stored
// value.
int& vorgabe() {
    static int v = 0;
    return v;
}

const QString kInternational = QStringLiteral("International");
const QString kCodepage = QStringLiteral("Codepage");

} // namespace

bool CodepageBekannt(int codepage) {
    return codepage == kCodepageMitteleuropa || codepage == kCodepageWesteuropa;
}

int CodepageDesGebietsschemas(const QString& locale) {
    // Only the language part counts. "cs_CZ.UTF-8" is cut to "cs_cz", and its language "cs" gives
    // 1250. "de-DE" becomes "de_de" and gives 1252. "C", "POSIX" and an empty name give 0.
    const QString l = locale.section(u'.', 0, 0).section(u'@', 0, 0).replace(u'-', u'_').toLower();
    if (l.isEmpty() || l == u"c" || l == u"posix") return 0;
    const QString sprache = l.section(u'_', 0, 0);
    // Languages whose Windows ANSI code page is 1250.
    static const QStringList mitteleuropa = {QStringLiteral("cs"), QStringLiteral("sk"), QStringLiteral("pl"),
                                             QStringLiteral("hu"), QStringLiteral("sl"), QStringLiteral("hr"),
                                             QStringLiteral("ro"), QStringLiteral("sq"), QStringLiteral("bs")};
    if (mitteleuropa.contains(sprache)) return kCodepageMitteleuropa;
    // Serbian counts as Central European unless the name says Cyrillic. "sr_RS@latin" loses
    // "@latin" and gives 1250. "sr-Cyrl-RS" contains "cyrl", and since "sr" is in neither list it
    // gives 0.
    if (sprache == u"sr" && !l.contains(u"cyrl")) return kCodepageMitteleuropa;
    // Only languages written in Latin letters have a Western ANSI code page; others tell nothing here.
    static const QStringList westeuropa = {
        QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("fr"), QStringLiteral("it"), QStringLiteral("es"),
        QStringLiteral("pt"), QStringLiteral("nl"), QStringLiteral("da"), QStringLiteral("sv"), QStringLiteral("nb"),
        QStringLiteral("nn"), QStringLiteral("no"), QStringLiteral("fi"), QStringLiteral("is"), QStringLiteral("ca"),
        QStringLiteral("eu"), QStringLiteral("gl"), QStringLiteral("ga"), QStringLiteral("af"), QStringLiteral("id"),
        QStringLiteral("ms"), QStringLiteral("sw"), QStringLiteral("lb"), QStringLiteral("fo")};
    return westeuropa.contains(sprache) ? kCodepageWesteuropa : 0;
}

int CodepageAusUmgebung() {
    for (const char* v : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const QString wert = qEnvironmentVariable(v);
        if (wert.isEmpty()) continue;
        // The first variable that is set decides, as the C library does.
        if (const int cp = CodepageDesGebietsschemas(wert)) return cp;
        // A set variable that tells no code page, such as ja_JP.UTF-8, still ends the search: the
        // later variables are then not looked at.
        break;
    }
    // The system locale is taken only when it gives 1250. A Western or unknown result falls
    // through to the program's language, which gives 1250 for Czech and 1252 otherwise, so this
    // function never returns 0.
    if (const int cp = CodepageDesGebietsschemas(QLocale::system().name()); cp == kCodepageMitteleuropa) return cp;
    return SprachBasis() == Tschechisch ? kCodepageMitteleuropa : kCodepageWesteuropa;
}

int GespeicherteCodepage() {
    // A stored number other than 1250 or 1252, or none at all, reads as 0, the automatic setting.
    const int cp = Speicher::LeseZahl(kApp, kInternational, kCodepage, 0);
    return CodepageBekannt(cp) ? cp : 0;
}

bool CodepageSpeichern(int codepage) {
    // Storing 0 or any unknown number removes the key, so the next read falls back to automatic.
    if (!CodepageBekannt(codepage)) return Speicher::SchluesselLoeschen(kApp, kInternational, kCodepage);
    return Speicher::Schreiben(kApp, kInternational, kCodepage, QString::number(codepage));
}

void SetzeCodepageVorgabe(int codepage) {
    vorgabe() = CodepageBekannt(codepage) ? codepage : 0;
}

int DateiCodepage() {
    if (vorgabe()) return vorgabe();
    if (const int cp = GespeicherteCodepage()) return cp;
    return CodepageAusUmgebung();
}

QString CodepageDekodieren(const char* p, qsizetype n, int codepage) {
    const char16_t* t = tabelle(codepage);
    QString s(n, Qt::Uninitialized);
    QChar* z = s.data();
    for (qsizetype i = 0; i < n; ++i) {
        const uchar c = uchar(p[i]);
        // Bytes below 0x80, and bytes whose table entry is 0, keep their own number as the
        // character. The result has exactly one character per byte, so every slot of the
        // uninitialised string gets written.
        const char16_t o = c >= 0x80 ? t[c - 0x80] : 0;
        z[i] = QChar(o ? o : char16_t(c));
    }
    return s;
}

QByteArray CodepageKodieren(const QString& s, int codepage, QString* verloren) {
    const auto& r = rueckwaerts(codepage);
    QByteArray b(s.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s[i].unicode();
        // One byte per UTF-16 unit: the result always has s.size() bytes, and units below 0x80 are
        // copied unchanged.
        if (u < 0x80) {
            b[i] = char(u);
            continue;
        }
        const auto it = r.constFind(u);
        if (it != r.constEnd()) {
            b[i] = *it;
            continue;
        }
        // Each unit missing from the reverse table becomes '?', including each half of a surrogate
        // pair. verloren gets that unit only once, however often it occurs.
        b[i] = '?';
        if (verloren && !verloren->contains(s[i])) *verloren += s[i];
    }
    return b;
}

} // namespace kv
