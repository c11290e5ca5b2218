#pragma once
// Export settings: decimal character, column divider, line end, date format and the UTF-8 mark,
// with examples of the date formats built from the moment the dialog opened; the ISO 8601 forms
// carry each time's UTC offset or give UTC, and the dialog names the time zone they refer to.

#include "shell/core/Einstellungen.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QRadioButton;

namespace kv {

class frm_ConfigExport : public QDialog {
    Q_OBJECT
public:
    explicit frm_ConfigExport(QWidget* parent = nullptr);

    // Caption "Export: <window caption>", as the logger window's export command sets it.
    void TitelSetzen(const QString& fensterTitel);

    // Read by the caller after the dialog closed: OK was pressed and the settings were stored.
    bool Bestaetigt = false;

    // The settings the controls show now.
    ExportEinstellungen Auswahl() const;

private:
    void beispieleZeigen();
    void ok();

    double zeitpunkt_ = 0;
    QRadioButton* opt_Komma_ = nullptr;
    QRadioButton* opt_Punkt_ = nullptr;
    QRadioButton* opt_Trenner_[4] = {};
    QCheckBox* chk_CR_ = nullptr;
    QCheckBox* chk_LF_ = nullptr;
    QCheckBox* chk_BOM_ = nullptr;
    QRadioButton* opt_DatumUnix_ = nullptr;
    QRadioButton* opt_DatumText_ = nullptr;
    QRadioButton* opt_DatumZahl_ = nullptr;
    QRadioButton* opt_DatumIsoVersatz_ = nullptr;
    QRadioButton* opt_DatumIsoUtc_ = nullptr;
    QLabel* lbl_BeispielUnix_ = nullptr;
    QLabel* lbl_BeispielText_ = nullptr;
    QLabel* lbl_BeispielZahl_ = nullptr;
    QLabel* lbl_BeispielIsoVersatz_ = nullptr;
    QLabel* lbl_BeispielIsoUtc_ = nullptr;
    QLabel* lbl_Zeitzone_ = nullptr;
};

} // namespace kv
