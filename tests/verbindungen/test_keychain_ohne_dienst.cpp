// The credential-store implementation on a machine without any secret service: it must say so
// cleanly, quickly enough, and never fall back to writing the password somewhere in the clear.

#include "bus/verbindungen/KeychainPasswortSpeicher.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

using namespace kv;

class TestKeychainOhneDienst : public QObject {
    Q_OBJECT
    QTemporaryDir heim;

private slots:
    void initTestCase() {
        QVERIFY(heim.isValid());
        // No session bus reachable, and every per-user file would land in our folder.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/korvedat-test-bus");
        qputenv("HOME", heim.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (heim.path() + QStringLiteral("/config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", (heim.path() + QStringLiteral("/data")).toLocal8Bit());
        qunsetenv("DISPLAY");
    }

    void meldetNichtVerfuegbarUndSchreibtNichts() {
        const QString geheim = QStringLiteral("Pa55-nicht-im-Klartext");
        KeychainPasswortSpeicher s(15000);
        QVERIFY(!s.verfuegbar());
        QCOMPARE(s.speichern(QStringLiteral("Remote"), geheim), PasswortSpeicher::Status::NichtVerfuegbar);
        QString gelesen = QStringLiteral("x");
        QCOMPARE(s.lesen(QStringLiteral("Remote"), gelesen), PasswortSpeicher::Status::NichtVerfuegbar);
        QVERIFY(gelesen.isEmpty());
        QCOMPARE(s.loeschen(QStringLiteral("Remote")), PasswortSpeicher::Status::NichtVerfuegbar);

        QDirIterator it(heim.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY2(!f.readAll().contains(geheim.toUtf8()), qPrintable(f.fileName()));
        }
    }
};

QTEST_GUILESS_MAIN(TestKeychainOhneDienst)
#include "test_keychain_ohne_dienst.moc"
