#pragma once
// The reports: a logger window's table and a diagram window's picture, each page with the same
// header (picture, title, on page 1 the comment and logger information) and footer (print date,
// picture, page number). All positions are millimetres from the top-left margin corner.

#include "data/LoggerDaten.h"
#include "data/LoggerGitter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QString>
#include <functional>

class QPainter;
class QPrinter;

namespace kv {

// What the dialog hands to a report: the margins (whole millimetres), the options, the picture
// files of the ticked picture options (empty when off) and the printer's base font.
struct DruckVorgaben {
    int oben = 5, unten = 5, links = 15, rechts = 5;
    bool druckdatum = true, titel = true, info = false, einstellungen = false, bemerkung = true;
    bool statistik = false;   // the table report ends with the statistics of the printed records
    QString kopfBild, fussBild;
    QString schrift;
};

// One logger window as the reports read it.
struct LoggerQuelle {
    const LoggerDaten* daten = nullptr;
    QString name;    // MyName
    QString idText;  // the caption of the window's ID label
    QString caption; // the window caption (the file of a file window)
    bool datei = false;
};

// A diagram window: its title, the logger windows of its series in order (one entry per series)
// and the drawing of the diagram into a rectangle of the page (device pixels). zeichnen returns
// false when the picture could not be drawn.
struct DiagrammQuelle {
    QString name;
    QList<LoggerQuelle> serienQuellen;
    std::function<bool(QPainter&, const QRectF&)> zeichnen;
};

// Called after each drawn table block with the page number (tests press Cancel from here).
void SetzeBlockBeobachter(std::function<void(int seite)> f);

// Wraps text to breite millimetres with the metrics of font on the printer: a line that is too
// wide breaks after the last blank, hyphen, comma, semicolon or full stop that fits, else where the
// width ends. Returns the lines.
QStringList KommentarUmbrechen(const QString& text, double breite, const QFont& font, QPrinter& drucker);

class Bericht {
public:
    Bericht(QPrinter& drucker, const DruckVorgaben& v);
    ~Bericht();

    // Table of the records erster..letzter (1-based). true when sent to the printer (also after
    // Cancel), false after an error (already reported).
    bool ReportLogger(const LoggerQuelle& q, qint32 erster, qint32 letzter);
    bool ReportDiagramm(const DiagrammQuelle& q);

    int Seiten() const { return seite_; }
    // Width of the widest cell of a grid column in the current font, whole millimetres; -1 without rows.
    int SpaltenbreiteErmitteln(const QList<GitterZeile>& gitter, int spalte) const;

private:
    struct Kopf {
        double ende = 0, fussOben = 0;
    };
    bool beginnen(const QString& fehlerTitel);
    void RaenderSetzen();
    Kopf Header(const LoggerQuelle* logger);
    void gitterDrucken(const QList<GitterZeile>& gitter, double& y, double versatz);
    void typZeile(const LoggerQuelle& q, double y);
    double bildZeichnen(const QString& datei, double y, bool obenBuendig);
    void seitenNummer();
    // The statistics of the records erster..letzter, on pages after the table.
    void statistikDrucken(const LoggerQuelle& q, qint32 erster, qint32 letzter);

    // Drawing in millimetres.
    double px(double mm) const { return mm * dpmm_; }
    double breite(const QString& t) const;
    double TH() const;
    void text(double x, double y, const QString& t);
    void textRechts(double xRechts, double y, const QString& t);
    void linie(double x1, double y1, double x2, double y2);
    void setzeFont(int pt, bool fett);
    void kommentarFont();
    void fontSetzen(const QFont& f);

    QPrinter& drucker_;
    DruckVorgaben v_;
    QPainter* p_ = nullptr;
    double dpmm_ = 1;
    QFontMetricsF fm_{QFont()}; // metrics of the current font on the printer
    double W_ = 0, H_ = 0; // content width and height
    int seite_ = 0;
    QString titel_; // title of a report without a logger (the diagram)
};

} // namespace kv
