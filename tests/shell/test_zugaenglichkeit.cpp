// Accessible names of value fields come from the labels that stand for them on screen, or from
// their tooltips; names a window set itself stay.

#include "shell/ui/Zugaenglichkeit.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>

using namespace kv;

class TestZugaenglichkeit : public QObject {
    Q_OBJECT
private slots:
    void namenAusBeschriftungen() {
        QDialog dlg;
        auto* form = new QFormLayout;
        auto* name = new QLineEdit;
        form->addRow(QStringLiteral("&Name:"), name);
        auto* grid = new QGridLayout;
        auto* zyklus = new QSpinBox;
        auto* zyklusLabel = new QLabel(QStringLiteral("Cycle"));
        grid->addWidget(zyklusLabel, 0, 0);
        grid->addWidget(zyklus, 0, 1);
        auto* zeile = new QHBoxLayout;
        auto* einheit = new QComboBox;
        einheit->setEditable(true);
        zeile->addWidget(new QLabel(QStringLiteral("Unit")));
        zeile->addWidget(einheit);
        auto* tabelle = new QTableView;
        tabelle->setToolTip(QStringLiteral("Values"));
        auto* fest = new QLineEdit;
        fest->setAccessibleName(QStringLiteral("Set by the window"));
        auto* ohne = new QLineEdit;
        auto* haupt = new QVBoxLayout(&dlg);
        haupt->addLayout(form);
        haupt->addLayout(grid);
        haupt->addLayout(zeile);
        haupt->addWidget(tabelle);
        haupt->addWidget(fest);
        haupt->addWidget(ohne);

        ZugaenglichkeitInstallieren();
        dlg.show();   // every window gets its names when it is shown
        QCOMPARE(name->accessibleName(), QStringLiteral("Name"));
        QCOMPARE(zyklus->accessibleName(), QStringLiteral("Cycle"));
        QCOMPARE(einheit->accessibleName(), QStringLiteral("Unit"));
        QVERIFY(einheit->lineEdit()->accessibleName().isEmpty());   // the combo box speaks for it
        QCOMPARE(tabelle->accessibleName(), QStringLiteral("Values"));
        QCOMPARE(fest->accessibleName(), QStringLiteral("Set by the window"));
        QVERIFY(ohne->accessibleName().isEmpty());   // nothing to take a name from: left alone

        // A label that changes (another language) takes the name with it.
        zyklusLabel->setText(QStringLiteral("Zyklus:"));
        ZugaenglicheNamenErgaenzen(&dlg);
        QCOMPARE(zyklus->accessibleName(), QStringLiteral("Zyklus"));
        QCOMPARE(fest->accessibleName(), QStringLiteral("Set by the window"));
    }
};

QTEST_MAIN(TestZugaenglichkeit)
#include "test_zugaenglichkeit.moc"
