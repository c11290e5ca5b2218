#include "loggerfenster/KommentarVorlage.h"

#include "data/DatenDatei.h"
#include "shell/core/Codepage.h"

#include "shell/core/DateiLesen.h"
#include "shell/core/Texte.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace kv {

namespace {
// A comment is a few lines; a template far beyond that is not one.
constexpr qint64 kMaxVorlage = 1024 * 1024;
} // namespace

QStringList VorlagenEintraege(const QString& inhalt) {
    QStringList eintraege;
    const qsizetype n = inhalt.size();
    auto endeZeichen = [&](qsizetype i) {
        return inhalt[i] == u',' || inhalt[i] == u'\n' || inhalt[i] == u'\r';
    };
    qsizetype i = 0;
    while (i < n) {
        while (i < n && (inhalt[i] == u' ' || inhalt[i] == u'\t'))
            ++i;
        QString eintrag;
        if (i < n && inhalt[i] == u'"') {
            // A quoted item keeps its blanks and commas; what follows the closing quote is dropped.
            const qsizetype ende = inhalt.indexOf(u'"', i + 1);
            eintrag = inhalt.mid(i + 1, (ende < 0 ? n : ende) - i - 1);
            i = ende < 0 ? n : ende + 1;
            while (i < n && !endeZeichen(i))
                ++i;
        } else {
            const qsizetype start = i;
            while (i < n && !endeZeichen(i))
                ++i;
            eintrag = inhalt.mid(start, i - start).trimmed();
        }
        eintraege << eintrag;
        if (i < n) {
            const bool komma = inhalt[i] == u',';
            if (inhalt[i] == u'\r' && i + 1 < n && inhalt[i + 1] == u'\n') ++i;
            ++i;
            // A comma at the very end still ends an (empty) item after it.
            if (komma && i >= n) eintraege << QString();
        }
    }
    return eintraege;
}

bool VorlageLesen(const QString& pfad, QStringList& eintraege, QString* fehler) {
    eintraege.clear();
    QByteArray roh;
    QString beschreibung;
    switch (BegrenztLesen(pfad, kMaxVorlage, roh, &beschreibung)) {
    case BegrenztGelesen::Ok: break;
    case BegrenztGelesen::Fehler:
        if (fehler) *fehler = Laufzeitfehlertext(QFileInfo::exists(pfad) ? 75 : 53, beschreibung);
        return false;
    default:
        // A device, FIFO, folder or a file far larger than any comment is no template.
        if (fehler) *fehler = LeseText(724);
        return false;
    }
    // Templates written on this machine are UTF-8; older ones are in the single-byte code page.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(roh);
    if (utf8.hasError()) text = CodepageDekodieren(roh.constData(), roh.size(), DateiCodepage());
    eintraege = VorlagenEintraege(text);
    return true;
}

QString KommentarAusEintraegen(const QStringList& eintraege) {
    QString k;
    for (const QString& e : eintraege)
        k += e + QStringLiteral("\r\n");
    return k;
}

} // namespace kv
