/*
 * Reads and writes settings files in Qt's INI layout for QSettings, as a custom format whose
 * writer checks that the data really reached the file. For writing, IniText groups the flat key
 * map into sections by the text before each key's first "/", then escapes keys with
 * schluesselKodieren and values through wertKodieren and textKodieren. For reading, IniLesen uses
 * zeileLesen to find the section headers. For each span between headers, abschnittLesen splits
 * logical lines at their "=", decodes keys and values, and turns "@"-marked texts and comma lists
 * back into QVariants. PruefendesIniFormat registers lesen and schreiben once and returns that
 * format to the store.
 */
#include "shell/core/IniFormat.h"

#include "shell/core/SicherSchreiben.h"

#include <QFileDevice>
#include <QStringDecoder>

namespace kv {
namespace {

// Uppercase hex digits for the %XX and %UXXXX escapes in keys and section names.
const char kHex[] = "0123456789ABCDEF";

#if defined(Q_OS_WIN)
// Written after each header and entry; reading accepts either line end.
const char kZeilenende[] = "\r\n";
#else
const char kZeilenende[] = "\n";
#endif

// A value Qt writes as "@Variant(...)", "@Rect(...)" and the like: kept as it was read, written back
// unchanged (this program never stores such values, a hand-edited or older file may hold them).
struct RohWert {
    QString text;
};

bool istLeer(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
// The characters at which zeileLesen's fast scan stops to deal with quotes, "=", comments, escapes
// or the line end.
bool istBesonders(char c) { return c == '\n' || c == '\r' || c == '"' || c == ';' || c == '=' || c == '\\'; }

// --- writing -----------------------------------------------------------------------------------------

void schluesselKodieren(const QString& key, QByteArray& out) {
    for (QChar qc : key) {
        uint c = qc.unicode();
        // "/" becomes "\", the INI sign for a group separator inside a key. Letters, digits, "_",
        // "-" and "." stay as they are. Other Latin-1 characters become %XX (a space gives "%20"),
        // and anything above 0xFF becomes %U with four digits (U+20AC gives "%U20AC").
        if (c == '/') {
            out += '\\';
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                   c == '-' || c == '.') {
            out += char(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += kHex[c / 16];
            out += kHex[c % 16];
        } else {
            out += "%U";
            char h[4];
            // The four digits are filled from the last: each step takes the low nibble and shifts
            // c right by four. A QChar holds 16 bits, so four digits always suffice.
            for (int i = 3; i >= 0; --i, c >>= 4) h[i] = kHex[c % 16];
            out.append(h, 4);
        }
    }
}

void textKodieren(const QString& s, QByteArray& out) {
    bool zitieren = false;
    // Set after a \0 or \xNN escape. The reader of those escapes takes any hex digits that follow,
    // so such a digit is itself written as an escape: NUL followed by "1" becomes "\0\x31".
    bool ziffernSchuetzen = false;
    // Byte-marked values keep one byte per character: characters from 0x7F up are \x-escaped and
    // the rest are written as single bytes. All other texts go out as UTF-8.
    const bool utf8 = !(s.startsWith(QLatin1String("@ByteArray(")) || s.startsWith(QLatin1String("@Variant(")));
    // Where this value starts in out, which already holds the key and "="; the opening quote is
    // inserted there.
    const qsizetype anfang = out.size();
    for (QChar qc : s) {
        const uint c = qc.unicode();
        // On reading, ";" would start a comment, "," would split a list and "=" could end the key,
        // so values holding them are quoted.
        if (c == ';' || c == ',' || c == '=') zitieren = true;
        if (ziffernSchuetzen && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
            out += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        ziffernSchuetzen = false;
        switch (c) {
        case '\0': out += "\\0"; ziffernSchuetzen = true; break;
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\v': out += "\\v"; break;
        case '"':
        case '\\':
            out += '\\';
            out += char(c);
            break;
        default:
            if (c <= 0x1F || (c >= 0x7F && !utf8)) {
                out += "\\x" + QByteArray::number(c, 16);
                ziffernSchuetzen = true;
            } else if (utf8) {
                out += QString(qc).toUtf8();
            } else {
                out += char(c);
            }
        }
    }
    // The value is also quoted when its encoded text begins or ends with a space, because reading
    // trims unquoted blanks. An empty value stays unquoted.
    if (zitieren || (anfang < out.size() && (out.at(anfang) == ' ' || out.back() == ' '))) {
        out.insert(anfang, '"');
        out += '"';
    }
}

QString alsText(const QVariant& v) {
    // Produces the stored text of one value. A plain text starting with "@" gets a second "@" so
    // reading does not take it for a marker: "@home" becomes "@@home".
    if (!v.isValid()) return QStringLiteral("@Invalid()");
    if (v.metaType() == QMetaType::fromType<RohWert>()) return v.value<RohWert>().text;
    if (v.metaType().id() == QMetaType::QByteArray)
        return QStringLiteral("@ByteArray(") + QString::fromLatin1(v.toByteArray()) + u')';
    const QString t = v.toString();
    return t.startsWith(u'@') ? u'@' + t : t;
}

void wertKodieren(const QVariant& v, QByteArray& out) {
    const int typ = v.metaType().id();
    // A QStringList, or a QVariantList with other than one item, becomes its items joined by ", ".
    // An empty list is written as "@Invalid()". A one-item QStringList is written as its item
    // alone, with no comma, so it reads back as a single text.
    if (typ == QMetaType::QStringList || (typ == QMetaType::QVariantList && v.toList().size() != 1)) {
        const QVariantList l = v.toList();
        if (l.isEmpty()) out += "@Invalid()";
        for (qsizetype i = 0; i < l.size(); ++i) {
            if (i) out += ", ";
            textKodieren(alsText(l[i]), out);
        }
    } else {
        textKodieren(alsText(v), out);
    }
}

// --- reading -----------------------------------------------------------------------------------------

// One logical line from pos: start and length, and where its "=" is (-1: none). Quotes may span lines,
// a backslash carries the line on, a ";" outside quotes starts a comment.
bool zeileLesen(const QByteArray& d, qsizetype& pos, qsizetype& start, qsizetype& laenge, qsizetype& gleich) {
    const qsizetype n = d.size();
    bool zitat = false;
    gleich = -1;
    start = pos;
    while (start < n && istLeer(d.at(start))) ++start;
    qsizetype i = start;
    while (i < n) {
        char c = d.at(i);
        // Plain characters are skipped in a tight loop; reaching the end of the data ends the line
        // there.
        while (!istBesonders(c)) {
            if (++i == n) goto fertig;
            c = d.at(i);
        }
        ++i;
        if (c == '=') {
            // Only the first "=" outside quotes splits key from value: "a=b=c" has key "a" and
            // value "b=c".
            if (!zitat && gleich == -1) gleich = i - 1;
        } else if (c == '\n' || c == '\r') {
            // A line break right at start only moves start on. Inside quotes a break belongs to
            // the line. Otherwise the line ends, and i steps back so the break is not counted.
            if (i == start + 1) {
                ++start;
            } else if (!zitat) {
                --i;
                goto fertig;
            }
        } else if (c == '\\') {
            // An escaped character is skipped whole, so an escaped quote does not toggle quoting
            // and an escaped "=" does not split. An escaped line break, with a CR/LF pair taken as
            // one, carries the line on.
            if (i < n) {
                const char c1 = d.at(i++);
                if (i < n) {
                    const char c2 = d.at(i);
                    if ((c1 == '\n' && c2 == '\r') || (c1 == '\r' && c2 == '\n')) ++i;
                }
            }
        } else if (c == '"') {
            zitat = !zitat;
        } else { // ';'
            // A ";" as the first character makes the whole physical line a comment, skipped
            // together with the blanks after it, and scanning goes on from the next line. A later
            // ";" outside quotes ends the line with i on it, so the next call reads the rest as a
            // comment line.
            if (i == start + 1) {
                while (i < n && d.at(i) != '\n' && d.at(i) != '\r') ++i;
                while (i < n && istLeer(d.at(i))) ++i;
                start = i;
            } else if (!zitat) {
                --i;
                goto fertig;
            }
        }
    }
fertig:
    // pos is left where the next call begins. The result is false only when nothing was left,
    // which ends each caller's loop.
    pos = i;
    laenge = i - start;
    return laenge > 0;
}

// "\" becomes "/", and %XX or %UXXXX becomes its character. A "%" without valid digits is kept:
// "COM%201" gives "COM 1", "a\b" gives "a/b", and "%G1" stays "%G1".
QString schluesselDekodieren(const QByteArray& roh) {
    const QString t = QString::fromUtf8(roh);
    QString out;
    qsizetype i = 0;
    while (i < t.size()) {
        const QChar c = t.at(i);
        if (c == u'\\') {
            out += u'/';
            ++i;
            continue;
        }
        if (c != u'%' || i == t.size() - 1) {
            out += c;
            ++i;
            continue;
        }
        qsizetype erste = i + 1;
        int stellen = 2;
        if (t.at(i + 1) == u'U') {
            ++erste;
            stellen = 4;
        }
        bool ok = false;
        // Too few characters left, as with "%U2" at the end, counts as not ok.
        const ushort z = erste + stellen <= t.size() ? QStringView(t).sliced(erste, stellen).toUShort(&ok, 16) : 0;
        if (!ok) {
            out += u'%';
            ++i;
            continue;
        }
        out += QChar(z);
        i = erste + stellen;
    }
    return out;
}

// ziffer('f', 16) gives 15, and ziffer('8', 8) gives -1.
int ziffer(char c, int basis) {
    int z = -1;
    if (c >= '0' && c <= '9') z = c - '0';
    else if (c >= 'a' && c <= 'f') z = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') z = c - 'A' + 10;
    return z < basis ? z : -1;
}

// Never trims below grenze, so characters that came from escapes or quotes before grenze stay.
void leerzeichenKappen(QString& s, qsizetype grenze) {
    while (s.size() > grenze && (s.back() == u' ' || s.back() == u'\t')) s.chop(1);
}

// A value's text: quotes, escapes, and commas (outside quotes) that make it a list.
bool wertDekodieren(const QByteArray& d, QString& text, QStringList& liste) {
    static const char ersatz[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'},
                                     {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    bool istListe = false, zitat = false, gequotet = false;
    qsizetype i = 0;
    const qsizetype n = d.size();
    auto leerUeberspringen = [&] {
        while (i < n && (d.at(i) == ' ' || d.at(i) == '\t')) ++i;
    };
    leerUeberspringen();
    // kappen is the length of text that trailing-blank trimming must keep. It moves past every
    // escape and closing quote, so a tab written as the escape \t survives while a raw trailing
    // tab is cut.
    qsizetype kappen = text.size();
    while (i < n) {
        const char c = d.at(i);
        if (c == '\\') {
            ++i;
            if (i >= n) break;
            const char e = d.at(i++);
            bool bekannt = false;
            for (const auto& z : ersatz)
                if (e == z[0]) {
                    text += QLatin1Char(z[1]);
                    kappen = text.size();
                    bekannt = true;
                    break;
                }
            if (bekannt) continue;
            if (e == 'x' || (e >= '0' && e <= '7')) {
                // \xHH... and \ooo: as many digits as follow; "\x" without one is dropped
                const int basis = e == 'x' ? 16 : 8;
                if (e == 'x' && (i >= n || ziffer(d.at(i), 16) < 0)) {
                    kappen = text.size();
                    continue;
                }
                char16_t wert = e == 'x' ? 0 : char16_t(e - '0');
                // Digits are taken while they last and wrap in 16 bits: "\x41" and "\101" both
                // give "A".
                for (int z; i < n && (z = ziffer(d.at(i), basis)) >= 0; ++i) wert = char16_t(wert * basis + z);
                text += QChar(wert);
                kappen = text.size();
                continue;
            }
            // An escaped line break adds nothing and swallows the other half of a CR/LF pair. An
            // unknown escape such as "\q" adds nothing either.
            if (e == '\n' || e == '\r') {
                if (i < n && (d.at(i) == '\n' || d.at(i) == '\r') && d.at(i) != e) ++i;
            }
            kappen = text.size();
            continue;
        }
        if (c == '"') {
            ++i;
            // Any quote in the current item turns off end trimming for that item.
            gequotet = true;
            zitat = !zitat;
            if (!zitat) {
                leerUeberspringen();
                kappen = text.size();
            }
            continue;
        }
        // A comma outside quotes ends a list item: ` a , "b " ` gives ["a", "b "]. The unquoted
        // item loses its blank, while the quoted one keeps it.
        if (c == ',' && !zitat) {
            if (!gequotet) leerzeichenKappen(text, kappen);
            istListe = true;
            liste.append(text);
            text.clear();
            gequotet = false;
            ++i;
            leerUeberspringen();
            kappen = 0;
            continue;
        }
        // Copies a run of at least one plain byte, up to the next backslash, quote or comma, and
        // decodes it as UTF-8.
        qsizetype j = i + 1;
        while (j < n && d.at(j) != '\\' && d.at(j) != '"' && d.at(j) != ',') ++j;
        text += QString::fromUtf8(d.constData() + i, j - i);
        i = j;
    }
    if (!gequotet) leerzeichenKappen(text, kappen);
    if (istListe) liste.append(text);
    // True only when a comma made a list; liste then holds every item, the last one included.
    return istListe;
}

QVariant alsWert(const QString& s) {
    // "@ByteArray(...)" gives bytes, "@String(...)" gives its inner text, "@Invalid()" gives an
    // invalid QVariant, and the other listed kinds are kept whole as RohWert. "@@x" gives "@x";
    // any other text is returned as it is.
    if (s.startsWith(u'@')) {
        if (s.endsWith(u')')) {
            if (s.startsWith(QLatin1String("@ByteArray(")))
                return QVariant(QStringView(s).sliced(11).chopped(1).toLatin1());
            if (s.startsWith(QLatin1String("@String("))) return QVariant(QStringView(s).sliced(8).chopped(1).toString());
            if (s == QLatin1String("@Invalid()")) return QVariant();
            for (const char* art : {"@Variant(", "@DateTime(", "@Rect(", "@Size(", "@Point("})
                if (s.startsWith(QLatin1String(art))) return QVariant::fromValue(RohWert{s});
        }
        if (s.startsWith(QLatin1String("@@"))) return QVariant(s.sliced(1));
    }
    return QVariant(s);
}

QVariant listeAlsWert(const QStringList& l) {
    QStringList texte = l;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        // If any item is a marker (a single "@" not followed by another), the whole list becomes a
        // QVariantList of alsWert results taken from the untouched items. Otherwise it becomes a
        // QStringList with each doubled "@" undone.
        if (texte[i].startsWith(u'@')) {
            if (texte[i].size() < 2 || texte[i].at(1) != u'@') {
                QVariantList werte;
                for (const QString& t : l) werte.append(alsWert(t));
                return werte;
            }
            texte[i].remove(0, 1);
        }
    }
    return texte;
}

void abschnittLesen(const QString& praefix, const QByteArray& d, QSettings::SettingsMap& werte) {
    qsizetype pos = 0, start = 0, laenge = 0, gleich = -1;
    while (zeileLesen(d, pos, start, laenge, gleich)) {
        if (gleich == -1) continue; // a comment, or a line without "=": Qt skips it too
        const QByteArray schluessel = d.mid(start, gleich - start).trimmed();
        // The value is everything after the first "=" up to the end of the logical line.
        const QByteArray wert = d.mid(gleich + 1, start + laenge - gleich - 1);
        QString text;
        QStringList liste;
        const bool istListe = wertDekodieren(wert, text, liste);
        // With praefix "COM 1/", the key "Typ" is stored as "COM 1/Typ". A key met twice keeps the
        // later value, since QMap::insert replaces.
        werte.insert(praefix + schluesselDekodieren(schluessel), istListe ? listeAlsWert(liste) : alsWert(text));
    }
}

bool lesen(QIODevice& geraet, QSettings::SettingsMap& werte) { return IniLesen(geraet.readAll(), werte); }

bool schreiben(QIODevice& geraet, const QSettings::SettingsMap& werte) {
    const QByteArray text = IniText(werte);
    // A short write fails at once.
    if (geraet.write(text) != text.size()) return false;
    // QSettings hands us its QSaveFile and commits it afterwards without looking at the last flush;
    // checking it here makes a failed write an error of the store (status AccessError) and keeps the
    // old file in place.
    if (auto* datei = qobject_cast<QFileDevice*>(&geraet)) return AllesGeschrieben(*datei);
    return true;
}

} // namespace

bool IniLesen(const QByteArray& daten, QSettings::SettingsMap& werte) {
    // A leading UTF-8 byte-order mark is skipped.
    const QByteArray d = daten.startsWith("\xef\xbb\xbf") ? daten.sliced(3) : daten;
    // Sections first (a section may appear more than once: its parts count together), then their lines.
    QString abschnitt;
    QByteArray inhalt;
    qsizetype inhaltStart = 0, pos = 0, start = 0, laenge = 0, gleich = -1;
    bool ok = true;
    auto abschliessen = [&](qsizetype ende) {
        inhalt = d.mid(inhaltStart, ende - inhaltStart);
        abschnittLesen(abschnitt, inhalt, werte);
    };
    while (zeileLesen(d, pos, start, laenge, gleich)) {
        // This pass looks only at header lines; all other lines are parsed later, as part of the
        // span between headers.
        if (d.at(start) != '[') continue;
        // The span since the previous header is parsed with the previous section's prefix. Before
        // the first header the prefix is empty, so those keys are top-level.
        abschliessen(start);
        const QByteArray zeile = d.mid(start, laenge);
        const qsizetype zu = zeile.indexOf(']');
        // A header without "]" makes the result false, but the rest of the line is still used as
        // the name and reading goes on.
        if (zu == -1) ok = false;
        const QByteArray name = (zu == -1 ? zeile.sliced(1) : zeile.sliced(1, zu - 1)).trimmed();
        // "[General]" in any case holds the top-level keys. "[%General]" is a real section, named
        // as written without its "%".
        if (name.compare("general", Qt::CaseInsensitive) == 0) {
            abschnitt.clear();
        } else {
            abschnitt = name.compare("%general", Qt::CaseInsensitive) == 0 ? QString::fromLatin1(name.sliced(1))
                                                                            : schluesselDekodieren(name);
            abschnitt += u'/';
        }
        // The section's lines start after the header line.
        inhaltStart = pos;
    }
    // The last span runs to the end of the data.
    abschliessen(d.size());
    return ok;
}

QByteArray IniText(const QSettings::SettingsMap& werte) {
    // Keys without a "/" belong to [General]; the rest to the section before their first "/".
    QMap<QString, QSettings::SettingsMap> abschnitte;
    for (auto it = werte.cbegin(); it != werte.cend(); ++it) {
        const qsizetype s = it.key().indexOf(u'/');
        // "Fenster/State" goes to section "Fenster" with key "State", while "Sprache" goes to
        // [General]. Any further "/" stays in the key and is written as "\".
        if (s < 0) abschnitte[QString()].insert(it.key(), it.value());
        else abschnitte[it.key().left(s)].insert(it.key().sliced(s + 1), it.value());
    }
    QByteArray out;
    bool erster = true;
    // QMap orders by key, so [General] (the empty key) comes first, and sections and keys are
    // written sorted.
    for (auto a = abschnitte.cbegin(); a != abschnitte.cend(); ++a) {
        QByteArray kopf;
        schluesselKodieren(a.key(), kopf);
        if (kopf.isEmpty()) kopf = "[General]";
        else if (kopf.compare("general", Qt::CaseInsensitive) == 0) kopf = "[%General]";
        else kopf = '[' + kopf + ']';
        // A blank line separates sections.
        if (!erster) out += kZeilenende;
        erster = false;
        out += kopf + kZeilenende;
        for (auto e = a->cbegin(); e != a->cend(); ++e) {
            schluesselKodieren(e.key(), out);
            out += '=';
            wertKodieren(e.value(), out);
            out += kZeilenende;
        }
    }
    return out;
}

QSettings::Format PruefendesIniFormat() {
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    // Key case is insensitive on Windows and macOS and sensitive elsewhere.
    const Qt::CaseSensitivity schreibweise = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity schreibweise = Qt::CaseSensitive;
#endif
    // The static registers the format on the first call only; every later call returns the same
    // handle.
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("conf"), lesen, schreiben, schreibweise);
    return format;
}

} // namespace kv
