/*
 * Shows the user guide, stored as Markdown in the compiled-in help resource, in a window with a
 * single close button. Anleitung chooses the file for a language block. HilfeZeigen keeps at most
 * one window: it reuses the open one or builds a new one after the last was closed.
 */
#include "shell/ui/frm_Hilfe.h"

#include "shell/core/Globales.h"
#include "shell/core/Texte.h"
#include "shell/ui/MDI.h"
#include "shell/ui/Symbole.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

// Q_INIT_RESOURCE has to run outside any namespace, so it is wrapped here, outside kv. It runs
// before each lookup so that the :/help paths resolve.
static void initHilfeResource() { Q_INIT_RESOURCE(hilfe); }

namespace kv {

QString frm_Hilfe::Anleitung(int sprachBasis) {
    initHilfeResource();
    const QString kuerzel = sprachBasis == Deutsch        ? QStringLiteral("de")
                            : sprachBasis == Tschechisch  ? QStringLiteral("cs")
                            : sprachBasis == Franzoesisch ? QStringLiteral("fr")
                                                          : QStringLiteral("en");
    // Tries the language's own file first, then English. For an English block, "en" is simply
    // tried twice. If neither file opens, the guide is empty.
    for (const QString& k : {kuerzel, QStringLiteral("en")}) {
        QFile f(QStringLiteral(":/help/%1.md").arg(k));
        if (f.open(QIODevice::ReadOnly)) return QString::fromUtf8(f.readAll());
    }
    return {};
}

frm_Hilfe::frm_Hilfe(QWidget* eltern) : QDialog(eltern, Qt::Window) {
    setObjectName(QStringLiteral("frm_Hilfe"));
    setWindowTitle(Produktname().isEmpty() ? LeseText(2001) : Produktname() + QStringLiteral(" – ") + LeseText(2001));
    setWindowIcon(Symbol(QStringLiteral("program")));
    auto* l = new QVBoxLayout(this);
    inhalt_ = new QTextBrowser(this);
    inhalt_->setObjectName(QStringLiteral("txt_Anleitung"));
    inhalt_->setOpenExternalLinks(true);
    inhalt_->setMarkdown(Anleitung(SprachBasis()));
    inhalt_->setAccessibleName(LeseText(2001));
    l->addWidget(inhalt_);
    auto* knoepfe = new QDialogButtonBox(this);
    QPushButton* zu = knoepfe->addButton(LeseText(105), QDialogButtonBox::RejectRole);
    zu->setObjectName(QStringLiteral("btn_Schliessen"));
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::close);
    l->addWidget(knoepfe);
    resize(720, 640);
}

frm_Hilfe* HilfeZeigen() {
    // The QPointer turns null once the window deletes itself on close, so the next call builds a
    // new window instead of touching a deleted one.
    static QPointer<frm_Hilfe> fenster;
    if (!fenster) {
        fenster = new frm_Hilfe(MDI::instanz());
        fenster->setAttribute(Qt::WA_DeleteOnClose);
    }
    fenster->show();
    fenster->raise();
    fenster->activateWindow();
    return fenster;
}

} // namespace kv
