#pragma once
// Our plot widget: curves of logger series over time, one value axis per unit, a legend, a
// measuring cursor, data labels, zoom by dragging a rectangle (Zoom All / Zoom Back), panning with
// the middle mouse button and the wheel, and a small tool bar of its own. It holds copies of the
// series it shows; the window that owns it knows where they came from only through each series'
// source identity.

#include "analysis/DiagrammModell.h"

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
    bool KurveAktualisieren(int art, int modul, int kanal, qint32 anzahl, const std::vector<double>& zeiten,
                            const double* tabelle, int serien);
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
    bool SchliessenAngefordert() const { return false; }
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

signals:
    void KurvenHinzufuegenAngefordert();
    void ZustandGeaendert();
    void CursorUmgeschaltet();
    void SymboleUmgeschaltet();
    void LegendeUmgeschaltet();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    struct Layout;
    Layout layoutFuer(const QRect& flaeche, const QFontMetrics& fm) const;
    void neuZeichnen();
    void geaendert();
    const Datenlabel& label(int i) const;
    double zeitBeiX(int x) const;
    void toolbarAnlegen();
    void toolbarTexte();

    DiagrammModell modell_;
    QString titel_;
    bool cursor_ = false, legende_ = true, symbole_ = false, toolbarSichtbar_ = true;
    bool zeichnenAus_ = false;
    QToolBar* toolbar_ = nullptr;
    QAction *zoomAlles_ = nullptr, *zoomZurueck_ = nullptr, *cursorAktion_ = nullptr,
            *legendeAktion_ = nullptr, *symboleAktion_ = nullptr, *hinzufuegen_ = nullptr;
    // Mouse state
    bool ziehen_ = false, schieben_ = false;
    QPoint ziehStart_, ziehEnde_;
    double schiebTmin_ = 0, schiebTmax_ = 0;
    int mausX_ = -1, mausY_ = -1;
};

} // namespace kv
