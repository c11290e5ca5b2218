// cmake --install into a fresh prefix: exactly the programs, the desktop entry, the icons, the MIME
// types, the metainfo and the manual pages, each where freedesktop.org and the FHS put them, and
// each accepted by the tools that read it.

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Result of one run: rc stays -1 when the program does not finish in time, is -2 when it ends
// abnormally, and is otherwise its exit code; ausgabe holds standard output and standard error
// mixed together.
struct Lauf {
    int rc = -1;
    QString ausgabe;
};

// Channels are merged, so a caller comparing ausgabe sees anything the program wrote to either
// stream. It waits up to 300000 ms, five minutes, which leaves room for a full install.
Lauf ausfuehren(const QString& programm, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programm, args);
    Lauf l;
    // On timeout the caller gets rc -1 and empty output, so any rc check in the calling test
    // fails.
    if (!p.waitForFinished(300000)) return l;
    l.rc = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    l.ausgabe = QString::fromLocal8Bit(p.readAll());
    return l;
}

} // namespace

class TestInstallation : public QObject {
    Q_OBJECT
    QTemporaryDir prefix;

    // Finds a tool on the search path and returns an empty string when it is absent; each caller
    // then skips its own test instead of failing.
    QString werkzeug(const char* name) {
        const QString p = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (p.isEmpty()) qWarning("%s is missing (scripts/deps.sh installs it)", name);
        return p;
    }

private slots:
    // Installs the build into the temporary prefix once; every later test reads only the files
    // found there, and a failure here stops the whole class.
    void initTestCase() {
        QVERIFY(prefix.isValid());
        const Lauf l = ausfuehren(QStringLiteral(KV_CMAKE), {"--install", KV_BUILD_DIR, "--prefix", prefix.path()});
        QVERIFY2(l.rc == 0, qPrintable(l.ausgabe));
    }

    // The comparison is exact after sorting, so a missing file and an unexpected extra file both
    // fail. Without the simulator that is 10 fixed entries plus 8 PNG sizes, 18 files in all, and
    // 20 with it.
    void dateiliste() {
        QStringList erwartet{"bin/korvedat", "bin/korvedat-cli", "share/applications/org.korvedat.Korvedat.desktop",
                             "share/metainfo/org.korvedat.Korvedat.metainfo.xml", "share/mime/packages/korvedat.xml",
                             "share/icons/hicolor/scalable/apps/korvedat.svg", "share/man/man1/korvedat.1",
                             "share/man/man1/korvedat-cli.1", "share/systemd/user/korvedat-autoread.service",
                             "share/systemd/user/korvedat-autoread.timer"};
        // One PNG per icon size beside the scalable SVG, for example
        // share/icons/hicolor/48x48/apps/korvedat.png.
        for (int px : {16, 22, 24, 32, 48, 64, 128, 256})
            erwartet << QStringLiteral("share/icons/hicolor/%1x%1/apps/korvedat.png").arg(px);
        if (KV_MIT_SIM) erwartet << "bin/sentrax-sim" << "share/man/man1/sentrax-sim.1";
        QStringList gefunden;
        // Lists only files, with paths relative to the prefix, such as bin/korvedat, to match the
        // form of erwartet.
        QDirIterator it(prefix.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) gefunden << QDir(prefix.path()).relativeFilePath(it.next());
        erwartet.sort();
        gefunden.sort();
        QCOMPARE(gefunden, erwartet);
        for (const char* p : {"bin/korvedat", "bin/korvedat-cli"})
            QVERIFY(QFileInfo(prefix.filePath(QLatin1String(p))).isExecutable());
    }

    void installierteProgrammeLaufen() {
        // Because of the merged channels, the trimmed equality also proves nothing else was
        // printed on standard error.
        const Lauf l = ausfuehren(prefix.filePath(QStringLiteral("bin/korvedat")), {"--version"});
        QCOMPARE(l.rc, 0);
        QCOMPARE(l.ausgabe.trimmed(), QStringLiteral("KORVEDAT " KV_VERSION));
        QCOMPARE(ausfuehren(prefix.filePath(QStringLiteral("bin/korvedat-cli")), {"--version"}).rc, 0);
    }

    void desktopEintragGueltig() {
        const QString dfv = werkzeug("desktop-file-validate");
        if (dfv.isEmpty()) QSKIP("desktop-file-validate missing");
        const QString datei = prefix.filePath(QStringLiteral("share/applications/org.korvedat.Korvedat.desktop"));
        const Lauf l = ausfuehren(dfv, {datei});
        // The validator must return 0 and print nothing, so warnings fail the test as well as
        // errors.
        QVERIFY2(l.rc == 0 && l.ausgabe.trimmed().isEmpty(), qPrintable(l.ausgabe));
        QFile f(datei);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        // Opens the data and view files, several at once, by the program's name on the path.
        QVERIFY(text.contains(QStringLiteral("\nExec=korvedat %F\n")));
        // Both MIME types must be listed, each ending in a semicolon.
        QVERIFY(text.contains(QStringLiteral("MimeType=application/x-korvedat-data;application/x-korvedat-view;")));
        QVERIFY(text.contains(QStringLiteral("\nIcon=korvedat\n")));
    }

