/*
 * Gives widgets that show or take a value an accessible name, taken from the label beside them or
 * from their tool tip. A Beobachter installed on the application runs ZugaenglicheNamenErgaenzen
 * each time a top-level window or MDI subwindow is shown, so names follow texts changed after the
 * first showing. A dynamic property marks names set here; these may be replaced later, while names
 * a window set itself are left alone. labelFuer looks for a buddy label, the form row label, the
 * grid cell to the left or the previous layout item, and beschriftung rejects rich, long or
 * multi-line texts.
 */
#include "shell/ui/Zugaenglichkeit.h"

#include "shell/core/Texte.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTextEdit>

namespace kv {

namespace {

constexpr char kAutomatisch[] = "kvNameAusBeschriftung";

bool zeigtOderNimmtWert(QWidget* w) {
    if (qobject_cast<QComboBox*>(w->parentWidget())) return false;   // the line edit inside a combo box
    if (qobject_cast<QAbstractSpinBox*>(w->parentWidget())) return false;
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w) ||
           qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QAbstractItemView*>(w) ||
           qobject_cast<QAbstractSlider*>(w) || qobject_cast<QProgressBar*>(w);
}

QString beschriftung(const QLabel* l) {
    if (!l || l->text().isEmpty() || l->textFormat() == Qt::RichText) return {};
    QString t = OhneKuerzel(l->text()).trimmed();
    while (t.endsWith(u':')) t.chop(1);
    // A paragraph above a field explains, it does not name it.
    if (t.size() > 60 || t.contains(u'\n')) return {};
    // The second trim drops a space that stood before a removed colon, so "Port :" becomes "Port".
    return t.trimmed();
}

// The label that stands for a field on screen: its buddy, its form row's label, or the label right
// before it in its layout (to its left in a grid).
QString labelFuer(QWidget* w) {
    QWidget* eltern = w->parentWidget();
    if (!eltern) return {};
    for (QLabel* l : eltern->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (l->buddy() == w) return beschriftung(l);
    // The search is recursive, so nested layouts are found. The parent's own layout is put first
    // so that it is tried before them.
    const QList<QLayout*> layouts = eltern->findChildren<QLayout*>();
    QList<QLayout*> alle = layouts;
    if (eltern->layout()) alle.prepend(eltern->layout());
    for (QLayout* lay : alle) {
        // The first layout that holds the widget decides the result, even when that result is
        // empty.
        const int i = lay->indexOf(w);
        if (i < 0) continue;
        if (auto* form = qobject_cast<QFormLayout*>(lay))
            if (auto* l = qobject_cast<QLabel*>(form->labelForField(w))) return beschriftung(l);
        if (auto* grid = qobject_cast<QGridLayout*>(lay)) {
            int zeile = 0, spalte = 0, zs = 0, ss = 0;
            grid->getItemPosition(i, &zeile, &spalte, &zs, &ss);
            // Only the cell directly to the left counts, so a field in column 0 gets no label from
            // the grid.
            if (spalte > 0)
                if (QLayoutItem* links = grid->itemAtPosition(zeile, spalte - 1))
                    return beschriftung(qobject_cast<QLabel*>(links->widget()));
            return {};
        }
        if (i > 0)
            if (QLayoutItem* davor = lay->itemAt(i - 1)) return beschriftung(qobject_cast<QLabel*>(davor->widget()));
        return {};
    }
    return {};
}

class Beobachter : public QObject {
public:
    using QObject::QObject;
    // Returning false lets every event continue to its target unchanged.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w)) ZugaenglicheNamenErgaenzen(w);
        }
        return false;
    }
};

} // namespace

void ZugaenglicheNamenErgaenzen(QWidget* fenster) {
    if (!fenster) return;
    for (QWidget* w : fenster->findChildren<QWidget*>()) {
        if (!zeigtOderNimmtWert(w)) continue;
        const bool automatisch = w->property(kAutomatisch).toBool();
        if (!w->accessibleName().isEmpty() && !automatisch) continue;   // the window named it itself
        QString name = labelFuer(w);
        if (name.isEmpty()) name = OhneKuerzel(w->toolTip()).trimmed();
        // An unchanged name is skipped. A found name differing from an automatic one replaces it,
        // for example after a language change.
        if (name.isEmpty() || name == w->accessibleName()) continue;
        w->setAccessibleName(name);
        w->setProperty(kAutomatisch, true);
    }
}

void ZugaenglichkeitInstallieren() {
    static Beobachter* b = nullptr;
    // The observer is installed at most once and only after a QApplication exists. It is parented
    // to the application, which owns it.
    if (b || !qApp) return;
    b = new Beobachter(qApp);
    qApp->installEventFilter(b);
}

} // namespace kv
