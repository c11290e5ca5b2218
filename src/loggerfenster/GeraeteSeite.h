#pragma once
// The device page and the recordings page of a logger window. The window creates and places the
// controls; the device procedures fill the measured values, the logger message, the clock and the
// battery through these controls. A file window hides both pages.

#include <QWidget>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

namespace kv {

class Gitter;
class LoggerDaten;

class GeraeteSeite : public QWidget {
    Q_OBJECT
public:
    explicit GeraeteSeite(QWidget* eltern = nullptr);

    void TexteSetzen();
    // Logger information grid: interval, records, start and stop (and memory mode for a device).
    void ZeigeLoggerinfo(const LoggerDaten& d, bool geraetefenster);
    // One column per channel in the measured-values grid: designation and kind; the grid is hidden
    // for a file window whose logger has no designations.
    void KanaeleZeigen(const LoggerDaten& d, bool geraetefenster);
    // Stacks the controls from the top; returns the bottom of the lowest control (pixels).
    int Anordnen();
    int unterkante() const;
    int breitesterInhalt() const; // widest grid (pixels)

    Gitter* grd_Messungen() const { return messungen_; }
    Gitter* grd_Logger() const { return logger_; }
    QFrame* pic_LoggerMeldung() const { return meldung_; }
    QLabel* lbl_LoggerMeldung() const { return meldungText_; }
    QPushButton* btn_Clock() const { return uhr_; }
    QLabel* lbl_cBatterie() const { return batterieTitel_; }
    QLabel* lbl_Batterie() const { return batterie_; }
    QProgressBar* pb_Batterie() const { return batterieBalken_; }

signals:
    void rechtsklick(const QPoint& global);

private:
    Gitter* messungen_;
    QFrame* meldung_;
    QLabel* meldungText_;
    Gitter* logger_;
    QPushButton* uhr_;
    QLabel* batterieTitel_;
    QLabel* batterie_;
    QProgressBar* batterieBalken_;
};

} // namespace kv