    void metainfoGueltig() {
        const QString asc = werkzeug("appstreamcli");
        if (asc.isEmpty()) QSKIP("appstreamcli missing");
        const QString datei = prefix.filePath(QStringLiteral("share/metainfo/org.korvedat.Korvedat.metainfo.xml"));
        // --no-net keeps the validation offline, so it does not depend on network access.
        const Lauf l = ausfuehren(asc, {"validate", "--no-net", datei});
        QVERIFY2(l.rc == 0, qPrintable(l.ausgabe));
        QFile f(datei);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The metainfo must carry a release entry for exactly the version that was built.
        QVERIFY(f.readAll().contains("<release version=\"" KV_VERSION "\""));
    }

    // The MIME database compiled from the package's entry knows both types by extension, and the
    // data type also by its content.
    void mimeTypenGueltig() {
        const QString umd = werkzeug("update-mime-database");
        if (umd.isEmpty()) QSKIP("update-mime-database missing");
        const QString mime = prefix.filePath(QStringLiteral("share/mime"));
        const Lauf l = ausfuehren(umd, {mime});
        // "rror" matches both "Error" and "error" in the tool's output.
        QVERIFY2(l.rc == 0 && !l.ausgabe.contains(QStringLiteral("rror")), qPrintable(l.ausgabe));
        for (const char* typ : {"application/x-korvedat-data.xml", "application/x-korvedat-view.xml"})
            QVERIFY2(QFileInfo::exists(mime + u'/' + QLatin1String(typ)), typ);
        // globs2 holds one weight:type:pattern line per glob; the checks look for the type:pattern
        // part.
        QFile globs(mime + QStringLiteral("/globs2"));
        QVERIFY(globs.open(QIODevice::ReadOnly));
        const QByteArray g = globs.readAll();
        QVERIFY(g.contains("application/x-korvedat-data:*.kv1"));
        QVERIFY(g.contains("application/x-korvedat-view:*.tvw"));
        QFile magic(mime + QStringLiteral("/magic"));
        QVERIFY(magic.open(QIODevice::ReadOnly));
        // The compiled content rules must contain the data type's signature text.
        QVERIFY(magic.readAll().contains("Tremlin KalvoFormat-Datei"));
    }

    // The autoread units of a prefix other than /usr start the program of that prefix, and
    // systemd accepts them as they are.
    void systemdEinheiten() {
        const QString einheiten = prefix.filePath(QStringLiteral("share/systemd/user"));
        QFile dienst(einheiten + QStringLiteral("/korvedat-autoread.service"));
        QVERIFY(dienst.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(dienst.readAll());
        // The installed service must name the CLI by its absolute path inside this prefix,
        // followed by exactly these arguments.
        QVERIFY2(text.contains(QStringLiteral("\nExecStart=") + prefix.filePath(QStringLiteral("bin/korvedat-cli")) +
                               QStringLiteral(" autoread run --due\n")),
                 qPrintable(text));
        const QString analyse = werkzeug("systemd-analyze");
        if (analyse.isEmpty()) QSKIP("systemd-analyze missing");
        // The folder is deleted when the test ends.
        QTemporaryDir laufzeit;   // verify --user wants a runtime folder, as a session has one
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), laufzeit.path());
        // The units name their manual page, which this prefix holds.
        env.insert(QStringLiteral("MANPATH"), prefix.filePath(QStringLiteral("share/man")));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(einheiten);
        // The unit names are given without a folder and are resolved against the units folder set
        // as the working directory.
        p.start(analyse, {"verify", "--user", "korvedat-autoread.service", "korvedat-autoread.timer"});
        QVERIFY(p.waitForFinished(60000));
        const QString aus = QString::fromLocal8Bit(p.readAll());
        // A message that names either unit counts as a complaint even when the exit code is 0.
        QVERIFY2(p.exitCode() == 0 && !aus.contains(QStringLiteral("korvedat-autoread")), qPrintable(aus));
    }

    void manualseitenLesbar() {
        const QString man = werkzeug("man");
        if (man.isEmpty()) QSKIP("man missing");
        for (const char* seite : {"korvedat.1", "korvedat-cli.1"}) {
            QProcess p;
            // Channels are kept apart so warnings on standard error can be checked separately from
            // the rendered page.
            p.setProcessChannelMode(QProcess::SeparateChannels);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // A fixed width of 80 columns makes the rendering independent of the terminal.
            env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
            p.setProcessEnvironment(env);
            // -l renders the given file directly instead of searching the manual path, and
            // --warnings reports formatting problems on standard error.
            p.start(man, {"--warnings", "-l", prefix.filePath(QStringLiteral("share/man/man1/")) + QLatin1String(seite)});
            QVERIFY(p.waitForFinished(30000));
            const QString fehler = QString::fromLocal8Bit(p.readAllStandardError());
            QCOMPARE(p.exitCode(), 0);
            QVERIFY2(fehler.trimmed().isEmpty(), qPrintable(fehler));
            // The rendered page must mention the built version.
            QVERIFY(p.readAllStandardOutput().contains(KV_VERSION));
        }
    }
};

QTEST_GUILESS_MAIN(TestInstallation)
#include "test_installation.moc"
