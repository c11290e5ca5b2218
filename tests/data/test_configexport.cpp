// Export settings dialog: controls follow the stored settings, OK stores the choice, Cancel does not.

#include "data/ui/frm_ConfigExport.h"
#include "shell/core/EinstellungsSpeicher.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "support/Skript.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

using namespace kv;

namespace {
// Returns the first radio button whose visible text is text, or nullptr; of two buttons with one
// text it finds the one earlier in the child list.
QRadioButton* option(QWidget& w, const QString& text) {
    for (QRadioButton* r : w.findChildren<QRadioButton*>())
        if (r->text() == text) return r;
    return nullptr;
}
// The same search for check boxes.
QCheckBox* box(QWidget& w, const QString& text) {
    for (QCheckBox* c : w.findChildren<QCheckBox*>())
        if (c->text() == text) return c;
    return nullptr;
}
// True when any label shows exactly text; used for the example lines.
bool zeigtText(QWidget& w, const QString& text) {
    for (QLabel* l : w.findChildren<QLabel*>())
        if (l->text() == text) return true;
    return false;
}
} // namespace

// Drives the export settings dialog through its controls and checks what it shows and what reaches
// the settings store.
class TestConfigExport : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    std::shared_ptr<SkriptMeldungen> meldungen;

private slots:
    void initTestCase() {
        SetzeSprachBasis(Englisch);
        // A fixed clock makes every example show 2024-07-01 14:05:09.
        SetzeJetztFunktion([] { return SerialAusDatum(2024, 7, 1, 14, 5, 9); });
        // Date order 1 with these separators gives "01.07.2024" and "14:05:09" in the examples.
        Region().Datumsfolge = 1;
        Region().Datumstrenner = QStringLiteral(".");
        Region().Zeittrenner = QStringLiteral(":");
    }
    void init() {
        // A fresh store folder per test, so each test starts with nothing stored.
        dir = std::make_unique<QTemporaryDir>();
        Speicher::SetzeVerzeichnis(dir->path());
        meldungen = SkriptMeldungen::installieren();
    }
    // Unsets the store folder, so nothing after this test writes into the folder the next init
    // replaces.
    void cleanup() { Speicher::SetzeVerzeichnis(QString()); }

    // With nothing stored: semicolon, CR LF, number format proposed.
    void standard() {
        frm_ConfigExport f;
        f.TitelSetzen(QStringLiteral("/daten/a.kv1"));
        QCOMPARE(f.windowTitle(), QStringLiteral("Export: /daten/a.kv1"));
        QVERIFY(option(f, LeseText(925))->isChecked());
        QVERIFY(box(f, QStringLiteral("CR"))->isChecked() && box(f, QStringLiteral("LF"))->isChecked());
        QVERIFY(option(f, LeseText(930))->isChecked());
        QVERIFY(zeigtText(f, QStringLiteral("\"2024-07-01 14:05:09\"")));
        // With the semicolon as divider, the separate date and time are joined by it.
        QVERIFY(zeigtText(f, QStringLiteral("\"01.07.2024\";\"14:05:09\"")));
    }

    void okSpeichert_data() {
        QTest::addColumn<QString>("trenner");
        QTest::addColumn<QString>("dezimal");
        QTest::addColumn<bool>("cr");
        QTest::addColumn<bool>("lf");
        QTest::addColumn<QString>("datum");
        // Line end is CR as 1 plus LF as 2: LF alone 2, CR alone 1, neither 0, both 3.
        QTest::addColumn<QList<int>>("gespeichert"); // divider, decimal, line end, date, date unix
        // ", Unix" appended to text 929 names the other date button; it stores date 0 and unix -1.
        QTest::newRow("tab point LF unix")
            << LeseText(922) << LeseText(927) << false << true << (LeseText(929) + QStringLiteral(", Unix"))
            << QList<int>{1, 2, 2, 0, -1};
        QTest::newRow("comma comma CR text")
            << LeseText(926) << LeseText(926) << true << false << LeseText(929) << QList<int>{0, 1, 1, -1, 0};
        QTest::newRow("blank none number")
            << LeseText(923) << LeseText(927) << false << false << LeseText(930) << QList<int>{3, 2, 0, 0, 0};
    }
    void okSpeichert() {
        QFETCH(QString, trenner);
        QFETCH(QString, dezimal);
        QFETCH(bool, cr);
        QFETCH(bool, lf);
        QFETCH(QString, datum);
        QFETCH(QList<int>, gespeichert);
        {
            // The dialog lives only in this block, so the store is read after it is gone and only
            // what OK stored counts.
            frm_ConfigExport f;
            // Two buttons of the divider and decimal frames share the text "Comma": pick by frame order.
            const QList<QRadioButton*> alle = f.findChildren<QRadioButton*>();
            QRadioButton* t = nullptr;
            for (QRadioButton* r : alle)
                if (r->text() == trenner) t = r; // the divider frame comes after the decimal frame
            t->setChecked(true);
            // The decimal loop stops at its first match, which for "Comma" is the decimal frame's
            // button.
            for (QRadioButton* r : alle)
                if (r->text() == dezimal) {
                    r->setChecked(true);
                    break;
                }
            box(f, QStringLiteral("CR"))->setChecked(cr);
            box(f, QStringLiteral("LF"))->setChecked(lf);
            option(f, datum)->setChecked(true);
            // A tab divider shows as eight blanks in the example.
            if (trenner == LeseText(922))
                QVERIFY(zeigtText(f, QStringLiteral("\"01.07.2024\"        \"14:05:09\"")));
            f.findChild<QPushButton*>(QStringLiteral("btn_OK"))->click();
            QVERIFY(f.Bestaetigt);
        }
        const ExportEinstellungen e = ExportEinstellungenLesen();
        QCOMPARE(
            (QList<int>{e.Spaltentrenner, e.Dezimalpunkt, e.Zeilenende, e.Datumsformat, e.DatumsformatUnix}),
            gespeichert);
        // Opening again shows what was stored.
        frm_ConfigExport wieder;
        // A new dialog must load the stored choice.
        QVERIFY(option(wieder, datum)->isChecked());
        QCOMPARE(box(wieder, QStringLiteral("CR"))->isChecked(), cr);
        QVERIFY(meldungen->gezeigt.isEmpty());
    }

    // The byte-order mark is on with nothing stored; turning it off is kept with the other choices.
    void bytereihenfolgeMarke() {
        {
            frm_ConfigExport f;
            QCheckBox* bom = f.findChild<QCheckBox*>(QStringLiteral("chk_BOM"));
            // With nothing stored the mark is on.
            QVERIFY(bom && bom->isChecked());
            QCOMPARE(bom->text(), LeseText(1200));
            bom->setChecked(false);
            f.findChild<QPushButton*>(QStringLiteral("btn_OK"))->click();
        }
        QCOMPARE(ExportEinstellungenLesen().BOM, 0);
        frm_ConfigExport wieder;
        QVERIFY(!wieder.findChild<QCheckBox*>(QStringLiteral("chk_BOM"))->isChecked());
        // Auswahl reports the controls' state, here the reloaded off.
        QCOMPARE(wieder.Auswahl().BOM, 0);
    }

    // The ISO 8601 forms: examples with the offset and in UTC for the zone named, the choice stored
    // and shown again, and a choice of an older form clears it.
    void isoFormen() {
        const QTimeZone berlin("Europe/Berlin");
        if (!berlin.isValid()) QSKIP("time zone data not installed");
        // Berlin is UTC+2 in July, so 14:05:09 local is 12:05:09Z.
        SetzeZeitzonenQuelle([berlin] { return ZeitzoneAusDatenbank(berlin); });
        ZeitzoneLesen();
        // The guard restores the zone source on every exit, also when a failed check returns
        // early.
        const auto zurueck = qScopeGuard([] {
            SetzeZeitzonenQuelle({});
            ZeitzoneLesen();
        });
        {
            frm_ConfigExport f;
            QVERIFY(zeigtText(f, QStringLiteral("\"2024-07-01T14:05:09+02:00\"")));
            QVERIFY(zeigtText(f, QStringLiteral("\"2024-07-01T12:05:09Z\"")));
            QVERIFY(zeigtText(f, LeseText(1952) + QStringLiteral(": Europe/Berlin")));
            QVERIFY(!option(f, LeseText(1956))->isChecked());
            option(f, LeseText(1957))->setChecked(true);
            f.findChild<QPushButton*>(QStringLiteral("btn_OK"))->click();
        }
        // Button 1957 stores 2; button 1956 gives 1.
        QCOMPARE(ExportEinstellungenLesen().DatumsformatIso, 2);
        {
            frm_ConfigExport f;
            QVERIFY(option(f, LeseText(1957))->isChecked());
            option(f, LeseText(1956))->setChecked(true);
            // Auswahl follows the change before OK is pressed.
            QCOMPARE(f.Auswahl().DatumsformatIso, 1);
            option(f, LeseText(930))->setChecked(true);
            f.findChild<QPushButton*>(QStringLiteral("btn_OK"))->click();
        }
        QCOMPARE(ExportEinstellungenLesen().DatumsformatIso, 0);
        // Choosing button 930 clears the ISO form to 0 and stores number format 0.
        QCOMPARE(ExportEinstellungenLesen().Datumsformat, 0);
    }

    void abbrechen() {
        // The stored date format is -1; after Cancel it must still be -1.
        ExportEinstellungenSpeichern(ExportEinstellungen{0, 1, 1, -1, 0});
        {
            frm_ConfigExport f;
            option(f, LeseText(930))->setChecked(true);
            f.findChild<QPushButton*>(QStringLiteral("btn_Cancel"))->click();
            QVERIFY(!f.Bestaetigt);
        }
        QCOMPARE(ExportEinstellungenLesen().Datumsformat, -1);
    }
};

QTEST_MAIN(TestConfigExport)
#include "test_configexport.moc"
