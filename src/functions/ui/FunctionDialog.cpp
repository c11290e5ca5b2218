/*
 * Builds the dialog that defines one function of a function window and chooses its sources. The
 * constructor lays out the widgets, fills the tick list and the role boxes from logger windows
 * holding data and from function windows, and wires the signals. For an edited function it then
 * restores the kind, fields, ticks and role choices. choices_ holds the sources per list group,
 * flat_ holds the same sources in one row for the role boxes, and ticked_ keeps (group, series)
 * pairs in tick order. kindChanged, ticksChanged and rolesChanged keep the description, visible
 * fields, proposed name and unit, order list and unit warning in step. ok checks the entries and
 * stores definition and sources.
 */
#include "functions/ui/FunctionDialog.h"

#include "analysis/DiagrammUebergabe.h"
#include "bus/ui/CL_Kurven.h"
#include "loggerfenster/frm_Logger.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "shell/ui/Fenstertabellen.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace kv::functions {

namespace {

// A number as the person types it: the regional form first, then with a point.
bool readNumber(const QString& text, double& x) {
    // Text the regional form rejects is read again in the C locale, which takes a point as decimal
    // separator. An infinite or NaN result counts as unreadable.
    bool ok = false;
    x = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok) x = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(x);
}

// The regional form with up to 12 significant digits, so 1.0 shows as "1".
QString numberText(double x) { return QLocale().toString(x, 'g', 12); }

// A line edit wide enough for its whole text (it grows, never shrinks while the dialog is open).
void fitEdit(QLineEdit* e) {
    // The width is the text's width plus four average characters plus 12 pixels, capped at 900.
    const int w = e->fontMetrics().horizontalAdvance(e->text()) + 4 * e->fontMetrics().averageCharWidth() + 12;
    if (w > e->minimumWidth()) e->setMinimumWidth(std::min(w, 900));
}

QString kindName(Kind k) { return LeseText(kindTextBase(k)).trimmed(); }

// A new function's name: the kind's name without the unit some kinds carry ("dewpoint [°C]").
QString proposedName(Kind k) {
    QString n = kindName(k);
    // Only a bracket after the first character cuts the text, so "dewpoint [°C]" gives "dewpoint".
    if (const int klammer = int(n.indexOf(u'[')); klammer > 0) n = n.left(klammer).trimmed();
    return n;
}

} // namespace

