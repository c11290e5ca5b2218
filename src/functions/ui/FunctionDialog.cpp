#include "functions/ui/FunctionDialog.h"

#include "analysis/DiagrammUebergabe.h"
#include "bus/ui/CL_Kurven.h"
#include "loggerfenster/frm_Logger.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "shell/ui/Fenstertabellen.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>

namespace kv::functions {

namespace {

// A number as the person types it: the regional form first, then with a point.
bool readNumber(const QString& text, double& x) {
    bool ok = false;
    x = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok) x = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(x);
}

QString numberText(double x) { return QLocale().toString(x, 'g', 12); }

QString kindName(Kind k) { return LeseText(kindTextBase(k)).trimmed(); }

// A new function's name: the kind's name without the unit some kinds carry ("dewpoint [°C]").
QString proposedName(Kind k) {
    QString n = kindName(k);
    if (const int klammer = int(n.indexOf(u'[')); klammer > 0) n = n.left(klammer).trimmed();
    return n;
}

} // namespace

FunctionDialog::FunctionDialog(FunctionWindow* target, int index, QWidget* parent)
    : QDialog(parent), target_(target), index_(index) {
    setObjectName(QStringLiteral("frm_Funktion_Bearbeiten"));
    setWindowTitle(LeseText(index > 0 ? 33 : 32));
    kinds_ = new QListWidget(this);
    kinds_->setObjectName(QStringLiteral("lst_Art"));
    for (int i = 0; i < kKindCount; ++i) kinds_->addItem(kindName(Kind(i)));
    description_ = new QLabel(this);
    description_->setObjectName(QStringLiteral("lbl_Beschreibung"));
    description_->setTextFormat(Qt::PlainText);
    description_->setMinimumHeight(description_->fontMetrics().lineSpacing() * 4);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("txb_Name"));
    unit_ = new QLineEdit(this);
    unit_->setObjectName(QStringLiteral("txb_Einheit"));
    decimals_ = new QSpinBox(this);
    decimals_->setObjectName(QStringLiteral("spn_Stellen"));
    decimals_->setRange(0, 8);
    scale_ = new QLineEdit(numberText(1.0), this);
    scale_->setObjectName(QStringLiteral("txb_Skalierung"));
    offset_ = new QLineEdit(numberText(0.0), this);
    offset_->setObjectName(QStringLiteral("txb_Offset"));
    count_ = new QSpinBox(this);
    count_->setObjectName(QStringLiteral("spn_Anzahl"));
    count_->setRange(1, 1000000);
    count_->setValue(10);
    list_ = new CL_Kurven(this);
    list_->setObjectName(QStringLiteral("Quellen"));
    list_->setMinimumSize(380, 200);
    order_ = new QLabel(this);
    order_->setObjectName(QStringLiteral("lbl_Reihenfolge"));
    order_->setTextFormat(Qt::PlainText);
    okButton_ = new QPushButton(LeseText(200), this);
    okButton_->setObjectName(QStringLiteral("btn_OK"));
    okButton_->setDefault(true);
    auto* cancel = new QPushButton(LeseText(201), this);
    cancel->setObjectName(QStringLiteral("btn_Cancel"));

    auto label = [this](int k, QWidget* buddy) {
        auto* l = new QLabel(LeseText(k).trimmed(), this);
        l->setBuddy(buddy);
        return l;
    };
    scaleLabel_ = label(856, scale_);
    offsetLabel_ = label(855, offset_);
    countLabel_ = label(868, count_);
    auto* g = new QGridLayout(this);
    g->addWidget(label(1615, kinds_), 0, 0);
    g->addWidget(kinds_, 1, 0, 6, 1);
    g->addWidget(description_, 1, 1, 1, 2);
    g->addWidget(label(934, name_), 2, 1);
    g->addWidget(name_, 2, 2);
    g->addWidget(label(990, unit_), 3, 1);
    g->addWidget(unit_, 3, 2);
    g->addWidget(label(988, decimals_), 4, 1);
    g->addWidget(decimals_, 4, 2);
    g->addWidget(scaleLabel_, 5, 1);
    g->addWidget(scale_, 5, 2);
    g->addWidget(offsetLabel_, 6, 1);
    g->addWidget(offset_, 6, 2);
    g->addWidget(countLabel_, 7, 1);
    g->addWidget(count_, 7, 2);
    g->addWidget(label(865, list_), 8, 0, 1, 3);
    g->addWidget(list_, 9, 0, 1, 3);
    g->addWidget(order_, 10, 0, 1, 3);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(okButton_);
    knoepfe->addWidget(cancel);
    g->addLayout(knoepfe, 11, 0, 1, 3);
    g->setRowStretch(9, 1);
    g->setColumnStretch(2, 1);
    kinds_->setMaximumWidth(kinds_->sizeHintForColumn(0) + 2 * kinds_->frameWidth() + 24);

    fillSources();
    connect(kinds_, &QListWidget::currentRowChanged, this, [this] { kindChanged(); });
    connect(list_, &CL_Kurven::MarkierungGeaendert, this, [this] { ticksChanged(); });
    connect(okButton_, &QPushButton::clicked, this, [this] { ok(); });
    connect(cancel, &QPushButton::clicked, this, [this] {
        AktivitaetMerken();
        reject();
    });

    const FunctionEntry* e = target && index > 0 && index <= target->functions().size() ? &target->functions()[index - 1] : nullptr;
    if (e) {
        const Definition& d = e->definition;
        kinds_->setCurrentRow(int(d.kind));
        name_->setText(d.name);
        unit_->setText(d.unit);
        decimals_->setValue(d.decimals);
        scale_->setText(numberText(d.scale));
        offset_->setText(numberText(d.offset));
        count_->setValue(d.count);
        // The sources it uses, ticked in their order.
        for (const SourceRef& r : e->sources)
            for (int k = 0; k < choices_.size(); ++k)
                for (int j = 0; j < choices_[k].size(); ++j) {
                    const SourceRef& c = choices_[k][j].ref;
                    if (c.kind == r.kind && c.window == r.window && c.channel == r.channel && r.window) {
                        list_->setMarkiert(k + 1, j + 1, true);
                        ticked_.append({k + 1, j + 1});
                    }
                }
        lastDefaultName_ = d.name;
        lastDefaultUnit_ = d.unit;
        ticksChanged();
    } else {
        kinds_->setCurrentRow(int(Kind::DewPoint));
    }
}

