/*
 * Reads and writes the program's groups of settings in the Speicher store, addressed by
 * application, section and key. Each reader falls back to a default per key when that key is
 * missing. Each writer goes through Schreiber, which batches its keys into one Buendel and shows
 * one message for the first failure via SpeicherfehlerMelden. Directories live in one shared
 * Verzeichnisse that VerzeichnisseLesen fills and VerzeichnisseSpeichern writes back; options go
 * to and from the global G. Recent files and recent loggers are kept as numbered keys from 1 on,
 * and every change to recent files emits LetzteDateienSignal's geaendert.
 */
#include "shell/core/Einstellungen.h"

#include "shell/core/EinstellungsSpeicher.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kv {

using namespace Speicher;

namespace {

// Section names in the store. The old program's values are copied over under the same names, so
// renaming one would stop that copy from finding them.
const QString sMDI = QStringLiteral("MDI Settings");
const QString sDirs = QStringLiteral("Directories");
const QString sIntl = QStringLiteral("International");
const QString sOpt = QStringLiteral("Options");
const QString sOpen = QStringLiteral("OpenInterface");
const QString sExport = QStringLiteral("Exportsettings");
const QString sPrint = QStringLiteral("Print");
const QString sRecent = QStringLiteral("Recent Files");

// Writes several keys in one go (one write of the file) and reports a failure once, with the
// writer's tag.
class Schreiber {
public:
    // The tag is appended to the failure message to tell which group failed.
    Schreiber(QString app, QString abschnitt, QString tag)
        : app_(std::move(app)), abschnitt_(std::move(abschnitt)), tag_(std::move(tag)) {}
    // After the first failed write, ok_ stays false and every later write or delete is skipped, so
    // fehler_ keeps the first failure.
    Schreiber& operator()(const QString& schluessel, const QString& wert) {
        if (ok_) ok_ = Schreiben(app_, abschnitt_, schluessel, wert, &fehler_);
        return *this;
    }
    Schreiber& operator()(const QString& schluessel, int wert) { return (*this)(schluessel, QString::number(wert)); }
    Schreiber& loeschen(const QString& schluessel) {
        if (ok_) ok_ = SchluesselLoeschen(app_, abschnitt_, schluessel, &fehler_);
        return *this;
    }
    // Call this once, after the last key. The bundle is closed in both branches, but its own error
    // is recorded only when no write failed before, so the message still shows the first failure.
    // Returns false after any failure.
    bool ende() {
        if (ok_) ok_ = buendel_.abschliessen(&fehler_);
        else buendel_.abschliessen();
        if (!ok_) SpeicherfehlerMelden(tag_, fehler_.nummer, fehler_.beschreibung);
        return ok_;
    }

private:
    // Declared first, so the bundle exists before any key is written through this writer.
    Buendel buendel_;
    QString app_, abschnitt_, tag_;
    SpeicherFehler fehler_;
    bool ok_ = true;
};

// Fifteen significant digits keep sizes exact as text. 1234567.5 is written as "1234567.5", where
// QString::number's default of six digits would give "1.23457e+06".
QString zahlText(double d) { return QString::number(d, 'g', 15); }

} // namespace

// The message is text 784 followed by the tag, then a line with the number and the description. It
// is shown as a critical message titled with the product name.
void SpeicherfehlerMelden(const QString& tag, int nummer, const QString& beschreibung) {
    Meldung(LeseText(784) + tag + u'\n' + QString::number(nummer) + QStringLiteral(": ") + beschreibung,
            MB_ICONCRITICAL, Produktname());
}

// ---- main window ----

FensterEinstellungen FensterEinstellungenLesen() {
    FensterEinstellungen f;
    f.State = LeseZahl(kApp, sMDI, QStringLiteral("State"), 2);
    f.SizeX = LeseGleitzahl(kApp, sMDI, QStringLiteral("SizeX"), 9000);
    f.SizeY = LeseGleitzahl(kApp, sMDI, QStringLiteral("SizeY"), 6000);
    f.Top = LeseGleitzahl(kApp, sMDI, QStringLiteral("Top"), 0);
    f.Left = LeseGleitzahl(kApp, sMDI, QStringLiteral("Left"), 0);
    return f;
}