FunctionDialog::FunctionDialog(FunctionWindow* target, int index, QWidget* parent)
    : QDialog(parent), target_(target), index_(index) {
    setObjectName(QStringLiteral("frm_Funktion_Bearbeiten"));
    // The title depends on whether a function is edited (index > 0) or added.
    setWindowTitle(LeseText(index > 0 ? 33 : 32));
    kinds_ = new QListWidget(this);
    kinds_->setObjectName(QStringLiteral("lst_Art"));
    // Row i of the kind list is Kind(i); kind() reads the row back this way.
    for (int i = 0; i < kKindCount; ++i) kinds_->addItem(kindName(Kind(i)));
    description_ = new QLabel(this);
    description_->setObjectName(QStringLiteral("lbl_Beschreibung"));
    description_->setTextFormat(Qt::PlainText);
    description_->setWordWrap(true);
    description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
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

    // The sources: a page with the tick list and, beside it, the order of ticking (its room is
    // there from the start, so the list never moves); a page with one choice per role.
    sourcePages_ = new QStackedWidget(this);
    sourcePages_->setObjectName(QStringLiteral("stk_Quellen"));
    auto* tickPage = new QWidget(sourcePages_);
    list_ = new CL_Kurven(tickPage);
    list_->setObjectName(QStringLiteral("Quellen"));
    list_->setMinimumSize(380, 200);
    orderTitle_ = new QLabel(LeseText(1607), tickPage);
    orderTitle_->setObjectName(QStringLiteral("lbl_Reihenfolge"));
    orderTitle_->setWordWrap(true);
    order_ = new QListWidget(tickPage);
    order_->setObjectName(QStringLiteral("lst_Reihenfolge"));
    order_->setWordWrap(true);
    order_->setTextElideMode(Qt::ElideNone);
    order_->setSelectionMode(QAbstractItemView::NoSelection);
    order_->setFocusPolicy(Qt::NoFocus);
    // The fixed width keeps the tick list from moving as the order entries change.
    order_->setFixedWidth(240);
    auto* orderBox = new QVBoxLayout;
    orderBox->addWidget(orderTitle_);
    orderBox->addWidget(order_, 1);
    auto* tickRow = new QHBoxLayout(tickPage);
    tickRow->setContentsMargins(0, 0, 0, 0);
    tickRow->addWidget(list_, 1);
    tickRow->addLayout(orderBox);

    auto* rolePage = new QWidget(sourcePages_);
    humidity_ = new QComboBox(rolePage);
    humidity_->setObjectName(QStringLiteral("cmb_Feuchte"));
    temperature_ = new QComboBox(rolePage);
    temperature_->setObjectName(QStringLiteral("cmb_Temperatur"));
    for (QComboBox* c : {humidity_, temperature_}) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        c->setMinimumContentsLength(30);
    }
    warning_ = new QLabel(rolePage);
    warning_->setObjectName(QStringLiteral("lbl_EinheitWarnung"));
    warning_->setTextFormat(Qt::PlainText);
    warning_->setWordWrap(true);
    warning_->setStyleSheet(QStringLiteral("QLabel { color: #a00000; }"));
    warning_->hide();
    auto* roleGrid = new QGridLayout(rolePage);
    roleGrid->setContentsMargins(0, 0, 0, 0);
    auto* humidityLabel = new QLabel(LeseText(1605).trimmed(), rolePage);
    humidityLabel->setBuddy(humidity_);
    auto* temperatureLabel = new QLabel(LeseText(1606).trimmed(), rolePage);
    temperatureLabel->setBuddy(temperature_);
    roleGrid->addWidget(humidityLabel, 0, 0);
    roleGrid->addWidget(humidity_, 0, 1);
    roleGrid->addWidget(temperatureLabel, 1, 0);
    roleGrid->addWidget(temperature_, 1, 1);
    roleGrid->addWidget(warning_, 2, 0, 1, 2);
    roleGrid->setRowStretch(3, 1);
    roleGrid->setColumnStretch(1, 1);
    // Page 0 holds the tick list and page 1 the role choices. kindChanged selects the page through
    // hasRoles.
    sourcePages_->addWidget(tickPage);
    sourcePages_->addWidget(rolePage);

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
    g->addWidget(kinds_, 1, 0, 7, 1);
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
    g->addWidget(label(865, sourcePages_), 8, 0, 1, 3);
    g->addWidget(sourcePages_, 9, 0, 1, 3);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(okButton_);
    knoepfe->addWidget(cancel);
    g->addLayout(knoepfe, 10, 0, 1, 3);
    g->setRowStretch(9, 1);
    g->setColumnStretch(2, 1);
    // The kinds' fields keep their room when hidden: switching the kind moves nothing below them.
    for (QWidget* w : {static_cast<QWidget*>(scaleLabel_), static_cast<QWidget*>(scale_), static_cast<QWidget*>(offsetLabel_),
                       static_cast<QWidget*>(offset_), static_cast<QWidget*>(countLabel_), static_cast<QWidget*>(count_)}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
    // The kind list is exactly as wide as its widest kind name plus frame and margin.
    kinds_->setMaximumWidth(kinds_->sizeHintForColumn(0) + 2 * kinds_->frameWidth() + 24);
    kinds_->setMinimumWidth(kinds_->maximumWidth());

    // fillRoles reads flat_ and flatNames_, so fillSources must run first. Both must run before an
    // edited function's sources are matched against choices_ and flat_.
    fillSources();
    fillRoles();
    // These connections exist before setCurrentRow below, so choosing the initial kind already
    // runs kindChanged and proposes name and unit.
    connect(kinds_, &QListWidget::currentRowChanged, this, [this] { kindChanged(); });
    connect(list_, &CL_Kurven::MarkierungGeaendert, this, [this] { ticksChanged(); });
    for (QComboBox* c : {humidity_, temperature_})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { rolesChanged(); });
    connect(name_, &QLineEdit::textChanged, this, [this] { fitEdit(name_); });
    connect(unit_, &QLineEdit::textChanged, this, [this] { fitEdit(unit_); });
    connect(okButton_, &QPushButton::clicked, this, [this] { ok(); });
    connect(cancel, &QPushButton::clicked, this, [this] {
        AktivitaetMerken();
        reject();
    });

    // An index of 0, one past the target's functions, or a missing target opens the dialog for a
    // new function.
    const FunctionEntry* e = target && index > 0 && index <= target->functions().size() ? &target->functions()[index - 1] : nullptr;
    if (e) {
        const Definition& d = e->definition;
        // This fires kindChanged while name and unit are still empty, so it proposes defaults; the
        // next lines overwrite them with the stored ones.
        kinds_->setCurrentRow(int(d.kind));
        name_->setText(d.name);
        unit_->setText(d.unit);
        decimals_->setValue(d.decimals);
        scale_->setText(numberText(d.scale));
        offset_->setText(numberText(d.offset));
        count_->setValue(d.count);
        // The sources it uses, ticked in their order (and, for the role kinds, in their roles).
        int position = 0;
        for (const SourceRef& r : e->sources) {
            for (int k = 0; k < choices_.size(); ++k)
                for (int j = 0; j < choices_[k].size(); ++j) {
                    const SourceRef& c = choices_[k][j].ref;
                    // A source matches on kind, window and channel; a reference without a window
                    // never matches.
                    if (c.kind == r.kind && c.window == r.window && c.channel == r.channel && r.window) {
                        list_->setMarkiert(k + 1, j + 1, true);
                        ticked_.append({k + 1, j + 1});
                    }
                }
            // Only the first two sources are placed in roles: the first as humidity, the second as
            // temperature. The index is f+1 because entry 0 of each box is the empty choice.
            if (hasRoles(d.kind) && position < 2)
                for (int f = 0; f < flat_.size(); ++f) {
                    const SourceRef& c = flat_[f].ref;
                    if (c.kind == r.kind && c.window == r.window && c.channel == r.channel && r.window)
                        (position == 0 ? humidity_ : temperature_)->setCurrentIndex(f + 1);
                }
            ++position;
        }
        // The stored name and unit count as proposals, so changing the kind later replaces them
        // unless the person edits them first.
        lastDefaultName_ = d.name;
        lastDefaultUnit_ = d.unit;
        // These calls rebuild the order list and the unit warning for the restored ticks and
        // roles.
        ticksChanged();
        rolesChanged();
    } else {
        kinds_->setCurrentRow(int(Kind::DewPoint));
    }
    fitWidths();
}

