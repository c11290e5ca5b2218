// The program's command line on the real binary: help and version without a display or settings,
// usage errors, data files with blanks in their paths, and the hand-over of files to a running
// program of the same user and settings folder.

#include "data/DatenFixture.h"

#include "shell/core/Texte.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Lauf {
    int rc = -1;
    QString aus, fehler;
};

// An environment without any display, and a home of its own, so nothing of the person running
// the tests is read or written.
QProcessEnvironment ohneAnzeige(const QString& heim, const QString& sprache) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_CONFIG_HOME", "LANGUAGE", "LANG", "LC_MESSAGES"})
        env.remove(QString::fromLatin1(v));
    env.insert(QStringLiteral("HOME"), heim);
    // The single-instance sockets of killed test programs stay behind in the test's own folder.
    env.insert(QStringLiteral("TMPDIR"), heim + QStringLiteral("/../run"));
    env.insert(QStringLiteral("LC_ALL"), sprache);
    return env;
}

Lauf starten(const QStringList& args, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KORVEDAT_BIN), args);
    Lauf l;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return l;
    }
    l.rc = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    l.aus = QString::fromLocal8Bit(p.readAllStandardOutput());
    l.fehler = QString::fromLocal8Bit(p.readAllStandardError());
    return l;
}

// The recent-file entries the program wrote into its settings file, newest first.
QStringList letzteDateien(const QString& ordner) {
    QFile f(ordner + QStringLiteral("/KORVEDAT.ini"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList liste;
    for (const QString& z : QString::fromUtf8(f.readAll()).split(u'\n'))
        for (int i = 1; i <= 4; ++i)
            if (z.startsWith(QStringLiteral("RecentFile%1=").arg(i))) liste << z.section(u'=', 1).trimmed();
    return liste;
}

} // namespace

class TestAufruf : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;

    QString heim() const { return tmp.filePath(QStringLiteral("home")); }

private slots:
    void initTestCase() {
        QVERIFY(tmp.isValid());
        QVERIFY(QDir().mkpath(heim()));
        QVERIFY(QDir().mkpath(tmp.filePath(QStringLiteral("run"))));
    }

    // Answers that come at once, before any window system or settings are touched.
    void sofortigeAntworten_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("sprache");
        QTest::addColumn<int>("rc");
        QTest::addColumn<QStringList>("ausEnthaelt");
        QTest::addColumn<QStringList>("fehlerEnthaelt");
        const QStringList hilfeEn{"--demo", "--settings-dir <folder>", "[files...]",
                                  kv::LeseTextIn(kv::Englisch, 1351), "korvedat [options]"};
        QTest::newRow("help") << QStringList{"--help"} << "C.UTF-8" << 0 << hilfeEn << QStringList{};
        QTest::newRow("-h") << QStringList{"-h"} << "C.UTF-8" << 0 << hilfeEn << QStringList{};
        QTest::newRow("help in German") << QStringList{"--help"} << "de_DE.UTF-8" << 0
                                        << QStringList{kv::LeseTextIn(kv::Deutsch, 1351), "--settings-dir <Ordner>"}
                                        << QStringList{};
        QTest::newRow("help in French") << QStringList{"--help"} << "fr_FR.UTF-8" << 0
                                        << QStringList{kv::LeseTextIn(kv::Franzoesisch, 1351)} << QStringList{};
        QTest::newRow("version") << QStringList{"--version"} << "C.UTF-8" << 0
                                 << QStringList{QStringLiteral("KORVEDAT " KV_VERSION "\n")} << QStringList{};
        QTest::newRow("-v after a file") << QStringList{"/nowhere/x.kv1", "-v"} << "C.UTF-8" << 0
                                         << QStringList{QStringLiteral("KORVEDAT " KV_VERSION)} << QStringList{};
        QTest::newRow("unknown option") << QStringList{"--bogus"} << "C.UTF-8" << 2 << QStringList{}
                                        << QStringList{"bogus", "korvedat --help"};
        QTest::newRow("unknown option in Czech") << QStringList{"--bogus"} << "cs_CZ.UTF-8" << 2 << QStringList{}
                                                 << QStringList{kv::LeseTextIn(kv::Tschechisch, 1357).arg("korvedat")};
        QTest::newRow("folder missing") << QStringList{"--settings-dir"} << "C.UTF-8" << 2 << QStringList{}
                                        << QStringList{"settings-dir"};
    }
    void sofortigeAntworten() {
        QFETCH(QStringList, args);
        QFETCH(QString, sprache);
        QFETCH(int, rc);
        QFETCH(QStringList, ausEnthaelt);
        QFETCH(QStringList, fehlerEnthaelt);
        QElapsedTimer uhr;
        uhr.start();
        const Lauf l = starten(args, ohneAnzeige(heim(), sprache));
        QCOMPARE(l.rc, rc);
        // Qt wraps the option texts to the terminal width.
        const QString aus = l.aus.simplified();
        for (const QString& s : ausEnthaelt) QVERIFY2(aus.contains(s.simplified()) || l.aus.contains(s), qPrintable(s + " not in:\n" + l.aus));
        for (const QString& s : fehlerEnthaelt) QVERIFY2(l.fehler.contains(s), qPrintable(s + " not in:\n" + l.fehler));
        if (rc == 0) QVERIFY2(l.fehler.isEmpty(), qPrintable(l.fehler));
        // No settings were written: the home stays empty.
        QVERIFY(QDir(heim()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
        qDebug() << args << "answered in" << uhr.elapsed() << "ms";
    }

    // A start with files opens them; a second start of the same user and settings folder hands
    // its file to the first one and ends; a start with another settings folder is a program of
    // its own.
    void dateienUndUebergabe() {
        const QString daten = tmp.filePath(QStringLiteral("data with blanks"));
        QVERIFY(QDir().mkpath(daten));
        const QString a = daten + QStringLiteral("/first file.kv1"), b = daten + QStringLiteral("/second.kv1"),
                      c = daten + QStringLiteral("/third.kv1");
        for (const QString& p : {a, b, c}) QCOMPARE(kv::DateiSchreiben(fixture::beispiel(2, 20), p, false), 0);
        const QString ordner = tmp.filePath(QStringLiteral("settings"));
        QVERIFY(QDir().mkpath(ordner));
        {
            QFile ini(ordner + QStringLiteral("/KORVEDAT.ini"));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write("[International]\nLanguage=ENG\n");
        }
        QProcessEnvironment env = ohneAnzeige(heim(), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

        QProcess erster;
        erster.setProcessEnvironment(env);
        // A relative path, resolved against the folder the program was started in.
        erster.setWorkingDirectory(daten);
        erster.start(QStringLiteral(KORVEDAT_BIN), {"--settings-dir", ordner, "--demo", "first file.kv1"});
        QVERIFY(erster.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(letzteDateien(ordner), QStringList{a}, 20000);

        QProcessEnvironment env2 = env;
        const Lauf zweiter = starten({"--settings-dir", ordner, b}, env2);
        QCOMPARE(zweiter.rc, 0);
        QVERIFY2(zweiter.fehler.contains(kv::LeseTextIn(kv::Englisch, 416)), qPrintable(zweiter.fehler));
        QTRY_COMPARE_WITH_TIMEOUT(letzteDateien(ordner), (QStringList{b, a}), 20000);
        QVERIFY2(erster.state() == QProcess::Running, qPrintable(QStringLiteral("status %1 code %2: ").arg(erster.exitStatus()).arg(erster.exitCode()) + erster.readAllStandardError()));

        // The launcher's form: one argument, quoted paths separated by a tab, is handed over as well.
        const Lauf dritter = starten({"--settings-dir", ordner, u'"' + c + QStringLiteral("\"\t\"") + a + u'"'}, env2);
        QCOMPARE(dritter.rc, 0);
        QTRY_COMPARE_WITH_TIMEOUT(letzteDateien(ordner), (QStringList{c, b, a}), 20000);
        QVERIFY2(erster.state() == QProcess::Running, qPrintable(QStringLiteral("status %1 code %2: ").arg(erster.exitStatus()).arg(erster.exitCode()) + erster.readAllStandardError()));

        // Another settings folder: not the same program, so it starts on its own.
        const QString anderer = tmp.filePath(QStringLiteral("other settings"));
        QVERIFY(QDir().mkpath(anderer));
        {
            QFile ini(anderer + QStringLiteral("/KORVEDAT.ini"));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write("[International]\nLanguage=ENG\n");
        }
        QProcess eigener;
        eigener.setProcessEnvironment(env);
        eigener.start(QStringLiteral(KORVEDAT_BIN), {"--settings-dir", anderer, "--demo", b});
        QVERIFY(eigener.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(letzteDateien(anderer).value(0), b, 20000);
        QCOMPARE(eigener.state(), QProcess::Running);

        for (QProcess* p : {&erster, &eigener}) {
            p->kill();
            p->waitForFinished();
        }
    }
};

QTEST_GUILESS_MAIN(TestAufruf)
#include "test_aufruf.moc"
