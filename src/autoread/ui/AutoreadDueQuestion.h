#pragma once
// "Autoread operation has to be carried out. Proceed immediately?" with a countdown: Yes or no
// answer before it ends runs the operation; Cancel postpones it by five minutes.

#include <QDialog>
#include <QTimer>

class QLabel;
class QPushButton;

namespace kv::autoread {

class AutoreadDueQuestion : public QDialog {
    Q_OBJECT
public:
    AutoreadDueQuestion(const QString& operation, int sekunden, QWidget* eltern = nullptr);
    int remaining() const { return rest_; }
    QPushButton* yesButton() const { return ja_; }
    QPushButton* cancelButton() const { return abbrechen_; }

private:
    void tick();
    void anzeigen();
    QLabel* countdown_;
    QPushButton* ja_;
    QPushButton* abbrechen_;
    QTimer timer_;
    int rest_;
};

} // namespace kv::autoread
