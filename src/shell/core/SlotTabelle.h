#pragma once
// Slot allocation of the child-window tables: slot 0 exists but is never used; a new window takes
// the first free slot from 1 upwards, or a new last slot when none is free. Slots are never removed.

#include <QList>

namespace kv {

class SlotTabelle {
public:
    SlotTabelle() { leeren(); }
    void leeren() { frei_ = {false}; }   // only slot 0
    int belegen();                       // returns the slot taken
    void freigeben(int slot);
    bool istFrei(int slot) const { return slot <= 0 || slot >= frei_.size() || frei_[slot]; }
    int letzterSlot() const { return int(frei_.size()) - 1; }
    bool einerBelegt() const;

private:
    QList<bool> frei_;
};

} // namespace kv
