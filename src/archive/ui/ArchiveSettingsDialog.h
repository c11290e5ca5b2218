#pragma once
// Chooses the archive: a SQLite file on this PC or a PostgreSQL server. The address goes to the
// program settings, a typed password to the credential store, never to the settings.

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace kv::archive {

class ArchiveSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ArchiveSettingsDialog(QWidget* parent = nullptr);

    // The address the controls describe (empty when incomplete).
    QString url() const;
    // Read after the dialog closed: the address was stored.
    bool Bestaetigt = false;

    QRadioButton* opt_SQLite() const { return sqlite_; }
    QRadioButton* opt_PostgreSQL() const { return postgres_; }
    QLineEdit* txb_Datei() const { return datei_; }
    QLineEdit* txb_Server() const { return host_; }
    QSpinBox* txb_Port() const { return port_; }
    QLineEdit* txb_Datenbank() const { return datenbank_; }
    QLineEdit* txb_Benutzer() const { return benutzer_; }
    QLineEdit* txb_Passwort() const { return passwort_; }
    // TLS: item 0 is the program's default, then libpq's modes (tlsModes()).
    QComboBox* cmb_TLS() const { return tls_; }

    // Test: opens the archive with what is typed and reports loggers and records (or the error).
    void testen();
    void ok();

private:
    void zeigen(const QString& url);
    void artGewechselt();
    bool passwortSpeichern(const QString& url);
    // The typed address, checked (a message when it is no archive address) and its password kept;
    // empty when the dialog cannot go on.
    QString gepruefteAdresse();

    QRadioButton* sqlite_;
    QRadioButton* postgres_;
    QLineEdit* datei_;
    QLineEdit* host_;
    QSpinBox* port_;
    QLineEdit* datenbank_;
    QLineEdit* benutzer_;
    QLineEdit* passwort_;
    QComboBox* tls_;
    QString sslrootcert_; // kept from the stored address; the dialog has no field for it
    QList<QWidget*> dateiTeile_, serverTeile_;
};

} // namespace kv::archive
