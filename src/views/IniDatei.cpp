#include "IniDatei.h"

#include "shell/core/DateiLesen.h"
#include "shell/core/SicherSchreiben.h"

#include <QFile>
#include <QStringConverter>
#include <QStringDecoder>

namespace kv {

namespace {
bool gleich(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
QString einzeilig(QString s) {
    s.replace(u'\r', u' ');
    s.replace(u'\n', u' ');
    return s;
}
} // namespace

const IniDatei::Abschnitt* IniDatei::finden(const QString& name) const {
    for (const Abschnitt& a : abschnitte_)
        if (gleich(a.name, name)) return &a;
    return nullptr;
}

bool IniDatei::laden(const QString& pfad, QString* fehler) {
    abschnitte_.clear();
    // A device, FIFO, folder, a huge or a binary file is no INI file: it reads as one without
    // sections, which the caller recognises as a foreign file.
    QByteArray roh;
    switch (BegrenztLesen(pfad, kMaxBytes, roh, fehler)) {
    case BegrenztGelesen::Ok: break;
    case BegrenztGelesen::Fehler: return false;
    default: return true;
    }
    if (roh.contains('\0')) return true;
    // Files are written in UTF-8; older ones in the system's 8-bit code page read as Latin-1.
    QStringDecoder utf8(QStringConverter::Utf8);
    QString inhalt = utf8(roh);
    if (utf8.hasError()) inhalt = QString::fromLatin1(roh);
    if (inhalt.startsWith(QChar(0xFEFF))) inhalt.remove(0, 1);

    Abschnitt* aktuell = nullptr;
    const QStringList zeilen = inhalt.split(u'\n');
    for (QString zeile : zeilen) {
        zeile = zeile.trimmed();
        if (zeile.isEmpty() || zeile.startsWith(u';')) continue;
        if (zeile.startsWith(u'[')) {
            const int ende = zeile.indexOf(u']');
            if (ende < 0) continue;
            const QString name = zeile.mid(1, ende - 1).trimmed();
            aktuell = const_cast<Abschnitt*>(finden(name));
            if (!aktuell) {
                abschnitte_.append({name, {}});
                aktuell = &abschnitte_.last();
            }
            continue;
        }
        const int gl = zeile.indexOf(u'=');
        if (!aktuell || gl <= 0) continue;
        const QString schluessel = zeile.left(gl).trimmed();
        bool vorhanden = false;
        for (const Eintrag& e : aktuell->eintraege) vorhanden = vorhanden || gleich(e.schluessel, schluessel);
        // As with the system's reader, the first occurrence of a key counts.
        if (!vorhanden) aktuell->eintraege.append({schluessel, zeile.mid(gl + 1).trimmed()});
    }
    return true;
}

QString IniDatei::alsText() const {
    QString s;
    for (const Abschnitt& a : abschnitte_) {
        s += u'[' + a.name + QStringLiteral("]\r\n");
        for (const Eintrag& e : a.eintraege) s += e.schluessel + u'=' + e.wert + QStringLiteral("\r\n");
    }
    return s;
}

bool IniDatei::speichern(const QString& pfad, QString* fehler) const {
    SchreibFehler f;
    if (DateiSicherSchreiben(pfad, alsText().toUtf8(), &f)) return true;
    if (fehler) *fehler = f.text;
    return false;
}

void IniDatei::setzen(const QString& abschnitt, const QString& schluessel, const QString& wert) {
    Abschnitt* a = const_cast<Abschnitt*>(finden(abschnitt));
    if (!a) {
        abschnitte_.append({einzeilig(abschnitt), {}});
        a = &abschnitte_.last();
    }
    for (Eintrag& e : a->eintraege)
        if (gleich(e.schluessel, schluessel)) {
            e.wert = einzeilig(wert);
            return;
        }
    a->eintraege.append({einzeilig(schluessel), einzeilig(wert)});
}

void IniDatei::setzen(const QString& abschnitt, const QString& schluessel, qint64 wert) {
    setzen(abschnitt, schluessel, QString::number(wert));
}

std::optional<QString> IniDatei::wert(const QString& abschnitt, const QString& schluessel) const {
    const Abschnitt* a = finden(abschnitt);
    if (!a) return std::nullopt;
    for (const Eintrag& e : a->eintraege)
        if (gleich(e.schluessel, schluessel)) return e.wert.left(kWertLaenge);
    return std::nullopt;
}

QList<std::pair<QString, QString>> IniDatei::eintraege(const QString& abschnitt) const {
    QList<std::pair<QString, QString>> l;
    if (const Abschnitt* a = finden(abschnitt))
        for (const Eintrag& e : a->eintraege) l.append({e.schluessel, e.wert});
    return l;
}

QString IniDatei::text(const QString& abschnitt, const QString& schluessel, const QString& vorgabe) const {
    return wert(abschnitt, schluessel).value_or(vorgabe);
}

std::optional<qint64> IniDatei::fuehrendeZahl(const QString& wert) {
    const QString s = wert.trimmed();
    int i = 0;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) ++i;
    const int ziffernAb = i;
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128 && i - ziffernAb < 12) ++i;
    if (i == ziffernAb) return std::nullopt;
    return s.left(i).toLongLong();
}

int IniDatei::zahl(const QString& abschnitt, const QString& schluessel, int vorgabe) const {
    const auto w = wert(abschnitt, schluessel);
    if (!w) return vorgabe;
    const auto z = fuehrendeZahl(*w);
    if (!z) return vorgabe;
    return int(qBound<qint64>(qint64(INT_MIN), *z, qint64(INT_MAX)));
}

} // namespace kv
