#pragma once
// The device side of a device window: runs the device procedures on the window's data and shows
// what they report on the window's device page, recordings list, data page and the progress window.

#include "device/Geraet.h"
#include "device/GeraeteAnzeige.h"
#include "loggerfenster/LoggerGeraet.h"

#include <QObject>

namespace kv {

class frm_Logger;

class GeraeteFenster : public QObject, public LoggerGeraet, public GeraeteAnzeige {
    Q_OBJECT
public:
    explicit GeraeteFenster(frm_Logger& f);
    ~GeraeteFenster() override;

    // The device side of a window, or nullptr (a file window, or one that is going away).
    static GeraeteFenster* fuer(const frm_Logger* f);

    Geraet& geraet() { return geraet_; }
    frm_Logger& fenster() { return f_; }

    // ---- LoggerGeraet ----
    bool Laden(frm_Logger& f) override;
    bool LeseEchtzeit() override { return geraet_.LeseEchtzeit(); }
    void ZeigeMesswerte() override { geraet_.ZeigeMesswerte(); }
    void AufzeichnungenAktualisieren() override;

    // Rewrites every row of the recordings list from the data (the window's texts clear it).
    void AufzeichnungslisteZeigen();

    // ---- GeraeteAnzeige ----
    QString Titel() const override;
    void Fortschritt(int prozent) override;
    void KennungZeigen() override;
    QString Name() const override;
    void NameZeigen(const QString& name) override;
    void ZustandZeigen(const QString& text) override;
    void InfoZeile(int zeile, const QString& text) override;
    void InfoZeilenzahl(int n) override;
    void LoggerinfoZeigen() override;
    int Batterie() const override;
    void BatterieZeigen(int prozent) override;
    void AufzeichnungenSeite(bool sichtbar) override;
    void UhrKnopf(bool sichtbar) override;
    void MesswertZeigen(int kanal, const QString& text) override;
    void StatusZeigen(int kanal, const QString& text, bool rot) override;
    void BatterieRot(bool rot) override;
    void MesswerteFertig() override;
    void HinweisKeineDaten(const QString& text) override;
    void Sanduhr(bool an) override;
    void AufzeichnungZeigen(int k) override;
    void AufzeichnungenFertig(bool geladen) override;
    void LesenBeginnen(const QString& titel) override;
    void LesenFortschritt(int prozent, const QString& rest) override;
    bool LesenAbgebrochen() override;
    void LesenAbbrechen() override;
    void EinstellungenNachladen() override;
    void LesenBeenden() override;
    void DatenVerworfen() override;
    void DatenGelesen(bool vorherDaten) override;
    void DatenBehalten() override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void steuerungVerbinden();
    void aufzeichnungDoppelklick(int zeile);
    void infoZeilenAnpassen();

    frm_Logger& f_;
    Geraet geraet_;
    int infoZeilen_ = 6;
    int sanduhr_ = 0;
    bool lesenSanduhr_ = false;
};

} // namespace kv
