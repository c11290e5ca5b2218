// The Debian package as cpack builds it: name, version, dependencies found by dpkg-shlibdeps, and
// every installed file in its place. Runs where dpkg is present.

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// rc -1 means the wait timed out and -2 means an abnormal end; aus holds both output streams.
struct Lauf {
    int rc = -1;
    QString aus;
};

// An empty ordner keeps the test's own working directory. The wait is up to 600000 ms, ten
// minutes, enough for cpack.
Lauf ausfuehren(const QString& programm, const QStringList& args, const QString& ordner = {}) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!ordner.isEmpty()) p.setWorkingDirectory(ordner);
    p.start(programm, args);
    Lauf l;
    if (!p.waitForFinished(600000)) return l;
    l.rc = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    l.aus = QString::fromLocal8Bit(p.readAll());
    return l;
}

} // namespace

class TestPaket : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    // Path of the built package, set in initTestCase and read by every later test.
    QString deb;

private slots:
    // Skipping here skips every test of the class, so no test runs with an empty deb.
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("dpkg-deb")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("dpkg-shlibdeps")).isEmpty())
            QSKIP("no dpkg on this machine");
        QVERIFY(tmp.isValid());
        QElapsedTimer uhr;
        uhr.start();
        // cpack reads the configuration from the build folder and writes its output into the
        // temporary folder.
        const Lauf l = ausfuehren(QStringLiteral(KV_CPACK),
                                  {"-G", "DEB", "--config", KV_BUILD_DIR "/CPackConfig.cmake", "-B", tmp.path()});
        QVERIFY2(l.rc == 0, qPrintable(l.aus));
        qInfo("cpack -G DEB took %lld ms", uhr.elapsed());
        // Exactly one matching package must result; a leftover second package would make the
        // choice ambiguous.
        const QStringList debs = QDir(tmp.path()).entryList({QStringLiteral("korvedat_*.deb")}, QDir::Files);
        QCOMPARE(debs.size(), 1);
        deb = tmp.filePath(debs.first());
        // The file name must start with the package name and the built version; the architecture
        // follows.
        QVERIFY(debs.first().startsWith(QStringLiteral("korvedat_" KV_VERSION "_")));
    }

    void steuerdaten() {
        // -f prints each requested control field as a "Field: value" line; Depends is taken from
        // this output.
        const Lauf l = ausfuehren(QStringLiteral("dpkg-deb"), {"-f", deb, "Package", "Version", "Depends", "Section"});
        QCOMPARE(l.rc, 0);
        QVERIFY2(l.aus.contains(QStringLiteral("Package: korvedat\n")), qPrintable(l.aus));
        QVERIFY(l.aus.contains(QStringLiteral("Version: " KV_VERSION "\n")));
        // Computed from the binaries: the C library and Qt's libraries, with versions.
        const QString depends = l.aus.section(QStringLiteral("Depends: "), 1).section(u'\n', 0, 0);
        // "libc6 (>=" requires the C library dependency to carry a minimum version.
        for (const char* lib : {"libc6 (>=", "libqt6core6", "libqt6widgets6", "libqt6serialport6", "libqt6printsupport6",
                                "libqt6network6", "libstdc++6"})
            QVERIFY2(depends.contains(QLatin1String(lib)), qPrintable(lib + (" not in " + depends)));
        // -I prints the full control information, which is where Recommends is read from.
        const Lauf info = ausfuehren(QStringLiteral("dpkg-deb"), {"-I", deb});
        QCOMPARE(info.rc, 0);
        // What the programs load by name at run time (packaging/runtime-packages.txt).
        for (const char* p : {"libqt6sql6-sqlite", "libsecret-1-0", "tzdata"})
            QVERIFY2(depends.contains(QLatin1String(p)), qPrintable(p + (" not in " + depends)));
        // Takes the rest of the Recommends line; if the field is absent the string is empty and
        // every check below fails.
        const QString recommends = info.aus.section(QStringLiteral("Recommends: "), 1).section(u'\n', 0, 0);
        for (const char* p : {"libqt6sql6-psql", "qt6-translations-l10n", "fonts-dejavu-core"})
            QVERIFY2(recommends.contains(QLatin1String(p)), qPrintable(p + (" not in " + recommends)));
    }

    void inhalt() {
        const Lauf l = ausfuehren(QStringLiteral("dpkg-deb"), {"-c", deb});
        QCOMPARE(l.rc, 0);
        QStringList dateien;
        // The listing is tar-like: lines starting with d are folders, and the last blank-separated
        // field is the path.
        for (const QString& z : l.aus.split(u'\n', Qt::SkipEmptyParts))
            if (!z.startsWith(u'd')) dateien << z.section(u' ', -1);
        QStringList erwartet{"./usr/bin/korvedat", "./usr/bin/korvedat-cli",
                             "./usr/share/applications/org.korvedat.Korvedat.desktop",
                             "./usr/share/metainfo/org.korvedat.Korvedat.metainfo.xml",
                             "./usr/share/mime/packages/korvedat.xml", "./usr/share/icons/hicolor/scalable/apps/korvedat.svg",
                             "./usr/share/icons/hicolor/48x48/apps/korvedat.png", "./usr/share/man/man1/korvedat.1",
                             "./usr/share/man/man1/korvedat-cli.1", "./usr/lib/systemd/user/korvedat-autoread.service",
                             "./usr/lib/systemd/user/korvedat-autoread.timer"};
        if (KV_MIT_SIM) erwartet << "./usr/bin/sentrax-sim" << "./usr/share/man/man1/sentrax-sim.1";
        // Only presence is checked here, so extra files such as other icon sizes are allowed.
        for (const QString& e : erwartet) QVERIFY2(dateien.contains(e), qPrintable(e + " missing in\n" + l.aus));
        // Nothing outside /usr: a package of a program for all users.
        for (const QString& d : dateien) QVERIFY2(d.startsWith(QStringLiteral("./usr/")), qPrintable(d));
        // Stripped programs: no debugging sections in the package.
        const Lauf x = ausfuehren(QStringLiteral("dpkg-deb"), {"-x", deb, tmp.filePath(QStringLiteral("x"))});
        QCOMPARE(x.rc, 0);
        QFile bin(tmp.filePath(QStringLiteral("x/usr/bin/korvedat")));
        QVERIFY(bin.open(QIODevice::ReadOnly));
        // A .debug_info section name anywhere in the binary would mean it still carries debugging
        // information.
        QVERIFY(!bin.readAll().contains(".debug_info"));
        // The timer's service starts the packaged program, wherever the build was configured to go.
        QFile dienst(tmp.filePath(QStringLiteral("x/usr/lib/systemd/user/korvedat-autoread.service")));
        QVERIFY(dienst.open(QIODevice::ReadOnly));
        // The packaged unit must point at /usr/bin, where the package installs the CLI.
        QVERIFY(dienst.readAll().contains("\nExecStart=/usr/bin/korvedat-cli autoread run --due\n"));
    }
};

QTEST_GUILESS_MAIN(TestPaket)
#include "test_paket.moc"
