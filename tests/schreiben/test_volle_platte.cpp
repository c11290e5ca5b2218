// Every writer of the program on a real full file system (a small tmpfs the test mounts and fills):
// a save that does not reach the disk whole is reported, the previous file stays byte for byte, no
// empty or cut-off file takes its place, and once there is room again the same save succeeds.

#include "data/DatenDatei.h"
#include "data/DatenFixture.h"
#include "data/Export.h"
#include "shell/core/EinstellungsSpeicher.h"
#include "shell/core/Texte.h"
#include "support/CliLauf.h"
#include "support/Skript.h"
#include "support/VollePlatte.h"
#include "views/IniDatei.h"

#include <QBuffer>
#include <QDir>
#include <QtTest>
#include <functional>

using namespace kv;

namespace {

enum class Schreiber { Datendatei, Csv, Ansicht, Einstellungen };

QByteArray lesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A data set of S series and N records; `variante` changes every value, so old and new files differ.
LoggerDaten daten(int S, qint32 N, int variante) {
    LoggerDaten d = fixture::beispiel(S, N);
    for (int s = 1; s <= S; ++s)
        for (qint32 i = 1; i <= N; ++i) d.SetzeY(s, i, 10.0 + s + i * 0.01 + variante);
    return d;
}

IniDatei ansicht(int eintraege, int variante) {
    IniDatei ini;
    for (int i = 0; i < eintraege; ++i)
        ini.setzen(QStringLiteral("Logger%1").arg(i), QStringLiteral("Titel"), QStringLiteral("Raum %1 / %2").arg(i).arg(variante));
    return ini;
}

} // namespace

class TestVollePlatte : public QObject {
    Q_OBJECT
    std::unique_ptr<VollePlatte> platte;
    std::shared_ptr<SkriptMeldungen> meldungen;
    QTemporaryDir quellen;

    // One writer at one size: true when it reports success; *text is what it said when not.
    bool schreiben(Schreiber art, int groesse, const QString& pfad, int variante, QString* text) {
        meldungen->gezeigt.clear();
        switch (art) {
        case Schreiber::Datendatei: {
            const int rc = DateiSchreiben(daten(2, groesse, variante), pfad, true);
            if (rc != 0 && !meldungen->gezeigt.isEmpty()) *text = meldungen->gezeigt.last().text;
            return rc == 0;
        }
        case Schreiber::Csv: {
            const bool ok = DateiExport(daten(2, groesse, variante), QStringLiteral("Probe"), pfad, ExportFormat{});
            if (!ok && !meldungen->gezeigt.isEmpty()) *text = meldungen->gezeigt.last().text;
            return ok;
        }
        case Schreiber::Ansicht:
            return ansicht(groesse, variante).speichern(pfad, text);
        case Schreiber::Einstellungen: {
            Speicher::SetzeVerzeichnis(QFileInfo(pfad).absolutePath());
            SpeicherFehler f;
            const bool ok = Speicher::Schreiben(QFileInfo(pfad).completeBaseName(), QStringLiteral("Abschnitt"),
                                                QStringLiteral("Wert"), QString(groesse, QChar(u'a' + variante)), &f);
            Speicher::SetzeVerzeichnis({});
            if (!ok) *text = QString::number(f.nummer) + QStringLiteral(": ") + f.beschreibung;
            return ok;
        }
        }
        return false;
    }

    // The files in the tmpfs besides the filler.
    QStringList dateien() const {
        return QDir(QFileInfo(platte->pfad(QStringLiteral("x"))).absolutePath())
            .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)
            .filter(QRegularExpression(QStringLiteral("^(?!\\.fueller$)")));
    }

