#pragma once
// The interactive responders: QMessageBox for Meldung, QFileDialog for the file dialogs.

#include "shell/core/Meldung.h"

namespace kv {

class MeldungsBoxResponder : public MeldungsResponder {
public:
    int antworten(const QString& text, int knoepfe, const QString& titel) override;
};

class DateiDialogBoxResponder : public DateiDialogResponder {
public:
    QStringList oeffnen(const QString& titel, const QString& verzeichnis, const QString& filter, bool mehrere) override;
    QString speichern(const QString& titel, const QString& vorschlag, const QString& filter) override;
};

// Installs both for the running program.
void InteraktiveResponderInstallieren();

} // namespace kv
