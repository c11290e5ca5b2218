/*
 * Reads every language's string table once from compiled-in resources into a single map keyed by
 * language block and text number, and keeps the current block in a file-wide variable.
 * SetzeSprachBasis changes that block and Qt's own translation together. LeseText and the counted
 * variants look texts up in the current block, report a missing number and show "<k?>" in its
 * place. Counted texts are split on '|' and pick a form by the language's plural rules.
 */
#include "shell/core/Texte.h"

#include "shell/core/QtTexte.h"

#include <QFile>
#include <algorithm>
#include <QHash>
#include <QMap>
#include <QtDebug>

// Q_INIT_RESOURCE cannot be used inside a namespace, so this wrapper outside kv registers the
// "texte" resource for the loader below.
static void initTexteResource() { Q_INIT_RESOURCE(texte); }

namespace kv {
namespace {

int g_sprachBasis = Englisch;

// "k<TAB>text" per line; "\n", "\t" and "\\" are escapes; lines starting with '#' are notes.
QString unescape(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        // An escaped character other than n or t stands for itself, so a doubled backslash gives
        // one; a lone backslash at the end of the line is kept.
        if (s[i] == u'\\' && i + 1 < s.size()) {
            const QChar c = s[++i];
            out += c == u'n' ? QChar(u'\n') : c == u't' ? QChar(u'\t') : c;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Numbers from 1000 on would reach into the next language's block: they are kept ten blocks up.
int TextSchluessel(int basis, int k) {
    // Example: English block 2000 with k = 5 gives 2005; with k = 1000 it gives 21000, beyond
    // 5999, the highest key a number below 1000 can reach.
    return k >= 1000 ? basis * 10 + k : basis + k;
}

void ladeDatei(QMap<int, QString>& tabelle, const QString& pfad, int basis) {
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) {
        qCritical("string table %s is missing", qPrintable(pfad));
        return;
    }
    const QString inhalt = QString::fromUtf8(f.readAll());
    const auto zeilen = inhalt.split(u'\n');
    for (QString zeile : zeilen) {
        if (zeile.endsWith(u'\r')) zeile.chop(1);
        if (zeile.isEmpty() || zeile.startsWith(u'#')) continue;
        const int tab = zeile.indexOf(u'\t');
        bool ok = false;
        // Without a tab, left(-1) returns the whole line; the tab check below still rejects it, as
        // it rejects a key that is not a number.
        const int k = zeile.left(tab).toInt(&ok);
        if (tab < 0 || !ok) {
            qCritical("string table %s: unreadable line '%s'", qPrintable(pfad), qPrintable(zeile));
            continue;
        }
        // A repeated key replaces the earlier entry. The common file is loaded with block 0, so
        // its keys stay the bare numbers.
        tabelle.insert(TextSchluessel(basis, k), unescape(zeile.mid(tab + 1)));
    }
}

const QMap<int, QString>& tabelle() {
    // Built once, on first use, from all five files.
    static const QMap<int, QString> t = [] {
        initTexteResource();
        QMap<int, QString> m;
        ladeDatei(m, QStringLiteral(":/texts/common.tsv"), 0);
        ladeDatei(m, QStringLiteral(":/texts/de.tsv"), Deutsch);
        ladeDatei(m, QStringLiteral(":/texts/en.tsv"), Englisch);
        ladeDatei(m, QStringLiteral(":/texts/cs.tsv"), Tschechisch);
        ladeDatei(m, QStringLiteral(":/texts/fr.tsv"), Franzoesisch);
        return m;
    }();
    return t;
}

} // namespace

int SprachBasis() { return g_sprachBasis; }

int BusSprachOffsetFuer(int basis) {
    switch (basis) {
    case Deutsch: return 0;
    case Tschechisch: return 8192;
    case Franzoesisch: return 16384;
    default: return 4096;
    }
}

int BusSprachOffset() { return BusSprachOffsetFuer(g_sprachBasis); }

void SetzeSprachBasis(int basis) {
    // Any other value, 0 included, falls back to English.
    g_sprachBasis = (basis == Deutsch || basis == Tschechisch || basis == Franzoesisch) ? basis : Englisch;
    QtUebersetzungLaden(g_sprachBasis);
}

QString RohText(int id) { return tabelle().value(id); }
bool TextVorhanden(int id) { return tabelle().contains(id); }
QList<int> AlleTextIds() { return tabelle().keys(); }

QString LeseTextIn(int basis, int k) {
    const auto& t = tabelle();
    const auto it = t.constFind(TextSchluessel(basis, k));
    if (it == t.constEnd()) {
        qCritical("text %d is missing in language block %d", k, basis);
        return QStringLiteral("<%1?>").arg(k);
    }
    return it.value();
}

QString LeseText(int k) { return LeseTextIn(g_sprachBasis, k); }

int PluralForm(int basis, qint64 n) {
    const qint64 a = n < 0 ? -n : n;
    switch (basis) {
    // Czech: 1 gives form 0, 2 to 4 give form 1, everything else (0 included) gives form 2.
    // Negative counts use their absolute value.
    case Tschechisch: return a == 1 ? 0 : (a >= 2 && a <= 4) ? 1 : 2;
    case Franzoesisch: return a <= 1 ? 0 : 1;
    default: return a == 1 ? 0 : 1;
    }
}

QString LeseTextZahlIn(int basis, int k, qint64 n) {
    const QStringList formen = LeseTextIn(basis, k).split(u'|');
    // A text with fewer forms than the language has uses its last one for the rest.
    QString t = formen.value(std::min<qsizetype>(PluralForm(basis, n), formen.size() - 1));
    return t.replace(QStringLiteral("%n"), QString::number(n));
}

QString LeseTextZahl(int k, qint64 n) { return LeseTextZahlIn(g_sprachBasis, k, n); }

int SprachBasisAusKuerzel(const QString& kuerzel) {
    // The comparisons are case-sensitive, so "deu" gives English.
    if (kuerzel == u"DEU") return Deutsch;
    if (kuerzel == u"CZ") return Tschechisch;
    if (kuerzel == u"FRA") return Franzoesisch;
    return Englisch;
}

QString KuerzelAusSprachBasis(int basis) {
    switch (basis) {
    case Deutsch: return QStringLiteral("DEU");
    case Tschechisch: return QStringLiteral("CZ");
    case Franzoesisch: return QStringLiteral("FRA");
    default: return QStringLiteral("ENG");
    }
}

QString OhneKuerzel(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            // A doubled '&' becomes one literal '&', and a single '&' is dropped: "Save && &Exit"
            // gives "Save & Exit".
            if (i + 1 < text.size() && text[i + 1] == u'&') out += u'&', ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

} // namespace kv
