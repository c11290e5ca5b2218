#pragma once
// The print dialog: printer (installed printers and printing into a PDF file), paper, orientation,
// margins, the parts of the page header, header and footer pictures and, for a logger window, the
// range of records. OK checks the entries, runs the report and keeps the choices in the settings.

#include "Bericht.h"
#include "Papier.h"
#include "shell/core/Einstellungen.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;

namespace kv {

// The window to print as the dialog sees it.
struct DruckZiel {
    int art = 0;     // 1 logger window, 2 diagram window, 0 nothing printable
    QString caption; // the window's caption
    QString name;    // MyName: tool tip of the title option
    LoggerQuelle logger;
    DiagrammQuelle diagramm;
    std::function<void()> nachDiagramm; // the diagram window lays itself out again
};

// Entry of the printer list that prints into a PDF file.
QString PdfDruckerName();
// The PDF file name the dialog suggests (without folder and ".pdf"): the whole caption or file name.
QString PdfVorschlagsName(const DruckZiel& z);

class frm_Drucken : public QDialog {
    Q_OBJECT
public:
    explicit frm_Drucken(const DruckZiel& ziel, QWidget* eltern = nullptr);
    ~frm_Drucken() override;

    int ActivePapersize = PapierA4;
    qint32 TabellenStartIndex = 0;
    qint32 TabellenStopIndex = 0;
    bool PrintSuccessfull = false;

    // OK as the button does it (checks, print, save settings); false while the dialog stays open.
    bool drucken();
    bool RaenderPruefen();
    bool TabellenBereichPruefen();
    void AlleDaten();
    void StandardRaender();

    QComboBox* cmb_Printer() const { return drucker_; }
    QComboBox* Combo1() const { return papier_; }

private:
    void aufbauen();
    void DruckerListeFuellen();
    void PapierformateLesen();
    void einstellungenLesen();
    DruckEinstellungen einstellungenAusDialog() const;
    void bildWaehlen(bool kopf);
    void druckerEinrichten(QPrinter& p) const;
    bool pdfZiel(QPrinter& p);
    DruckVorgaben vorgaben() const;
    int meldung(const QString& text, int knoepfe);

    DruckZiel ziel_;
    QList<Papierformat> formate_;
    QLabel* druckerText_;
    QComboBox* drucker_;
    QComboBox* papier_;
    QLineEdit *oben_, *unten_, *links_, *rechts_;
    QCheckBox *titel_, *bemerkung_, *einstellungen_, *info_, *druckdatum_, *statistik_;
    QRadioButton *hoch_, *quer_;
    QCheckBox *kopfBild_, *fussBild_;
    QLineEdit *kopfBildDatei_, *fussBildDatei_;
    QGroupBox* bereich_;
    QLineEdit *startDatum_, *startZeit_, *stoppDatum_, *stoppZeit_;
    QPushButton* ok_;
};

} // namespace kv
