#include "shell/ui/frm_ConfigSprache.h"

#include "shell/core/Codepage.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace kv {

frm_ConfigSprache::frm_ConfigSprache(bool ersterStart, QWidget* eltern)
    : QDialog(eltern, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      ersterStart_(ersterStart) {
    setWindowTitle(Produktname());
    setModal(true);
    // The prompts are read in all four languages on purpose: the user may not read the current one.
    static const int prompts[4] = {1708, 2708, 3708, 5708};
    static const int namen[4] = {0, 1, 2, 4};
    auto* lay = new QGridLayout(this);
    lay->setHorizontalSpacing(24);
    lay->setVerticalSpacing(10);
    for (int i = 0; i < 4; ++i) {
        query_[i] = new QLabel(RohText(prompts[i]), this);
        query_[i]->setObjectName(QStringLiteral("lbl_Query%1").arg(i));
        lay->addWidget(query_[i], i, 0);
    }
    // Buttons in the order German, English, French, Czech, as their language indices say.
    for (int i = 0; i < 4; ++i) {
        knoepfe_[i] = new QPushButton(RohText(namen[i]), this);
        knoepfe_[i]->setObjectName(QStringLiteral("btn_Language%1").arg(i));
        knoepfe_[i]->setMinimumHeight(32);
        knoepfe_[i]->setMinimumWidth(knoepfe_[i]->sizeHint().width() + 48);
        knoepfe_[i]->setAutoDefault(false);
        lay->addWidget(knoepfe_[i], 4 + i, 0, 1, 1);
        connect(knoepfe_[i], &QPushButton::clicked, this, [this, i] { btn_Language_Click(i); });
    }
    lay->setRowMinimumHeight(4, 0);
    if (!ersterStart_) {
        // Texts in data files are single bytes of one code page; a user whose files come from a
        // PC set up otherwise than this one can choose it here. The choice counts at once.
        auto* lbl = new QLabel(LeseText(1258), this);
        codepage_ = new QComboBox(this);
        codepage_->setObjectName(QStringLiteral("cmb_Codepage"));
        codepage_->addItem(LeseText(1259).arg(CodepageAusUmgebung()), 0);
        codepage_->addItem(QStringLiteral("1250 - ") + LeseText(1260), kCodepageMitteleuropa);
        codepage_->addItem(QStringLiteral("1252 - ") + LeseText(1261), kCodepageWesteuropa);
        codepage_->setCurrentIndex(codepage_->findData(GespeicherteCodepage()));
        lbl->setBuddy(codepage_);
        lay->addWidget(lbl, 8, 0);
        lay->addWidget(codepage_, 9, 0);
        connect(codepage_, &QComboBox::currentIndexChanged, this, [this] {
            AktivitaetMerken();
            CodepageSpeichern(codepage_->currentData().toInt());
        });
    }
    lay->setContentsMargins(20, 16, 20, 16);
    const int aktuell = SprachBasis();
    for (int i = 0; i < 4; ++i)
        if (!ersterStart_ && SpracheVonKnopf(i) == aktuell) knoepfe_[i]->setDefault(true), knoepfe_[i]->setFocus();
    setFixedSize(sizeHint());
}

int frm_ConfigSprache::SpracheVonKnopf(int i) {
    switch (i) {
    case 0: return Deutsch;
    case 2: return Franzoesisch;
    case 3: return Tschechisch;
    default: return Englisch;
    }
}

void frm_ConfigSprache::btn_Language_Click(int i) {
    AktivitaetMerken();
    const int neu = SpracheVonKnopf(i);
    const bool geaendert = neu != SprachBasis();
    if (geaendert || ersterStart_) SpracheSpeichern(neu);
    if (ersterStart_) {
        SetzeSprachBasis(neu);
    } else if (geaendert) {
        // Said in the language just chosen: the person chose it because they read it.
        Meldung(LeseTextIn(neu, 700), MB_ICONINFORMATION);
    }
    accept();
}

} // namespace kv
