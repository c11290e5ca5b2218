#pragma once
// The shortest wall time of several runs of a piece of work: the run least disturbed by the rest of
// the machine, which is what a benchmark compares.

#include <QElapsedTimer>
#include <algorithm>
#include <functional>

inline double besteZeit(const std::function<void()>& f, int laeufe) {
    double beste = 1e30;
    for (int i = 0; i < laeufe; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        beste = std::min(beste, t.nsecsElapsed() / 1e9);
    }
    return beste;
}
