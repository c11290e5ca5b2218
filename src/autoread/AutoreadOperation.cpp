/*
 * Stores autoread operations in the program settings, one section AutoreadOperation<n> each. The
 * list section Autoread holds their order and count. loadOperations reads the sections in that
 * order and skips any without a name or with a duplicate name. saveOperations writes a whole list
 * inside one Speicher::Buendel, keeping each operation's section number and deleting sections no
 * longer used. The run state (last nominal time, newest saved time per logger ID and recording
 * marks) lives in the same section under its own keys; saveRunState and loadRunState find that
 * section by operation name. The file also checks an operation before saving and builds logger
 * texts from the bus library's type names.
 */
#include "autoread/AutoreadOperation.h"

#include "bus/sentrax/Sentrax.h"
#include "bus/verbindungen/Verbindung.h"
#include "data/GeraeteTexte.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/Texte.h"

namespace kv::autoread {

namespace {

const QString kListe = QStringLiteral("Autoread");
QString abschnitt(int n) { return QStringLiteral("AutoreadOperation%1").arg(n); }
// Seventeen significant digits let a double be read back exactly. For example, 0.1 is written as
// "0.10000000000000001".
QString zahl(double v) { return QString::number(v, 'g', 17); }
// The ID is written as unsigned uppercase hex, so -1 becomes "SavedFFFFFFFF". laufstandLesen reads
// it back with toUInt base 16 and a cast to qint32.
QString idSchluessel(qint32 id) { return QStringLiteral("Saved") + QString::number(quint32(id), 16).toUpper(); }

QString lesen(const QString& a, const QString& k) { return Speicher::Lesen(kApp, a, k); }
int lesenZahl(const QString& a, const QString& k, int s) { return Speicher::LeseZahl(kApp, a, k, s); }

bool schreiben(const QString& a, const QString& k, const QString& w, SpeicherFehler* f) {
    return Speicher::Schreiben(kApp, a, k, w, f);
}

// The sections in list order ("Order" = "3,1,2"; without it 1..Count).
QList<int> reihenfolge() {
    QList<int> r;
    const QString order = Speicher::Lesen(kApp, kListe, QStringLiteral("Order"));
    // For example, "3,1,2" gives [3,1,2], and "3, x,3,0" gives [3]. Entries that are not numbers,
    // are not positive or repeat an earlier one are dropped.
    for (const QString& t : order.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = t.trimmed().toInt(&ok);
        if (ok && n > 0 && !r.contains(n)) r << n;
    }
    // If Order yields nothing, the list falls back to 1..Count, capped at 1000.
    if (r.isEmpty())
        for (int n = 1; n <= lesenZahl(kListe, QStringLiteral("Count"), 0) && n <= 1000; ++n) r << n;
    return r;
}

QString aufnahmeSchluessel(qint32 id) {
    return QStringLiteral("Recording") + QString::number(quint32(id), 16).toUpper();
}

QString aufnahmeText(const RecordingMark& m) {
    QStringList werte;
    for (double v : m.values) werte << zahl(v);
    // The format is "first;cycle;values separated by spaces". For example, first 45000.5, cycle 60
    // and values 1.5 and 2 give "45000.5;60;1.5 2".
    return zahl(m.first) + u';' + QString::number(m.cycle) + u';' + werte.join(u' ');
}

RecordingMark aufnahmeAusText(const QString& t) {
    RecordingMark m;
    const QStringList teile = t.split(u';');
    m.first = teile.value(0).toDouble();
    m.cycle = teile.value(1).toInt();
    for (const QString& w : teile.value(2).split(u' ', Qt::SkipEmptyParts)) {
        bool ok = false;
        const double v = w.toDouble(&ok);
        // One unreadable value drops all values, but first and cycle are kept.
        if (!ok) return RecordingMark{m.first, m.cycle, {}};
        m.values << v;
    }
    return m;
}

bool laufstandSchreiben(const QString& a, const Operation& op, SpeicherFehler* f) {
    bool ok = schreiben(a, QStringLiteral("LastNominal"), zahl(op.lastNominal), f);
    // The loops stop at the first failed write. Once a write fails, ok stays false and f holds the
    // error.
    for (auto it = op.newestSaved.cbegin(); ok && it != op.newestSaved.cend(); ++it)
        ok = schreiben(a, idSchluessel(it.key()), zahl(it.value()), f);
    for (auto it = op.recordings.cbegin(); ok && it != op.recordings.cend(); ++it)
        ok = schreiben(a, aufnahmeSchluessel(it.key()), aufnahmeText(it.value()), f);
    return ok;
}

void laufstandLesen(const QString& a, Operation& op) {
    op.lastNominal = Speicher::LeseGleitzahl(kApp, a, QStringLiteral("LastNominal"), 0);
    // Both maps are cleared first, so they hold exactly the keys now in the section.
    op.newestSaved.clear();
    op.recordings.clear();
    for (const QString& k : Speicher::Schluessel(kApp, a)) {
        bool ok = false;
        // "Saved" is 5 characters and "Recording" 9, so mid() leaves just the hex ID. Keys with an
        // unreadable ID, and all other keys, are ignored.
        if (k.startsWith(QStringLiteral("Saved"))) {
            const qint32 id = qint32(k.mid(5).toUInt(&ok, 16));
            if (ok) op.newestSaved.insert(id, Speicher::LeseGleitzahl(kApp, a, k, 0));
        } else if (k.startsWith(QStringLiteral("Recording"))) {
            const qint32 id = qint32(k.mid(9).toUInt(&ok, 16));
            if (ok) op.recordings.insert(id, aufnahmeAusText(lesen(a, k)));
        }
    }
}

// The section of the operation of that name, 0 when there is none.
int abschnittVon(const QString& name) {
    for (int n : reihenfolge())
        if (NamenGleich(lesen(abschnitt(n), QStringLiteral("Name")).trimmed(), name.trimmed())) return n;
    return 0;
}

} // namespace

int checkOperation(const Operation& op, const QStringList& otherNames) {
    // The checks run in order (name, then connection and loggers, then destination), and the first
    // failure's code is returned. 0 means every check passed.
    if (op.name.trimmed().isEmpty()) return 811;
    for (const QString& n : otherNames)
        if (NamenGleich(n, op.name.trimmed())) return 811;
    if (op.connection.isEmpty() || op.loggers.isEmpty()) return 812;
    // Writing to files needs the single file's path or a folder, depending on singleFile. Without
    // files, the archive must be chosen instead.
    if (op.toFiles) {
        if (op.singleFile ? op.singleFilePath.trimmed().isEmpty() : op.folder.trimmed().isEmpty()) return 813;
    } else if (!op.toArchive) {
        return 813;
    }
    return 0;
}

QList<Operation> loadOperations() {
    QList<Operation> ops;
    for (int n : reihenfolge()) {
        const QString a = abschnitt(n);
        Operation op;
        op.name = lesen(a, QStringLiteral("Name")).trimmed();
        // A section with no name, or with a name already read, is skipped. An earlier section in
        // the order therefore wins over a later one with the same name.
        if (op.name.isEmpty() || findOperation(ops, op.name) >= 0) continue;
        op.active = Speicher::LeseWahr(kApp, a, QStringLiteral("Active"), true);
        op.connection = lesen(a, QStringLiteral("Connection"));
        const int loggers = lesenZahl(a, QStringLiteral("Loggers"), 0);
        // At most Loggers entries are read, and never more than 254. Entries whose address is
        // outside 1..254 are dropped. The label is the rest of the entry rejoined, so it may
        // contain ';': "5;1A2B;Hall; north" gives address 5, ID 0x1A2B and label "Hall; north".
        for (int i = 1; i <= loggers && i <= 254; ++i) {
            const QStringList t = lesen(a, QStringLiteral("Logger%1").arg(i)).split(u';');
            LoggerRef l;
            bool ok = false;
            l.address = t.value(0).toInt(&ok);
            if (!ok || l.address < 1 || l.address > 254) continue;
            l.id = qint32(t.value(1).toUInt(nullptr, 16));
            l.label = t.mid(2).join(u';');
            op.loggers << l;
        }
        // Stored values outside their range are clamped, not rejected.
        op.interval = Interval(std::clamp(lesenZahl(a, QStringLiteral("Interval"), 0), 0, 2));
        op.weekday = std::clamp(lesenZahl(a, QStringLiteral("Weekday"), 1), 1, 7);
        op.dayOfMonth = std::clamp(lesenZahl(a, QStringLiteral("Day"), 1), 1, 31);
        op.minuteOfDay = std::clamp(lesenZahl(a, QStringLiteral("Minute"), 0), 0, 1439);
        op.readAll = Speicher::LeseWahr(kApp, a, QStringLiteral("ReadAll"), false);
        op.overlap = Overlap(std::clamp(lesenZahl(a, QStringLiteral("Overlap"), 0), 0, 4));
        op.toFiles = Speicher::LeseWahr(kApp, a, QStringLiteral("ToFiles"), true);
        op.folder = lesen(a, QStringLiteral("Folder"));
        op.prefix = lesen(a, QStringLiteral("Prefix"));
        op.singleFile = Speicher::LeseWahr(kApp, a, QStringLiteral("SingleFile"), false);
        op.singleFilePath = lesen(a, QStringLiteral("SingleFilePath"));
        op.exportCsv = Speicher::LeseWahr(kApp, a, QStringLiteral("Export"), false);
        // Only "xlsx", in any case and after trimming, selects xlsx. Any other value means csv.
        op.exportXlsx = lesen(a, QStringLiteral("ExportFormat")).trimmed().compare(QStringLiteral("xlsx"), Qt::CaseInsensitive) == 0;
        op.toArchive = Speicher::LeseWahr(kApp, a, QStringLiteral("ToArchive"), false);
        op.reportFile = lesen(a, QStringLiteral("ReportFile"));
        op.created = Speicher::LeseGleitzahl(kApp, a, QStringLiteral("Created"), 0);
        op.activated = Speicher::LeseGleitzahl(kApp, a, QStringLiteral("Activated"), 0);
        laufstandLesen(a, op);
        // The section number is remembered so saveOperations writes the operation back to the same
        // section.
        op.section = n;
        ops << op;
    }
    return ops;
}

bool saveOperations(const QList<Operation>& ops, SpeicherFehler* f) {
    Speicher::Buendel buendel;
    const QList<int> vorher = reihenfolge();
    // Each operation stays in its section; a new one takes a free number.
    QList<int> abschnitte;
    for (const Operation& op : ops)
        abschnitte << (op.section > 0 && vorher.contains(op.section) && !abschnitte.contains(op.section) ? op.section : 0);
    QStringList order;
    bool ok = true;
    for (int i = 0; ok && i < ops.size(); ++i) {
        const Operation& op = ops[i];
        int n = abschnitte[i];
        if (n == 0) {
            // This picks the smallest number that is neither in the old order nor taken. For
            // example, with old order [1,2,4] and taken [1,0,4], the result is 3.
            n = 1;
            while (vorher.contains(n) || abschnitte.contains(n)) ++n;
            abschnitte[i] = n;
            // A number no operation holds: nothing of an operation deleted earlier stays in it.
            ok = Speicher::AbschnittLoeschen(kApp, abschnitt(n), f);
        }
        const QString a = abschnitt(n);
        // w writes only while ok holds, so after the first failure nothing more is written and f
        // keeps that error.
        auto w = [&](const QString& k, const QString& v) {
            if (ok) ok = schreiben(a, k, v, f);
        };
        w(QStringLiteral("Name"), op.name.trimmed());
        w(QStringLiteral("Active"), Speicher::WahrText(op.active));
        w(QStringLiteral("Connection"), op.connection);
        w(QStringLiteral("Loggers"), QString::number(op.loggers.size()));
        for (int l = 0; l < op.loggers.size(); ++l) {
            const LoggerRef& r = op.loggers[l];
            // The entry is "address;ID in uppercase hex;label", the format loadOperations reads
            // back.
            w(QStringLiteral("Logger%1").arg(l + 1),
              QStringLiteral("%1;%2;%3").arg(r.address).arg(QString::number(quint32(r.id), 16).toUpper(), r.label));
        }
        // Loggers that left the operation must not stay behind (their run state may: it is the runs').
        for (const QString& k : Speicher::Schluessel(kApp, a)) {
            bool zahlOk = false;
            const int nr = k.startsWith(QStringLiteral("Logger")) ? k.mid(6).toInt(&zahlOk) : 0;
            if (ok && zahlOk && nr > op.loggers.size()) ok = Speicher::SchluesselLoeschen(kApp, a, k, f);
        }
        w(QStringLiteral("Interval"), QString::number(int(op.interval)));
        w(QStringLiteral("Weekday"), QString::number(op.weekday));
        w(QStringLiteral("Day"), QString::number(op.dayOfMonth));
        w(QStringLiteral("Minute"), QString::number(op.minuteOfDay));
        w(QStringLiteral("ReadAll"), Speicher::WahrText(op.readAll));
        w(QStringLiteral("Overlap"), QString::number(int(op.overlap)));
        w(QStringLiteral("ToFiles"), Speicher::WahrText(op.toFiles));
        w(QStringLiteral("Folder"), op.folder);
        w(QStringLiteral("Prefix"), op.prefix);
        w(QStringLiteral("SingleFile"), Speicher::WahrText(op.singleFile));
        w(QStringLiteral("SingleFilePath"), op.singleFilePath);
        w(QStringLiteral("Export"), Speicher::WahrText(op.exportCsv));
        w(QStringLiteral("ExportFormat"), op.exportXlsx ? QStringLiteral("xlsx") : QStringLiteral("csv"));
        w(QStringLiteral("ToArchive"), Speicher::WahrText(op.toArchive));
        w(QStringLiteral("ReportFile"), op.reportFile);
        w(QStringLiteral("Created"), zahl(op.created));
        w(QStringLiteral("Activated"), zahl(op.activated));
        order << QString::number(n);
    }
    // Order and Count are written only after every section has been written.
    if (ok) ok = schreiben(kListe, QStringLiteral("Order"), order.join(u','), f);
    if (ok) ok = schreiben(kListe, QStringLiteral("Count"), QString::number(ops.size()), f);
    // Sections from the old order that no operation kept are deleted.
    for (int n : vorher)
        if (ok && !abschnitte.contains(n)) ok = Speicher::AbschnittLoeschen(kApp, abschnitt(n), f);
    // The grouped writes are finished only if every step before succeeded.
    return ok && buendel.abschliessen(f);
}

bool saveRunState(const Operation& op, SpeicherFehler* f) {
    const int n = abschnittVon(op.name);
    // The operation was deleted while it ran: nothing to remember it by.
    if (n == 0) return true;
    Speicher::Buendel buendel;
    return laufstandSchreiben(abschnitt(n), op, f) && buendel.abschliessen(f);
}

bool loadRunState(const QString& name, Operation& op) {
    const int n = abschnittVon(name);
    if (n == 0) return false;
    laufstandLesen(abschnitt(n), op);
    return true;
}

int findOperation(const QList<Operation>& ops, const QString& name) {
    for (int i = 0; i < ops.size(); ++i)
        if (NamenGleich(ops[i].name, name.trimmed())) return i;
    return -1;
}

namespace {
// The bus library's name of a logger type in a language (German, English, ...).
QString typIn(qint32 id, int sprachBasis) {
    // The library names types in the language of the text asked for last.
    sentrax::GetUnit(BusSprachOffsetFuer(sprachBasis));
    const QString t = sentrax::GetType(quint32(id)).trimmed();
    sentrax::GetUnit(BusSprachOffset());
    return t;
}
} // namespace

QString loggerDesignation(const LoggerRef& l) {
    // With no ID there is no type to strip, so the label is returned as stored.
    if (l.id == 0) return l.label.trimmed();
    // The type names of this ID in every language: a label stored as "<type> <designation>" while
    // another language was chosen still loses its type.
    QStringList typen{LoggerTypAnzeige(l.id, QString())};
    // The candidates are the program's display name plus the library's name in each of the four
    // languages listed.
    for (int basis : {int(Deutsch), int(Englisch), int(Tschechisch), int(Franzoesisch)}) typen << typIn(l.id, basis);
    const QString label = l.label.trimmed();
    for (const QString& t : std::as_const(typen)) {
        // Empty names and "?" are skipped, so they never match a label.
        if (t.isEmpty() || t == u"?") continue;
        // A label equal to a type name leaves an empty designation. With type "ABC", the label
        // "ABC north" gives "north".
        if (label == t) return QString();
        if (label.startsWith(t + u' ')) return label.mid(t.size() + 1).trimmed();
    }
    return label;
}

QString loggerText(const LoggerRef& l) {
    const QString bezeichnung = loggerDesignation(l);
    // With no ID there is no type text. Trimming the joined result drops the space when either
    // part is empty.
    const QString typ = l.id != 0 ? LoggerTypAnzeige(l.id, typIn(l.id, SprachBasis())) : QString();
    return (typ + u' ' + bezeichnung).trimmed();
}

} // namespace kv::autoread
