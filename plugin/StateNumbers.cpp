/*
 * Converts numbers to text and back without consulting the process locale, so a state saved under
 * one locale loads under another. Reading reports no errors: text without a number gives zero, too
 * large a number infinity and too small a one zero, so a caller cannot tell unreadable text from a
 * stored zero.
 */
#include "plugin/StateNumbers.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>

std::string formatStateNumber(double value)
{
    // Nine significant digits are enough to restore any float exactly; 0.1f is written as
    // 0.100000001. The longest results, such as -1.23456789e-308, take 16 characters, so the
    // buffer cannot run out.
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, 9);
    return {buffer.data(), result.ptr};
}

namespace
{
bool isDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

bool isSpace(char c) noexcept
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// from_chars leaves the value alone when the magnitude is out of range; the
// decimal exponent of the first significant digit tells overflow from
// underflow.
bool overflows(std::string_view unsignedNumber) noexcept
{
    // Counts integer digits from the first nonzero one, or minus the zeros between the point and
    // that digit, then adds the exponent. "123.4" gives 3, "0.05" gives -1, and "0.001e400" gives
    // -2 + 400 = 398.
    std::size_t i = 0;
    std::int64_t magnitude = 0;
    bool significant = false;

    for (; i < unsignedNumber.size() && isDigit(unsignedNumber[i]); ++i)
        if (significant || unsignedNumber[i] != '0')
        {
            significant = true;
            ++magnitude;
        }

    if (i < unsignedNumber.size() && unsignedNumber[i] == '.')
        for (++i; i < unsignedNumber.size() && isDigit(unsignedNumber[i]); ++i)
            if (!significant)
            {
                if (unsignedNumber[i] != '0')
                    significant = true;
                else
                    --magnitude;
            }

    if (i < unsignedNumber.size() && (unsignedNumber[i] == 'e' || unsignedNumber[i] == 'E'))
    {
        ++i;
        bool negative = false;
        if (i < unsignedNumber.size() && (unsignedNumber[i] == '+' || unsignedNumber[i] == '-'))
            negative = unsignedNumber[i++] == '-';

        // Digits past this limit are skipped, which keeps the exponent below about 1.1e13, so a
        // very long run of digits cannot overflow the integer.
        constexpr std::int64_t saturation = std::int64_t{1} << 40;
        std::int64_t exponent = 0;
        for (; i < unsignedNumber.size() && isDigit(unsignedNumber[i]); ++i)
            if (exponent < saturation)
                exponent = exponent * 10 + (unsignedNumber[i] - '0');

        magnitude += negative ? -exponent : exponent;
    }

    // The sign is enough, since the function is called only for numbers outside double's range,
    // where the count is far from zero either way.
    return magnitude > 0;
}
} // namespace

double readStateNumber(std::string_view text) noexcept
{
    std::size_t start = 0;
    while (start < text.size() && isSpace(text[start]))
        ++start;

    bool negative = false;
    if (start < text.size() && (text[start] == '+' || text[start] == '-'))
        negative = text[start++] == '-';

    // from_chars takes no sign of its own here, so "+-1" and "--1" stay
    // invalid as they are for strtod.
    const auto unsignedNumber = text.substr(start);
    if (unsignedNumber.empty() || unsignedNumber.front() == '-' || unsignedNumber.front() == '+')
        return 0.0;

    double magnitude = 0.0;
    // Parsing stops at the first character that does not fit, so "0.5abc" reads as 0.5.
    const auto result =
        std::from_chars(unsignedNumber.data(), unsignedNumber.data() + unsignedNumber.size(),
                        magnitude, std::chars_format::general);

    if (result.ec == std::errc::invalid_argument)
        return 0.0;

    // Only the part from_chars matched is examined, so trailing text has no influence on the
    // choice.
    if (result.ec == std::errc::result_out_of_range)
        magnitude = overflows(unsignedNumber.substr(
                        0, static_cast<std::size_t>(result.ptr - unsignedNumber.data())))
                        ? std::numeric_limits<double>::infinity()
                        : 0.0;

    // The sign goes on last and so also reaches the special results: "-1e999" gives minus infinity
    // and "-0" negative zero.
    return negative ? -magnitude : magnitude;
}
