// The connection list widget: configure-mode changes with their messages and signals, connect
// mode, selection, and the password members on top of the password store.

#include "FakePasswortSpeicher.h"
#include "bus/ui/CL_Connections.h"
#include "bus/ui/ConnTexte.h"
#include "bus/sentrax/Sentrax.h"
#include "bus/ui/VerbindungsEditor.h"
#include "bus/verbindungen/VerbindungsSpeicher.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/EinstellungsSpeicher.h"
#include "shell/core/Texte.h"
#include "support/Skript.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QLabel>
#include <QDialog>
#include <QVBoxLayout>
#include <QtTest>

using namespace kv;

// Registers Verbindung with the meta-type system so that QTest::addColumn and QFETCH can carry
// whole connections through the data rows.
Q_DECLARE_METATYPE(kv::Verbindung)

namespace {

// Fills every modem field, so a data row can break just one of them and expect just its message;
// verbindenModus reads back the number 0301234 and the 15 minutes set here.
Verbindung modem(const QString& name) {
    Verbindung v;
    v.Name = name;
    v.Port = QStringLiteral("2");
    v.Umsetzer = UmsetzerSXW2;
    v.IstModem = true;
    v.InitString = QStringLiteral("ATZ");
    v.Rufnummer = QStringLiteral("0301234");
    v.AutomatischTrennen = true;
    v.TrennMinuten = 15;
    return v;
}

// Only name and port are set (port "1" unless given); every other field keeps the Verbindung
// default.
Verbindung direkt(const QString& name, const QString& port = QStringLiteral("1")) {
    Verbindung v;
    v.Name = name;
    v.Port = port;
    return v;
}

// Runs `schritt` on the editor once it is shown modally. A watchdog tied to that editor closes
// it if the step leaves it open (say, after a failed check), so a fault shows as a failure, not
// as a hung test.
void imEditor(std::function<void(VerbindungsEditor*)> schritt) {
    // A zero timer fires inside the modal event loop that NeueVerbindung or GewaehlteBearbeiten
    // starts, so imEditor must be called before that call. If some other modal widget is active,
    // it is closed first so the blocking call can return.
    QTimer::singleShot(0, [schritt] {
        auto* e = qobject_cast<VerbindungsEditor*>(QApplication::activeModalWidget());
        if (!e) {
            if (auto* anderes = QApplication::activeModalWidget()) anderes->close();
            QFAIL("editor not shown");
        }
        // The timer has the editor as its context object, so it is dropped if the editor is
        // deleted first; otherwise it rejects the editor after 5000 ms.
        QTimer::singleShot(5000, e, [e] { e->reject(); });
        // QVERIFY inside the step would only leave the lambda, so the tests copy what they see
        // into captured variables and check them after the blocking call returns.
        schritt(e);
    });
}

// Uses qFatal rather than QVERIFY because QVERIFY returns void and cannot be used in a function
// that returns a pointer. A renamed widget therefore stops the whole run instead of dereferencing
// null.
template <class T> T* feld(QWidget* w, const char* name) {
    T* f = w->findChild<T*>(QString::fromLatin1(name));
    if (!f) qFatal("field %s missing", name);
    return f;
}

// Goes through the editor's own OK button, so its input checks run exactly as they do for a
// person.
void okKlicken(QWidget* editor) {
    feld<QPushButton>(editor, "btn_Ok")->click();
}

} // namespace

// Every test starts from an empty temporary store directory, a fresh message recorder and a fresh
// fake password store, all set up in init.
class TestClConnections : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    // Records each message box as text plus button/icon flags in gezeigt, and answers questions
    // from antwortQueue in order.
    std::shared_ptr<SkriptMeldungen> meldungen;
    // The tests fill eintraege directly, and toggle vorhanden and schreibenScheitert to simulate a
    // missing or refusing store.
    std::shared_ptr<FakePasswortSpeicher> pw;

    // Writes the list to the store before a widget is built, because the widget loads the stored
    // list when it is constructed. A failed write leaves only this helper, so the calling test
    // goes on.
    void vorbelegen(const QList<Verbindung>& liste) { QVERIFY(VerbindungenSchreiben(liste)); }

