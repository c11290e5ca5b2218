#pragma once
// Edit Autoread Operation: name, connection and its loggers (those its last search found, or an
// address typed in), when, what to read, where to save, and the report file.

#include "autoread/AutoreadOperation.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QTimeEdit;

namespace kv::autoread {

class AutoreadEditor : public QDialog {
    Q_OBJECT
public:
    AutoreadEditor(const Operation& op, const QStringList& andereNamen, QWidget* eltern = nullptr);
    // The operation as the fields say (run state kept from the one edited).
    Operation operation() const;
    void accept() override;   // checks first (811, 812, 813) and stays open when something is missing

    QLineEdit* name() const { return name_; }
    QComboBox* connection() const { return verbindung_; }
    QListWidget* loggers() const { return logger_; }
    QSpinBox* address() const { return adresse_; }
    void addAddress();
    QRadioButton* daily() const { return taeglich_; }
    QRadioButton* weekly() const { return woechentlich_; }
    QRadioButton* monthly() const { return monatlich_; }
    QComboBox* weekday() const { return wochentag_; }
    QSpinBox* dayOfMonth() const { return monatstag_; }
    QTimeEdit* clockTime() const { return uhrzeit_; }
    QRadioButton* readAll() const { return alle_; }
    QRadioButton* sinceLast() const { return seit_; }
    QComboBox* overlap() const { return ueberlappung_; }
    QCheckBox* toFiles() const { return dateien_; }
    QLineEdit* folder() const { return ordner_; }
    QLineEdit* prefix() const { return praefix_; }
    QCheckBox* singleFile() const { return einzeln_; }
    QLineEdit* singleFilePath() const { return einzelPfad_; }
    // What the single target file will hold, for the data to be read as chosen.
    QLabel* singleFileNote() const { return einzelHinweis_; }
    QCheckBox* exportCsv() const { return export_; }
    // The export's format: 0 delimited text (.csv), 1 Excel workbook (.xlsx).
    QComboBox* exportFormat() const { return exportFormat_; }
    QCheckBox* toArchive() const { return archiv_; }
    QLineEdit* reportFile() const { return bericht_; }

private:
    void loggerListeFuellen();
    void freigeben();
    Operation op_;
    QStringList andere_;
    QLineEdit* name_;
    QComboBox* verbindung_;
    QListWidget* logger_;
    QSpinBox* adresse_;
    QRadioButton *taeglich_, *woechentlich_, *monatlich_;
    QComboBox* wochentag_;
    QSpinBox* monatstag_;
    QTimeEdit* uhrzeit_;
    QRadioButton *alle_, *seit_;
    QComboBox* ueberlappung_;
    QCheckBox* dateien_;
    QLineEdit* ordner_;
    QLineEdit* praefix_;
    QCheckBox* einzeln_;
    QLineEdit* einzelPfad_;
    QLabel* einzelHinweis_;
    QCheckBox* export_;
    QComboBox* exportFormat_;
    QCheckBox* archiv_;
    QLineEdit* bericht_;
};

} // namespace kv::autoread
