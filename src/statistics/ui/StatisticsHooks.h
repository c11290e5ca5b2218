#pragma once
// What the statistics need from the diagrams without depending on them: the visible time range
// of each diagram that shows a logger window's series, and a notice when such a range changes.

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

namespace kv {

struct DiagramRange {
    int slot = 0;      // the diagram window's slot
    QString caption;   // its title
    double from = 0, to = 0;   // visible time range (logger time)
};

struct StatisticsHooks {
    // The diagrams that show at least one series of the logger window in this slot.
    std::function<QList<DiagramRange>(int loggerSlot)> diagramsShowing;
};
StatisticsHooks& statisticsHooks();

// Diagrams announce here that what they show changed (zoom, pan, series added or removed).
class StatisticsEvents : public QObject {
    Q_OBJECT
public:
    static StatisticsEvents& instance();
signals:
    void diagramsChanged();
};

} // namespace kv
