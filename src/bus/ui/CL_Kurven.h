#pragma once
// A tick list of series grouped by source (a logger window): the source line carries the
// caption and a tick for all its series at once, each series line its own tick. Sources and
// series count from 1; a new series is unticked.

#include <QStringList>
#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

namespace kv {

class CL_Kurven : public QWidget {
    Q_OBJECT
public:
    explicit CL_Kurven(QWidget* parent = nullptr);

    // Empties the list and sets the language and the column headers.
    void Initialisieren(int sprachBasis, const QString& text1, const QString& text2);
    // `anzahl` series are taken from `reihen` (fewer when the list is shorter).
    void QuelleHinzufuegen(const QString& text, int anzahl, const QStringList& reihen);
    int Quellen() const;
    QString QuellenName(int k) const;
    int ReihenAnzahl(int k) const;
    QString ReihenName(int k, int j) const;
    // Out-of-range indices read as unticked and ignore writes.
    bool Markiert(int k, int j) const;
    void setMarkiert(int k, int j, bool b);
    QString VersionsText() const;

signals:
    // A person changed a tick (programmatic writes stay silent).
    void MarkierungGeaendert();

private:
    QTreeWidgetItem* reihe(int k, int j) const;
    void geaendert(QTreeWidgetItem* z, int spalte);
    QTreeWidget* baum_;
    int basis_;
    bool programm_ = false;
};

} // namespace kv
