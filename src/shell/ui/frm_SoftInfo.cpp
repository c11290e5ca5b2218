/*
 * Builds the fixed-size about dialog: an icon and large product name, then a form of version and
 * connection rows, then one accept button. The optional rows come from Aktionen() callbacks, each
 * checked before it is called. A missing callback shows a dash or leaves its row out, so the
 * dialog opens even when no bus library is attached.
 */
#include "shell/ui/frm_SoftInfo.h"

#include "shell/core/Globales.h"
#include "shell/core/Texte.h"
#include "shell/ui/ShellAktionen.h"
#include "shell/ui/Symbole.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

frm_SoftInfo::frm_SoftInfo(QWidget* eltern)
    : QDialog(eltern, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(OhneKuerzel(LeseText(199)));
    auto* haupt = new QVBoxLayout(this);

    auto* kopf = new QHBoxLayout;
    auto* bild = new QLabel(this);
    bild->setPixmap(Symbol(QStringLiteral("program")).pixmap(64, 64));
    kopf->addWidget(bild, 0, Qt::AlignTop);
    auto* titel = new QVBoxLayout;
    auto* name = new QLabel(Produktname(), this);
    QFont f = name->font();
    // Scales the point size rather than setting one, e.g. a 9 pt default becomes 16.2 pt bold.
    f.setPointSizeF(f.pointSizeF() * 1.8);
    f.setBold(true);
    name->setFont(f);
    titel->addWidget(name);
    titel->addWidget(new QLabel(LeseText(997), this));
    auto* unter = new QLabel(LeseText(999), this);
    unter->setWordWrap(true);
    titel->addWidget(unter);
    kopf->addLayout(titel, 1);
    haupt->addLayout(kopf);

    auto* linie = new QFrame(this);
    linie->setFrameShape(QFrame::HLine);
    linie->setFrameShadow(QFrame::Sunken);
    haupt->addWidget(linie);

    auto* form = new QFormLayout;
    form->addRow(LeseText(935) + u':', new QLabel(G.ProgrammVersion, this));
    const QString bus = Aktionen().BusVersionText ? Aktionen().BusVersionText() : QStringLiteral("—");
    form->addRow(LeseText(859) + u':', new QLabel(bus, this));
    // Each component version gets its own row with an empty label, so the versions line up in the
    // value column under the bus version.
    if (Aktionen().KomponentenVersionen)
        for (const QString& v : Aktionen().KomponentenVersionen()) form->addRow(QString(), new QLabel(v, this));
    // The interface in use now (port and converter), and the last dial-up connection where one was made.
    auto* schnittstelle = new QLabel(G.SchnittstellenText.isEmpty() ? QStringLiteral("—") : G.SchnittstellenText, this);
    schnittstelle->setObjectName(QStringLiteral("lbl_Schnittstelle"));
    // Selectable so the interface description can be copied, e.g. into a support message.
    schnittstelle->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(LeseText(932) + u':', schnittstelle);
    // The last-connection row appears only when the callback exists and returns non-empty text;
    // otherwise no blank row is left.
    const QString letzte = Aktionen().LetzteVerbindung ? Aktionen().LetzteVerbindung() : QString();
    if (!letzte.isEmpty()) {
        auto* verbindung = new QLabel(letzte, this);
        verbindung->setObjectName(QStringLiteral("lbl_LetzteVerbindung"));
        verbindung->setTextInteractionFlags(Qt::TextSelectableByMouse);
        verbindung->setWordWrap(true);
        form->addRow(QString(), verbindung);
    }
    haupt->addLayout(form);

    auto* knoepfe = new QDialogButtonBox(this);
    knoepfe->addButton(LeseText(200), QDialogButtonBox::AcceptRole);
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    haupt->addWidget(knoepfe);
    setMinimumWidth(420);
    // The size is frozen at the layout's preferred size, widened to 420 pixels when narrower; the
    // height follows however many rows were added.
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));
}

} // namespace kv
