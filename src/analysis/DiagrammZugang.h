#pragma once
// What a diagram shows, as text for assistive technology: its series with their visible value
// ranges, the axes and, while the measuring cursor is on, the values under it. A screen reader
// reads it as the control's accessible name and description, which follow every change.

#include <QObject>
#include <QString>

class QTimer;

namespace kv {

class DiagrammControl;

// The description of the diagram as it is now, in the given language block.
QString DiagrammBeschreibung(const DiagrammControl& d, int sprachBasis);

// Keeps the control's accessible name and description current; a child of the control.
class DiagrammZugang : public QObject {
    Q_OBJECT
public:
    explicit DiagrammZugang(DiagrammControl* d);
    void aktualisieren();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    DiagrammControl* d_;
    QTimer* spaeter_;   // cursor moves arrive by the hundred; the text follows them at a calm pace
};

} // namespace kv
