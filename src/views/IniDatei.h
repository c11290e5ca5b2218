#pragma once
// A small INI text file as view files use it: "[Section]" and "key=value" lines, section and key
// names without regard to case, sections and keys kept in the order first written. Reading is
// strict about size, so a foreign or huge file cannot make us hold more than a view ever needs.

#include <QList>
#include <QString>
#include <optional>

namespace kv {

class IniDatei {
public:
    // Longest value read back (the format's readers keep 199 characters).
    static constexpr int kWertLaenge = 199;
    // Largest file we read: a view with every window and label is far below this.
    static constexpr qint64 kMaxBytes = 4 * 1024 * 1024;

    // Reads the file; false with a description when it cannot be read. A file too large or not
    // text at all reads as empty.
    bool laden(const QString& pfad, QString* fehler = nullptr);
    // Writes the whole file at once (the old one is replaced only when writing succeeded).
    bool speichern(const QString& pfad, QString* fehler = nullptr) const;

    // Replaces the key's value in place, or appends the key at the end of its section.
    // Line breaks in a value would start new lines in the file: they become blanks.
    void setzen(const QString& abschnitt, const QString& schluessel, const QString& wert);
    void setzen(const QString& abschnitt, const QString& schluessel, qint64 wert);

    std::optional<QString> wert(const QString& abschnitt, const QString& schluessel) const;
    bool hat(const QString& abschnitt, const QString& schluessel) const { return wert(abschnitt, schluessel).has_value(); }
    QString text(const QString& abschnitt, const QString& schluessel, const QString& vorgabe = {}) const;
    // The value's leading decimal integer ("12.7" gives 12); the default when missing or not numeric.
    int zahl(const QString& abschnitt, const QString& schluessel, int vorgabe) const;
    // Whether the value starts with a decimal integer.
    static std::optional<qint64> fuehrendeZahl(const QString& wert);

    // Every key of a section with its value, in file order.
    QList<std::pair<QString, QString>> eintraege(const QString& abschnitt) const;

    QString alsText() const;

private:
    struct Eintrag {
        QString schluessel, wert;
    };
    struct Abschnitt {
        QString name;
        QList<Eintrag> eintraege;
    };
    const Abschnitt* finden(const QString& name) const;
    QList<Abschnitt> abschnitte_;
};

} // namespace kv
