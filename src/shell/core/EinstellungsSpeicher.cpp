/*
 * Implements the settings store on top of QSettings. Each call names an application, a section and
 * a key, and the section and key texts are percent-encoded into one QSettings path so that "/" and
 * "\" survive. Zugriff either opens a fresh QSettings for one call or, while any Buendel is alive,
 * reuses one shared object per application kept in static bundle state, so the outermost Buendel
 * syncs all collected writes at once. Outside a bundle, writers sync at once and turn the
 * QSettings status into a SpeicherFehler. The typed reads parse the stored texts.
 */
#include "shell/core/EinstellungsSpeicher.h"

#include "shell/core/IniFormat.h"
#include "shell/core/Texte.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

#include <map>
#include <memory>

namespace kv::Speicher {
namespace {

// Set by SetzeVerzeichnis; empty means the platform's default location. Only objects created
// afterwards see a change.
QString& verzeichnis() {
    static QString v;
    return v;
}

// QSettings reads "/" as a group separator and "\" as an escape; our section and key texts may
// contain both (connection names), so they are encoded before they reach it.
QString kodieren(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        // A literal "%" is encoded too, so text that already looks like an escape survives: "%2F"
        // is stored as "%252F" and decodes back to "%2F".
        if (c == u'%') out += QStringLiteral("%25");
        else if (c == u'/') out += QStringLiteral("%2F");
        else if (c == u'\\') out += QStringLiteral("%5C");
        else out += c;
    }
    return out;
}

// "%25" is replaced last, so a "%" it yields is never read as the start of another escape: "%252F"
// gives "%2F" and stops there.
QString dekodieren(const QString& s) {
    QString out = s;
    out.replace(QStringLiteral("%2F"), QStringLiteral("/"));
    out.replace(QStringLiteral("%5C"), QStringLiteral("\\"));
    out.replace(QStringLiteral("%25"), QStringLiteral("%"));
    return out;
}

// Section "COM/1" with key "Typ" gives "COM%2F1/Typ", so the single unencoded "/" is the only
// group separator QSettings sees.
QString pfad(const QString& abschnitt, const QString& schluessel) {
    return kodieren(abschnitt) + u'/' + kodieren(schluessel);
}

// Files in Qt's INI format, written by our own writer that notices a full disk (Qt's own does not).
std::unique_ptr<QSettings> neu(const QString& app) {
    // With a folder set, each application gets "<folder>/<app>.ini" in the checking format;
    // otherwise the per-user location under the organisation "KORVEDAT" and the application name
    // is used.
    if (!verzeichnis().isEmpty())
        return std::make_unique<QSettings>(verzeichnis() + u'/' + app + QStringLiteral(".ini"), PruefendesIniFormat());
#if defined(Q_OS_WIN)
    // The registry: no file to cut short.
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("KORVEDAT"), app);
#else
    return std::make_unique<QSettings>(PruefendesIniFormat(), QSettings::UserScope, QStringLiteral("KORVEDAT"), app);
#endif
}

// Open bundles: one settings object per application, written when the outermost bundle ends.
struct BuendelZustand {
    // tiefe counts the live Buendel objects; offen holds one QSettings per application text opened
    // while tiefe > 0.
    int tiefe = 0;
    std::map<QString, std::unique_ptr<QSettings>> offen;
};
BuendelZustand& buendel() {
    static BuendelZustand b;
    return b;
}

// A settings object for one call: the bundle's own while a bundle is open, else a fresh one.
class Zugriff {
public:
    explicit Zugriff(const QString& app) {
        auto& b = buendel();
        if (b.tiefe > 0) {
            // The first call for an application inside a bundle creates its object and later calls
            // reuse it, so reads see writes that have not been synced yet.
            auto& p = b.offen[app];
            if (!p) p = neu(app);
            s_ = p.get();
        } else {
            // Outside a bundle the object is owned by this Zugriff and destroyed with it, at the
            // end of the calling function.
            eigen_ = neu(app);
            s_ = eigen_.get();
        }
    }
    QSettings* operator->() const { return s_; }
    QSettings& operator*() const { return *s_; }
    // True exactly when no own object was made, meaning the object belongs to the open bundle.
    bool gebuendelt() const { return !eigen_; }

private:
    QSettings* s_ = nullptr;
    std::unique_ptr<QSettings> eigen_;
};

// s_ points at the QSettings object itself and not at eigen_, so it stays valid when the Zugriff
// is returned.
Zugriff oeffnen(const QString& app) { return Zugriff(app); }

bool statusPruefen(QSettings& s, SpeicherFehler* fehler);

bool abschliessen(const Zugriff& z, SpeicherFehler* fehler) {
    if (z.gebuendelt()) return true;   // written when the bundle ends
    z->sync();
    return statusPruefen(*z, fehler);
}

