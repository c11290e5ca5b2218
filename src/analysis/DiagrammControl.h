#pragma once
// Our plot widget: curves of logger series over time, one value axis per unit, a legend, a
// measuring cursor, data labels, zoom by dragging a rectangle (Zoom All / Zoom Back), panning with
// the middle mouse button and the wheel, and a small tool bar of its own. It shares the values of
// the series it shows with their logger windows; the window that owns it knows where they came
// from only through each series' source identity. Painting lives in DiagrammZeichner, the mouse in
// DiagrammBedienung.

#include "analysis/DiagrammModell.h"
#include "analysis/DiagrammZeichner.h"

#include <QImage>

#include <QPointer>
#include <QWidget>
#include <functional>

class QToolBar;
class QAction;

namespace kv {

class DiagrammControl : public QWidget {
    Q_OBJECT
public:
    explicit DiagrammControl(QWidget* eltern = nullptr);

    DiagrammModell& modell() { return modell_; }
    const DiagrammModell& modell() const { return modell_; }

    // ---- series ----
    bool KurveHinzufuegen(const QString& name, int art, int modul, int kanal, qint32 anzahl,
                          const std::vector<double>& zeiten, const std::vector<double>& werte,
                          const QString& einheit, const QString& messart, bool, double bereichMin,
                          double bereichMax);
    // The same over a logger window's shared block: nothing is copied.
    bool KurveHinzufuegen(const QString& name, int art, int modul, int kanal, const DatenBlock& block,
                          const QString& einheit, const QString& messart, double bereichMin, double bereichMax,
                          int stellen = -1);
    bool KurveAktualisieren(int art, int modul, int kanal, qint32 anzahl, const std::vector<double>& zeiten,
                            const double* tabelle, int serien);
    bool KurveAktualisieren(int art, int modul, int kanal, const DatenBlock& block);
    bool KurveEntfernen(int gruppe, int serie);
    int NumGroups() const { return modell_.NumGroups(); }
    int NumSeries(int g) const { return modell_.NumSeries(g); }
    int QuellFormArt(int g, int s) const { return modell_.QuellFormArt(g, s); }
    int QuellModul(int g, int s) const { return modell_.QuellModul(g, s); }
    int QuellKanal(int g, int s) const { return modell_.QuellKanal(g, s); }

    // ---- zoom ----
    void ZoomAlles();
    void ZoomAllesX();
    void ZoomZurueck();
    bool ZoomErweitert(int g, double tmin, double tmax, double ymin, double ymax);
    // A zoom step to a time window, the values following it (a view restoring a wheel zoom).
    void ZeitZoomen(double tmin, double tmax);
    int ZoomStufe(int g) const { return modell_.ZoomStufe(g); }
    bool ZoomedX() const { return modell_.ZoomedX(); }
    double Tmin() const { return modell_.Tmin(); }
    double Tmax() const { return modell_.Tmax(); }
    double Ymin(int g) const { return modell_.Ymin(g); }
    double Ymax(int g) const { return modell_.Ymax(g); }

    // ---- display switches ----
    bool Cursor() const { return cursor_; }
    bool Legende() const { return legende_; }
    bool Symbole() const { return symbole_; }
    bool Toolbar() const { return toolbarSichtbar_; }
    void setToolbar(bool an);
    void CursorUmschalten();
    void LegendeUmschalten();
    void SymboleUmschalten();
    void SymboleSetzen(bool an);
    bool ZeichnenAus() const { return zeichnenAus_; }
    void setZeichnenAus(bool aus);
    QString Titel() const { return titel_; }
    void setTitel(const QString& t);
    bool SchliessenAngefordert() const { return schliessen_; }
    // Where the legend stands: beside or below the plot area (never on it).
    LegendenPlatz legendenPlatz() const { return legendenPlatz_; }
    void setLegendenPlatz(LegendenPlatz p);
    QString VersionsText() const { return Version(); }
    static QString Version();
    void SpracheSetzen(int sprachBasis);
    void Aktivieren();

    // ---- data labels ----
    bool HatLabels() const { return !modell_.labels.isEmpty(); }
    int Lcount() const { return int(modell_.labels.size()); }
    QString Ltext(int i) const { return label(i).text; }
    int Lgroup(int i) const { return label(i).gruppe; }
    int Lseries(int i) const { return label(i).serie; }
    qint32 Lpoint(int i) const { return label(i).punkt; }
    bool LabelSetzen(int g, int s, qint32 punkt, const QString& text);
    void LabelsLoeschen();

    // ---- the control's own dialogs ----
    void LabelHinzufuegenDialog();
    void KurvenLoeschenDialog();
    void UmbenennenDialog();
    void EinstellungenDialog();

    // The time under the cursor (logger time) or the middle of the view when the cursor is off.
    double CursorZeit() const;
    // Pixel geometry: the plot area and the x position of a time in it.
    QRect Zeichenflaeche() const;
    // Draws the whole diagram into a painter (printing, screenshots of the picture).
    void Zeichnen(class QPainter& p, const QRect& flaeche);

    // ---- for the mouse handling ----
    void neuZeichnen();
    void geaendert();   // redraw and tell the window
    QList<QAction*> KontextAktionen() const;   // nullptr stands for a separator

signals:
    void KurvenHinzufuegenAngefordert();
    void SchliessenAnfordern();   // the last series was removed: the window should close
    void ZustandGeaendert();
    void CursorUmgeschaltet();
    void SymboleUmgeschaltet();
    void LegendeUmgeschaltet();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    DiagrammAnsicht ansicht(const QRect& bereich) const;
    const Datenlabel& label(int i) const;
    void toolbarAnlegen();
    void toolbarTexte();

    DiagrammModell modell_;
    DiagrammZeichner zeichner_;
    class DiagrammBedienung* bedienung_ = nullptr;
    QString titel_;
    bool cursor_ = false, legende_ = true, symbole_ = false, toolbarSichtbar_ = true;
    bool zeichnenAus_ = false, schliessen_ = false;
    LegendenPlatz legendenPlatz_ = LegendenPlatz::Unten;
    QImage puffer_;   // the picture is drawn here first, then shown in one piece
    QToolBar* toolbar_ = nullptr;
    QAction *zoomAlles_ = nullptr, *zoomZurueck_ = nullptr, *cursorAktion_ = nullptr,
            *legendeAktion_ = nullptr, *symboleAktion_ = nullptr, *hinzufuegen_ = nullptr,
            *legendeRechts_ = nullptr, *legendeUnten_ = nullptr;
};

} // namespace kv
