#pragma once
// Message boxes and file dialogs go through replaceable responders, so that every flow can run
// headless in tests (scripted answers) and on the command line (answers on stderr).

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace kv {

// Button and icon codes, combined by addition.
enum MeldungsCode : int {
    MB_OK = 0, MB_OKCANCEL = 1, MB_YESNOCANCEL = 3, MB_YESNO = 4,
    MB_ICONCRITICAL = 16, MB_ICONQUESTION = 32, MB_ICONWARNING = 48, MB_ICONINFORMATION = 64,
    MB_DEFBUTTON2 = 256, MB_FOREGROUND = 65536,
};
// Answers: the button that closed the box.
enum MeldungsAntwort : int { ID_OK = 1, ID_CANCEL = 2, ID_YES = 6, ID_NO = 7 };

class MeldungsResponder {
public:
    virtual ~MeldungsResponder() = default;
    virtual int antworten(const QString& text, int knoepfe, const QString& titel) = 0;
};

// Installs the responder used by Meldung and returns the previous one.
std::shared_ptr<MeldungsResponder> SetzeMeldungsResponder(std::shared_ptr<MeldungsResponder> r);

// Shows a modal message; MeldungOffen is true for its duration. The title defaults to the product name.
int Meldung(const QString& text, int knoepfe = MB_OK, const QString& titel = QString());

// The answer a box gives when nobody can be asked: Cancel where offered, else No, else OK.
int StandardAntwort(int knoepfe);

// Common file dialogs. Filters use the string table's form "desc (*.x)|*.x|desc2|*.*".
class DateiDialogResponder {
public:
    virtual ~DateiDialogResponder() = default;
    // Empty list when cancelled.
    virtual QStringList oeffnen(const QString& titel, const QString& verzeichnis, const QString& filter,
                                bool mehrere) = 0;
    // Empty text when cancelled.
    virtual QString speichern(const QString& titel, const QString& vorschlag, const QString& filter) = 0;
};
std::shared_ptr<DateiDialogResponder> SetzeDateiDialogResponder(std::shared_ptr<DateiDialogResponder> r);
QStringList DateiOeffnenDialog(const QString& titel, const QString& verzeichnis, const QString& filter,
                               bool mehrere = false);
QString DateiSpeichernDialog(const QString& titel, const QString& vorschlag, const QString& filter);

// Turns "desc (*.x)|*.x|all (*.*)|*.*" into Qt's ";;"-separated filter list.
QString QtFilterAusTextFilter(const QString& filter);

} // namespace kv
