// Dial-up passwords from a credentials folder (systemd's LoadCredential=): the file of a
// connection is found by its name, a file others may read is refused, and a connection without a
// file is answered by the store behind.

#include "FakePasswortSpeicher.h"
#include "bus/verbindungen/OrdnerPasswortSpeicher.h"
#include "shell/core/Texte.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace kv;
using S = PasswortSpeicher::Status;

// Registers the status enum as a metatype so it can serve as a data column in lesen_data and be
// read back with QFETCH.
Q_DECLARE_METATYPE(kv::PasswortSpeicher::Status)

namespace {
// Writes the whole content, closes the file and only then sets the permissions. It returns false
// if the file cannot be opened, if fewer bytes than given are written, or if the mode cannot be
// set, and each caller checks the result with QVERIFY.
bool schreiben(const QString& pfad, const QByteArray& inhalt, QFileDevice::Permissions rechte) {
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(inhalt) != inhalt.size()) return false;
    f.close();
    return f.setPermissions(rechte);
}
// Owner read and write only: the mode every row expecting a password uses. Any group or other read
// bit added to it makes the store refuse the file.
constexpr QFileDevice::Permissions kNurEigentuemer = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
} // namespace

class TestOrdnerPasswoerter : public QObject {
    Q_OBJECT

private slots:
    // English as the language base, so that LeseText yields the message templates the hint checks
    // in lesen compare against.
    void initTestCase() { SetzeSprachBasis(Englisch); }

