/*
 * Holds the one shared hook table and the one event object, each built on its first use.
 */
#include "statistics/ui/StatisticsHooks.h"

namespace kv {

StatisticsHooks& statisticsHooks() {
    static StatisticsHooks h;
    return h;
}

StatisticsEvents& StatisticsEvents::instance() {
    static StatisticsEvents e;
    return e;
}

} // namespace kv