private slots:
    void initTestCase() {
        QVERIFY(quellen.isValid());
        qputenv("XDG_CONFIG_HOME", quellen.filePath(QStringLiteral("config")).toUtf8());
        qputenv("HOME", quellen.path().toUtf8());
        platte = std::make_unique<VollePlatte>(2 * 1024 * 1024);
        if (!platte->bereit()) QSKIP(qPrintable(platte->grund()));
        meldungen = SkriptMeldungen::installieren();
        SetzeSprachBasis(Englisch);
        SetzeGeraeteTextQuelle(std::make_shared<fixture::FesteTexte>());
    }
    void cleanupTestCase() { platte.reset(); }

    // Small files stay inside Qt's 16 KiB write buffer, whose error the commit used to lose; large
    // ones fail on the way. "frei" is the room left: a page or two, less than the new file needs
    // (the settings store also takes a page for its lock file).
    void schreiberAufVollerPlatte_data() {
        QTest::addColumn<int>("art");
        QTest::addColumn<int>("groesse");   // records, view entries or letters
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("frei");
        QTest::newRow("data file small") << int(Schreiber::Datendatei) << 300 << "daten.kv1" << 4096;
        QTest::newRow("data file large") << int(Schreiber::Datendatei) << 20000 << "daten.kv1" << 65536;
        QTest::newRow("CSV small") << int(Schreiber::Csv) << 150 << "export.csv" << 4096;
        QTest::newRow("CSV large") << int(Schreiber::Csv) << 8000 << "export.csv" << 65536;
        QTest::newRow("view file") << int(Schreiber::Ansicht) << 200 << "fenster.tvw" << 4096;
        QTest::newRow("settings file") << int(Schreiber::Einstellungen) << 12000 << "Probe.ini" << 8192;
    }
    void schreiberAufVollerPlatte() {
        QFETCH(int, art);
        QFETCH(int, groesse);
        QFETCH(QString, name);
        QFETCH(int, frei);
        const Schreiber s = Schreiber(art);
        platte->leeren();
        for (const QString& f : dateien()) QFile::remove(platte->pfad(f));

        // The previous file, written while there was room.
        const QString alt = platte->pfad(name);
        QString text;
        QVERIFY2(schreiben(s, groesse / 2, alt, 0, &text), qPrintable(text));
        const QByteArray vorher = lesen(alt);
        QVERIFY(vorher.size() > 0);

        QVERIFY(platte->fuellen(frei));
        QVERIFY2(platte->frei() > 0, "the room left is a page at least, not none");

        text.clear();
        QVERIFY2(!schreiben(s, groesse, alt, 1, &text), "a save on a full disk reported success");
        // The system's reason; the settings store (whose writing Qt runs) names the file instead.
        const QString grund = s == Schreiber::Einstellungen ? LeseText(1800).arg(alt) : QStringLiteral("No space left on device");
        QVERIFY2(text.contains(grund), qPrintable(text));
        QCOMPARE(lesen(alt), vorher);

        // A new name: nothing appears, not even an empty file.
        const QString neu = platte->pfad(QStringLiteral("neu_") + name);
        text.clear();
        QVERIFY(!schreiben(s, groesse, neu, 1, &text));
        QVERIFY(!text.isEmpty());
        QVERIFY2(!QFile::exists(neu), qPrintable(QString::number(QFileInfo(neu).size())));
        // No temporary file is left behind either.
        QCOMPARE(dateien(), QStringList{name});

        // With room again the same save succeeds (the failure was the disk's).
        platte->leeren();
        QVERIFY2(schreiben(s, groesse, alt, 1, &text), qPrintable(text));
        QVERIFY(lesen(alt) != vorher);
        // The new file was larger than the room the full disk had left.
        QVERIFY2(lesen(alt).size() > frei, qPrintable(QString::number(lesen(alt).size())));
    }

    // korvedat-cli: exit status 1 and a message on stderr, the older output kept.
    void cliAufVollerPlatte_data() {
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<int>("datensaetze");
        QTest::addColumn<int>("frei");
        QTest::newRow("export small") << "export" << 150 << 4096;
        QTest::newRow("export large") << "export" << 8000 << 65536;
        QTest::newRow("convert small") << "convert" << 300 << 4096;
        QTest::newRow("convert large") << "convert" << 20000 << 65536;
        QTest::newRow("function small") << "function" << 300 << 4096;
    }
    void cliAufVollerPlatte() {
        QFETCH(QString, befehl);
        QFETCH(int, datensaetze);
        QFETCH(int, frei);
        platte->leeren();
        for (const QString& f : dateien()) QFile::remove(platte->pfad(f));
        const QString klein = quellen.filePath(QStringLiteral("klein.kv1")), gross = quellen.filePath(QStringLiteral("gross.kv1"));
        QCOMPARE(DateiSchreiben(daten(2, datensaetze / 2, 0), klein, true), 0);
        QCOMPARE(DateiSchreiben(daten(2, datensaetze, 1), gross, true), 0);
        const QString ziel = platte->pfad(befehl == QLatin1String("convert") ? QStringLiteral("aus.kv1") : QStringLiteral("aus.csv"));
        auto aufruf = [&](const QString& quelle, const QString& aus) {
            if (befehl == QLatin1String("export")) return QStringList{befehl, quelle, QStringLiteral("--out"), aus};
            if (befehl == QLatin1String("convert")) return QStringList{befehl, quelle, aus};
            return QStringList{befehl, QStringLiteral("--kind"), QStringLiteral("scale"), QStringLiteral("--source"), quelle,
                               QStringLiteral("--out"), aus};
        };
        Lauf l = ProgrammLaufen(QStringLiteral(KV_CLI), aufruf(klein, ziel));
        QVERIFY2(l.rc == 0, qPrintable(l.fehler));
        const QByteArray vorher = lesen(ziel);

        QVERIFY(platte->fuellen(frei));
        QVERIFY(platte->frei() > 0);
        l = ProgrammLaufen(QStringLiteral(KV_CLI), aufruf(gross, ziel));
        QCOMPARE(l.rc, 1);
        QVERIFY2(l.fehler.contains(QStringLiteral("No space left on device")), qPrintable(l.fehler));
        QCOMPARE(lesen(ziel), vorher);

        const QString neu = platte->pfad(QStringLiteral("neu_") + QFileInfo(ziel).fileName());
        l = ProgrammLaufen(QStringLiteral(KV_CLI), aufruf(gross, neu));
        QCOMPARE(l.rc, 1);
        QVERIFY(!l.fehler.isEmpty());
        QVERIFY(!QFile::exists(neu));

        // With room again the same call writes a file larger than the room there was.
        platte->leeren();
        l = ProgrammLaufen(QStringLiteral(KV_CLI), aufruf(gross, ziel));
        QVERIFY2(l.rc == 0, qPrintable(l.fehler));
        QVERIFY(lesen(ziel).size() > frei);
    }
};

QTEST_MAIN(TestVollePlatte)
#include "test_volle_platte.moc"