bool FensterEinstellungenSpeichern(const FensterEinstellungen& f) {
    Schreiber w(kApp, sMDI, QStringLiteral(" (Window State)"));
    w(QStringLiteral("State"), f.State);
    // Size and position are written only when State is 0. Any other state stores State alone and
    // leaves the last stored geometry in place.
    if (f.State == 0)
        w(QStringLiteral("SizeX"), zahlText(f.SizeX))(QStringLiteral("SizeY"), zahlText(f.SizeY))(
            QStringLiteral("Top"), zahlText(f.Top))(QStringLiteral("Left"), zahlText(f.Left));
    return w.ende();
}

quint32 HintergrundNurLesen() {
    bool ok = false;
    QString t = Lesen(kApp, sMDI, QStringLiteral("BackColor of read only elements"), QStringLiteral("E1FFFF")).trimmed();
    if (t.endsWith(u'&')) t.chop(1); // a long-integer suffix
    quint32 v = 0;
    // "&HE1FFFF&" loses the trailing & and is read as hex after &H. "14811135" is decimal.
    // "E1FFFF" fails as decimal and is then read as hex. An all-digit text such as "123456" is
    // always decimal.
    if (t.startsWith(QStringLiteral("&H"), Qt::CaseInsensitive)) {
        v = t.mid(2).toUInt(&ok, 16);
    } else {
        // A colour written as a plain number is decimal (as a colour value is usually stored);
        // digits with the letters A-F can only be hexadecimal, as the default is written.
        v = t.toUInt(&ok, 10);
        if (!ok) v = t.toUInt(&ok, 16);
    }
    // Anything unreadable, or any value above 0xFFFFFF, gives 0xE1FFFF, the same value as the
    // stored default text.
    return ok && v <= 0xFFFFFF ? v : 0xE1FFFF;
}

// ---- general ----

Verzeichnisse& AktuelleVerzeichnisse() {
    // One shared instance for the run: VerzeichnisseLesen fills it, and VerzeichnisseSpeichern and
    // DialogVerzeichnis read it.
    static Verzeichnisse v;
    return v;
}

Verzeichnisse VerzeichnisseLesen() {
    Verzeichnisse v;
    v.view = Lesen(kApp, sDirs, QStringLiteral("view"));
    v.data = Lesen(kApp, sDirs, QStringLiteral("data"));
    v.ausgabe = Lesen(kApp, sDirs, QStringLiteral("export"));
    v.druck = Lesen(kApp, sDirs, QStringLiteral("print"));
    v.bild = Lesen(kApp, sDirs, QStringLiteral("picture"));
    // The values read also replace the shared instance, so a later save starts from what was read.
    AktuelleVerzeichnisse() = v;
    return v;
}

bool VerzeichnisseSpeichern() {
    const Verzeichnisse& v = AktuelleVerzeichnisse();
    Schreiber w(kApp, sDirs, QStringLiteral(" (Pfade)"));
    // Blank paths are skipped rather than written, so an empty entry never clears a path already
    // stored.
    if (!v.view.trimmed().isEmpty()) w(QStringLiteral("view"), v.view);
    if (!v.data.trimmed().isEmpty()) w(QStringLiteral("data"), v.data);
    if (!v.ausgabe.trimmed().isEmpty()) w(QStringLiteral("export"), v.ausgabe);
    if (!v.druck.trimmed().isEmpty()) w(QStringLiteral("print"), v.druck);
    if (!v.bild.trimmed().isEmpty()) w(QStringLiteral("picture"), v.bild);
    return w.ende();
}

QString DialogVerzeichnis(const QString& zuletzt) {
    // Each candidate must exist as a directory at the time of the call: first the last folder,
    // then the data folder, then Documents, and the home folder as the last resort.
    if (!zuletzt.trimmed().isEmpty() && QFileInfo(zuletzt).isDir()) return zuletzt;
    // A kind of file never chosen yet (export, print, views, ...) starts where the data files are.
    const QString daten = AktuelleVerzeichnisse().data;
    if (!daten.trimmed().isEmpty() && QFileInfo(daten).isDir()) return daten;
    const QString dokumente = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!dokumente.isEmpty() && QFileInfo(dokumente).isDir()) return dokumente;
    return QDir::homePath();
}

QString DateinameAus(const QString& name) {
    QString n = name.trimmed();
    for (QChar& c : n)
        if (c < u' ' || QStringView(u"\\/:*?\"<>|").contains(c)) c = u'_';
    return n;
}

