#pragma once
// The simulator's clock in local standard time (no daylight saving), as loggers keep it. It either
// follows the PC's clock (for people) or is simulated: it stands still until a test moves it, so
// days of recording pass in microseconds and every record time is known exactly.

namespace sim {

constexpr double kSekundenProTag = 86400.0;

class Uhr {
public:
    // Seconds since 30.12.1899 00:00 in local standard time, from the PC's clock.
    static double echtSekunden();

    bool simuliert() const { return simuliert_; }
    void simulieren(double startSekunden) {
        simuliert_ = true;
        sek_ = startSekunden;
    }
    void echt() { simuliert_ = false; }
    double sekunden() const { return simuliert_ ? sek_ : echtSekunden(); }
    double serial() const { return sekunden() / kSekundenProTag; }
    // Only a simulated clock can be moved; the real one ignores it.
    void vorstellen(double sekunden) {
        if (simuliert_) sek_ += sekunden;
    }
    void setzen(double sekunden) {
        if (simuliert_) sek_ = sekunden;
    }

private:
    bool simuliert_ = false;
    double sek_ = 0;
};

} // namespace sim
