#include "plugin/ParameterText.h"

#include <array>
#include <charconv>
#include <cmath>

std::string formatTwoDecimals(float value)
{
    std::string text = std::signbit(value) ? "-" : "";

    if (std::isnan(value))
        return text + "nan";
    if (std::isinf(value))
        return text + "inf";

    // A float has 24 significant bits and 100 needs 7, so the product is
    // exact in a double and the rounding sees the float's exact value.
    const double hundredths = std::round(std::fabs(static_cast<double>(value)) * 100.0);

    // Every digit of the (integral) rounded value, exactly.
    std::array<char, 64> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), hundredths,
                                      std::chars_format::fixed, 0);
    std::string whole(digits.data(), result.ptr);

    if (whole.size() < 3)
        whole.insert(0, 3 - whole.size(), '0');

    text += whole.substr(0, whole.size() - 2);
    text += '.';
    text += whole.substr(whole.size() - 2);
    return text;
}
