#pragma once

#include <string>
#include <string_view>

// The numbers of the state text, written and read the same way whatever the
// process locale: the point is always ".".

// A float widened to double, as "%.9g" writes it (0.5, 1, 0.699999988,
// 9.99999975e-06); nine digits bring every float back bit for bit.
std::string formatStateNumber(double value);

// The longest decimal number at the start of the text, leading white space
// skipped, an optional sign, "inf" and "nan" accepted as "%.9g" writes them;
// 0 when the text does not begin with a number. Out-of-range magnitudes give
// an infinity or zero of the right sign.
double readStateNumber(std::string_view text) noexcept;
