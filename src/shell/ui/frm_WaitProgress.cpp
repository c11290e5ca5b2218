#include "shell/ui/frm_WaitProgress.h"

#include "shell/core/Texte.h"
#include "shell/ui/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {
namespace {
QPointer<frm_WaitProgress>& einzige() {
    static QPointer<frm_WaitProgress> p;
    return p;
}
QWidget* hauptfenster() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QMainWindow")) return w;
    return nullptr;
}
} // namespace

frm_WaitProgress& frm_WaitProgress::instanz() {
    if (!einzige()) einzige() = new frm_WaitProgress(hauptfenster());
    return *einzige();
}

void frm_WaitProgress::entladen() {
    if (einzige()) {
        einzige()->hide();
        delete einzige().data();
    }
}

bool frm_WaitProgress::geladen() { return !einzige().isNull(); }

frm_WaitProgress::frm_WaitProgress(QWidget* eltern) : QDialog(eltern, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setModal(false);
    bar_ = new QProgressBar(this);
    bar_->setTextVisible(false);
    rest_ = new QLabel(this);
    rest_->setWordWrap(true);
    rest_->hide();
    cancel_ = new QPushButton(LeseText(201), this);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(bar_);
    lay->addWidget(rest_);
    lay->addWidget(cancel_, 0, Qt::AlignHCenter);
    connect(cancel_, &QPushButton::clicked, this, &frm_WaitProgress::abbrechen);
    setMinimumWidth(TwipsZuPixelX(5000));
    setShowCancel(false);
}

void frm_WaitProgress::abbrechen() {
    Cancel = true;
    QApplication::processEvents();
}

void frm_WaitProgress::setShowCancel(bool zeigen) {
    Cancel = false;
    cancel_->setVisible(zeigen);
    // Just tall enough for the button with a small gap below; without it a compact 450 twips.
    layout()->setContentsMargins(9, 9, 9, zeigen ? TwipsZuPixelY(100) : 9);
    passeHoeheAn();
}

// The remaining-work line takes room only while it says something, and the window's height follows
// it and the Cancel button, so no empty strip is left below the bar.
void frm_WaitProgress::passeHoeheAn() {
    const bool mitText = !rest_->text().isEmpty();
    if (rest_->isVisibleTo(this) != mitText) rest_->setVisible(mitText);
    const int hoehe = cancel_->isVisibleTo(this) ? sizeHint().height()
                                                 : qMax(TwipsZuPixelY(450), layout()->minimumSize().height());
    if (minimumHeight() != hoehe || maximumHeight() != hoehe) setFixedHeight(hoehe);
}

bool frm_WaitProgress::event(QEvent* e) {
    // A caller's setText on the label asks for a new layout; that is the moment to fit the height.
    if (e->type() == QEvent::LayoutRequest) passeHoeheAn();
    return QDialog::event(e);
}

bool frm_WaitProgress::showCancel() const { return cancel_->isVisibleTo(const_cast<frm_WaitProgress*>(this)); }

} // namespace kv
