/*
 * Builds the modal question shown when an autoread operation is due, with a countdown that starts
 * at the given number of seconds. A one-second timer lowers the count and rewrites the countdown
 * label on each tick. When the count reaches zero, the dialog accepts as if Yes had been pressed.
 * Yes accepts and Cancel rejects, so the caller only needs to read the result of exec().
 */
#include "autoread/ui/AutoreadDueQuestion.h"

#include "shell/core/Texte.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kv::autoread {

AutoreadDueQuestion::AutoreadDueQuestion(const QString& operation, int sekunden, QWidget* eltern)
    : QDialog(eltern), rest_(sekunden) {
    setObjectName(QStringLiteral("AutoreadDueQuestion"));
    setWindowTitle(LeseText(24) + QStringLiteral(": ") + operation);
    setMinimumWidth(480);   // the caption names the operation; a narrow box would cut it off
    auto* lay = new QVBoxLayout(this);
    auto* oben = new QHBoxLayout;
    auto* symbol = new QLabel(this);
    symbol->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    oben->addWidget(symbol, 0, Qt::AlignTop);
    auto* text = new QLabel(QStringLiteral("<b>%1</b><br>%2<br><br>%3")
                                .arg(operation.toHtmlEscaped(), LeseText(816).toHtmlEscaped(), LeseText(817).toHtmlEscaped()),
                            this);
    text->setWordWrap(true);
    oben->addWidget(text, 1);
    lay->addLayout(oben);
    countdown_ = new QLabel(this);
    countdown_->setObjectName(QStringLiteral("countdown"));
    lay->addWidget(countdown_);
    auto* knoepfe = new QDialogButtonBox(this);
    ja_ = knoepfe->addButton(LeseText(200), QDialogButtonBox::AcceptRole);
    abbrechen_ = knoepfe->addButton(LeseText(201), QDialogButtonBox::RejectRole);
    // Yes is the default button, so Enter answers the question the same way as letting it run out.
    ja_->setDefault(true);
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    lay->addWidget(knoepfe);
    // The label is filled before the timer starts; otherwise it would stay empty for the first
    // second.
    anzeigen();
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &AutoreadDueQuestion::tick);
    timer_.start();
}

void AutoreadDueQuestion::tick() {
    // The count is lowered before the test. With 30 seconds, the 30th tick brings rest_ to 0 and
    // accepts. A start value of 0 or less accepts on the first tick, one second after the dialog
    // opens.
    if (--rest_ <= 0) {
        // Nobody answered: the operation runs, as it would on a PC left alone.
        timer_.stop();
        accept();
        return;
    }
    anzeigen();
}

void AutoreadDueQuestion::anzeigen() { countdown_->setText(LeseText(1727).arg(rest_)); }

} // namespace kv::autoread
