#pragma once

#include <string>

// A parameter value as the host shows it: two decimals, rounded half away
// from zero on the exact value of the float, at least one digit before the
// point, "-" for a negative value, no unit. The same in every process locale.
std::string formatTwoDecimals(float value);
