#pragma once
// Scripted responders for headless tests: message boxes and file dialogs answer from queues and
// every call is recorded, so a test can check what a person would have been shown.

#include "shell/core/Meldung.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <memory>

struct AufgezeichneteMeldung {
    QString text;
    int knoepfe = 0;
    QString titel;
};

class SkriptMeldungen : public kv::MeldungsResponder {
public:
    QList<AufgezeichneteMeldung> gezeigt;
    QQueue<int> antwortQueue;  // answers in order; when empty the safe default is given
    int antworten(const QString& text, int knoepfe, const QString& titel) override {
        gezeigt.append({text, knoepfe, titel});
        return antwortQueue.isEmpty() ? kv::StandardAntwort(knoepfe) : antwortQueue.dequeue();
    }
    // Installs a fresh recorder for the lifetime of the returned pointer's owner test.
    static std::shared_ptr<SkriptMeldungen> installieren() {
        auto s = std::make_shared<SkriptMeldungen>();
        kv::SetzeMeldungsResponder(s);
        return s;
    }
};

class SkriptDateiDialoge : public kv::DateiDialogResponder {
public:
    struct Aufruf {
        bool speichern = false;
        QString titel, verzeichnisOderVorschlag, filter;
    };
    QList<Aufruf> aufrufe;
    QQueue<QStringList> oeffnenAntworten;
    QQueue<QString> speichernAntworten;
    QStringList oeffnen(const QString& titel, const QString& verzeichnis, const QString& filter, bool) override {
        aufrufe.append({false, titel, verzeichnis, filter});
        return oeffnenAntworten.isEmpty() ? QStringList{} : oeffnenAntworten.dequeue();
    }
    QString speichern(const QString& titel, const QString& vorschlag, const QString& filter) override {
        aufrufe.append({true, titel, vorschlag, filter});
        return speichernAntworten.isEmpty() ? QString{} : speichernAntworten.dequeue();
    }
    static std::shared_ptr<SkriptDateiDialoge> installieren() {
        auto s = std::make_shared<SkriptDateiDialoge>();
        kv::SetzeDateiDialogResponder(s);
        return s;
    }
};
