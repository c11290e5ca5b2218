// The credential-store implementation against a real secret service (run by mit_schluesselbund.sh):
// passwords go in, come back, move with a rename and are gone after a delete, and nothing of them
// lands in a file in the clear.

#include "bus/verbindungen/KeychainPasswortSpeicher.h"

#include <QDirIterator>
#include <QtTest>

using namespace kv;
using S = PasswortSpeicher::Status;

class TestKeychainMitDienst : public QObject {
    Q_OBJECT
    std::shared_ptr<KeychainPasswortSpeicher> s;

private slots:
    void initTestCase() {
        s = std::make_shared<KeychainPasswortSpeicher>(30000);
        SetzePasswortSpeicher(s);
        QVERIFY2(s->verfuegbar(), "the secret service of the test session did not answer");
    }
    void cleanupTestCase() { SetzePasswortSpeicher(nullptr); }

    void speichernLesenLoeschen() {
        const QString geheim = QStringLiteral("Kx7-ä-%/\\\"=;[]");
        QString pw = QStringLiteral("vorher");
        QCOMPARE(s->lesen(QStringLiteral("Remote"), pw), S::NichtGefunden);
        QVERIFY(pw.isEmpty());
        QCOMPARE(s->speichern(QStringLiteral("Remote"), geheim), S::Ok);
        QCOMPARE(s->lesen(QStringLiteral("Remote"), pw), S::Ok);
        QCOMPARE(pw, geheim);
        // The same connection whatever the case of its name; another connection stays apart.
        QCOMPARE(s->lesen(QStringLiteral("REMOTE"), pw), S::Ok);
        QCOMPARE(s->lesen(QStringLiteral("Remote 2"), pw), S::NichtGefunden);
        QCOMPARE(s->loeschen(QStringLiteral("Remote")), S::Ok);
        QCOMPARE(s->lesen(QStringLiteral("Remote"), pw), S::NichtGefunden);
        QCOMPARE(s->loeschen(QStringLiteral("Remote")), S::Ok); // already gone is fine
    }

    void leeresPasswortIstEinPasswort() {
        QCOMPARE(s->speichern(QStringLiteral("Empty"), QString()), S::Ok);
        QString pw = QStringLiteral("x");
        QCOMPARE(s->lesen(QStringLiteral("Empty"), pw), S::Ok);
        QVERIFY(pw.isEmpty());
        QCOMPARE(s->loeschen(QStringLiteral("Empty")), S::Ok);
    }

    void umbenennenVerschiebt() {
        QCOMPARE(s->speichern(QStringLiteral("Old"), QStringLiteral("moved-secret")), S::Ok);
        QCOMPARE(PasswortVerschieben(QStringLiteral("Old"), QStringLiteral("New")), S::Ok);
        QString pw;
        QCOMPARE(s->lesen(QStringLiteral("New"), pw), S::Ok);
        QCOMPARE(pw, QStringLiteral("moved-secret"));
        QCOMPARE(s->lesen(QStringLiteral("Old"), pw), S::NichtGefunden);
        QCOMPARE(s->loeschen(QStringLiteral("New")), S::Ok);
    }

    void nichtsImKlartext() {
        const QByteArray geheim = "Unverkennbar-42-im-Schluesselbund";
        QCOMPARE(s->speichern(QStringLiteral("Plain"), QString::fromLatin1(geheim)), S::Ok);
        int dateien = 0;
        QDirIterator it(QDir::homePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly)) continue; // sockets and the like
            ++dateien;
            QVERIFY2(!f.readAll().contains(geheim), qPrintable(f.fileName()));
        }
        QVERIFY(dateien > 0); // the keyring file itself is there, encrypted
        QCOMPARE(s->loeschen(QStringLiteral("Plain")), S::Ok);
    }
};

QTEST_GUILESS_MAIN(TestKeychainMitDienst)
#include "test_keychain_mit_dienst.moc"