    // Each row describes at most one file placed in the credentials folder, the connection name
    // asked for, and the expected status, password and hint.
    void lesen_data() {
        QTest::addColumn<QString>("datei");     // name in the folder; empty: none
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<int>("rechte");
        QTest::addColumn<QString>("verbindung");
        QTest::addColumn<S>("status");
        QTest::addColumn<QString>("passwort");
        QTest::addColumn<int>("hinweisText");   // key of the text the user hears; 0: none

        // The modes are kept as plain ints in the data table and turned back into
        // QFileDevice::Permissions in lesen; lesbar adds group and other read, gruppe adds group
        // read alone.
        const int privat = int(kNurEigentuemer);
        const int lesbar = int(kNurEigentuemer | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        const int gruppe = int(kNurEigentuemer | QFileDevice::ReadGroup);
        // The file name is the fixed prefix "korvedat.dialup." followed by the connection name.
        QTest::newRow("exact name") << "korvedat.dialup.Remote" << QByteArray("s3cret") << privat << "Remote" << S::Ok
                                    << "s3cret" << 0;
        // The lookup trims the asked name and ignores case: "  Remote Site " finds the file
        // "korvedat.dialup.remote site", while the inner space must still match.
        QTest::newRow("name without regard to case and spaces")
            << "korvedat.dialup.remote site" << QByteArray("x") << privat << "  Remote Site " << S::Ok << "x" << 0;
        // A file name may percent-encode the UTF-8 bytes of the name: "%C3%BC" are the two bytes
        // of "ü", so "K%C3%BChlhaus" answers for "Kühlhaus".
        QTest::newRow("percent-encoded UTF-8") << "korvedat.dialup.K%C3%BChlhaus" << QByteArray("x") << privat
                                               << QString::fromUtf8("Kühlhaus") << S::Ok << "x" << 0;
        QTest::newRow("percent-encoded colon") << "korvedat.dialup.Line%3A2" << QByteArray("x") << privat << "Line:2"
                                               << S::Ok << "x" << 0;
        // A "%" that is not followed by two hex digits stays a literal character of the name.
        QTest::newRow("a percent sign of the name itself")
            << "korvedat.dialup.50%" << QByteArray("x") << privat << "50%" << S::Ok << "x" << 0;
        // A single trailing LF or CRLF is dropped from the content. Only one is dropped, and
        // blanks are kept, so " a b \n\n" yields " a b \n".
        QTest::newRow("one line break is not part of it")
            << "korvedat.dialup.Remote" << QByteArray("s3cret\n") << privat << "Remote" << S::Ok << "s3cret" << 0;
        QTest::newRow("nor a CR LF") << "korvedat.dialup.Remote" << QByteArray("s3cret\r\n") << privat << "Remote" << S::Ok
                                     << "s3cret" << 0;
        QTest::newRow("spaces and a second break are")
            << "korvedat.dialup.Remote" << QByteArray(" a b \n\n") << privat << "Remote" << S::Ok << " a b \n" << 0;
        QTest::newRow("UTF-8") << "korvedat.dialup.Remote" << QByteArray("Grüße") << privat << "Remote" << S::Ok
                               << QString::fromUtf8("Grüße") << 0;
        // An empty file is a valid answer: status Ok with an empty password, and the store behind
        // is not consulted.
        QTest::newRow("empty file: the line wants none")
            << "korvedat.dialup.Remote" << QByteArray() << privat << "Remote" << S::Ok << "" << 0;
        // A file others may read is refused with Fehler rather than falling through to the store
        // behind. The password comes back empty, not "stale", and exactly one hint is given, with
        // text key 1930.
        QTest::newRow("readable by all") << "korvedat.dialup.Remote" << QByteArray("s3cret") << lesbar << "Remote"
                                         << S::Fehler << "" << 1930;
        QTest::newRow("readable by the group") << "korvedat.dialup.Remote" << QByteArray("s3cret") << gruppe << "Remote"
                                               << S::Fehler << "" << 1930;
        // 5000 bytes lies beyond the accepted size: the result is Fehler, no password, and a hint
        // with text key 1932.
        QTest::newRow("too large") << "korvedat.dialup.Remote" << QByteArray(5000, 'a') << privat << "Remote" << S::Fehler
                                   << "" << 1932;
        // Only the file of the asked connection counts; "Other" is not a match, so the value held
        // by the store behind is returned.
        QTest::newRow("another connection's file: the store behind answers")
            << "korvedat.dialup.Other" << QByteArray("s3cret") << privat << "Remote" << S::Ok << "from-keychain" << 0;
        // A file without the prefix belongs to some other program and is ignored just like a
        // missing one.
        QTest::newRow("another program's credential")
            << "Remote" << QByteArray("s3cret") << privat << "Remote" << S::Ok << "from-keychain" << 0;
        // The file one folder up holds "outside" and the store behind holds only "Remote", so
        // NichtGefunden shows that the ".." name was neither followed out of the folder nor
        // matched there.
        QTest::newRow("a name that would leave the folder")
            << "" << QByteArray() << privat << "../korvedat.dialup.Remote" << S::NichtGefunden << "" << 0;
    }
    // Builds a fresh temporary folder for each row. The row's file goes in a credentials
    // subfolder, with a decoy file beside that subfolder and a fake store behind, and then one
    // lookup is checked for its status, its password and the hints.
    void lesen() {
        QFETCH(QString, datei);
        QFETCH(QByteArray, inhalt);
        QFETCH(int, rechte);
        QFETCH(QString, verbindung);
        QFETCH(S, status);
        QFETCH(QString, passwort);
        QFETCH(int, hinweisText);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString ordner = dir.filePath(QStringLiteral("credentials"));
        QVERIFY(QDir().mkpath(ordner));
        // Rows with an empty file name leave the credentials folder empty.
        if (!datei.isEmpty())
            QVERIFY(schreiben(ordner + u'/' + datei, inhalt, QFileDevice::Permissions(rechte)));
        // A file one folder up, where a name with ".." would lead.
        QVERIFY(schreiben(dir.filePath(QStringLiteral("korvedat.dialup.Remote")), "outside", kNurEigentuemer));
        // The store behind holds "from-keychain" for "Remote": the answer expected whenever the
        // folder has no matching file.
        auto dahinter = std::make_shared<FakePasswortSpeicher>();
        dahinter->speichern(QStringLiteral("Remote"), QStringLiteral("from-keychain"));
        QStringList hinweise;
        // The callback collects every hint text, so the test can check how many there were and
        // what they say.
        OrdnerPasswortSpeicher s(ordner, dahinter, [&](const QString& t) { hinweise << t; });

        // The output starts as "stale", so rows expecting "" prove that a failed or empty lookup
        // overwrites it.
        QString pw = QStringLiteral("stale");
        QCOMPARE(s.lesen(verbindung, pw), status);
        QCOMPARE(pw, passwort);
        if (hinweisText) {
            QCOMPARE(hinweise.size(), 1);
            // The user is told which file, never what it holds.
            QVERIFY2(hinweise.first().startsWith(LeseText(hinweisText).section(QStringLiteral("%1"), 0, 0)),
                     qPrintable(hinweise.first()));
            QVERIFY(hinweise.first().contains(datei));
            QVERIFY(!hinweise.first().contains(QStringLiteral("s3cret")));
        } else {
            // Rows with key 0 must produce no hint at all; the joined list shows any stray hint in
            // the failure message.
            QVERIFY2(hinweise.isEmpty(), qPrintable(hinweise.join(u'\n')));
        }
    }

    // The folder is read only: saving and removing reach the credential store, never a file.
    void schreibtNurDahinter() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The folder holds an old password file for "Remote" before anything is saved.
        QVERIFY(schreiben(dir.filePath(QStringLiteral("korvedat.dialup.Remote")), "old", kNurEigentuemer));
        auto dahinter = std::make_shared<FakePasswortSpeicher>();
        OrdnerPasswortSpeicher s(dir.path(), dahinter);
        // Saving goes to the fake behind; the file's content "old" is left as it was.
        QCOMPARE(s.speichern(QStringLiteral("Remote"), QStringLiteral("new")), S::Ok);
        QCOMPARE(dahinter->von(QStringLiteral("Remote")), QStringLiteral("new"));
        QCOMPARE(s.loeschen(QStringLiteral("Remote")), S::Ok);
        QVERIFY(!dahinter->hat(QStringLiteral("Remote")));
        // Saving and removing created and removed no file: the folder still lists only the one
        // written above.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("korvedat.dialup.Remote")});
        QString pw;
        // With the fake's entry removed, a read is answered by the untouched file, whose content
        // is still "old".
        QCOMPARE(s.lesen(QStringLiteral("Remote"), pw), S::Ok);
        QCOMPARE(pw, QStringLiteral("old"));

        // Without a store behind, saving reports NichtVerfuegbar and a connection without a file
        // reports NichtGefunden. The store still counts as available because its folder exists.
        OrdnerPasswortSpeicher ohne(dir.path(), nullptr);
        QCOMPARE(ohne.speichern(QStringLiteral("Remote"), QStringLiteral("new")), S::NichtVerfuegbar);
        QCOMPARE(ohne.lesen(QStringLiteral("Other"), pw), S::NichtGefunden);
        QVERIFY(ohne.verfuegbar());
        // A folder that does not exist and no store behind: nothing is available.
        OrdnerPasswortSpeicher nichts(dir.filePath(QStringLiteral("missing")), nullptr);
        QVERIFY(!nichts.verfuegbar());
    }
};

// The store needs no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestOrdnerPasswoerter)
#include "test_ordner_passwoerter.moc"