void FunctionDialog::fillSources() {
    list_->Initialisieren(SprachBasis(), LeseText(865), LeseText(914));
    choices_.clear();
    flat_.clear();
    flatNames_.clear();
    auto& t = Fenstertabellen::instanz();
    // Logger slots run from 1; empty slots, windows that are not logger windows and loggers
    // without records are skipped.
    for (int i = 1; i <= t.letzterLoggerSlot(); ++i) {
        auto* f = dynamic_cast<frm_Logger*>(t.logger(i));
        if (!f || f->Daten().P_Daten_Datensaetze() <= 0) continue;
        const LoggerDaten& d = f->Daten();
        QList<Choice> c;
        QStringList names;
        // The loop stops at whichever is smaller, the series count or the channel descriptions.
        for (int k = 1; k <= d.P_Daten_Serien() && k <= d.Kanal.size(); ++k) {
            Choice ch;
            // kind 0 marks a logger series here; function sources below use kind 1.
            ch.ref.kind = 0;
            ch.ref.window = f;
            ch.ref.channel = k;
            ch.ref.name = KurvenName(d, k);
            ch.unit = d.P_Daten_Einheit(k);
            c << ch;
            names << d.P_Bezeichner(k) + QStringLiteral(" - ") + d.Kanal[k - 1].KanalID + QStringLiteral(" [") + ch.unit + u']';
            flat_ << ch;
            flatNames_ << f->Titel() + QStringLiteral(" - ") + names.last();
        }
        // choices_ gains one group per group added to the list, in the same order, so the list's
        // (group, series) maps to choices_[group-1][series-1].
        list_->QuelleHinzufuegen(f->Titel(), int(c.size()), names);
        choices_ << c;
    }
    for (FunctionWindow* w : AllFunctionWindows()) {
        // A window that reads from the target would make a loop; within the target only the
        // functions before the edited one can be read.
        if (w != target_ && target_ && w->dependsOn(target_)) continue;
        // For the target, only the functions before the edited one are offered, or all of them
        // when adding. Example: editing function 3 offers functions 1 and 2.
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
            flat_ << ch;
            flatNames_ << w->title() + QStringLiteral(" - ") + names.last();
        }
        // A window with nothing to offer adds no group, which keeps choices_ aligned with the
        // list.
        if (c.isEmpty()) continue;
        list_->QuelleHinzufuegen(w->title(), int(c.size()), names);
        choices_ << c;
    }
}

