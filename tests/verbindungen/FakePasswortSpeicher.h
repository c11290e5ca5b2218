/*
 * Keeps passwords in a map keyed by kv::PasswortSchluessel of the name, so hat() and von() see
 * exactly what speichern() stored. With vorhanden false, lesen, speichern and loeschen return
 * NichtVerfuegbar; schreibenScheitert makes only speichern fail. installieren() registers a fresh
 * store and returns it so the test can set the flags.
 */
#pragma once
// In-memory password store for tests: can play "no store on this machine" and "store refuses".

#include "bus/verbindungen/PasswortSpeicher.h"

#include <QMap>

class FakePasswortSpeicher : public kv::PasswortSpeicher {
public:
    QMap<QString, QString> eintraege; // by key (kv::PasswortSchluessel)
    bool vorhanden = true;
    bool schreibenScheitert = false;

    bool verfuegbar() override { return vorhanden; }
    Status lesen(const QString& name, QString& pw) override {
        // Cleared first so a caller finds no stale text on any failure status.
        pw.clear();
        if (!vorhanden) return Status::NichtVerfuegbar;
        const auto it = eintraege.constFind(kv::PasswortSchluessel(name));
        if (it == eintraege.constEnd()) return Status::NichtGefunden;
        pw = *it;
        return Status::Ok;
    }
    Status speichern(const QString& name, const QString& pw) override {
        if (!vorhanden) return Status::NichtVerfuegbar;
        if (schreibenScheitert) return Status::Fehler;
        eintraege[kv::PasswortSchluessel(name)] = pw;
        return Status::Ok;
    }
    Status loeschen(const QString& name) override {
        if (!vorhanden) return Status::NichtVerfuegbar;
        // Ok even when the name had no entry.
        eintraege.remove(kv::PasswortSchluessel(name));
        return Status::Ok;
    }
    bool hat(const QString& name) const { return eintraege.contains(kv::PasswortSchluessel(name)); }
    QString von(const QString& name) const { return eintraege.value(kv::PasswortSchluessel(name)); }

    static std::shared_ptr<FakePasswortSpeicher> installieren() {
        auto f = std::make_shared<FakePasswortSpeicher>();
        kv::SetzePasswortSpeicher(f);
        return f;
    }
};
