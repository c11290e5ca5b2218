// The settings store's own INI codec against Qt's INI format: what Qt wrote reads back the same,
// what we write Qt reads back the same, and for the same content both write the same bytes.

#include "shell/core/EinstellungsSpeicher.h"
#include "shell/core/IniFormat.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kv;

// Checks the settings store's INI codec, `IniLesen` and `IniText`, against QSettings in IniFormat,
// using files in one temporary directory. `qtSchreibt` writes a single key through Qt and returns
// the file's bytes, and `qtLiest` writes given bytes and reads one key back through Qt. Both
// helpers share the counter `n`, so each call gets a fresh file, and `wieQt` relies on `n` still
// holding the number of the file `qtSchreibt` just wrote.
class TestIniFormat : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Incremented before use, so the first file of each kind is numbered 1.
    int n = 0;

    QByteArray qtSchreibt(const QString& schluessel, const QVariant& wert) {
        const QString pfad = dir.filePath(QStringLiteral("qt%1.ini").arg(++n));
        {
            // The inner scope ends this QSettings before the file is opened, so its destructor has
            // already flushed the value to disk.
            QSettings s(pfad, QSettings::IniFormat);
            s.setValue(schluessel, wert);
        }
        QFile f(pfad);
        // A failed open yields an empty array, which then fails the byte comparison instead of
        // passing silently.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QVariant qtLiest(const QByteArray& text, const QString& schluessel) {
        const QString pfad = dir.filePath(QStringLiteral("wir%1.ini").arg(++n));
        QFile f(pfad);
        // A short or failed write returns a marker string, so the comparison fails instead of Qt
        // reading a partial file.
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) return QStringLiteral("<not written>");
        // Closing flushes the bytes before QSettings opens the same path.
        f.close();
        return QSettings(pfad, QSettings::IniFormat).value(schluessel);
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void wieQt_data() {
        QTest::addColumn<QString>("schluessel");
        QTest::addColumn<QVariant>("wert");
        auto text = [](const char* t) { return QVariant(QString::fromUtf8(t)); };
        QTest::newRow("plain") << "Abschnitt/Schluessel" << text("Wert");
        QTest::newRow("empty") << "A/leer" << text("");
        QTest::newRow("no section") << "oben" << text("1");
        QTest::newRow("section General") << "General/x" << text("y");
        QTest::newRow("blanks at the ends") << "A/b" << text("  innen  ");
        QTest::newRow("comma") << "A/b" << text("a,b");
        QTest::newRow("semicolon") << "A/b" << text("a;b");
        QTest::newRow("equals") << "A/b" << text("x=y");
        QTest::newRow("quotes and backslash") << "A/b" << text("say \"hi\" C:\\temp\\");
        QTest::newRow("at") << "A/b" << text("@home");
        // The literal is split after "\x01" so that the following "0" is not swallowed into the
        // hex escape.
        QTest::newRow("control characters") << "A/b" << QVariant(QStringLiteral("tab\there\nline\x01" "0\x7f"));
        QTest::newRow("umlauts and more") << "A/b" << text("Grüße € 温度");
        // Percent signs, a slash, a blank and a non-ASCII letter in the names test how key names
        // are escaped, not only values.
        QTest::newRow("percent and slash in names") << "Con%2Fnection x/Key %25 ü" << text("v");
        QTest::newRow("deeper key") << "A/b/c" << text("v");
        QTest::newRow("number") << "A/zahl" << QVariant(42);
        QTest::newRow("string list") << "A/liste" << QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b c"), QStringLiteral("d,e")});
        QTest::newRow("bytes") << "A/bytes" << QVariant(QByteArray("\x01\x02xyz", 5));
        // An invalid QVariant checks what both sides do with a key that has no value.
        QTest::newRow("invalid") << "A/nichts" << QVariant();
    }
    void wieQt() {
        QFETCH(QString, schluessel);
        QFETCH(QVariant, wert);
        const QByteArray vonQt = qtSchreibt(schluessel, wert);
        // Qt's file, read by us.
        QSettings::SettingsMap gelesen;
        QVERIFY(IniLesen(vonQt, gelesen));
        QCOMPARE(gelesen.keys(), QStringList{schluessel});
        // Reopens the file `qtSchreibt` wrote, without incrementing `n`. Qt's own reading is the
        // reference rather than `wert`, because the INI format does not keep every type; for
        // example, 42 reads back as text.
        const QVariant zurueck = QSettings(dir.filePath(QStringLiteral("qt%1.ini").arg(n)), QSettings::IniFormat).value(schluessel);
        QCOMPARE(gelesen.value(schluessel), zurueck);
        // Ours, byte for byte Qt's, and Qt reads it back as it wrote it.
        QSettings::SettingsMap werte;
        werte.insert(schluessel, zurueck);
        const QByteArray vonUns = IniText(werte);
        QCOMPARE(vonUns, vonQt);
        QCOMPARE(qtLiest(vonUns, schluessel), zurueck);
    }

    // Files written by hand: comments, a value carried over a line, blanks around "=", a quoted list.
    void vonHand() {
        // Holds a BOM, a comment line, blanks around "=", a trailing comment, a quoted comma, a
        // continued line, a mixed quoted list and a literal [%General] section.
        const QByteArray text = "\xef\xbb\xbf; comment\n[Verbindung]\n  Port = COM1 ; behind\nName=\"a, b\"\n"
                                "Lang=eins \\\nzwei\nListe = x, \"y z\" , w\n[%General]\nk=v\n";
        QSettings::SettingsMap wir;
        QVERIFY(IniLesen(text, wir));
        const QString pfad = dir.filePath(QStringLiteral("hand.ini"));
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        QSettings qt(pfad, QSettings::IniFormat);
        // Both the key set and its order must match Qt's.
        QCOMPARE(wir.keys(), qt.allKeys());
        for (const QString& k : qt.allKeys()) QCOMPARE(wir.value(k), qt.value(k));
    }

    // The store itself writes in this format: Qt's reader sees what it stored.
    void speicherSchreibtQtFormat() {
        const QString ordner = dir.filePath(QStringLiteral("speicher"));
        QVERIFY(QDir().mkpath(ordner));
        Speicher::SetzeVerzeichnis(ordner);
        QVERIFY(Speicher::Schreiben(QStringLiteral("App"), QStringLiteral("Con/nection"), QStringLiteral("Port"), QStringLiteral("/dev/ttyS0, \"x\"")));
        QVERIFY(Speicher::Schreiben(QStringLiteral("App"), QStringLiteral("Andere"), QStringLiteral("@k"), QStringLiteral("@v")));
        QCOMPARE(Speicher::Lesen(QStringLiteral("App"), QStringLiteral("Con/nection"), QStringLiteral("Port")), QStringLiteral("/dev/ttyS0, \"x\""));
        const QString datei = Speicher::Dateipfad(QStringLiteral("App"));
        // Reset before any check, so a failing QCOMPARE, which returns early, cannot leave the
        // store pointing into the temporary directory.
        Speicher::SetzeVerzeichnis({});
        QCOMPARE(datei, ordner + QStringLiteral("/App.ini"));
        QSettings qt(datei, QSettings::IniFormat);
        // The group "Con/nection" must land in the file as the single section Con%2Fnection, not
        // as a nested key.
        QCOMPARE(qt.value(QStringLiteral("Con%2Fnection/Port")).toString(), QStringLiteral("/dev/ttyS0, \"x\""));
        QCOMPARE(qt.value(QStringLiteral("Andere/@k")).toString(), QStringLiteral("@v"));
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestIniFormat)
#include "test_iniformat.moc"
