#pragma once
// Sizes are kept in twips (1440 per inch) where they are stored or exchanged; the screen's logical
// DPI turns them into pixels. This is the one place that converts.

class QWidget;

namespace kv {

int TwipsZuPixelX(double twips);
int TwipsZuPixelY(double twips);
double PixelZuTwipsX(int pixel);
double PixelZuTwipsY(int pixel);

// Short forms for layout code that places controls by twips.
inline int tx(double twips) { return TwipsZuPixelX(twips); }
inline int ty(double twips) { return TwipsZuPixelY(twips); }

} // namespace kv