private slots:
    // init runs before every test function and before every data row, so no connection, setting or
    // password carries over from one row to the next.
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        // The previous temporary directory is deleted when the new unique_ptr replaces it.
        Speicher::SetzeVerzeichnis(dir->path());
        meldungen = SkriptMeldungen::installieren();
        pw = FakePasswortSpeicher::installieren();
        // Sets English as the language, so the expected texts below are the English ones.
        SetzeSprachBasis(Englisch);
    }
    // Points the store and the password store away from this test's objects before the next init
    // replaces them.
    void cleanup() {
        Speicher::SetzeVerzeichnis(QString());
        SetzePasswortSpeicher(nullptr);
    }

    // Each row breaks one rule and gives the exact text of the warning that must appear.
    void falscheEingabeWirdErklaert_data() {
        QTest::addColumn<Verbindung>("v");
        QTest::addColumn<QString>("text");
        // A name made only of a blank counts as empty.
        Verbindung v = direkt(QStringLiteral(" "));
        QTest::newRow("empty name") << v << LeseTextIn(Englisch, 811);
        // "LAB" clashes with the stored "Lab", so the name check ignores case.
        v = direkt(QStringLiteral("LAB"));
        QTest::newRow("duplicate name")
            << v << QStringLiteral("The name \"LAB\" is already used by another connection.");
        v = direkt(QStringLiteral("Hall"), QStringLiteral("/"));
        QTest::newRow("bad port") << v << ConnTextIn(Englisch, CT_PortUngueltig).arg(255);
        v = modem(QStringLiteral("Far"));
        // Zero falls below the allowed range of 1 to 999.
        v.TrennMinuten = 0;
        QTest::newRow("minutes") << v
                                 << QStringLiteral(
                                        "Automatic disconnect: the minutes must be between 1 and 999.");
        v = modem(QStringLiteral("Far"));
        v.Rufnummer.clear();
        QTest::newRow("no phone number") << v << ConnTextIn(Englisch, CT_RufnummerFehlt);
        v = direkt(QStringLiteral("Hall"));
        // 70000 is above the limit of 60000 that the expected text names.
        v.Zusatzverzoegerung = 70000;
        QTest::newRow("delay") << v << ConnTextIn(Englisch, CT_VerzoegerungUngueltig).arg(60000);
    }
    // Uebernehmen with index -1 adds a new entry. A rejected entry must leave the list, the store
    // and the Geaendert signal untouched, and show exactly one warning.
    void falscheEingabeWirdErklaert() {
        QFETCH(Verbindung, v);
        QFETCH(QString, text);
        vorbelegen({direkt(QStringLiteral("Lab"))});
        CL_Connections w;
        w.setBearbeitbar(true);
        QSignalSpy geaendert(&w, &CL_Connections::Geaendert);
        QVERIFY(!w.Uebernehmen(-1, v));
        QCOMPARE(meldungen->gezeigt.size(), 1);
        QCOMPARE(meldungen->gezeigt[0].text, text);
        QCOMPARE(meldungen->gezeigt[0].knoepfe, int(MB_ICONWARNING));
        QCOMPARE(w.Anzahl(), 1);
        QCOMPARE(geaendert.count(), 0);
        QCOMPARE(AnzahlVerbindungen(), 1);
    }

    // Checks that a failed OK keeps the editor open with what was typed, and that a second OK,
    // after the fix, adds the entry.
    void editorBleibtOffenBisDieEingabeStimmt() {
        vorbelegen({direkt(QStringLiteral("Lab"))});
        CL_Connections w;
        w.setBearbeitbar(true);
        QSignalSpy geaendert(&w, &CL_Connections::Geaendert);
        bool offenNachFehler = false;
        QString nameNachFehler;
        imEditor([&](VerbindungsEditor* e) {
            // "lab" clashes with the stored "Lab", so the first OK fails.
            feld<QLineEdit>(e, "txb_Name")->setText(QStringLiteral("lab"));
            feld<QComboBox>(e, "cmb_PortArt")->setCurrentIndex(VerbindungsEditor::WahlDemo);
            feld<QComboBox>(e, "cmb_Umsetzer")->setCurrentIndex(3);
            okKlicken(e);
            offenNachFehler = e->isVisible();
            nameNachFehler = feld<QLineEdit>(e, "txb_Name")->text();
            feld<QLineEdit>(e, "txb_Name")->setText(QStringLiteral("Demo"));
            okKlicken(e);
        });
        // This call blocks until the editor closes. Afterwards there is one message (the duplicate
        // warning), two entries, and one Geaendert signal for the single successful add.
        w.NeueVerbindung();
        QVERIFY(offenNachFehler);
        QCOMPARE(nameNachFehler, QStringLiteral("lab"));
        QCOMPARE(meldungen->gezeigt.size(), 1);
        QCOMPARE(w.Anzahl(), 2);
        QCOMPARE(geaendert.count(), 1);
        // The new entry is selected, stored as the demo bus with the single-logger converter.
        QCOMPARE(w.Name(), QStringLiteral("Demo"));
        QCOMPARE(w.Port(), QStringLiteral("DEMO"));
        QCOMPARE(w.Umsetzer(), int(UmsetzerEinzellogger));
        // The new entry is stored after "Lab", at index 1.
        QCOMPARE(VerbindungenLesen().value(1).Port, QStringLiteral("DEMO"));
    }

    // Each row fills the fields so that only one check fails; feldName is the widget that must
    // hold the focus afterwards. A blank phone number counts as missing.
    void editorSetztDenCursorAufsFalscheFeld_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("modem");
        QTest::addColumn<QString>("rufnummer");
        QTest::addColumn<int>("minuten");
        QTest::addColumn<QString>("feldName");
        QTest::newRow("duplicate name") << "LAB" << false << "" << 5 << "txb_Name";
        QTest::newRow("no phone number") << "Far" << true << " " << 5 << "txb_Rufnummer";
        QTest::newRow("minutes") << "Far" << true << "0301" << 0 << "spn_Minuten";
    }
    void editorSetztDenCursorAufsFalscheFeld() {
        QFETCH(QString, name);
        QFETCH(bool, modem);
        QFETCH(QString, rufnummer);
        QFETCH(int, minuten);
        QFETCH(QString, feldName);
        vorbelegen({direkt(QStringLiteral("Lab"))});
        CL_Connections w;
        w.setBearbeitbar(true);
        bool imFeld = false;
        imEditor([&](VerbindungsEditor* e) {
            feld<QLineEdit>(e, "txb_Name")->setText(name);
            feld<QGroupBox>(e, "grp_Modem")->setChecked(modem);
            feld<QLineEdit>(e, "txb_Rufnummer")->setText(rufnummer);
            feld<QCheckBox>(e, "chk_AutoTrennen")->setChecked(true);
            feld<QSpinBox>(e, "spn_Minuten")->setValue(minuten);
            okKlicken(e);
            // The focus may sit in a child of the named widget, such as the line edit inside a
            // spin box, so a descendant also counts.
            QWidget* soll = e->findChild<QWidget*>(feldName);
            QWidget* ist = e->focusWidget();
            imFeld = soll && ist && (ist == soll || soll->isAncestorOf(ist));
            // The step cancels the editor, so nothing is added and the count stays at 1.
            feld<QPushButton>(e, "btn_Abbrechen")->click();
        });
        w.NeueVerbindung();
        QVERIFY(imFeld);
        QCOMPARE(meldungen->gezeigt.size(), 1);
        QCOMPARE(w.Anzahl(), 1);
    }

    // Opening an entry and cancelling must show it exactly as stored, even a SIM: port, a
    // converter number the editor does not list, or a COM-style port text. The store must stay
    // unchanged afterwards.
    void editorZeigtDenEintragUnveraendert() {
        Verbindung sim = modem(QStringLiteral("Scenario"));
        sim.Port = QStringLiteral("SIM:/tmp/two loggers.scn");
        sim.Umsetzer = 4; // not one the editor names, must survive
        sim.Zusatzverzoegerung = 120;
        Verbindung kaputt = direkt(QStringLiteral("Old"), QStringLiteral("COM7"));
        vorbelegen({sim, kaputt});
        CL_Connections w;
        w.setBearbeitbar(true);
        // The editor hook is registered again on each pass, because each imEditor call handles
        // only one editor.
        for (const Verbindung& v : {sim, kaputt}) {
            QVERIFY(w.Auswaehlen(v.Name));
            Verbindung gezeigt;
            imEditor([&](VerbindungsEditor* e) {
                gezeigt = e->Eingabe();
                feld<QPushButton>(e, "btn_Abbrechen")->click();
            });
            w.GewaehlteBearbeiten();
            QCOMPARE(gezeigt, v);
        }
        QCOMPARE(VerbindungenLesen(), (QList<Verbindung>{sim, kaputt}));
    }

    // Enter on a row of the configure list edits that row, and nothing else happens: no new
    // connection, no second dialog.
    void enterBearbeitet() {
        vorbelegen({direkt(QStringLiteral("Lab"), QStringLiteral("4")), modem(QStringLiteral("Remote"))});
        // The list sits in a dialog whose default button would take Return if the list let the key
        // through.
        QDialog rahmen;   // a dialog with a default button around the list, as in the program
        auto* w = new CL_Connections(&rahmen);
        w->setBearbeitbar(true);
        auto* ok = new QPushButton(QStringLiteral("OK"), &rahmen);
        ok->setDefault(true);
        QSignalSpy okGedrueckt(ok, &QPushButton::clicked);
        auto* l = new QVBoxLayout(&rahmen);
        l->addWidget(w);
        l->addWidget(ok);
        rahmen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rahmen));
        QVERIFY(w->Auswaehlen(QStringLiteral("Remote")));
        auto* baum = feld<QTreeWidget>(w, "lst_Verbindungen");
        baum->setFocus();
        int editoren = 0;
        QString bearbeitet;
        // neu starts as true, so the later check also fails if no editor was opened at all.
        bool neu = true;
        imEditor([&](VerbindungsEditor* e) {
            ++editoren;
            bearbeitet = e->Eingabe().Name;
            neu = e->windowTitle() == ConnTextIn(SprachBasis(), CT_NeueVerbindung);
            feld<QPushButton>(e, "btn_Abbrechen")->click();
        });
        QTest::keyClick(baum, Qt::Key_Return);
        // Lets any queued second dialog or default-button click happen before the counts are
        // checked.
        QCoreApplication::processEvents();
        QCOMPARE(editoren, 1);
        QCOMPARE(bearbeitet, QStringLiteral("Remote"));
        QVERIFY(!neu);
        QCOMPARE(okGedrueckt.count(), 0);
        QVERIFY(rahmen.isVisible());
        QCOMPARE(w->Anzahl(), 2);
        QVERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == &rahmen);
    }

    // Renaming must move the stored password to the new name, and deleting must remove it.
    void umbenennenUndLoeschen() {
        vorbelegen({direkt(QStringLiteral("Lab")), modem(QStringLiteral("Remote"))});
        pw->eintraege[PasswortSchluessel(QStringLiteral("Remote"))] = QStringLiteral("geheim");
        CL_Connections w;
        w.setBearbeitbar(true);
        QSignalSpy umbenannt(&w, &CL_Connections::Umbenannt);
        QSignalSpy geloescht(&w, &CL_Connections::Geloescht);
        QSignalSpy geaendert(&w, &CL_Connections::Geaendert);

        Verbindung v = modem(QStringLiteral("Far"));
        // Index 1 is "Remote". Changing its name to "Far" emits Umbenannt with the old and the new
        // name, and one Geaendert.
        QVERIFY(w.Uebernehmen(1, v));
        QCOMPARE(umbenannt.count(), 1);
        QCOMPARE(umbenannt[0][0].toString(), QStringLiteral("Remote"));
        QCOMPARE(umbenannt[0][1].toString(), QStringLiteral("Far"));
        QCOMPARE(geaendert.count(), 1);
        // Passwort reads the password of the selected entry, which is now "Far", so it finds
        // "geheim" under the new key.
        QCOMPARE(w.Passwort(), std::optional<QString>(QStringLiteral("geheim")));

        // Changing other fields only is no rename.
        v.TrennMinuten = 30;
        // A second Geaendert comes from this call; together with the delete below that makes the
        // count of 3.
        QVERIFY(w.Uebernehmen(1, v));
        QCOMPARE(umbenannt.count(), 1);
        QCOMPARE(w.TrennMinuten(), 30);

        // The queued No answers the confirmation question, so Loeschen returns false and nothing
        // is removed.
        meldungen->antwortQueue << ID_NO;
        QVERIFY(!w.Loeschen(1));
        QCOMPARE(meldungen->gezeigt.last().text, QStringLiteral("Delete the connection \"Far\"?"));
        QCOMPARE(w.Anzahl(), 2);
        QCOMPARE(geloescht.count(), 0);

        // The Delete key asks as the button does.
        meldungen->antwortQueue << ID_YES;
        // Selection ignores case, so "far" finds "Far".
        QVERIFY(w.Auswaehlen(QStringLiteral("far")));
        w.show();
        // The window has to be active for the key event to reach the focused tree.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* baum = feld<QTreeWidget>(&w, "lst_Verbindungen");
        baum->setFocus();
        QTest::keyClick(baum, Qt::Key_Delete);
        // Two messages in all: the question answered No and the one answered Yes.
        QCOMPARE(meldungen->gezeigt.size(), 2);
        QCOMPARE(geloescht.count(), 1);
        QCOMPARE(geloescht[0][0].toString(), QStringLiteral("Far"));
        QCOMPARE(geaendert.count(), 3);
        QCOMPARE(w.Anzahl(), 1);
        QCOMPARE(AnzahlVerbindungen(), 1);
        // The password that moved to "Far" is gone with the entry.
        QVERIFY(pw->eintraege.isEmpty());
        QCOMPARE(w.Name(), QStringLiteral("Lab")); // the selection moves to what is left
    }

    // In connect mode (setBearbeitbar false), the add and delete buttons are hidden and their
    // methods do nothing, not even ask a question.
    void verbindenModus() {
        vorbelegen({direkt(QStringLiteral("Lab"), QStringLiteral("4")), modem(QStringLiteral("Remote"))});
        CL_Connections w;
        w.setBearbeitbar(false);
        w.resize(500, 200);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!feld<QPushButton>(&w, "btn_Neu")->isVisible());
        QVERIFY(!feld<QPushButton>(&w, "btn_Loeschen")->isVisible());
        w.NeueVerbindung(); // no editor in connect mode
        w.GewaehlteLoeschen();
        QCOMPARE(w.Anzahl(), 2);
        QVERIFY(meldungen->gezeigt.isEmpty());

        QSignalSpy gewaehlt(&w, &CL_Connections::Gewaehlt);
        QVERIFY(w.Auswaehlen(QStringLiteral("REMOTE")));
        QVERIFY(!w.Auswaehlen(QStringLiteral("Nowhere")));
        QCOMPARE(w.Name(), QStringLiteral("Remote"));
        QVERIFY(w.IstModem());
        QCOMPARE(w.Rufnummer(), QStringLiteral("0301234"));
        QCOMPARE(w.TrennMinuten(), 15);

        auto* baum = feld<QTreeWidget>(&w, "lst_Verbindungen");
        // The centre of the first row, "Lab". The single click only selects it; only the double
        // click emits Gewaehlt, so the count is 1.
        const QPoint p = baum->visualItemRect(baum->topLevelItem(0)).center();
        QTest::mouseClick(baum->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(baum->viewport(), Qt::LeftButton, {}, p);
        QCOMPARE(gewaehlt.count(), 1);
        QCOMPARE(w.Name(), QStringLiteral("Lab"));
        QCOMPARE(w.Port(), QStringLiteral("4"));

        // Enter chooses as well.
        QVERIFY(w.Auswaehlen(QStringLiteral("Remote")));
        baum->setFocus();
        // Return on the selected row emits Gewaehlt a second time.
        QTest::keyClick(baum, Qt::Key_Return);
        QCOMPARE(gewaehlt.count(), 2);
        QCOMPARE(w.Name(), QStringLiteral("Remote"));
        // "Lab" is selected last so that a newly built widget can show that it starts on this
        // choice.
        QVERIFY(w.Auswaehlen(QStringLiteral("Lab")));

        // The choice is remembered for the next time the list is shown.
        CL_Connections spaeter;
        QCOMPARE(spaeter.Name(), QStringLiteral("Lab"));
    }

    // The secret is a string that appears nowhere else, so finding it in any file would mean a
    // password was written in the clear.
    void passwoerterNurImPasswortSpeicher() {
        const QString geheim = QStringLiteral("Zz9-unverkennbar");
        vorbelegen({modem(QStringLiteral("Remote")), direkt(QStringLiteral("Lab"))});
        CL_Connections w;
        QVERIFY(w.Auswaehlen(QStringLiteral("Remote")));
        QCOMPARE(w.Passwort(), std::nullopt);
        QVERIFY(w.PasswortSpeicherVerfuegbar());
        QVERIFY(w.PasswortSetzen(geheim));
        QCOMPARE(w.Passwort(), std::optional<QString>(geheim));
        QVERIFY(w.Auswaehlen(QStringLiteral("Lab")));
        // "Lab" has no stored password, so the result is nullopt rather than an empty string.
        QCOMPARE(w.Passwort(), std::nullopt);

        // An empty password is kept as such, distinct from none.
        QVERIFY(w.PasswortSetzen(QString()));
        QCOMPARE(w.Passwort(), std::optional<QString>(QString()));
        QVERIFY(w.PasswortEntfernen());
        QCOMPARE(w.Passwort(), std::nullopt);

        w.setBearbeitbar(true);
        // Index 0 is "Remote", the first entry written. Renaming it carries its password to
        // "Remote 2" without any message.
        QVERIFY(w.Uebernehmen(0, modem(QStringLiteral("Remote 2"))));
        QCOMPARE(w.Passwort(), std::optional<QString>(geheim));
        QVERIFY(meldungen->gezeigt.isEmpty());

        // Every file under the temporary directory is read. Neither the secret nor "assw" may
        // appear. At least one file must exist, so an empty directory cannot pass the check.
        QDirIterator it(dir->path(), QDir::Files, QDirIterator::Subdirectories);
        int dateien = 0;
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray inhalt = f.readAll();
            QVERIFY2(!inhalt.contains(geheim.toUtf8()), qPrintable(f.fileName()));
            QVERIFY2(!inhalt.contains("assw"), qPrintable(f.fileName())); // no password key either
            ++dateien;
        }
        QVERIFY(dateien > 0);
    }

    // A missing store gives an information message; a store that exists but fails to write gives a
    // warning.
    void passwortOhneSpeicher_data() {
        QTest::addColumn<bool>("vorhanden");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("icon");
        QTest::newRow("no store") << false << ConnTextIn(Englisch, CT_KeinPasswortSpeicher)
                                  << int(MB_ICONINFORMATION);
        QTest::newRow("store refuses")
            << true << ConnTextIn(Englisch, CT_PasswortNichtGespeichert) << int(MB_ICONWARNING);
    }
    // No entry is selected here, yet the store's message is expected, so the single stored entry
    // counts as selected. The failed write must leave no password behind.
    void passwortOhneSpeicher() {
        QFETCH(bool, vorhanden);
        QFETCH(QString, text);
        QFETCH(int, icon);
        vorbelegen({modem(QStringLiteral("Remote"))});
        pw->vorhanden = vorhanden;
        pw->schreibenScheitert = true;
        CL_Connections w;
        QVERIFY(!w.PasswortSetzen(QStringLiteral("x")));
        QCOMPARE(meldungen->gezeigt.size(), 1);
        QCOMPARE(meldungen->gezeigt[0].text, text);
        QCOMPARE(meldungen->gezeigt[0].knoepfe, icon);
        QCOMPARE(w.Passwort(), std::nullopt);
    }

    // Placeholders are collected and sorted before comparing. A translation may order them
    // differently, but it needs the same ones: English "%1 of %2" and a translation with "%2 … %1"
    // both give [%1, %2]. The pattern matches only one digit after %.
    void texteInAllenSprachen() {
        // Every text exists in all four languages with the same placeholders as the English one.
        const QRegularExpression platzhalter(QStringLiteral("%\\d"));
        for (int t = CT_Waehlverbindung; t <= CT_Letzter; ++t) {
            const QString en = ConnTextIn(Englisch, ConnText(t));
            // Every English text and every translation must also be non-empty where checked, and
            // none may start with '<'.
            QVERIFY2(!en.startsWith(u'<'), qPrintable(en));
            QStringList soll;
            for (const auto& m : platzhalter.globalMatch(en))
                soll << m.captured();
            soll.sort();
            for (int basis : {Deutsch, Tschechisch, Franzoesisch}) {
                const QString text = ConnTextIn(basis, ConnText(t));
                QVERIFY2(!text.isEmpty() && !text.startsWith(u'<'), qPrintable(QString::number(t)));
                QStringList ist;
                for (const auto& m : platzhalter.globalMatch(text))
                    ist << m.captured();
                ist.sort();
                QCOMPARE(ist, soll);
            }
        }
    }

    // An empty list returns empty strings and nullopt, and refuses to set a password or delete
    // anything. SpracheSetzen relabels the header and the buttons afterwards.
    void spracheUndLeereListe() {
        CL_Connections w;
        QCOMPARE(w.Anzahl(), 0);
        QCOMPARE(w.Name(), QString());
        QCOMPARE(w.Port(), QString());
        QCOMPARE(w.Passwort(), std::nullopt);
        QVERIFY(!w.PasswortSetzen(QStringLiteral("x"))); // nothing selected: nothing to keep it for
        QVERIFY(!w.Loeschen(0, false));
        w.SpracheSetzen(Deutsch);
        QCOMPARE(feld<QTreeWidget>(&w, "lst_Verbindungen")->headerItem()->text(1), LeseTextIn(Deutsch, 932));
        QCOMPARE(feld<QPushButton>(&w, "btn_Neu")->text(), LeseTextIn(Deutsch, 223));
        QVERIFY(!w.VersionsText().isEmpty());
    }

    // The empty list says what to do first, in each mode, and goes once there is a connection.
    void leereListeSagtWasZuerstZuTunIst() {
        // The widget is never shown, so the checks use isVisibleTo(&w) instead of isVisible, which
        // would stay false.
        CL_Connections w;
        w.setBearbeitbar(true);
        auto* hinweis = feld<QLabel>(&w, "lbl_Leer");
        QVERIFY(hinweis->isVisibleTo(&w));
        QCOMPARE(hinweis->text(), LeseTextIn(Englisch, 1360).arg(QStringLiteral("Add")));
        w.setBearbeitbar(false);
        QCOMPARE(hinweis->text(), LeseTextIn(Englisch, 1361).arg(QStringLiteral("Configuration"),
                                                                 QStringLiteral("Logger Connection")));
        w.SpracheSetzen(Deutsch);
        // Only the first 20 characters are compared, so the German button names filled in later in
        // the text do not matter.
        QVERIFY(hinweis->text().startsWith(LeseTextIn(Deutsch, 1361).left(20)));
        QVERIFY(w.Uebernehmen(-1, direkt(QStringLiteral("Lab"))));
        QVERIFY(!hinweis->isVisibleTo(&w));
    }

    // The editor offers the ports this computer has and says what a COM number stands for.
    void editorKenntDieSchnittstellen() {
        // The editor's device list must contain these ports, in the same order.
        const QList<SeriellerPort> ports = VorhandenePorts();
        CL_Connections w;
        w.setBearbeitbar(true);
        QVERIFY(w.Uebernehmen(-1, direkt(QStringLiteral("Com"), QStringLiteral("3"))));
        QStringList liste, zugaenglich;
        QString hinweisCom, hinweisFremd, portFremd, artNeu;
        // The "Com" entry has port 3. Its hint must start with text 1362 filled in with 3 and the
        // device for 3. Once an unknown device path is typed, the hint changes to 1363 and the
        // path becomes the port as typed.
        imEditor([&](VerbindungsEditor* e) {
            auto* geraete = feld<QComboBox>(e, "cmb_Geraet");
            for (int i = 0; i < geraete->count(); ++i) liste << geraete->itemText(i);
            hinweisCom = feld<QLabel>(e, "lbl_PortHinweis")->text();
            feld<QComboBox>(e, "cmb_PortArt")->setCurrentIndex(VerbindungsEditor::WahlGeraet);
            geraete->setEditText(QStringLiteral("/dev/no-such-port"));
            hinweisFremd = feld<QLabel>(e, "lbl_PortHinweis")->text();
            portFremd = e->Eingabe().Port;
            // Each of these nine inputs needs an accessible name without '&'. Index 2, spn_Com,
            // must be named with the COM-port text.
            for (const char* n : {"txb_Name", "cmb_PortArt", "spn_Com", "cmb_Geraet", "cmb_Umsetzer", "spn_Verzoegerung",
                                  "txb_Rufnummer", "txb_Init", "spn_Minuten"})
                zugaenglich << e->findChild<QWidget*>(QLatin1String(n))->accessibleName();
            feld<QPushButton>(e, "btn_Abbrechen")->click();
        });
        w.GewaehlteBearbeiten();
        QStringList namen;
        for (const SeriellerPort& p : ports) namen << p.name;
        QCOMPARE(liste, namen);
        QVERIFY2(hinweisCom.startsWith(LeseTextIn(Englisch, 1362).arg(3).arg(sentrax::PortGeraet(3))), qPrintable(hinweisCom));
        QCOMPARE(hinweisFremd, LeseTextIn(Englisch, 1363));
        QCOMPARE(portFremd, QStringLiteral("/dev/no-such-port"));
        for (const QString& n : zugaenglich) QVERIFY2(!n.isEmpty() && !n.contains(u'&'), qPrintable(zugaenglich.join(u'|')));
        QCOMPARE(zugaenglich[2], ConnTextIn(Englisch, CT_ComPort));

        // A new connection starts on the first port of the list where this computer has one.
        imEditor([&](VerbindungsEditor* e) {
            // The kind index and the port are packed into one string. With no ports the expected
            // value is "0 1"; otherwise it is WahlGeraet and the port text of the first port
            // found.
            artNeu = QString::number(feld<QComboBox>(e, "cmb_PortArt")->currentIndex()) + u' ' + e->Eingabe().Port;
            feld<QPushButton>(e, "btn_Abbrechen")->click();
        });
        w.NeueVerbindung();
        QCOMPARE(artNeu, ports.isEmpty() ? QStringLiteral("0 1")
                                         : QStringLiteral("%1 %2").arg(int(VerbindungsEditor::WahlGeraet)).arg(PortTextFuer(ports[0].name)));
    }

    // A COM name becomes its number, whatever its case. A device node stays as it is, COM0 is kept
    // as text, and surrounding blanks are trimmed.
    void portAusDerListe_data() {
        QTest::addColumn<QString>("eintrag");
        QTest::addColumn<QString>("port");
        QTest::newRow("Windows COM") << "COM7" << "7";
        QTest::newRow("lower case") << "com12" << "12";
        QTest::newRow("device node") << "/dev/ttyUSB0" << "/dev/ttyUSB0";
        QTest::newRow("COM0 is no COM port") << "COM0" << "COM0";
        QTest::newRow("blanks") << " /dev/ttyS1 " << "/dev/ttyS1";
    }
    void portAusDerListe() {
        QFETCH(QString, eintrag);
        QFETCH(QString, port);
        QCOMPARE(PortTextFuer(eintrag), port);
    }
};

// QTEST_MAIN creates a QApplication because widgets are linked in, which the modal editors and key
// clicks need.
QTEST_MAIN(TestClConnections)
#include "test_cl_connections.moc"