void OptionenLesen() {
    G.Legends = LeseWahr(kApp, sOpt, QStringLiteral("Legends"), true);
    G.AutoRealTimeSync = LeseWahr(kApp, sOpt, QStringLiteral("AutoRealTimeSync"), false);
}

bool OptionenSpeichern() {
    return Schreiber(kApp, sOpt, QStringLiteral(" (Optionen)"))(QStringLiteral("Legends"), WahrText(G.Legends))(
               QStringLiteral("AutoRealTimeSync"), WahrText(G.AutoRealTimeSync))
        .ende();
}

QString GespeicherteSprache() { return Lesen(kApp, sIntl, QStringLiteral("Language"), QStringLiteral("NONE")); }

bool SpracheSpeichern(int sprachBasis) {
    return Schreiber(kApp, sIntl, QStringLiteral(" (Sprache)"))(QStringLiteral("Language"),
                                                                KuerzelAusSprachBasis(sprachBasis))
        .ende();
}

// Counted in the other application's store, kAppVerbindungen, section "List"; 0 when nothing is
// stored there.
int AnzahlVerbindungen() { return LeseZahl(kAppVerbindungen, QStringLiteral("List"), QStringLiteral("Count"), 0); }

// ---- search option ----

int SuchOptionLesen() {
    const QString t = Lesen(kApp, sOpen, QStringLiteral("Fast"), QStringLiteral("1")).trimmed();
    bool ok = false;
    const int v = t.toInt(&ok);
    // A stored text that is not a number shows text 456 and falls back to 1, the same value as a
    // missing key. Numbers are returned without a range check.
    if (!ok) {
        Meldung(LeseText(456), MB_OK);
        return 1;
    }
    return v;
}

bool SuchOptionSpeichern(int fast) {
    return Schreiber(kApp, sOpen, QString())(QStringLiteral("Fast"), fast).ende();
}

// ---- comment template ----

KommentarOptionen KommentarOptionenLesen() {
    KommentarOptionen k;
    k.automatisch = LeseWahr(kApp, sOpt, QStringLiteral("KEY_StandardCommentAutomatic"), false);
    k.ueberschreiben = LeseWahr(kApp, sOpt, QStringLiteral("KEY_StandardCommentOverwrite"), false);
    k.dateiname = Lesen(kApp, sOpt, QStringLiteral("KEY_StandardCommentFilename"));
    return k;
}

bool KommentarOptionenSpeichern(const KommentarOptionen& k) {
    return Schreiber(kApp, sOpt, QStringLiteral(" (Optionen)"))(QStringLiteral("KEY_StandardCommentAutomatic"),
                                                               WahrText(k.automatisch))(
               QStringLiteral("KEY_StandardCommentOverwrite"), WahrText(k.ueberschreiben))(
               QStringLiteral("KEY_StandardCommentFilename"), k.dateiname)
        .ende();
}

// ---- export ----

ExportEinstellungen ExportEinstellungenLesen() {
    ExportEinstellungen e;
    e.Spaltentrenner = LeseZahl(kApp, sExport, QStringLiteral("Column divider"), 2);
    // The decimal-point default follows the region: 1 when its decimal separator is a comma, else
    // 2.
    e.Dezimalpunkt = LeseZahl(kApp, sExport, QStringLiteral("Decimal Point"), Region().Dezimaltrenner == u"," ? 1 : 2);
    e.Zeilenende = LeseZahl(kApp, sExport, QStringLiteral("End of line"), 3);
    e.Datumsformat = LeseZahl(kApp, sExport, QStringLiteral("Date format"), 1);
    e.DatumsformatUnix = LeseZahl(kApp, sExport, QStringLiteral("Date format unix"), 0);
    e.BOM = LeseZahl(kApp, sExport, QStringLiteral("Byte order mark"), -1);
    e.DatumsformatIso = LeseZahl(kApp, sExport, QStringLiteral("Date format ISO"), 0);
    return e;
}

bool ExportEinstellungenSpeichern(const ExportEinstellungen& e) {
    return Schreiber(kApp, sExport, QStringLiteral(" (Export): "))(QStringLiteral("Column divider"), e.Spaltentrenner)(
               QStringLiteral("Decimal Point"), e.Dezimalpunkt)(QStringLiteral("End of line"), e.Zeilenende)(
               QStringLiteral("Date format"), e.Datumsformat)(QStringLiteral("Date format unix"), e.DatumsformatUnix)(
               QStringLiteral("Byte order mark"), e.BOM)(QStringLiteral("Date format ISO"), e.DatumsformatIso)
        .ende();
}

