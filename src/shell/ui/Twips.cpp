/*
 * Converts twips to pixels and back using the primary screen's logical DPI, or 96 if there is no
 * screen. At 96 DPI, 1440 twips give 96 pixels and 15 twips give 1 pixel; pixel results are
 * rounded to the nearest whole number.
 */
#include "shell/ui/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace kv {
namespace {
double dpiX() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInchX() : 96.0;
}
double dpiY() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInchY() : 96.0;
}
} // namespace

int TwipsZuPixelX(double twips) { return int(std::lround(twips * dpiX() / 1440.0)); }
int TwipsZuPixelY(double twips) { return int(std::lround(twips * dpiY() / 1440.0)); }
double PixelZuTwipsX(int pixel) { return pixel * 1440.0 / dpiX(); }
double PixelZuTwipsY(int pixel) { return pixel * 1440.0 / dpiY(); }

} // namespace kv
