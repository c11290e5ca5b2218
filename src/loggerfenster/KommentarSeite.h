#pragma once
// The comment page of a logger window: the comment box, the window-name box and the comment
// template (choose, load, load automatically after a readout, overwrite).

#include "shell/core/Einstellungen.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kv {

constexpr int MaxNamenEingabe = 80; // the name box takes at most this many characters

class KommentarSeite : public QWidget {
    Q_OBJECT
public:
    explicit KommentarSeite(QWidget* eltern = nullptr);

    // Texts and template settings; a file window hides the two template check boxes.
    void TexteSetzen(bool dateifenster);
    void OptionenUebernehmen(const KommentarOptionen& o, bool dateifenster);

    // The comment as stored (lines end in CR LF), set without counting as a change.
    void setzeKommentar(const QString& kommentar);
    QString kommentar() const { return kommentar_; }
    // The window name as shown in the name box, set without counting as a change.
    void setzeName(const QString& name);

    // Loads the template into the comment box; false when there is no template file.
    bool VorlageLaden();
    // The change button: file dialog for a template path.
    void VorlageWaehlen();
    // After a readout: load when "load automatically" is on and the comment is empty or may be
    // overwritten (the device side calls this).
    bool VorlageAutomatischLaden();

    // Places the controls in a page of the given inner size (pixels).
    void Anordnen(int breite, int hoehe);
    // Device windows without data: the comment cannot be typed yet.
    void KeineDatenZeigen(bool keineDaten);

    QPlainTextEdit* txb_Kommentar() const { return kommentarBox_; }
    QLineEdit* txb_Name() const { return name_; }
    QLabel* lbl_cName() const { return nameLabel_; }
    QGroupBox* frm_Standardkommentar() const { return vorlage_; }
    QLineEdit* txb_StandardKommentar() const { return pfad_; }
    QPushButton* btn_StandardKommentarChange() const { return aendern_; }
    QPushButton* btn_StandardKommentarLoad() const { return laden_; }
    QCheckBox* chk_StandardKommentar() const { return automatisch_; }
    QCheckBox* chk_Ueberschreiben() const { return ueberschreiben_; }
    QLabel* lbl_noData() const { return keineDaten_; }

signals:
    void kommentarGeaendert();               // typed or loaded from the template
    void nameGeaendert(const QString& name); // typed
    void aktivitaet();

private:
    void optionenSpeichern();
    void vorlageKnoepfeBemessen();

    QPlainTextEdit* kommentarBox_;
    QLineEdit* name_;
    QLabel* nameLabel_;
    QGroupBox* vorlage_;
    QLineEdit* pfad_;
    QPushButton* aendern_;
    QPushButton* laden_;
    QCheckBox* automatisch_;
    QCheckBox* ueberschreiben_;
    QLabel* keineDaten_;
    QString kommentar_;
    bool dateifenster_ = true;
    bool intern_ = false; // the program itself is changing the boxes
};

} // namespace kv
