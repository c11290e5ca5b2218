// The connection record's rules, the stored list and the password bookkeeping around it.

#include "FakePasswortSpeicher.h"
#include "bus/verbindungen/Verbindung.h"
#include "bus/verbindungen/VerbindungsListe.h"
#include "bus/verbindungen/VerbindungsSpeicher.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/EinstellungsSpeicher.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kv;

// Metatypes for the data columns of portTexte_data and pruefen_data.
Q_DECLARE_METATYPE(kv::PortArt)
Q_DECLARE_METATYPE(kv::VerbindungsFehler)
Q_DECLARE_METATYPE(kv::Verbindung)

namespace {

// Sets every modem-related field away from its default, so a save-and-load round trip has to carry
// each one of them.
Verbindung modem(const QString& name) {
    Verbindung v;
    v.Name = name;
    v.Port = QStringLiteral("/dev/ttyUSB1");
    v.Umsetzer = UmsetzerSXW2;
    v.IstModem = true;
    v.InitString = QStringLiteral("AT&F E0 V1");
    v.Rufnummer = QStringLiteral("0049 30 1234567");
    v.Zusatzverzoegerung = 250;
    v.AutomatischTrennen = true;
    v.TrennMinuten = 7;
    return v;
}

// By default a direct connection on COM number 3 with converter 1; the rows of pruefen_data
// override port and converter.
Verbindung direkt(const QString& name, const QString& port = QStringLiteral("3"), int umsetzer = 1) {
    Verbindung v;
    v.Name = name;
    v.Port = port;
    v.Umsetzer = umsetzer;
    return v;
}

// Names held in connection sections of the store, whatever the list says, by section number.
QStringList namenInAbschnitten() {
    QStringList namen;
    // Walks Connection1 to Connection100 by number, whether or not the list's Count or Order
    // mentions them. A section counts as present when it has any key at all, and sections numbered
    // above 100 are not seen.
    for (int n = 1; n <= 100; ++n) {
        const QString a = QStringLiteral("Connection%1").arg(n);
        if (!Speicher::Schluessel(kAppVerbindungen, a).isEmpty())
            namen << Speicher::Lesen(kAppVerbindungen, a, QStringLiteral("Name"));
    }
    return namen;
}

// The raw Count text of the List section, so a check sees exactly what was written rather than a
// parsed number.
QString gespeichertesCount() {
    return Speicher::Lesen(kAppVerbindungen, QStringLiteral("List"), QStringLiteral("Count"));
}

} // namespace

// Each test runs against a new temporary settings folder with a fake password store installed. The
// password checks below go through the fake returned by installieren.
class TestVerbindungen : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    // Passwords are set and checked in this fake's entries, keyed by PasswortSchluessel of the
    // connection name.
    std::shared_ptr<FakePasswortSpeicher> pw;

