#pragma once
// The language dialog: four prompts, one per language, and four buttons with the language names.
// Later (not at the first start) it also offers the code page of texts in data files.

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace kv {

class frm_ConfigSprache : public QDialog {
    Q_OBJECT
public:
    // ersterStart: no language was chosen yet; the choice then takes effect at once.
    explicit frm_ConfigSprache(bool ersterStart, QWidget* eltern = nullptr);

    QLabel* lbl_Query(int i) const { return query_[i]; }
    QPushButton* btn_Language(int i) const { return knoepfe_[i]; }
    QComboBox* cmb_Codepage() const { return codepage_; } // nullptr at the first start

    // The language of button i: 0 German, 1 English, 2 French, 3 Czech; anything else English.
    static int SpracheVonKnopf(int i);
    // What pressing button i does: stores, switches or tells about the restart, then closes.
    void btn_Language_Click(int i);

private:
    bool ersterStart_;
    QLabel* query_[4];
    QPushButton* knoepfe_[4];
    QComboBox* codepage_ = nullptr;
};

} // namespace kv
