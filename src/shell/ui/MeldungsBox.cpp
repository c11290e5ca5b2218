#include "shell/ui/MeldungsBox.h"

#include "shell/core/Texte.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QScreen>
#include <QSpacerItem>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>

namespace kv {

namespace {

// The box takes the focus; when it closes, the window and the field it came from get it back, also
// when that field sits in a child window of the main window that is no longer the active one.
class FokusZurueck {
public:
    FokusZurueck() : fokus_(QApplication::focusWidget()) {
        for (QWidget* w = fokus_; w; w = w->parentWidget())
            if (auto* r = qobject_cast<QMdiSubWindow*>(w)) {
                rahmen_ = r;
                break;
            }
    }
    ~FokusZurueck() {
        if (rahmen_ && rahmen_->mdiArea() && rahmen_->isVisible() && rahmen_->mdiArea()->activeSubWindow() != rahmen_)
            rahmen_->mdiArea()->setActiveSubWindow(rahmen_);
        if (fokus_ && fokus_->isVisible() && fokus_->isEnabled()) {
            fokus_->activateWindow();
            fokus_->setFocus(Qt::OtherFocusReason);
        }
    }

private:
    QPointer<QWidget> fokus_;
    QPointer<QMdiSubWindow> rahmen_;
};

} // namespace

int MeldungsBoxResponder::antworten(const QString& text, int knoepfe, const QString& titel) {
    FokusZurueck zurueck;
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(titel);
    box.setText(text);
    switch (knoepfe & 0x70) {
    case MB_ICONCRITICAL: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    // Buttons carry our own texts, so they speak the program's language.
    struct Knopf { int antwort; int text; QMessageBox::ButtonRole rolle; };
    QList<Knopf> liste;
    switch (knoepfe & 7) {
    case MB_OKCANCEL: liste = {{ID_OK, 200, QMessageBox::AcceptRole}, {ID_CANCEL, 201, QMessageBox::RejectRole}}; break;
    case MB_YESNOCANCEL:
        liste = {{ID_YES, 202, QMessageBox::YesRole}, {ID_NO, 203, QMessageBox::NoRole}, {ID_CANCEL, 201, QMessageBox::RejectRole}};
        break;
    case MB_YESNO: liste = {{ID_YES, 202, QMessageBox::YesRole}, {ID_NO, 203, QMessageBox::NoRole}}; break;
    default: liste = {{ID_OK, 200, QMessageBox::AcceptRole}}; break;
    }
    QList<QPushButton*> knoepfeListe;
    for (const Knopf& k : liste) knoepfeListe << box.addButton(LeseText(k.text), k.rolle);
    const int standard = (knoepfe & MB_DEFBUTTON2) && knoepfeListe.size() > 1 ? 1 : 0;
    box.setDefaultButton(knoepfeListe[standard]);
    if ((knoepfe & 7) != MB_YESNO) box.setEscapeButton(knoepfeListe.last());
    // A box is as wide as its text; a longer caption (window caption and step) would be cut off.
    if (auto* raster = qobject_cast<QGridLayout*>(box.layout())) {
        int breite = box.fontMetrics().horizontalAdvance(titel) + 140;
        if (const QScreen* s = box.screen()) breite = std::min(breite, s->availableGeometry().width() * 4 / 5);
        raster->addItem(new QSpacerItem(breite, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), raster->rowCount(), 0,
                        1, raster->columnCount());
    }
    if (knoepfe & MB_FOREGROUND) {
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        box.show();
        box.raise();
        box.activateWindow();
    }
    box.exec();
    const int i = int(knoepfeListe.indexOf(static_cast<QPushButton*>(box.clickedButton())));
    // Closing the box with Escape or its close button gives the escape button's answer.
    return i >= 0 ? liste[i].antwort : liste.last().antwort;
}

QStringList DateiDialogBoxResponder::oeffnen(const QString& titel, const QString& verzeichnis, const QString& filter,
                                             bool mehrere) {
    QWidget* eltern = QApplication::activeWindow();
    const QString f = QtFilterAusTextFilter(filter);
    if (mehrere) return QFileDialog::getOpenFileNames(eltern, titel, verzeichnis, f);
    const QString p = QFileDialog::getOpenFileName(eltern, titel, verzeichnis, f);
    return p.isEmpty() ? QStringList{} : QStringList{p};
}

QString DateiDialogBoxResponder::speichern(const QString& titel, const QString& vorschlag, const QString& filter) {
    QFileDialog dlg(QApplication::activeWindow(), titel, vorschlag, QtFilterAusTextFilter(filter));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets the one of the chosen filter ("*.kv1" -> ".kv1").
    auto endungSetzen = [&dlg](const QString& qtFilter) {
        static const QRegularExpression muster(QStringLiteral("\\(\\*\\.([A-Za-z0-9]+)"));
        const auto m = muster.match(qtFilter);
        dlg.setDefaultSuffix(m.hasMatch() ? m.captured(1) : QString());
    };
    QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, endungSetzen);
    endungSetzen(dlg.selectedNameFilter());
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().first();
}

void InteraktiveResponderInstallieren() {
    SetzeMeldungsResponder(std::make_shared<MeldungsBoxResponder>());
    SetzeDateiDialogResponder(std::make_shared<DateiDialogBoxResponder>());
}

} // namespace kv
