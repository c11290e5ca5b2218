#pragma once
// The diagram's settings dialog: per value axis a fixed range or one that follows the data, per
// series its colour, line style and width. Changes take effect on OK.

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QSpinBox;

namespace kv {

class DiagrammControl;

class DiagrammEinstellungen : public QDialog {
    Q_OBJECT
public:
    explicit DiagrammEinstellungen(DiagrammControl& control, QWidget* eltern = nullptr);
    void uebernehmen();   // writes the dialog's values into the diagram

    struct AchsenZeile {
        QCheckBox* automatisch;
        QDoubleSpinBox *min, *max;
    };
    struct KurvenZeile {
        QPushButton* farbe;
        QComboBox* stil;
        QSpinBox* breite;
    };
    QList<AchsenZeile> achsen;
    QList<KurvenZeile> kurven;

private:
    DiagrammControl& control_;
};

} // namespace kv