bool statusPruefen(QSettings& s, SpeicherFehler* fehler) {
    if (s.status() == QSettings::NoError) return true;
    if (fehler) {
        // AccessError gives number 75 with text 1800 holding the file name; any other status gives
        // 76. With a null fehler, only the false result reports the failure.
        fehler->nummer = s.status() == QSettings::AccessError ? 75 : 76;
        fehler->beschreibung = s.status() == QSettings::AccessError
                                   ? LeseText(1800).arg(s.fileName())
                                   : QStringLiteral("damaged settings file %1").arg(s.fileName());
    }
    return false;
}

} // namespace

// Raises the shared depth; the matching decrease happens once, in abschliessen.
Buendel::Buendel() { ++buendel().tiefe; }

// The destructor passes no error pointer. A caller who needs the error calls abschliessen before
// the end of scope, and the destructor then does nothing.
Buendel::~Buendel() {
    if (offen_) abschliessen();
}

bool Buendel::abschliessen(SpeicherFehler* fehler) {
    if (!offen_) return true;
    // Clearing offen_ first turns any second call, and the destructor, into a no-op, so depth
    // drops once per Buendel.
    offen_ = false;
    auto& b = buendel();
    // An inner bundle only decrements: depth 2 becomes 1 and true comes back with nothing written.
    if (--b.tiefe > 0) return true;
    bool ok = true;
    for (auto& [app, s] : b.offen) {
        s->sync();
        // Every object is synced even after a failure; only the first failure fills fehler.
        if (!statusPruefen(*s, ok ? fehler : nullptr)) ok = false;
    }
    // Destroys the shared objects, so the next call or bundle reads the stored values afresh.
    b.offen.clear();
    return ok;
}

void SetzeVerzeichnis(const QString& v) { verzeichnis() = v; }
// A fresh object is asked for the name, never a bundle's: the INI path, or the registry path on
// Windows without a folder.
QString Dateipfad(const QString& app) { return neu(app)->fileName(); }

QString Lesen(const QString& app, const QString& abschnitt, const QString& schluessel, const QString& standard) {
    const QVariant v = oeffnen(app)->value(pfad(abschnitt, schluessel));
    // A missing key yields an invalid QVariant and therefore standard; a key stored empty yields
    // "".
    return v.isValid() ? v.toString() : standard;
}

bool Vorhanden(const QString& app, const QString& abschnitt, const QString& schluessel) {
    return oeffnen(app)->contains(pfad(abschnitt, schluessel));
}

QStringList Schluessel(const QString& app, const QString& abschnitt) {
    auto s = oeffnen(app);
    // Only keys directly in the section are listed, decoded back to the texts the callers gave.
    s->beginGroup(kodieren(abschnitt));
    QStringList out;
    for (const QString& k : s->childKeys()) out << dekodieren(k);
    s->endGroup();
    return out;
}

QStringList Abschnitte(const QString& app) {
    QStringList out;
    for (const QString& g : oeffnen(app)->childGroups()) out << dekodieren(g);
    return out;
}

bool Leer(const QString& app) {
    return oeffnen(app)->allKeys().isEmpty();
}

bool Schreiben(const QString& app, const QString& abschnitt, const QString& schluessel, const QString& wert,
               SpeicherFehler* fehler) {
    auto s = oeffnen(app);
    s->setValue(pfad(abschnitt, schluessel), wert);
    return abschliessen(s, fehler);
}

bool SchluesselLoeschen(const QString& app, const QString& abschnitt, const QString& schluessel,
                        SpeicherFehler* fehler) {
    auto s = oeffnen(app);
    s->remove(pfad(abschnitt, schluessel));
    return abschliessen(s, fehler);
}

bool AbschnittLoeschen(const QString& app, const QString& abschnitt, SpeicherFehler* fehler) {
    auto s = oeffnen(app);
    s->remove(kodieren(abschnitt));
    return abschliessen(s, fehler);
}

int LeseZahl(const QString& app, const QString& abschnitt, const QString& schluessel, int standard) {
    bool ok = false;
    // The text is parsed as a double and cut toward zero: "3.7" gives 3 and "-1" gives -1. Empty
    // or non-numeric text gives standard.
    const double d = Lesen(app, abschnitt, schluessel).trimmed().toDouble(&ok);
    return ok ? int(d) : standard;
}

double LeseGleitzahl(const QString& app, const QString& abschnitt, const QString& schluessel, double standard) {
    bool ok = false;
    const double d = Lesen(app, abschnitt, schluessel).trimmed().toDouble(&ok);
    return ok ? d : standard;
}

bool LeseWahr(const QString& app, const QString& abschnitt, const QString& schluessel, bool standard) {
    const QString t = Lesen(app, abschnitt, schluessel).trimmed();
    // "True" and "False" match in any case. Otherwise any non-zero number counts as true ("-1",
    // "2"), "0" counts as false, and other text such as "yes" gives standard.
    if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) return false;
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok ? d != 0 : standard;
}

QString WahrText(bool b) { return b ? QStringLiteral("-1") : QStringLiteral("0"); }

} // namespace kv::Speicher
