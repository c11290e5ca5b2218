// The single-instance lock: one name per user and settings folder, and the hand-over of files from
// a later start to the running program.

#include "shell/core/Plattform.h"
#include "shell/ui/EinzelInstanz.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>
#include <atomic>
#include <thread>

using namespace kv;

class TestEinzelInstanz : public QObject {
    Q_OBJECT

    // The later start blocks while it waits for the answer, so it runs beside the event loop.
    static bool uebergebenNebenher(const QString& name, const QStringList& dateien) {
        std::atomic<bool> fertig = false;
        bool ergebnis = false;
        std::thread t([&] {
            EinzelInstanz spaeter(name);
            ergebnis = spaeter.anLaufendeUebergeben(dateien);
            fertig = true;
        });
        QElapsedTimer uhr;
        uhr.start();
        while (!fertig && uhr.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        t.join();
        return ergebnis;
    }

private slots:
    void nameJeBenutzerUndOrdner() {
        const QString a = EinzelInstanz::NameFuer(QStringLiteral("uid:1000"), QStringLiteral("/home/a/.config/KORVEDAT/KORVEDAT.conf"));
        QCOMPARE(EinzelInstanz::NameFuer(QStringLiteral("uid:1000"), QStringLiteral("/home/a/.config/KORVEDAT/KORVEDAT.conf")), a);
        QVERIFY(a != EinzelInstanz::NameFuer(QStringLiteral("uid:0"), QStringLiteral("/home/a/.config/KORVEDAT/KORVEDAT.conf")));
        QVERIFY(a != EinzelInstanz::NameFuer(QStringLiteral("uid:1000"), QStringLiteral("/tmp/other folder/KORVEDAT.ini")));
        // Usable as a socket or pipe name whatever the folder is called.
        const QString seltsam = EinzelInstanz::NameFuer(QStringLiteral("home:c:/users/ä b"), QStringLiteral("C:\\x\\y z\\KORVEDAT.ini"));
        QVERIFY(QRegularExpression(QStringLiteral("^KORVEDAT-[0-9a-f]{24}$")).match(seltsam).hasMatch());
        // The user id comes from the system, not from a variable anyone can set.
        const QString ich = BenutzerKennung();
        QVERIFY(!ich.isEmpty());
        qputenv("USER", "somebody-else");
        QCOMPARE(BenutzerKennung(), ich);
    }

    void uebergabeDerDateien() {
        const QString name = EinzelInstanz::NameFuer(BenutzerKennung(), QStringLiteral("test-%1").arg(QCoreApplication::applicationPid()));
        // Nobody runs yet: the start goes on by itself.
        EinzelInstanz niemand(name);
        QVERIFY(!niemand.anLaufendeUebergeben({QStringLiteral("/a.kv1")}));

        EinzelInstanz laufend(name);
        QVERIFY(laufend.lauschen());
        QSignalSpy spion(&laufend, &EinzelInstanz::aktivieren);
        const QStringList dateien{QStringLiteral("/data/with blanks/a.kv1"), QStringLiteral("/data/zürich\nzeile.tvw")};
        QVERIFY(uebergebenNebenher(name, dateien));
        QTRY_COMPARE(spion.count(), 1);
        QCOMPARE(spion.at(0).at(0).toStringList(), dateien);
        // A start without files still brings the program to the front.
        QVERIFY(uebergebenNebenher(name, {}));
        QTRY_COMPARE(spion.count(), 2);
        QVERIFY(spion.at(1).at(0).toStringList().isEmpty());
    }

    void fremdeAnfrageWirdVerworfen() {
        const QString name = EinzelInstanz::NameFuer(BenutzerKennung(), QStringLiteral("fremd-%1").arg(QCoreApplication::applicationPid()));
        EinzelInstanz laufend(name);
        QVERIFY(laufend.lauschen());
        QSignalSpy spion(&laufend, &EinzelInstanz::aktivieren);
        QLocalSocket s;
        s.connectToServer(name);
        QVERIFY(s.waitForConnected(2000));
        QDataStream out(&s);
        out << QByteArray("something else") << QStringList{QStringLiteral("/etc/passwd")};
        s.flush();
        QTRY_COMPARE(s.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(spion.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestEinzelInstanz)
#include "test_einzelinstanz.moc"
