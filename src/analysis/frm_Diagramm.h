#pragma once
// A diagram window: an MDI child that shows series of open logger windows in our plot widget.
// It owns no data; each series remembers its source window and channel, and the window follows
// those windows (new data, a closed window).

#include "analysis/DiagrammControl.h"
#include "shell/ui/FensterZugang.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

class QMdiSubWindow;
class QMenu;

namespace kv {

class frm_Diagramm : public QWidget, public DiagrammFensterZugang {
    Q_OBJECT
public:
    frm_Diagramm(int slot, const QString& name, QWidget* eltern = nullptr);

    // ---- what the main window sees ----
    QWidget* widget() override { return this; }
    int MyIndex() const override { return slot_; }
    QList<QMenu*> Menues() override;
    QList<QAction*> MenueleistenEintraege() override;
    void mnu_DDrucken_Click() override;

    // ---- what view files, reports and logger windows use ----
    QString MyName() const { return Diagram1->Titel(); }
    double Tmin() const { return Diagram1->Tmin(); }
    double Tmax() const { return Diagram1->Tmax(); }
    int NumGroups() const { return Diagram1->NumGroups(); }
    int NumSeries(int g) const { return Diagram1->NumSeries(g); }
    // A group is zoomed when its time window or its value range differs from all data: zoom
    // steps, the wheel and panning alike.
    bool Zoomed(int g) const { return g >= 1 && g <= NumGroups() && (Diagram1->ZoomedX() || WerteFest(g)); }
    bool WerteFest(int g) const { return Diagram1->modell().WerteFest(g); }
    void ZeitZoomen(double tmin, double tmax) { Diagram1->ZeitZoomen(tmin, tmax); }
    double Ymin(int g) const { return Diagram1->Ymin(g); }
    double Ymax(int g) const { return Diagram1->Ymax(g); }
    int QuellFormArt(int g, int s) const { return Diagram1->QuellFormArt(g, s); }
    int QuellModul(int g, int s) const { return Diagram1->QuellModul(g, s); }
    int QuellKanal(int g, int s) const { return Diagram1->QuellKanal(g, s); }
    bool ZoomErweitert(int g, double tmin, double tmax, double ymin, double ymax) {
        return Diagram1->ZoomErweitert(g, tmin, tmax, ymin, ymax);
    }
    QString P_DatenKommentar() const { return {}; }
    void CheckMenues();
    // The statistics of the visible range in a window of its own that follows the zoom.
    void StatistikZeigen();
    QDialog* statistik() const { return statistik_; }

    // The zoom a view gave this diagram while none of its series held records: the keys as the
    // file had them (a view saved before the data come writes them back unchanged), and how to
    // apply them once the first records arrive.
    struct VorgemerkterZoom {
        QList<std::pair<QString, QString>> schluessel;
        std::function<void(frm_Diagramm&)> anwenden;
    };
    VorgemerkterZoom vorgemerkterZoom;
    // The first records of any series arrived: all data are shown, then the remembered zoom.
    void ErsteDaten() {
        const VorgemerkterZoom z = vorgemerkterZoom;
        vorgemerkterZoom = {};
        Diagram1->ZoomAlles();
        if (z.anwenden) z.anwenden(*this);
    }

    DiagrammControl* const Diagram1;
    QAction* aktion(const QString& name) const { return aktionen_.value(name); }
    QMdiSubWindow* rahmen() const;
    void schliessen();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void menuesAnlegen();
    void menueTexteSetzen();
    void letzteDateienZeigen();
    void aktiviert();
    QAction* neueAktion(QMenu* m, const QString& name, std::function<void()> f, bool nurOhneLesevorgang);

    int slot_;
    QMenu *mnuDatei_ = nullptr, *mnuLogger_ = nullptr, *mnuDiagramm_ = nullptr, *mnuFunktion_ = nullptr,
          *mnuKonfiguration_ = nullptr,
          *mnuAnsicht_ = nullptr;
    QList<QAction*> hilfe_;   // Help and About on the menu bar
    QList<QAction*> letzteDateien_;
    QHash<QString, QAction*> aktionen_;
    bool aktivierungVerbunden_ = false;
    QPointer<QDialog> statistik_;
};

// The diagram window in a slot, or nullptr.
frm_Diagramm* DiagrammInSlot(int slot);

// The print command of a diagram window; the printing module fills it. Empty: printing does nothing.
std::function<void(frm_Diagramm&)>& DiagrammDruckHaken();

} // namespace kv