void FunctionDialog::fillRoles() {
    for (QComboBox* c : {humidity_, temperature_}) {
        c->clear();
        // Entry 0 is the empty choice, so combo index i stands for flat_[i-1].
        c->addItem(LeseText(2056));
        int widest = 0;
        for (const QString& n : flatNames_) {
            c->addItem(n);
            // The tooltip shows the whole name where the box cuts it off.
            c->setItemData(c->count() - 1, n, Qt::ToolTipRole);
            widest = std::max(widest, c->fontMetrics().horizontalAdvance(n));
        }
        // The open list shows every name whole, also where the box itself is narrower.
        c->view()->setMinimumWidth(widest + 48);
    }
    // Where exactly one source fits a role it is proposed; with more, the person chooses.
    for (Role r : {Role::Humidity, Role::Temperature}) {
        int fitting = -1, count = 0;
        for (int f = 0; f < flat_.size(); ++f)
            if (unitFits(r, flat_[f].unit)) {
                fitting = f;
                ++count;
            }
        // The proposal uses index fitting+1 because of the empty entry 0.
        if (count == 1) (r == Role::Humidity ? humidity_ : temperature_)->setCurrentIndex(fitting + 1);
    }
}

void FunctionDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // As large as the whole names need, not the two thirds of the screen a dialog gets by default.
    if (!sized_) {
        // Sizing happens on the first show only, so later shows keep any size the person chose.
        sized_ = true;
        QSize want = sizeHint().expandedTo(size());
        // The size is kept within the screen's free area, less a margin of 40 by 60 pixels.
        if (const QScreen* s = screen()) want = want.boundedTo(s->availableGeometry().size() - QSize(40, 60));
        resize(want);
    }
}

void FunctionDialog::fitWidths() {
    // The whole names: the tree as wide as its widest line, the name boxes as wide as their text,
    // all within the screen.
    if (auto* tree = list_->findChild<QTreeWidget*>()) {
        tree->header()->resizeSections(QHeaderView::ResizeToContents);
        // The starting width covers two indentation steps, both frame sides and 24 pixels of
        // slack.
        int wide = tree->indentation() * 2 + 2 * tree->frameWidth() + 24;
        for (int c = 0; c < tree->columnCount(); ++c) {
            // The widest text of the column (sources span both; their captions count in full).
            int column = tree->header()->sectionSizeHint(c);
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                if (c == 0 || !(*it)->isFirstColumnSpanned())
                    column = std::max(column, tree->fontMetrics().horizontalAdvance((*it)->text(c)) + (c == 0 ? 40 : 12));
            wide += column;
        }
        const QScreen* screen = this->screen();
        // The list is at most two thirds of the screen's free width, or 1200 pixels without a
        // screen.
        const int most = screen ? screen->availableGeometry().width() * 2 / 3 : 1200;
        list_->setMinimumWidth(std::clamp(wide, 380, most));
    }
    fitEdit(name_);
    fitEdit(unit_);
}