private slots:
    // Every test gets its own store folder and password fake, so no state carries over from one
    // test to the next.
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        Speicher::SetzeVerzeichnis(dir->path());
        pw = FakePasswortSpeicher::installieren();
    }
    // Resets the store folder to an empty path and removes the password store before the next
    // test.
    void cleanup() {
        Speicher::SetzeVerzeichnis(QString());
        SetzePasswortSpeicher(nullptr);
    }

    // Each row pairs raw input with the text PortNormalisieren stores and the kind PortArtVon then
    // gives that stored text.
    void portTexte_data() {
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<QString>("gespeichert");
        QTest::addColumn<PortArt>("art");
        // COM numbers from 1 to 255 are valid. Blanks and leading zeros are stripped, so " 007 "
        // becomes "7", while 0, 256 and a number too large for an int keep their text but are
        // Ungueltig.
        QTest::newRow("com") << "1"
                             << "1" << PortArt::ComNummer;
        QTest::newRow("com highest") << "255"
                                     << "255" << PortArt::ComNummer;
        QTest::newRow("com leading zeros and blanks") << " 007 "
                                                      << "7" << PortArt::ComNummer;
        QTest::newRow("com zero") << "0"
                                  << "0" << PortArt::Ungueltig;
        QTest::newRow("com too high") << "256"
                                      << "256" << PortArt::Ungueltig;
        QTest::newRow("com huge") << "99999999999"
                                  << "99999999999" << PortArt::Ungueltig;
        // The Windows form "COM3" is not accepted as a port text; only the bare number is.
        QTest::newRow("windows name is not a port text") << "COM3"
                                                         << "COM3" << PortArt::Ungueltig;
        // "demo" is stored in upper case as "DEMO" and classed Demo.
        QTest::newRow("demo any case") << "demo"
                                       << "DEMO" << PortArt::Demo;
        // A device node must be an absolute path naming a file: "/" alone, a path ending in "/"
        // and a relative path are all refused.
        QTest::newRow("device node") << "/dev/ttyUSB0"
                                     << "/dev/ttyUSB0" << PortArt::Geraetedatei;
        QTest::newRow("root alone") << "/"
                                    << "/" << PortArt::Ungueltig;
        QTest::newRow("folder") << "/dev/"
                                << "/dev/" << PortArt::Ungueltig;
        QTest::newRow("relative") << "dev/ttyS0"
                                  << "dev/ttyS0" << PortArt::Ungueltig;
        // The simulator prefix is stored as "SIM:" in any input case, with the blanks after the
        // colon removed ("sim: a.scn" becomes "SIM:a.scn"). With nothing after the prefix the port
        // is Ungueltig.
        QTest::newRow("simulator") << "SIM:/tmp/bus.scn"
                                   << "SIM:/tmp/bus.scn" << PortArt::Simulator;
        QTest::newRow("simulator prefix any case") << "sim: a.scn"
                                                   << "SIM:a.scn" << PortArt::Simulator;
        QTest::newRow("simulator without path") << "SIM: "
                                                << "SIM:" << PortArt::Ungueltig;
        // Blanks only normalise to the empty text, which is invalid.
        QTest::newRow("empty") << "  "
                               << "" << PortArt::Ungueltig;
    }
    // The kind is taken from the normalised text, as it will be stored, not from the raw input.
    void portTexte() {
        QFETCH(QString, eingabe);
        QFETCH(QString, gespeichert);
        QFETCH(PortArt, art);
        QCOMPARE(PortNormalisieren(eingabe), gespeichert);
        QCOMPARE(PortArtVon(PortNormalisieren(eingabe)), art);
    }

    // One Verbindung v is changed between rows. Each newRow copies v at that moment, so a later
    // change does not reach an earlier row.
    void pruefen_data() {
        QTest::addColumn<Verbindung>("v");
        QTest::addColumn<VerbindungsFehler>("fehler");
        const QStringList andere{QStringLiteral("Lab")};
        Verbindung v = direkt(QStringLiteral("Hall"));
        QTest::newRow("direct ok") << v << VerbindungsFehler::Keiner;
        QTest::newRow("modem ok") << modem(QStringLiteral("Remote")) << VerbindungsFehler::Keiner;
        // A name of blanks becomes empty once normalised and is reported as NameLeer.
        v.Name = QStringLiteral("   ");
        QTest::newRow("blank name") << v << VerbindungsFehler::NameLeer;
        // "lab" clashes with "Lab" in the list of other names that pruefen passes in, whatever the
        // case.
        v.Name = QStringLiteral("lab");
        QTest::newRow("duplicate regardless of case") << v << VerbindungsFehler::NameDoppelt;
        v = direkt(QStringLiteral("Hall"), QStringLiteral("COM1"));
        QTest::newRow("bad port") << v << VerbindungsFehler::PortUngueltig;
        // A negative converter number is refused, while an unknown positive one (4) is kept as it
        // is.
        v = direkt(QStringLiteral("Hall"), QStringLiteral("3"), -1);
        QTest::newRow("negative converter") << v << VerbindungsFehler::UmsetzerUngueltig;
        v = direkt(QStringLiteral("Hall"), QStringLiteral("3"), 4);
        QTest::newRow("unknown converter is kept") << v << VerbindungsFehler::Keiner;
        v = direkt(QStringLiteral("Hall"));
        // One step above the allowed maximum delay.
        v.Zusatzverzoegerung = kMaxZusatzverzoegerung + 1;
        QTest::newRow("delay too long") << v << VerbindungsFehler::VerzoegerungUngueltig;
        v = modem(QStringLiteral("Remote"));
        // A modem connection whose number is blank after normalising lacks a number.
        v.Rufnummer = QStringLiteral(" ");
        QTest::newRow("modem without number") << v << VerbindungsFehler::RufnummerFehlt;
        v = modem(QStringLiteral("Remote"));
        // The disconnect minutes must lie from 1 to kMaxTrennMinuten while auto disconnect is on.
        // With it off, kMaxTrennMinuten + 1 is accepted because the minutes are ignored.
        v.TrennMinuten = 0;
        QTest::newRow("minutes zero") << v << VerbindungsFehler::MinutenUngueltig;
        v.TrennMinuten = kMaxTrennMinuten + 1;
        QTest::newRow("minutes too many") << v << VerbindungsFehler::MinutenUngueltig;
        v.AutomatischTrennen = false;
        QTest::newRow("minutes ignored without auto disconnect") << v << VerbindungsFehler::Keiner;
    }
    // Normalises first and then checks against the other names {"Lab"}, the order in which the
    // list applies the two steps.
    void pruefen() {
        QFETCH(Verbindung, v);
        QFETCH(VerbindungsFehler, fehler);
        QCOMPARE(VerbindungPruefen(VerbindungNormalisieren(v), {QStringLiteral("Lab")}), fehler);
    }

    // Uebernehmen(-1, v) appends. The name with "/" and "\\" must survive the store's key syntax,
    // and the demo entry keeps converter 9.
    void speichernUndLesen() {
        VerbindungsListe l;
        const QList<Verbindung> ein{modem(QStringLiteral("Remote / Site\\A")), direkt(QStringLiteral("Lab")),
                                    direkt(QStringLiteral("Demo"), QStringLiteral("DEMO"), 9)};
        for (const auto& v : ein)
            QVERIFY(l.Uebernehmen(-1, v).ok());
        // Both the raw Count text and AnzahlVerbindungen, read back from the store, show three
        // entries.
        QCOMPARE(gespeichertesCount(), QStringLiteral("3"));
        QCOMPARE(AnzahlVerbindungen(), 3);
        VerbindungsListe wieder;
        wieder.Laden();
        // A new list loaded from the store matches the input in order and in every field compared
        // by Verbindung's operator==.
        QCOMPARE(wieder.Eintraege(), ein);
    }

    // The entry at index 1 is renamed from "Remote" to "  Site B ", which is trimmed to "Site B".
    // The result reports the rename, the old name and the status of the password move. The
    // password moves to the new name, and the chosen connection follows the rename.
    void umbenennenBehaeltFelderUndPasswort() {
        VerbindungsListe l;
        QVERIFY(l.Uebernehmen(-1, direkt(QStringLiteral("Lab"))).ok());
        QVERIFY(l.Uebernehmen(-1, modem(QStringLiteral("Remote"))).ok());
        // The password is placed under the key the list derives from the name, as a real save
        // would have left it.
        pw->eintraege[PasswortSchluessel(QStringLiteral("Remote"))] = QStringLiteral("s3cret");
        GewaehlteVerbindungSchreiben(QStringLiteral("Remote"));

        Verbindung v = modem(QStringLiteral("  Site B "));
        const auto a = l.Uebernehmen(1, v);
        QVERIFY(a.ok());
        QVERIFY(a.umbenannt);
        QCOMPARE(a.alterName, QStringLiteral("Remote"));
        QCOMPARE(a.passwort, PasswortSpeicher::Status::Ok);
        QCOMPARE(pw->von(QStringLiteral("Site B")), QStringLiteral("s3cret"));
        QVERIFY(!pw->hat(QStringLiteral("Remote")));
        QCOMPARE(GewaehlteVerbindungLesen(), QStringLiteral("Site B"));

        VerbindungsListe wieder;
        wieder.Laden();
        // The loaded entry equals the edited one with its name trimmed.
        v.Name = QStringLiteral("Site B");
        QCOMPARE(wieder.Eintraege().value(1), v);
        QCOMPARE(wieder.Eintraege().value(0), direkt(QStringLiteral("Lab")));
        QCOMPARE(gespeichertesCount(), QStringLiteral("2"));
    }

    // A, B and C are stored and B holds the chosen connection. Removing index 1 takes B, its
    // password and the choice with it, while C's password stays. Removing index 5 returns false.
    void loeschenEntferntEintragUndPasswort() {
        VerbindungsListe l;
        for (const QString& n : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
            QVERIFY(l.Uebernehmen(-1, modem(n)).ok());
        pw->eintraege[PasswortSchluessel(QStringLiteral("B"))] = QStringLiteral("pw-b");
        pw->eintraege[PasswortSchluessel(QStringLiteral("C"))] = QStringLiteral("pw-c");
        GewaehlteVerbindungSchreiben(QStringLiteral("B"));

        QVERIFY(l.Entfernen(1));
        QVERIFY(!l.Entfernen(5));
        QVERIFY(!pw->hat(QStringLiteral("B")));
        QCOMPARE(pw->von(QStringLiteral("C")), QStringLiteral("pw-c"));
        QCOMPARE(GewaehlteVerbindungLesen(), QString());
        QCOMPARE(gespeichertesCount(), QStringLiteral("2"));
        // The deleted entry leaves no section behind, or a damaged list could bring it back.
        QCOMPARE(namenInAbschnitten(), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
        // A reload sees two entries, with C moved up to index 1.
        VerbindungsListe wieder;
        wieder.Laden();
        QCOMPARE(wieder.Anzahl(), 2);
        QCOMPARE(wieder.Eintraege()[1].Name, QStringLiteral("C"));

        // Removing index 0 twice empties the list; Count is written as "0" rather than left out.
        QVERIFY(l.Entfernen(0));
        QVERIFY(l.Entfernen(0));
        QCOMPARE(gespeichertesCount(), QStringLiteral("0"));
        QCOMPARE(AnzahlVerbindungen(), 0);
    }

    // A change that fails validation leaves both the entry in memory and the bytes of the store
    // file exactly as they were.
    void falscheEingabeAendertNichts() {
        VerbindungsListe l;
        QVERIFY(l.Uebernehmen(-1, direkt(QStringLiteral("Lab"))).ok());
        QVERIFY(l.Uebernehmen(-1, direkt(QStringLiteral("Hall"))).ok());
        QFile f(Speicher::Dateipfad(kAppVerbindungen));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray vorher = f.readAll();
        f.close();

        // Renaming index 1 to "LAB" clashes with "Lab" at index 0, whatever the case.
        const auto a = l.Uebernehmen(1, direkt(QStringLiteral("LAB")));
        QCOMPARE(a.fehler, VerbindungsFehler::NameDoppelt);
        QCOMPARE(l.Eintraege()[1].Name, QStringLiteral("Hall"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), vorher);
    }

    void beschaedigteListe() {
        // Written by hand, without an order: Count says 5, one entry has no name, one repeats a
        // name in other case, one is missing.
        const QString& app = kAppVerbindungen;
        // QVERIFY inside the lambda returns only from the lambda: a failed write is recorded, but
        // the test goes on.
        const auto setze = [&](const QString& abschnitt, const QString& schluessel, const QString& wert) {
            QVERIFY(Speicher::Schreiben(app, abschnitt, schluessel, wert));
        };
        // Count 5 over the sections. Connection1 is Lab, with a port needing repair and a
        // clear-text password. Connection2 has no name and is skipped. Connection3 "LAB" repeats
        // Lab and is skipped. Connection4 is missing, and Connection5 is Far. Two entries remain:
        // Lab, then Far.
        setze(QStringLiteral("List"), QStringLiteral("Count"), QStringLiteral("5"));
        setze(QStringLiteral("Connection1"), QStringLiteral("Name"), QStringLiteral("Lab"));
        setze(QStringLiteral("Connection1"), QStringLiteral("Port"), QStringLiteral("COM4"));
        setze(QStringLiteral("Connection1"), QStringLiteral("Password"), QStringLiteral("old clear text"));
        setze(QStringLiteral("Connection2"), QStringLiteral("Port"), QStringLiteral("2"));
        setze(QStringLiteral("Connection3"), QStringLiteral("Name"), QStringLiteral("LAB"));
        setze(QStringLiteral("Connection5"), QStringLiteral("Name"), QStringLiteral("Far"));
        setze(QStringLiteral("Connection5"), QStringLiteral("Modem"), QStringLiteral("True"));
        VerbindungsListe l;
        l.Laden();
        QCOMPARE(l.Anzahl(), 2);
        QCOMPARE(l.Eintraege()[0].Name, QStringLiteral("Lab"));
        // A port that needs repair is kept for the editor, not replaced.
        QCOMPARE(l.Eintraege()[0].Port, QStringLiteral("COM4"));
        QCOMPARE(l.Eintraege()[1].Name, QStringLiteral("Far"));
        QVERIFY(l.Eintraege()[1].IstModem);

        // The next write brings Count, order and sections back in line, and drops keys that are
        // not ours (a password written in the clear by hand included).
        QVERIFY(l.Uebernehmen(0, direkt(QStringLiteral("Lab"))).ok());
        // Count drops to 2, and the sections in number order hold Lab and then Far.
        QCOMPARE(gespeichertesCount(), QStringLiteral("2"));
        QCOMPARE(namenInAbschnitten(), (QStringList{QStringLiteral("Lab"), QStringLiteral("Far")}));
        // The Password key that was written by hand is gone from Lab's section.
        QVERIFY(!Speicher::Vorhanden(app, QStringLiteral("Connection1"), QStringLiteral("Password")));

        // A damaged order: junk, repeats and numbers of missing sections are passed over.
        setze(QStringLiteral("List"), QStringLiteral("Order"), QStringLiteral("5, x,1,1,-3,,77"));
        l.Laden();
        QCOMPARE(l.Anzahl(), 2);
        QCOMPARE(l.Eintraege()[0].Name, QStringLiteral("Far"));
        QCOMPARE(l.Eintraege()[1].Name, QStringLiteral("Lab"));

        // Without an order a huge Count must not make us walk two billion sections.
        QVERIFY(Speicher::SchluesselLoeschen(app, QStringLiteral("List"), QStringLiteral("Order")));
        // Count 2000000000 still yields the two entries that exist.
        setze(QStringLiteral("List"), QStringLiteral("Count"), QStringLiteral("2000000000"));
        l.Laden();
        QCOMPARE(l.Anzahl(), 2);
        // With no Order, a Count that is not a number yields an empty list even though sections
        // exist.
        setze(QStringLiteral("List"), QStringLiteral("Count"), QStringLiteral("junk"));
        l.Laden();
        QCOMPARE(l.Anzahl(), 0);
    }

    void abschnitteBleibenBeimAendern() {
        // A connection keeps its section through renames and deletes of others, so no change
        // rewrites more than it must.
        VerbindungsListe l;
        // A, B and C take sections 1 to 3. A is removed, and C at index 1 is renamed C2 but stays
        // in section 3. D is appended after them.
        for (const QString& n : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
            QVERIFY(l.Uebernehmen(-1, direkt(n)).ok());
        QVERIFY(l.Entfernen(0));
        QVERIFY(l.Uebernehmen(1, direkt(QStringLiteral("C2"))).ok());
        QVERIFY(l.Uebernehmen(-1, direkt(QStringLiteral("D"))).ok());
        QCOMPARE(Speicher::Lesen(kAppVerbindungen, QStringLiteral("Connection3"), QStringLiteral("Name")),
                 QStringLiteral("C2"));
        VerbindungsListe wieder;
        wieder.Laden();
        QStringList namen;
        for (const auto& v : wieder.Eintraege())
            namen << v.Name;
        QCOMPARE(namen, (QStringList{QStringLiteral("B"), QStringLiteral("C2"), QStringLiteral("D")}));
        QCOMPARE(gespeichertesCount(), QStringLiteral("3"));
    }

    // Each row has a password "pw" under the old name, moves it to the new name, and gives the
    // expected password under each name afterwards.
    void passwortVerschieben_data() {
        QTest::addColumn<QString>("alt");
        QTest::addColumn<QString>("neu");
        QTest::addColumn<bool>("scheitert");
        QTest::addColumn<QString>("erwartetAlt"); // password left under the old name ("" = none)
        QTest::addColumn<QString>("erwartetNeu");
        QTest::newRow("moved") << "Remote"
                               << "Far" << false << ""
                               << "pw";
        // A rename that changes only the case leaves "pw" readable under both spellings.
        QTest::newRow("case only keeps the entry") << "Remote"
                                                   << "REMOTE" << false << "pw"
                                                   << "pw";
        // When the store's writes fail, the old password stays and nothing appears under the new
        // name.
        QTest::newRow("failing store keeps the old one") << "Remote"
                                                         << "Far" << true << "pw"
                                                         << "";
    }
    // schreibenScheitert makes the fake's writes fail.
    void passwortVerschieben() {
        QFETCH(QString, alt);
        QFETCH(QString, neu);
        QFETCH(bool, scheitert);
        QFETCH(QString, erwartetAlt);
        QFETCH(QString, erwartetNeu);
        pw->eintraege[PasswortSchluessel(alt)] = QStringLiteral("pw");
        pw->schreibenScheitert = scheitert;
        const auto s = PasswortVerschieben(alt, neu);
        // The status is Ok exactly when the store does not fail.
        QCOMPARE(s == PasswortSpeicher::Status::Ok, !scheitert);
        QCOMPARE(pw->von(alt), erwartetAlt);
        QCOMPARE(pw->von(neu), erwartetNeu);
    }

    void altesPasswortGehtNichtAufNeueVerbindungUeber() {
        // Left behind by a delete that could not reach the store.
        pw->eintraege[PasswortSchluessel(QStringLiteral("Far"))] = QStringLiteral("old");
        pw->eintraege[PasswortSchluessel(QStringLiteral("Near"))] = QStringLiteral("old too");
        VerbindungsListe l;
        // Adding a connection named "Far" removes the stale "Far" password rather than adopting
        // it.
        QVERIFY(l.Uebernehmen(-1, modem(QStringLiteral("Far"))).ok());
        QVERIFY(!pw->hat(QStringLiteral("Far")));
        // A rename onto that name from a connection without a password clears it as well.
        QVERIFY(l.Uebernehmen(0, modem(QStringLiteral("Near"))).ok());
        QVERIFY(!pw->hat(QStringLiteral("Near")));
    }

    void ohnePasswortSpeicherGehtNichtsVerloren() {
        // The fake reports itself unavailable. Adding, renaming and removing still succeed, and
        // only the rename's password part reports NichtVerfuegbar.
        pw->vorhanden = false;
        VerbindungsListe l;
        QVERIFY(l.Uebernehmen(-1, modem(QStringLiteral("Far"))).ok());
        const auto a = l.Uebernehmen(0, modem(QStringLiteral("Farther")));
        QVERIFY(a.ok());
        QCOMPARE(a.passwort, PasswortSpeicher::Status::NichtVerfuegbar);
        QVERIFY(l.Entfernen(0));
        QCOMPARE(gespeichertesCount(), QStringLiteral("0"));
    }
};

QTEST_GUILESS_MAIN(TestVerbindungen)
#include "test_verbindungen.moc"
