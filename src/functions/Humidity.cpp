#include "functions/Humidity.h"

#include <cmath>

namespace kv::functions {

namespace {
constexpr double kA = 17.62;
constexpr double kB = 243.12;   // °C
constexpr double kE0 = 6.112;   // hPa
constexpr double kKelvin = 273.15;
constexpr double kAh = 216.7;   // g K / (m³ hPa): water's molar mass over the gas constant, x 100
} // namespace

double saturationPressure(double t) {
    return kE0 * std::exp(kA * t / (kB + t));
}

std::optional<double> dewPoint(double rh, double t) {
    if (!(rh > 0) || !(t > -kB) || !std::isfinite(rh) || !std::isfinite(t)) return std::nullopt;
    // ln(e / e0) with e = rh/100 x es(t), without computing es first.
    const double g = std::log(rh / 100.0) + kA * t / (kB + t);
    if (!(g < kA)) return std::nullopt;
    return kB * g / (kA - g);
}

std::optional<double> absoluteHumidity(double rh, double t) {
    if (!(rh >= 0) || !(t > -kKelvin) || !(t > -kB) || !std::isfinite(rh) || !std::isfinite(t)) return std::nullopt;
    const double e = rh / 100.0 * saturationPressure(t);
    return kAh * e / (kKelvin + t);
}

} // namespace kv::functions
