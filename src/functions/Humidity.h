#pragma once
// Humidity formulas (Magnus formula over water, coefficients 17.62 and 243.12 °C, 6.112 hPa).
// Valid over water from -45 to 60 °C; outside that range the results are computed all the same but
// drift from the tables. docs/functions.md gives the formulas and their sources of error.

#include <optional>

namespace kv::functions {

// Saturation vapour pressure over water in hPa at temperature t in °C.
double saturationPressure(double t);
// Dew point in °C from relative humidity rh in % and temperature t in °C. Nothing when it cannot
// be computed (rh of 0 % or less, a temperature at or below the formula's pole of -243.12 °C).
std::optional<double> dewPoint(double rh, double t);
// Absolute humidity in g/m³ from relative humidity rh in % and temperature t in °C. Nothing for a
// negative humidity or a temperature at or below absolute zero.
std::optional<double> absoluteHumidity(double rh, double t);

} // namespace kv::functions
