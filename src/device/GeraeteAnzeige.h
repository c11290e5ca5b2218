#pragma once
// What the device procedures show while they work. The logger window fills the device page,
// the recordings list and the progress window through it; the command-line tool prints or ignores
// it; tests record it. Every entry has a silent default, so a caller fills in only what it shows.
//
// Messages to the user do not go through here: they use Meldung, whose responder the window, the
// tests and the command-line tool each install.

#include <QString>

namespace kv {

class GeraeteAnzeige {
public:
    virtual ~GeraeteAnzeige() = default;

    // The window caption, the first part of every message title.
    virtual QString Titel() const { return {}; }

    // ---- connecting ----
    virtual void Fortschritt(int /*prozent*/) {}
    // Identity, type, version and channel columns changed (lbl_ID, lbl_Type, lbl_Version, ...).
    virtual void KennungZeigen() {}
    virtual void NormsignalKnopf(bool /*sichtbar*/) {}
    // The window name label; empty when nothing is shown yet.
    virtual QString Name() const { return {}; }
    virtual void NameZeigen(const QString& /*name*/) {}

    // ---- state ----
    virtual void ZustandZeigen(const QString& /*text*/) {}
    // Column 1 of the logger information grid (row 0 clock, 1 cycle, 2 records, 3/4 first/last,
    // 5 memory, 6 recordings).
    virtual void InfoZeile(int /*zeile*/, const QString& /*text*/) {}
    // 6 rows, or 7 with the row of recordings.
    virtual void InfoZeilenzahl(int /*n*/) {}
    // Records, cycle, first and last from the data; the menus and toolbar follow.
    virtual void LoggerinfoZeigen() {}
    // The battery bar's value, -1 when there is none (the state read then always asks).
    virtual int Batterie() const { return -1; }
    virtual void BatterieZeigen(int /*prozent*/) {}
    virtual void AufzeichnungenSeite(bool /*sichtbar*/) {}

    // ---- live values and clock ----
    virtual void UhrKnopf(bool /*sichtbar*/) {}
    // Row 1 (value) and row 3 (status) of the measured-values grid, channel 1-based.
    virtual void MesswertZeigen(int /*kanal*/, const QString& /*text*/) {}
    virtual void StatusZeigen(int /*kanal*/, const QString& /*text*/, bool /*rot*/) {}
    virtual void BatterieRot(bool /*rot*/) {}
    virtual void MesswerteFertig() {}
    // The data page's hint while no data are held.
    virtual void HinweisKeineDaten(const QString& /*text*/) {}
    virtual void Sanduhr(bool /*an*/) {}

    // ---- recording directory ----
    // Row k + 1 of the recordings list from the per-recording lists of the data.
    virtual void AufzeichnungZeigen(int /*k*/) {}
    // The read ended: geladen false when nothing could be read.
    virtual void AufzeichnungenFertig(bool /*geladen*/) {}

    // ---- memory readout ----
    virtual void LesenBeginnen(const QString& /*titel*/) {}
    virtual void LesenFortschritt(int /*prozent*/, const QString& /*rest*/) {}
    // Lets pending window events run (the Cancel button); true once Cancel was pressed.
    virtual bool LesenAbgebrochen() { return false; }
    virtual void LesenAbbrechen() {}
    virtual void LesenBeenden() {}
    // The held data were dropped (table and legend hidden).
    virtual void DatenVerworfen() {}
    // Values were read: table, diagrams, comment template and the changed mark follow.
    virtual void DatenGelesen(bool /*vorherDaten*/) {}
    // A readout that ended early left the data held before in place: table and page show them again.
    virtual void DatenBehalten() {}
    // The settings and extended information of the logger, read before a readout when missing.
    virtual void EinstellungenNachladen() {}
};

} // namespace kv
