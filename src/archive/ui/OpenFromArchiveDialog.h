#pragma once
// Chooses a logger of the archive and the range of its records to open in a window.

#include "archive/Archive.h"

#include <QDialog>

class QCheckBox;
class QDateTimeEdit;
class QTreeWidget;

namespace kv::archive {

class OpenFromArchiveDialog : public QDialog {
    Q_OBJECT
public:
    OpenFromArchiveDialog(const QList<LoggerSummary>& loggers, const QString& archiveText, QWidget* parent = nullptr);

    // Read after the dialog was confirmed: the logger and the range in logger time (0: open end).
    qint32 loggerId() const;
    double from() const;
    double to() const;

    QTreeWidget* lst_Logger() const { return liste_; }
    QCheckBox* chk_Alle() const { return alle_; }
    QDateTimeEdit* txb_Von() const { return von_; }
    QDateTimeEdit* txb_Bis() const { return bis_; }

private:
    void auswahlGeaendert();
    QList<LoggerSummary> loggers_;
    QTreeWidget* liste_;
    QCheckBox* alle_;
    QDateTimeEdit* von_;
    QDateTimeEdit* bis_;
};

} // namespace kv::archive