// ---- print ----

DruckEinstellungen DruckEinstellungenLesen() {
    DruckEinstellungen d;
    // Margins are kept as text. The fallbacks are DruckEinstellungen's own initial values, so a
    // missing key leaves the field as constructed.
    d.RandOben = Lesen(kApp, sPrint, QStringLiteral("Space Top"), d.RandOben);
    d.RandUnten = Lesen(kApp, sPrint, QStringLiteral("Space bottom"), d.RandUnten);
    d.RandLinks = Lesen(kApp, sPrint, QStringLiteral("Space Left"), d.RandLinks);
    d.RandRechts = Lesen(kApp, sPrint, QStringLiteral("Space Right"), d.RandRechts);
    d.Ausrichtung = LeseZahl(kApp, sPrint, QStringLiteral("Orientation"), 1);
    d.Papiergroesse = LeseZahl(kApp, sPrint, QStringLiteral("Papersize"), 9);
    d.OptionDruckdatum = LeseZahl(kApp, sPrint, QStringLiteral("Option Printdate"), 1);
    d.OptionTitel = LeseZahl(kApp, sPrint, QStringLiteral("Option Title"), 1);
    d.OptionInfo = LeseZahl(kApp, sPrint, QStringLiteral("Option Info"), 0);
    d.OptionEinstellungen = LeseZahl(kApp, sPrint, QStringLiteral("Option Settings"), 0);
    d.OptionBemerkung = LeseZahl(kApp, sPrint, QStringLiteral("Option Remark"), 1);
    d.KopfBild = LeseZahl(kApp, sPrint, QStringLiteral("Header Picture"), 1);
    d.FussBild = LeseZahl(kApp, sPrint, QStringLiteral("Footer Picture"), 1);
    d.KopfBildDatei = Lesen(kApp, sPrint, QStringLiteral("Header Picture Filename"));
    d.FussBildDatei = Lesen(kApp, sPrint, QStringLiteral("Footer Picture Filename"));
    return d;
}

bool DruckEinstellungenSpeichern(const DruckEinstellungen& d) {
    return Schreiber(kApp, sPrint, QStringLiteral(" (Drucker)"))(QStringLiteral("Space Top"), d.RandOben)(
               QStringLiteral("Space bottom"), d.RandUnten)(QStringLiteral("Space Left"), d.RandLinks)(
               QStringLiteral("Space Right"), d.RandRechts)(QStringLiteral("Orientation"), d.Ausrichtung)(
               QStringLiteral("Papersize"), d.Papiergroesse)(QStringLiteral("Option Printdate"), d.OptionDruckdatum)(
               QStringLiteral("Option Title"), d.OptionTitel)(QStringLiteral("Option Info"), d.OptionInfo)(
               QStringLiteral("Option Settings"), d.OptionEinstellungen)(QStringLiteral("Option Remark"),
                                                                         d.OptionBemerkung)(
               QStringLiteral("Header Picture"), d.KopfBild)(QStringLiteral("Footer Picture"), d.FussBild)(
               QStringLiteral("Header Picture Filename"), d.KopfBildDatei)(QStringLiteral("Footer Picture Filename"),
                                                                         d.FussBildDatei)
        .ende();
}

// ---- recent files ----

namespace {
// Recent files are the keys RecentFile1 to RecentFile4, with 1 the newest.
QString recentKey(int i) { return QStringLiteral("RecentFile%1").arg(i); }
}

LetzteDateienSignal& LetzteDateienSignal::instanz() {
    static LetzteDateienSignal s;
    return s;
}

QStringList LetzteDateien() {
    QStringList out;
    // Without RecentFile1 the list counts as empty, even if later keys exist. Empty keys in
    // between are skipped, so the result holds at most four paths.
    if (!Vorhanden(kApp, sRecent, recentKey(1))) return out;
    for (int i = 1; i <= 4; ++i) {
        const QString p = Lesen(kApp, sRecent, recentKey(i));
        if (!p.isEmpty()) out << p;
    }
    return out;
}

