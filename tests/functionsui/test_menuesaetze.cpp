// The menus every window type shows: with no child, a logger window, a diagram window or a function
// window in front, the menu bar holds File > Open and Open from archive, the Configuration menu with
// Autoread and Archive, a Window menu listing every open window, Help and About; the commands reach
// the same wiring from every window; F1 opens the help window, never the about box.

#include "analysis/DiagrammUebergabe.h"
#include "analysis/DiagrammVerdrahten.h"
#include "analysis/frm_Diagramm.h"
#include "functions/ui/FunctionWindow.h"
#include "functions/ui/FunctionWiring.h"
#include "loggerfenster/Umgebung.h"
#include "shell/ui/frm_Hilfe.h"
#include "shell/ui/frm_SoftInfo.h"
#include "views/Ansichtformat.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTextBrowser>
#include <QTimer>

using namespace kv;
using namespace kv::functions;

namespace {

QMenu* menueIn(QMenuBar* leiste, const char* name) {
    for (QAction* a : leiste->actions())
        if (a->menu() && a->menu()->objectName() == QLatin1String(name)) return a->menu();
    return nullptr;
}

QAction* eintrag(QMenu* m, const char* name) {
    if (!m) return nullptr;
    for (QAction* a : m->actions())
        if (a->objectName() == QLatin1String(name)) return a;
    return nullptr;
}

QAction* leistenEintrag(QMenuBar* leiste, const char* name) {
    for (QAction* a : leiste->actions())
        if (a->objectName() == QLatin1String(name)) return a;
    return nullptr;
}

} // namespace

class TestMenuesaetze : public QObject {
    Q_OBJECT
    Umgebung u;
    QStringList aufrufe;
    frm_Logger* logger = nullptr;
    frm_Diagramm* diagramm = nullptr;
    FunctionWindow* funktion = nullptr;

    // The three window types open side by side; `art` says which one is in front.
    void vorne(const QString& art) {
        QMdiArea* bereich = u.mdi->mdiBereich();
        QMdiSubWindow* rahmen = art == u"logger"     ? logger->rahmen()
                                : art == u"diagram"  ? diagramm->rahmen()
                                : art == u"function" ? funktion->frame()
                                                     : nullptr;
        bereich->setActiveSubWindow(rahmen);
        QCoreApplication::processEvents();
    }

private slots:
    void init() {
        u.start();
        DiagrammeVerdrahten();
        AnsichtenVerdrahten();
        FunktionenVerdrahten();
        aufrufe.clear();
        Aktionen().ArchivOeffnen = [this] { aufrufe << QStringLiteral("archive open"); };
        Aktionen().ArchivKonfigurieren = [this] { aufrufe << QStringLiteral("archive"); };
        Aktionen().AutoreadKonfigurieren = [this] { aufrufe << QStringLiteral("autoread"); };
        LoggerDaten d = fixture::beispiel(2, 20, true);
        const QString p = u.pfad(QStringLiteral("m.kv1"));
        QCOMPARE(DateiSpeichern(d, p, false), 0);
        logger = u.oeffnen(p);
        QVERIFY(logger);
        const int slot = NeuesDiagrammfenster(QStringLiteral("D"));
        diagramm = DiagrammInSlot(slot);
        QVERIFY(diagramm);
        QVERIFY(ZeigeDiagramm(*logger, slot, 1));
        u.mdi->aktion(QStringLiteral("mnu_FNeu"))->trigger();
        QCoreApplication::processEvents();
        QVERIFY(!AllFunctionWindows().isEmpty());
        funktion = AllFunctionWindows().last();
    }
    void cleanup() {
        if (QWidget* h = u.mdi ? u.mdi->findChild<frm_Hilfe*>() : nullptr) h->close();
        u.ende();
    }

