#include "shell/ui/NormaleLage.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>

namespace kv {

namespace {

const char* const kEigenschaft = "kvNormaleLage";

bool normal(const QWidget* w) { return !(w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)); }

// A child widget changes its state before it takes its maximised or minimised geometry, so every
// move or resize seen in the normal state is a normal place.
class Verfolger : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::Show) {
            auto* w = static_cast<QWidget*>(o);
            if (normal(w)) w->setProperty(kEigenschaft, w->geometry());
        }
        return false;
    }
};

} // namespace

void NormaleLageVerfolgen(QWidget* fenster) {
    if (!fenster) return;
    fenster->installEventFilter(new Verfolger(fenster));
    if (normal(fenster)) fenster->setProperty(kEigenschaft, fenster->geometry());
}

QRect NormaleLage(const QWidget* fenster) {
    if (normal(fenster)) return fenster->geometry();
    if (fenster->isWindow() && fenster->normalGeometry().isValid()) return fenster->normalGeometry();
    const QRect gemerkt = fenster->property(kEigenschaft).toRect();
    return gemerkt.isValid() ? gemerkt : fenster->geometry();
}

} // namespace kv
