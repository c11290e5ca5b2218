#pragma once
// The help window: the user guide in the program's language, beside the main window (F1 in every
// window). One window for the whole program; asking again brings it to the front.

#include <QDialog>

class QTextBrowser;

namespace kv {

class frm_Hilfe : public QDialog {
    Q_OBJECT
public:
    explicit frm_Hilfe(QWidget* eltern = nullptr);
    QTextBrowser* inhalt() const { return inhalt_; }

    // The guide's text (Markdown) for a language block; English where a language has none.
    static QString Anleitung(int sprachBasis);

private:
    QTextBrowser* inhalt_;
};

// Shows the help window (creating it on first use) and returns it.
frm_Hilfe* HilfeZeigen();

} // namespace kv