void LetzteDateiMerken(const QString& pfad) {
    // A path already in the list is left where it is. A new one goes to slot 1 after slots 3, 2
    // and 1 move down one, in that order so that each slot is read before it is overwritten; the
    // fourth path drops out. Example: A, B, C, D plus E gives E, A, B, C.
    if (!LetzteDateien().contains(pfad)) {
        Schreiber w(kApp, sRecent, QStringLiteral(" (Recent Files)"));
        for (int i = 3; i >= 1; --i) {
            const QString p = Lesen(kApp, sRecent, recentKey(i));
            if (!p.isEmpty()) w(recentKey(i + 1), p);
        }
        w(recentKey(1), pfad);
        w.ende();
    }
    // The signal goes out even when nothing changed.
    emit LetzteDateienSignal::instanz().geaendert();
}

void LetzteDateiEntfernen(const QString& pfad) {
    // Only the first matching slot is dropped. The rest close up from slot 1, and the slots left
    // over are deleted: A, B, C, D without B gives A, C, D, and RecentFile4 is removed.
    if (LetzteDateien().contains(pfad)) {
        QStringList rest;
        bool entfernt = false;
        for (int i = 1; i <= 4; ++i) {
            const QString p = Lesen(kApp, sRecent, recentKey(i));
            if (!entfernt && p == pfad) {
                entfernt = true;
                continue;
            }
            if (!p.isEmpty()) rest << p;
        }
        Schreiber w(kApp, sRecent, QStringLiteral(" (Recent Files)"));
        for (int i = 1; i <= 4; ++i) {
            if (i <= rest.size()) w(recentKey(i), rest[i - 1]);
            else w.loeschen(recentKey(i));
        }
        w.ende();
    }
    emit LetzteDateienSignal::instanz().geaendert();
}

// ---- recent loggers ----

QString LoggerAbschnitt(const QString& name) {
    return name.isEmpty() ? QStringLiteral("Recent Loggers") : QStringLiteral("Recent Loggers_") + name;
}

int LetzteLoggerLesen(const QString& name, QList<LetzterLogger>& liste) {
    liste.clear();
    const QString abschnitt = LoggerAbschnitt(name);
    // Returns -1 when no list is stored, else the number of entries read. Entries are read from
    // ID1 on until the first missing ID key, so a gap ends the list.
    if (!Vorhanden(kApp, abschnitt, QStringLiteral("ID1"))) return -1;
    for (int i = 1;; ++i) {
        const QString n = QString::number(i);
        if (!Vorhanden(kApp, abschnitt, QStringLiteral("ID") + n)) break;
        LetzterLogger l;
        l.Adresse = LeseZahl(kApp, abschnitt, QStringLiteral("Address") + n, 0);
        l.Typ = Lesen(kApp, abschnitt, QStringLiteral("Type") + n);
        // The ID text is read as a 64-bit number and cut to 32 bits, so "4294967295" reads as -1.
        // LoggerBezeichnerMerken compares IDs the same way.
        l.ID = qint32(Lesen(kApp, abschnitt, QStringLiteral("ID") + n).trimmed().toLongLong());
        l.Checked = LeseWahr(kApp, abschnitt, QStringLiteral("Checked") + n, false);
        // At least one label is read, even when Labels is missing, zero or negative.
        const int labels = qMax(1, LeseZahl(kApp, abschnitt, QStringLiteral("Labels") + n, 1));
        for (int j = 1; j <= labels; ++j)
            l.Labels << Lesen(kApp, abschnitt, QStringLiteral("Label%1_%2").arg(i).arg(j));
        liste << l;
    }
    return int(liste.size());
}

