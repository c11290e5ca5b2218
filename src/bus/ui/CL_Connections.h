#pragma once
// The list of configured connections. In configure mode (Bearbeitbar) a person adds, edits,
// renames and deletes connections; in connect mode the list is read-only and a double click or
// Enter chooses one. The list lives in the settings store (application "T_Connections"), the
// passwords of dial-up connections in the password store, never in the settings.

#include "bus/verbindungen/VerbindungsListe.h"

#include <QWidget>
#include <optional>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace kv {

class CL_Connections : public QWidget {
    Q_OBJECT
public:
    explicit CL_Connections(QWidget* parent = nullptr);

    void SpracheSetzen(int basis);
    void Ausfuehrung(bool) {} // kept for callers written against the old control; nothing to switch
    void setBearbeitbar(bool b);
    bool Bearbeitbar() const { return bearbeitbar_; }
    int Anzahl() const { return liste_.Anzahl(); }

    // The selected connection; an empty record when none is selected.
    Verbindung Gewaehlte() const;
    int GewaehlterIndex() const; // from 0, -1 when none
    QString Port() const { return Gewaehlte().Port; }
    int Umsetzer() const { return Gewaehlte().Umsetzer; }
    bool IstModem() const { return Gewaehlte().IstModem; }
    QString InitString() const { return Gewaehlte().InitString; }
    int Zusatzverzoegerung() const { return Gewaehlte().Zusatzverzoegerung; }
    QString Rufnummer() const { return Gewaehlte().Rufnummer; }
    QString Name() const { return Gewaehlte().Name; }
    bool AutomatischTrennen() const { return Gewaehlte().AutomatischTrennen; }
    int TrennMinuten() const { return Gewaehlte().TrennMinuten; }

    // Password of the selected connection: nothing when none is kept (or no store is available).
    // An empty text is a kept empty password.
    std::optional<QString> Passwort() const;
    // Keeps the password in the operating system's store; where there is none, or it refuses,
    // the person is told and false is returned.
    bool PasswortSetzen(const QString& passwort);
    // Forgets the selected connection's password.
    bool PasswortEntfernen();
    bool PasswortSpeicherVerfuegbar() const;

    // Selects by name (case does not matter); false when there is no such connection.
    bool Auswaehlen(const QString& name);
    QString VersionsText() const;

    // Re-reads the list from the settings store.
    void Laden();

    // Adds (index -1) or changes the connection at `index` (from 0). Bad input is explained to
    // the person and changes nothing; on success the signals follow and the entry is selected.
    bool Uebernehmen(int index, const Verbindung& v);
    // Deletes the connection at `index`; with `fragen` the person confirms first.
    bool Loeschen(int index, bool fragen = true);

public slots:
    // The configure-mode actions behind the buttons (they open the editor).
    void NeueVerbindung();
    void GewaehlteBearbeiten();
    void GewaehlteLoeschen();

signals:
    void Geloescht(const QString& name);
    void Umbenannt(const QString& alt, const QString& neu);
    void Geaendert();
    void Gewaehlt();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void fuellen(int auswahl);
    void spaltenAnpassen();
    void texteSetzen();
    void knoepfeAnpassen();
    void leerHinweisZeigen();
    void zeileAktiviert();
    void auswahlGeaendert();
    bool bearbeiten(int index);

    VerbindungsListe liste_;
    int basis_;
    bool bearbeitbar_ = false;
    bool fuelltGerade_ = false;
    QTreeWidget* baum_;
    QLabel* leer_;   // tells what to do first while the list is empty
    QPushButton* neu_;
    QPushButton* bearbeiten_;
    QPushButton* loeschen_;
};

} // namespace kv