    void menuesJeFensterart_data() {
        QTest::addColumn<QString>("art");
        QTest::newRow("no window in front") << "none";
        QTest::newRow("logger window") << "logger";
        QTest::newRow("diagram window") << "diagram";
        QTest::newRow("function window") << "function";
    }
    void menuesJeFensterart() {
        QFETCH(QString, art);
        vorne(art);
        QMenuBar* leiste = u.mdi->menuBar();
        if (art == u"none") QCOMPARE(leiste->actions().first()->menu(), u.mdi->dateiMenue());
        else if (art == u"logger") QCOMPARE(leiste->actions().first()->menu(), logger->Menues().first());

        // File: Open.. and Open from archive.. with their texts, usable.
        QMenu* datei = menueIn(leiste, "mnu_Datei");
        QVERIFY(datei);
        emit datei->aboutToShow();
        for (const auto& [name, k] : {std::pair{"mnu_DOeffnen", 102}, std::pair{"mnu_DArchivOeffnen", 1416},
                                      std::pair{"mnu_DProjektOeffnen", 110}, std::pair{"mnu_DEnde", 106}}) {
            QAction* a = eintrag(datei, name);
            QVERIFY2(a, name);
            QVERIFY2(a->isVisible() && a->isEnabled(), name);
            QCOMPARE(a->text(), LeseText(k));
        }
        eintrag(datei, "mnu_DArchivOeffnen")->trigger();

        // Configuration: connection, language, archive and autoread.
        QMenu* konfig = menueIn(leiste, "mnu_Konfiguration");
        QVERIFY(konfig);
        QCOMPARE(konfig->title(), LeseText(150));
        emit konfig->aboutToShow();
        for (const auto& [name, k] : {std::pair{"mnu_KSchnittstelle", 151}, std::pair{"mnu_KSprache", 152},
                                      std::pair{"mnu_KArchiv", 1417}, std::pair{"mnu_KAutoread", 153}}) {
            QAction* a = eintrag(konfig, name);
            QVERIFY2(a, name);
            QVERIFY2(a->isVisible(), name);
            QCOMPARE(a->text(), LeseText(k));
        }
        eintrag(konfig, "mnu_KArchiv")->trigger();
        eintrag(konfig, "mnu_KAutoread")->trigger();
        QCOMPARE(aufrufe, (QStringList{"archive open", "archive", "autoread"}));

        // Window: the arrange commands and every open window, the one in front checked.
        QMenu* fenster = menueIn(leiste, "mnu_Ansicht");
        QVERIFY(fenster);
        QCOMPARE(fenster->title(), LeseText(170));
        emit fenster->aboutToShow();
        QStringList gelistet;
        QString vorn;
        for (QAction* a : fenster->actions())
            if (a->isCheckable()) {
                gelistet << OhneKuerzel(a->text()).section(u' ', 1);
                if (a->isChecked()) vorn = gelistet.last();
            }
        QStringList erwartet;
        for (QMdiSubWindow* w : u.mdi->mdiBereich()->subWindowList()) erwartet << w->windowTitle();
        QCOMPARE(erwartet.size(), 3);
        QCOMPARE(gelistet, erwartet);
        QMdiSubWindow* aktiv = u.mdi->mdiBereich()->activeSubWindow();
        QCOMPARE(vorn, aktiv ? aktiv->windowTitle() : QString());
        QVERIFY(eintrag(fenster, "mnu_AAnordnenC"));

        // Help and About on the menu bar; F1 belongs to Help only.
        QAction* hilfe = leistenEintrag(leiste, "mnu_Hilfe");
        QAction* info = leistenEintrag(leiste, "mnu_Info");
        QVERIFY(hilfe && info);
        QCOMPARE(hilfe->text(), LeseText(2000));
        QCOMPARE(info->text(), LeseText(199));
        QCOMPARE(hilfe->shortcuts(), QKeySequence::keyBindings(QKeySequence::HelpContents));
        QVERIFY(info->shortcut().isEmpty());
    }

    // F1 in every window type opens the user guide in the program's language; the about box stays shut.
    void f1OeffnetHilfe_data() { menuesJeFensterart_data(); }
    void f1OeffnetHilfe() {
        QFETCH(QString, art);
        vorne(art);
        QString modal;
        // Should anything modal open (the about box), note it and close it instead of hanging.
        QTimer wache;
        QObject::connect(&wache, &QTimer::timeout, [&modal] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                modal = w->metaObject()->className();
                w->close();
            }
        });
        wache.start(20);
        // The person works in the main window: it is the active window when the key comes.
        QApplication::setActiveWindow(u.mdi.get());
        QWidget* ziel = QApplication::focusWidget() ? QApplication::focusWidget() : u.mdi.get();
        QTest::keyClick(ziel, Qt::Key_F1);
        QCoreApplication::processEvents();
        wache.stop();
        QCOMPARE(modal, QString());
        auto* h = u.mdi->findChild<frm_Hilfe*>();
        QVERIFY(h);
        QVERIFY(h->isVisible());
        QCOMPARE(h->inhalt()->toMarkdown().isEmpty(), false);
        QVERIFY(h->inhalt()->toPlainText().contains(QStringLiteral("KORVEDAT")));
        // Asking again brings the same window to the front.
        QTest::keyClick(ziel, Qt::Key_F1);
        QCOMPARE(u.mdi->findChildren<frm_Hilfe*>().size(), 1);
    }

    // The guide exists in every language and names the menu commands as the menus show them.
    void anleitungJeSprache_data() {
        QTest::addColumn<int>("basis");
        QTest::newRow("de") << int(Deutsch);
        QTest::newRow("en") << int(Englisch);
        QTest::newRow("cs") << int(Tschechisch);
        QTest::newRow("fr") << int(Franzoesisch);
    }
    void anleitungJeSprache() {
        QFETCH(int, basis);
        const QString text = frm_Hilfe::Anleitung(basis);
        QVERIFY(!text.isEmpty());
        if (basis != Englisch) QVERIFY(text != frm_Hilfe::Anleitung(Englisch));
        for (const auto& [menue, befehl] : {std::pair{150, 151}, std::pair{160, 161}, std::pair{160, 162},
                                            std::pair{100, 109}, std::pair{100, 111}, std::pair{150, 153},
                                            std::pair{150, 1417}, std::pair{100, 1416}}) {
            const QString pfad = OhneKuerzel(LeseTextIn(basis, menue)) + QStringLiteral(" › ") + OhneKuerzel(LeseTextIn(basis, befehl));
            QVERIFY2(text.contains(pfad), qPrintable(pfad));
        }
    }

    // The about box names the interface of the open connection.
    void infoZeigtSchnittstelle() {
        G.SchnittstellenText = QStringLiteral("COM3 (SX2000)");
        frm_SoftInfo box;
        auto* l = box.findChild<QLabel*>(QStringLiteral("lbl_Schnittstelle"));
        QVERIFY(l);
        QCOMPARE(l->text(), G.SchnittstellenText);
        G.SchnittstellenText.clear();
        frm_SoftInfo zu;
        QCOMPARE(zu.findChild<QLabel*>(QStringLiteral("lbl_Schnittstelle"))->text(), QStringLiteral("—"));
    }
};

QTEST_MAIN(TestMenuesaetze)
#include "test_menuesaetze.moc"