void FunctionDialog::fillSources() {
    list_->Initialisieren(SprachBasis(), LeseText(865), LeseText(914));
    choices_.clear();
    auto& t = Fenstertabellen::instanz();
    for (int i = 1; i <= t.letzterLoggerSlot(); ++i) {
        auto* f = dynamic_cast<frm_Logger*>(t.logger(i));
        if (!f || f->Daten().P_Daten_Datensaetze() <= 0) continue;
        const LoggerDaten& d = f->Daten();
        QList<Choice> c;
        QStringList names;
        for (int k = 1; k <= d.P_Daten_Serien() && k <= d.Kanal.size(); ++k) {
            Choice ch;
            ch.ref.kind = 0;
            ch.ref.window = f;
            ch.ref.channel = k;
            ch.ref.name = KurvenName(d, k);
            ch.unit = d.P_Daten_Einheit(k);
            c << ch;
            names << d.P_Bezeichner(k) + QStringLiteral(" - ") + d.Kanal[k - 1].KanalID + QStringLiteral(" [") + ch.unit + u']';
        }
        list_->QuelleHinzufuegen(f->Titel(), int(c.size()), names);
        choices_ << c;
    }
    for (FunctionWindow* w : AllFunctionWindows()) {
        // A window that reads from the target would make a loop; within the target only the
        // functions before the edited one can be read.
        if (w != target_ && target_ && w->dependsOn(target_)) continue;
        const int n = w == target_ ? (index_ > 0 ? index_ - 1 : int(w->functions().size())) : int(w->functions().size());
        QList<Choice> c;
        QStringList names;
        for (int k = 1; k <= n; ++k) {
            const Definition& d = w->functions()[k - 1].definition;
            Choice ch;
            ch.ref.kind = 1;
            ch.ref.window = w;
            ch.ref.channel = k;
            ch.ref.name = w->title() + QStringLiteral(" - ") + d.name;
            ch.unit = d.unit;
            c << ch;
            names << d.name + QStringLiteral(" [") + d.unit + u']';
        }
        if (c.isEmpty()) continue;
        list_->QuelleHinzufuegen(w->title(), int(c.size()), names);
        choices_ << c;
    }
}

Kind FunctionDialog::kind() const { return Kind(std::clamp(kinds_->currentRow(), 0, kKindCount - 1)); }

