#include "shell/core/Meldung.h"

#include "shell/core/Globales.h"

#include <QtDebug>

namespace kv {
namespace {

// Without an installed responder (a library used on its own) a message is written to the debug
// channel and answered with the safe choice.
class ProtokollResponder : public MeldungsResponder {
public:
    int antworten(const QString& text, int knoepfe, const QString& titel) override {
        qWarning().noquote() << titel << ":" << text;
        return StandardAntwort(knoepfe);
    }
};

class KeinDateiDialog : public DateiDialogResponder {
public:
    QStringList oeffnen(const QString&, const QString&, const QString&, bool) override { return {}; }
    QString speichern(const QString&, const QString&, const QString&) override { return {}; }
};

std::shared_ptr<MeldungsResponder>& meldungsResponder() {
    static std::shared_ptr<MeldungsResponder> r = std::make_shared<ProtokollResponder>();
    return r;
}
std::shared_ptr<DateiDialogResponder>& dateiResponder() {
    static std::shared_ptr<DateiDialogResponder> r = std::make_shared<KeinDateiDialog>();
    return r;
}

} // namespace

std::shared_ptr<MeldungsResponder> SetzeMeldungsResponder(std::shared_ptr<MeldungsResponder> r) {
    auto alt = meldungsResponder();
    meldungsResponder() = r ? std::move(r) : std::make_shared<ProtokollResponder>();
    return alt;
}

int StandardAntwort(int knoepfe) {
    switch (knoepfe & 7) {
    case MB_OKCANCEL: case MB_YESNOCANCEL: return ID_CANCEL;
    case MB_YESNO: return ID_NO;
    default: return ID_OK;
    }
}

int Meldung(const QString& text, int knoepfe, const QString& titel) {
    // Hold the responder while it runs: it may replace itself.
    auto r = meldungsResponder();
    const bool warOffen = G.MeldungOffen;
    G.MeldungOffen = true;
    const int antwort = r->antworten(text, knoepfe, titel.isEmpty() ? G.ProgrammKennung : titel);
    G.MeldungOffen = warOffen;
    // An answer is the user at work: the idle time of a dial-up line starts again from here.
    AktivitaetMerken();
    return antwort;
}

std::shared_ptr<DateiDialogResponder> SetzeDateiDialogResponder(std::shared_ptr<DateiDialogResponder> r) {
    auto alt = dateiResponder();
    dateiResponder() = r ? std::move(r) : std::make_shared<KeinDateiDialog>();
    return alt;
}

QStringList DateiOeffnenDialog(const QString& titel, const QString& verzeichnis, const QString& filter,
                               bool mehrere) {
    auto r = dateiResponder();
    return r->oeffnen(titel, verzeichnis, filter, mehrere);
}

QString DateiSpeichernDialog(const QString& titel, const QString& vorschlag, const QString& filter) {
    auto r = dateiResponder();
    return r->speichern(titel, vorschlag, filter);
}

QString QtFilterAusTextFilter(const QString& filter) {
    const QStringList teile = filter.split(u'|');
    QStringList out;
    // Qt reads the patterns inside the parentheses separated by blanks, not semicolons.
    for (int i = 0; i + 1 < teile.size(); i += 2) {
        QString beschreibung = teile[i];
        const int klammer = beschreibung.indexOf(u'(');
        if (klammer > 0) beschreibung = beschreibung.left(klammer).trimmed();
        QString muster = teile[i + 1];
        muster.replace(u';', u' ');
        out << beschreibung + QStringLiteral(" (") + muster + u')';
    }
    return out.join(QStringLiteral(";;"));
}

} // namespace kv