bool LetzteLoggerSpeichern(const QList<LetzterLogger>& liste, const QString& name) {
    const QString abschnitt = LoggerAbschnitt(name);
    SpeicherFehler f;
    // The old section is removed first so that entries beyond the new list's length do not linger.
    // If that fails, nothing is written and false is returned.
    if (Vorhanden(kApp, abschnitt, QStringLiteral("Address1")) && !AbschnittLoeschen(kApp, abschnitt, &f)) {
        SpeicherfehlerMelden(QStringLiteral(" (Recent Loggers)"), f.nummer, f.beschreibung);
        return false;
    }
    Schreiber w(kApp, abschnitt, QStringLiteral(" (Recent Loggers)"));
    for (int i = 1; i <= liste.size(); ++i) {
        const LetzterLogger& l = liste[i - 1];
        const QString n = QString::number(i);
        // A logger without labels is stored with one empty label, matching the reader's minimum of
        // one.
        const QStringList labels = l.Labels.isEmpty() ? QStringList{QString()} : l.Labels;
        w(QStringLiteral("Address") + n, l.Adresse)(QStringLiteral("Type") + n, l.Typ)(QStringLiteral("ID") + n,
                                                                                       QString::number(l.ID))(
            QStringLiteral("Checked") + n, WahrText(l.Checked))(QStringLiteral("Labels") + n, int(labels.size()));
        for (int j = 1; j <= labels.size(); ++j) w(QStringLiteral("Label%1_%2").arg(i).arg(j), labels[j - 1]);
    }
    return w.ende();
}

bool LetzteLoggerLoeschen(const QString& name) {
    const QString abschnitt = LoggerAbschnitt(name);
    if (!Vorhanden(kApp, abschnitt, QStringLiteral("ID1"))) return true;
    SpeicherFehler f;
    if (AbschnittLoeschen(kApp, abschnitt, &f)) return true;
    SpeicherfehlerMelden(QStringLiteral(" (Recent Loggers)"), f.nummer, f.beschreibung);
    return false;
}

bool LetzteLoggerUmbenennen(const QString& alt, const QString& neu) {
    const QString a = LoggerAbschnitt(alt), n = LoggerAbschnitt(neu);
    // Renaming to the same section, or renaming a name that has no stored list, succeeds without
    // touching the store.
    if (a == n || !Vorhanden(kApp, a, QStringLiteral("ID1"))) return true;
    // Everything is read before the old section goes, so a rename that changes only the case of the
    // name also survives on a store that does not tell upper from lower case.
    QList<QPair<QString, QString>> werte;
    for (const QString& k : Schluessel(kApp, a)) werte.append({k, Lesen(kApp, a, k)});
    SpeicherFehler f;
    // If the old section cannot be deleted, nothing is written under the new name.
    if (!AbschnittLoeschen(kApp, a, &f)) {
        SpeicherfehlerMelden(QStringLiteral(" (Recent Loggers)"), f.nummer, f.beschreibung);
        return false;
    }
    Schreiber w(kApp, n, QStringLiteral(" (Recent Loggers)"));
    for (const auto& [k, v] : werte) w(k, v);
    return w.ende();
}

bool LoggerBezeichnerMerken(qint32 id, const QString& text, int kanal) {
    // The search lists of every connection that found the logger (its ID names it wherever it is
    // listed): the connect dialog and the autoread editor show them without asking the bus, so they
    // must not keep the name the logger had when it was last searched for.
    const QString plain = LoggerAbschnitt(QString());
    Buendel buendel;
    SpeicherFehler f;
    bool ok = true;
    // Only the unnamed list and the sections named "Recent Loggers_..." are searched; the '_'
    // keeps out other sections that merely begin with the same words.
    for (const QString& abschnitt : Abschnitte(kApp)) {
        if (abschnitt != plain && !abschnitt.startsWith(plain + u'_')) continue;
        // A failed write stops all further writes, because the loop condition checks ok, and f
        // keeps that failure.
        for (int i = 1; ok && Vorhanden(kApp, abschnitt, QStringLiteral("ID%1").arg(i)); ++i) {
            if (qint32(Lesen(kApp, abschnitt, QStringLiteral("ID%1").arg(i)).toLongLong()) != id) continue;
            // A channel outside 1..Labels of that entry is not written, so no new label key is
            // created: kanal 3 on an entry with two labels is skipped.
            if (kanal < 1 || kanal > qMax(1, LeseZahl(kApp, abschnitt, QStringLiteral("Labels%1").arg(i), 1))) continue;
            ok = Schreiben(kApp, abschnitt, QStringLiteral("Label%1_%2").arg(i).arg(kanal), text, &f);
        }
    }
    // All writes share one bundle, which is closed in both branches. Its own error counts only
    // when every write went well.
    if (ok) ok = buendel.abschliessen(&f);
    else buendel.abschliessen();
    if (!ok) SpeicherfehlerMelden(QStringLiteral(" (Recent Loggers)"), f.nummer, f.beschreibung);
    return ok;
}

} // namespace kv
