#pragma once
// A tick list of loggers: one line per logger with its caption and, in the second column, the
// labels of all its channels. Lines count from 1. A new line is ticked; callers untick.

#include <QStringList>
#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

namespace kv {

class CL_Logger : public QWidget {
    Q_OBJECT
public:
    explicit CL_Logger(QWidget* parent = nullptr);

    void Ueberschriften(const QString& text1, const QString& text2);
    void Leeren();
    // `anzahl` labels are taken from `bezeichner` (fewer when the list is shorter).
    void Hinzufuegen(const QString& text, int anzahl, const QStringList& bezeichner);
    int Anzahl() const;
    QString Text(int i) const;
    QStringList Bezeichner(int i) const;
    // Out-of-range lines read as unticked and ignore writes.
    bool Markiert(int i) const;
    void setMarkiert(int i, bool b);

signals:
    // A person changed a tick (programmatic writes stay silent).
    void MarkierungGeaendert();

private:
    void geaendert(QTreeWidgetItem* z, int spalte);
    QTreeWidget* baum_;
    bool programm_ = false;
};

} // namespace kv
