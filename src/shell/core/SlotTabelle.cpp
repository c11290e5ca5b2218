/*
 * Keeps one free flag per slot; slot 0 is never handed out, never freed and never counted as
 * taken.
 */
#include "shell/core/SlotTabelle.h"

namespace kv {

int SlotTabelle::belegen() {
    for (int i = 1; i < frei_.size(); ++i) {
        if (frei_[i]) {
            frei_[i] = false;
            return i;
        }
    }
    frei_.append(false);   // a freshly grown slot counts as taken
    return int(frei_.size()) - 1;
}

void SlotTabelle::freigeben(int slot) {
    // Slot 0 and numbers outside the table are ignored.
    if (slot > 0 && slot < frei_.size()) frei_[slot] = true;
}

bool SlotTabelle::einerBelegt() const {
    for (int i = 1; i < frei_.size(); ++i)
        if (!frei_[i]) return true;
    return false;
}

} // namespace kv