bool FunctionDialog::unitFits(Role r, const QString& unit) {
    const QString u = unit.trimmed();
    // A humidity fits with any unit containing "%". A temperature fits only with "°C", "degC" or
    // "C", ignoring case and outer spaces. Example: "%rH" fits humidity, while "K" fits neither
    // role.
    if (r == Role::Humidity) return u.contains(u'%');
    return u.compare(QStringLiteral("°C"), Qt::CaseInsensitive) == 0 || u.compare(QStringLiteral("degC"), Qt::CaseInsensitive) == 0 ||
           u.compare(QStringLiteral("C"), Qt::CaseInsensitive) == 0;
}

const FunctionDialog::Choice* FunctionDialog::roleChoice(Role r) const {
    // The empty entry 0 gives -1 here, and therefore no choice.
    const int i = (r == Role::Humidity ? humidity_ : temperature_)->currentIndex() - 1;
    return i >= 0 && i < flat_.size() ? &flat_[i] : nullptr;
}

QString FunctionDialog::roleWarning(Role r) const {
    const Choice* c = roleChoice(r);
    if (!c || unitFits(r, c->unit)) return {};
    const QString role = LeseText(r == Role::Humidity ? 1605 : 1606).trimmed();
    // The message is filled with the source's name, its unit and the role's name.
    return LeseText(2054).arg(c->ref.name, c->unit, role);
}

// The row is clamped, so a list without a current row (-1) reads as the first kind.
Kind FunctionDialog::kind() const { return Kind(std::clamp(kinds_->currentRow(), 0, kKindCount - 1)); }

void FunctionDialog::kindChanged() {
    const Kind k = kind();
    const int base = kindTextBase(k);
    QStringList lines;
    // Up to four description lines follow the kind's text base; trailing blank lines are dropped.
    for (int i = 1; i <= 4; ++i) lines << LeseText(base + i);
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
    description_->setText(lines.join(u'\n'));
    const bool scaling = k == Kind::Scale || k == Kind::ScaleSum;
    for (QWidget* w : {static_cast<QWidget*>(scaleLabel_), static_cast<QWidget*>(scale_), static_cast<QWidget*>(offsetLabel_),
                       static_cast<QWidget*>(offset_)})
        w->setVisible(scaling);
    countLabel_->setVisible(k == Kind::Mean);
    count_->setVisible(k == Kind::Mean);
    sourcePages_->setCurrentIndex(hasRoles(k) ? 1 : 0);
    // Name and unit follow the kind until the person types their own.
    if (name_->text().isEmpty() || name_->text() == lastDefaultName_) {
        lastDefaultName_ = proposedName(k);
        name_->setText(lastDefaultName_);
    }
    if (unit_->text().isEmpty() || unit_->text() == lastDefaultUnit_) {
        QString unit = defaultUnit(k);
        // Kinds without a unit of their own take the unit of the first ticked source.
        if (unit.isEmpty() && !ticked_.isEmpty()) unit = choices_[ticked_.first().first - 1][ticked_.first().second - 1].unit;
        lastDefaultUnit_ = unit;
        unit_->setText(unit);
        // Decimals are set only together with a replaced unit, so a unit typed by the person also
        // leaves the decimals alone.
        if (k == Kind::DewPoint) decimals_->setValue(1);
        if (k == Kind::AbsoluteHumidity) decimals_->setValue(2);
    }
    // The order list and the warning depend on the kind, so both are rebuilt.
    ticksChanged();
    rolesChanged();
}

void FunctionDialog::ticksChanged() {
    // Keep the order of ticking: ticks that went leave it, new ones join at its end.
    QList<QPair<int, int>> now;
    for (int k = 1; k <= list_->Quellen(); ++k)
        for (int j = 1; j <= list_->ReihenAnzahl(k); ++j)
            if (list_->Markiert(k, j)) now.append({k, j});
    // Example: ticked_ is [(1,2),(2,1)] and now is [(1,1),(1,2)]. (2,1) is dropped and (1,1) is
    // appended, giving [(1,2),(1,1)].
    ticked_.removeIf([&now](const QPair<int, int>& p) { return !now.contains(p); });
    for (const auto& p : now)
        if (!ticked_.contains(p)) ticked_.append(p);

    const Kind k = kind();
    order_->clear();
    // Role kinds take their sources from the boxes, so their order list stays empty.
    if (!hasRoles(k)) {
        const QList<SourceRef> s = chosenSources();
        for (int i = 0; i < s.size(); ++i) {
            order_->addItem(QStringLiteral("%1. ").arg(i + 1) + s[i].name);
            order_->item(order_->count() - 1)->setToolTip(s[i].name);
        }
    }
    // A unit still as proposed follows the first source of kinds that keep the source's unit.
    if (defaultUnit(k).isEmpty() && (unit_->text().isEmpty() || unit_->text() == lastDefaultUnit_) && !ticked_.isEmpty()) {
        lastDefaultUnit_ = choices_[ticked_.first().first - 1][ticked_.first().second - 1].unit;
        unit_->setText(lastDefaultUnit_);
    }
}

