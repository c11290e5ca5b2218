#pragma once
// The settings page and the about page of a logger window. Both show grids whose rows are computed
// from the window's data; the device side makes the settings editable, a file window only shows them.

#include "data/LoggerGitter.h"

#include <QColor>
#include <QList>
#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

namespace kv {

class Gitter;

class EinstellungsSeite : public QWidget {
    Q_OBJECT
public:
    explicit EinstellungsSeite(QWidget* eltern = nullptr);
    void TexteSetzen();
    void Fuellen(const QList<GitterZeile>& zeilen);
    // The settings legend (editable / not editable) belongs to device windows only.
    void LegendeZeigen(bool zeigen);
    void Anordnen(int breite = 0);
    int unterkante() const;
    int gitterBreite() const;
    // A file window has no device to write to: the controls only show.
    void GeraetVorhanden(bool ja);

    // Background of the cells that can be edited (the comment box's colour).
    static QColor EditierbarFarbe() { return QColor(Qt::white); }

    Gitter* grd_Einstellungen() const { return gitter_; }
    QCheckBox* chk_AlarmHalten() const { return alarmHalten_; }
    QPushButton* btn_AlarmReset() const { return alarmReset_; }
    QCheckBox* chk_Tastensperre() const { return tastensperre_; }
    QCheckBox* chk_Hoehenkorrektur() const { return hoehe_; }
    QPushButton* btn_Eingang() const { return eingang_; }
    QFrame* frm_Legende() const { return legende_; }

signals:
    void rechtsklick(const QPoint& global);

private:
    Gitter* gitter_;
    QCheckBox* alarmHalten_;
    QPushButton* alarmReset_;
    QCheckBox* tastensperre_;
    QCheckBox* hoehe_;
    QPushButton* eingang_;
    QFrame* legende_;
    QLabel* legendeText_[2];
    QLabel* muster_[2];
};

class InfoSeite : public QWidget {
    Q_OBJECT
public:
    explicit InfoSeite(QWidget* eltern = nullptr);
    void Fuellen(const QList<GitterZeile>& zeilen);
    void setzeVersion(const QString& version); // "Version: 5.3"
    void Anordnen(int breite = 0);
    int gitterBreite() const;
    Gitter* grd_Info() const { return gitter_; }
    QLabel* lbl_Version() const { return version_; }

signals:
    void rechtsklick(const QPoint& global);

private:
    Gitter* gitter_;
    QLabel* version_;
};

} // namespace kv