void FunctionDialog::kindChanged() {
    const Kind k = kind();
    const int base = kindTextBase(k);
    QStringList lines;
    for (int i = 1; i <= 4; ++i) lines << LeseText(base + i);
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
    description_->setText(lines.join(u'\n'));
    const bool scaling = k == Kind::Scale || k == Kind::ScaleSum;
    for (QWidget* w : {static_cast<QWidget*>(scaleLabel_), static_cast<QWidget*>(scale_), static_cast<QWidget*>(offsetLabel_),
                       static_cast<QWidget*>(offset_)})
        w->setVisible(scaling);
    countLabel_->setVisible(k == Kind::Mean);
    count_->setVisible(k == Kind::Mean);
    // Name and unit follow the kind until the person types their own.
    if (name_->text().isEmpty() || name_->text() == lastDefaultName_) {
        lastDefaultName_ = proposedName(k);
        name_->setText(lastDefaultName_);
    }
    if (unit_->text().isEmpty() || unit_->text() == lastDefaultUnit_) {
        const QList<SourceRef> s = chosenSources();
        QString unit = defaultUnit(k);
        if (unit.isEmpty() && !ticked_.isEmpty()) unit = choices_[ticked_.first().first - 1][ticked_.first().second - 1].unit;
        lastDefaultUnit_ = unit;
        unit_->setText(unit);
        if (k == Kind::DewPoint) decimals_->setValue(1);
        if (k == Kind::AbsoluteHumidity) decimals_->setValue(2);
    }
    ticksChanged();
}

void FunctionDialog::ticksChanged() {
    // Keep the order of ticking: ticks that went leave it, new ones join at its end.
    QList<QPair<int, int>> now;
    for (int k = 1; k <= list_->Quellen(); ++k)
        for (int j = 1; j <= list_->ReihenAnzahl(k); ++j)
            if (list_->Markiert(k, j)) now.append({k, j});
    ticked_.removeIf([&now](const QPair<int, int>& p) { return !now.contains(p); });
    for (const auto& p : now)
        if (!ticked_.contains(p)) ticked_.append(p);

    const Kind k = kind();
    const QList<SourceRef> s = chosenSources();
    QString text = LeseText(1607);
    for (int i = 0; i < s.size(); ++i) {
        text += QStringLiteral("\n%1. ").arg(i + 1) + s[i].name;
        if ((k == Kind::DewPoint || k == Kind::AbsoluteHumidity) && i < 2)
            text += QStringLiteral("  (") + LeseText(i == 0 ? 1605 : 1606) + u')';
    }
    order_->setText(text);
    // A unit still as proposed follows the first source of kinds that keep the source's unit.
    if (defaultUnit(k).isEmpty() && (unit_->text().isEmpty() || unit_->text() == lastDefaultUnit_) && !ticked_.isEmpty()) {
        lastDefaultUnit_ = choices_[ticked_.first().first - 1][ticked_.first().second - 1].unit;
        unit_->setText(lastDefaultUnit_);
    }
}

QList<SourceRef> FunctionDialog::chosenSources() const {
    QList<SourceRef> out;
    QList<QString> units;
    for (const auto& [k, j] : ticked_) {
        if (k < 1 || k > choices_.size() || j < 1 || j > choices_[k - 1].size()) continue;
        out << choices_[k - 1][j - 1].ref;
        units << choices_[k - 1][j - 1].unit;
    }
    // Humidity comes first: a temperature ticked before the humidity is put second.
    const Kind kd = Kind(std::clamp(kinds_->currentRow(), 0, kKindCount - 1));
    if ((kd == Kind::DewPoint || kd == Kind::AbsoluteHumidity) && out.size() == 2 && !units[0].contains(u'%') &&
        units[1].contains(u'%'))
        out.swapItemsAt(0, 1);
    return out;
}

bool FunctionDialog::ok() {
    AktivitaetMerken();
    const Kind k = kind();
    const QString titel = windowTitle();
    if (name_->text().trimmed().isEmpty()) {
        Meldung(LeseText(1612), MB_ICONINFORMATION, titel);
        name_->setFocus();
        return false;
    }
    double scale = 1, offset = 0;
    if ((k == Kind::Scale || k == Kind::ScaleSum) && (!readNumber(scale_->text(), scale) || !readNumber(offset_->text(), offset))) {
        Meldung(LeseText(1613), MB_ICONINFORMATION, titel);
        scale_->setFocus();
        return false;
    }
    const QList<SourceRef> s = chosenSources();
    if (s.size() < minSources(k) || s.size() > maxSources(k)) {
        const QString text = k == Kind::ScaleSum ? LeseText(1609)
                             : minSources(k) == 1 ? LeseText(1610)
                                                  : LeseText(1608).arg(minSources(k));
        Meldung(text, MB_ICONINFORMATION, titel);
        return false;
    }
    definition = Definition{};
    definition.kind = k;
    definition.name = name_->text().trimmed();
    definition.unit = unit_->text().trimmed();
    definition.decimals = decimals_->value();
    definition.scale = scale;
    definition.offset = offset;
    definition.count = count_->value();
    sources = s;
    accept();
    return true;
}

} // namespace kv::functions