void FunctionDialog::rolesChanged() {
    QStringList w;
    for (Role r : {Role::Humidity, Role::Temperature})
        if (const QString t = roleWarning(r); !t.isEmpty()) w << t;
    warning_->setText(w.join(u'\n'));
    // The warning is shown only for role kinds, though it is computed for any kind.
    warning_->setVisible(hasRoles(kind()) && !w.isEmpty());
}

QList<SourceRef> FunctionDialog::chosenSources() const {
    QList<SourceRef> out;
    if (hasRoles(kind())) {
        // Each role from its own choice: the humidity first, then the temperature.
        for (Role r : {Role::Humidity, Role::Temperature})
            if (const Choice* c = roleChoice(r)) out << c->ref;
        return out;
    }
    for (const auto& [k, j] : ticked_) {
        // Pairs that no longer fit choices_ are skipped.
        if (k < 1 || k > choices_.size() || j < 1 || j > choices_[k - 1].size()) continue;
        out << choices_[k - 1][j - 1].ref;
    }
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
    // Scale and offset are read only for the scaling kinds; other kinds keep 1 and 0.
    if ((k == Kind::Scale || k == Kind::ScaleSum) && (!readNumber(scale_->text(), scale) || !readNumber(offset_->text(), offset))) {
        Meldung(LeseText(1613), MB_ICONINFORMATION, titel);
        scale_->setFocus();
        return false;
    }
    const QList<SourceRef> s = chosenSources();
    if (hasRoles(k)) {
        if (s.size() < 2) {
            Meldung(LeseText(2057), MB_ICONINFORMATION, titel);
            (roleChoice(Role::Humidity) ? temperature_ : humidity_)->setFocus();
            return false;
        }
        // The same source in both roles is refused.
        if (s[0].kind == s[1].kind && s[0].window == s[1].window && s[0].channel == s[1].channel) {
            Meldung(LeseText(2058), MB_ICONINFORMATION, titel);
            temperature_->setFocus();
            return false;
        }
        // A source in the wrong unit gives a wrong result without any error: the person is told
        // which and decides (a function's unit may be typed in another way).
        for (Role r : {Role::Humidity, Role::Temperature})
            if (const QString w = roleWarning(r); !w.isEmpty() &&
                Meldung(w + QStringLiteral("\n\n") + LeseText(2055), MB_YESNO + MB_ICONWARNING + MB_DEFBUTTON2, titel) != ID_YES) {
                (r == Role::Humidity ? humidity_ : temperature_)->setFocus();
                return false;
            }
    } else if (s.size() < minSources(k) || s.size() > maxSources(k)) {
        const QString text = k == Kind::ScaleSum ? LeseText(1609)
                             : minSources(k) == 1 ? LeseText(1610)
                                                  : LeseText(1608).arg(minSources(k));
        Meldung(text, MB_ICONINFORMATION, titel);
        return false;
    }
    // A fresh Definition, so a field not set below keeps its default rather than a value from
    // earlier.
    definition = Definition{};
    definition.kind = k;
    definition.name = name_->text().trimmed();
    definition.unit = unit_->text().trimmed();
    definition.decimals = decimals_->value();
    definition.scale = scale;
    definition.offset = offset;
    // count is stored for every kind, although only the mean shows its box.
    definition.count = count_->value();
    sources = s;
    accept();
    return true;
}

} // namespace kv::functions
