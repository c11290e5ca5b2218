// Pieces shared by both readers and the writer: staging commit, type check, error texts, rounding.

#include "data/DateiIntern.h"
#include "data/DatenDatei.h"
#include "data/DatenLog.h"

#include "shell/core/DateiLesen.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstring>

namespace kv {

QString Laufzeitfehlertext(int nummer, const QString& beschreibung) {
    return LeseText(702) + u' ' + QString::number(nummer) + QStringLiteral(": ") + beschreibung;
}

namespace intern {

int Fehlernummer(const QFileDevice& f) { return Fehlernummer(f.error(), f.fileName()); }

int Fehlernummer(QFileDevice::FileError art, const QString& pfad) {
    switch (art) {
    case QFileDevice::NoError:
        return 0;
    case QFileDevice::PermissionsError:
        return 70; // permission denied
    case QFileDevice::ResourceError:
        return 61; // disk full
    case QFileDevice::OpenError:
        return QFileInfo::exists(pfad) ? 75 : 53; // path/file access error, file not found
    case QFileDevice::RenameError:
    case QFileDevice::RemoveError:
    case QFileDevice::CopyError:
        return 75;
    default:
        return 57; // device I/O error
    }
}

int LaufzeitfehlerMelden(const QFileDevice& f, int titelText, int icon) {
    int n = Fehlernummer(f);
    if (n == 0) n = 57;
    Meldung(Laufzeitfehlertext(n, f.errorString()), MB_OK + icon, LeseText(titelText));
    return n;
}

int UngueltigMelden() {
    Meldung(LeseText(791), MB_OK + MB_ICONWARNING, LeseText(5));
    return 791;
}

int UnbekanntMelden() {
    Meldung(LeseText(724), MB_OK + MB_ICONWARNING, LeseText(5));
    return 724;
}

QString FeldText(const char* p, qsizetype n, int codepage) {
    // Fixed-length text fields are padded with blanks; files from other writers end the text with
    // a NUL and leave whatever was in memory behind it, which is no part of the text.
    const void* nul = std::memchr(p, '\0', size_t(n));
    if (nul) n = static_cast<const char*>(nul) - p;
    while (n > 0 && p[n - 1] == ' ')
        --n;
    return binaer::Dekodieren(p, n, codepage);
}

} // namespace intern

void DateiKopfUebernehmen(LoggerDaten& d, const DateiStaging& s, bool nullen) {
    d.ID = s.ID;
    d.ProgKennung = s.ProgKennung;
    d.ProgVersion = s.ProgVersion;
    d.LoggerBezeichner = s.LoggerBezeichner;
    d.LoggerMemoryType = s.LoggerMemoryType;
    d.FILE_SetDaten(s.Kopf);
    d.FILE_DatenRedimensionieren(nullen);
}

void DateiKanaeleUebernehmen(LoggerDaten& d, const DateiStaging& s) {
    d.KorrekturVorhanden = false;
    for (int k = 1; k <= s.Kopf.Serien; ++k) {
        d.FILE_SetKanal(k, s.Kanal[k - 1], s.Erweitert[k - 1]);
        d.FILE_SetAlarm(k, s.Alarm[k - 1]);
    }
    d.KanalTexteAktualisieren();
    d.Kommentar = s.Kommentar;
    QString name = s.Name;
    if (name.isEmpty() && s.LoggerBezeichner) {
        // Only designations that say something; none at all leaves the name empty.
        QStringList teile;
        for (const KanalDaten& k : s.Kanal)
            if (!k.Bezeichner.trimmed().isEmpty()) teile << k.Bezeichner;
        name = teile.join(QStringLiteral(" - "));
    }
    // A name longer than a window holds (another writer's file) is kept as far as it fits; the
    // ellipsis shows that the rest was dropped.
    if (name.size() > MaxNamenLaenge) name = name.left(MaxNamenLaenge - 1) + QChar(0x2026);
    d.SetzeMyName(name);
}

int DateiTypErmitteln(const QString& pfad, QString* fehler) {
    // A device or FIFO would be read without end or block the opening: no data file.
    if (QFileInfo::exists(pfad) && !IstNormaleDatei(pfad)) return DateiUnbekannt;
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) {
        if (fehler) *fehler = Laufzeitfehlertext(intern::Fehlernummer(f), f.errorString());
        return -1;
    }
    const QByteArray kopf = f.read(2);
    QByteArray typ;
    if (kopf.size() == 2) {
        const qint16 n = binaer::i16(kopf.constData());
        if (n > 0) typ = f.read(n);
    }
    if (typ.startsWith(kTypTextDaten)) return DateiAktuell;
    if (typ.startsWith(kTypTextFunktion)) return DateiUnbekannt;
    return pfad.right(4).toUpper() == u".KVF" ? DateiAlt : DateiUnbekannt;
}

int DateiTypPruefen(const QString& pfad) {
    QString fehler;
    const int art = DateiTypErmitteln(pfad, &fehler);
    if (art < 0) {
        Meldung(fehler, MB_OK + MB_ICONCRITICAL, LeseText(260));
        return DateiUnbekannt;
    }
    if (art == DateiUnbekannt) intern::UnbekanntMelden();
    return art;
}

int DateiLaden(const QString& pfad, LoggerDaten& d, const Fortschritt& f) {
    if (!QFileInfo::exists(pfad)) return 53;
    if (!IstNormaleDatei(pfad)) return intern::UnbekanntMelden();
    if (f) f(0);
    const int r = pfad.toUpper().endsWith(u".KVF") ? AltDateiLesen(pfad, d, f) : DatenDateiLesen(pfad, d, f);
    qCDebug(lcData).noquote() << "read" << pfad << "result" << r;
    return r;
}

int DateiOeffnen(const QString& pfad, DateiFensterVerwaltung& fenster) {
    if (QFileInfo::exists(pfad) && !IstNormaleDatei(pfad)) return intern::UnbekanntMelden();
    if (!QFileInfo(pfad).isFile()) {
        Meldung(LeseText(719), MB_OK + MB_ICONWARNING, LeseText(310));
        LetzteDateiEntfernen(pfad);
        return -1;
    }
    if (DateiTypPruefen(pfad) == DateiUnbekannt) return 724;
    if (fenster.FensterMitPfadZeigen(pfad)) return 0;
    LoggerDaten* d = fenster.NeuesDateifenster(pfad);
    if (!d) return 7; // no window could be made (the table is full); its owner said so
    d->Filename = pfad;
    const int rc = DateiLaden(pfad, *d, fenster.FortschrittFuer(pfad));
    if (rc != 0) {
        fenster.FensterVerwerfen(d);
        return rc;
    }
    fenster.DateiGeladen(d);
    LetzteDateiMerken(pfad);
    return 0;
}

} // namespace kv
