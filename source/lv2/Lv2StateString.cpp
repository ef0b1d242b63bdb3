/*
 * Checks the shape of a state text without decoding it. It looks for a decimal count before the
 * first dot, no larger than an int can hold, followed by exactly as many alphabet characters as
 * the count needs at six bits each.
 */
#include "Lv2StateString.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

namespace
{
    // 64 characters, including '.', so the encoded part may itself contain dots. Only the first
    // dot separates the count.
    constexpr std::string_view alphabet { ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+" };

    // The decoder reads the count as an int.
    constexpr std::string_view::size_type maximumCountDigits = 10;
    // Ten digits can exceed this bound (9999999999), but they still fit a 64-bit count without
    // overflow, so the comparison below is enough.
    constexpr std::uint64_t maximumCount = static_cast<std::uint64_t> (std::numeric_limits<int>::max());
}

bool Lv2StateString::isWellFormed (const char* text, size_t size) noexcept
{
    if (text == nullptr)
        return false;

    // The text ends at the first zero byte within size, or at size.
    const std::string_view view (text, static_cast<size_t> (std::find (text, text + size, '\0') - text));
    const auto dot = view.find ('.');

    // A dot at position 0 means there are no count digits, and more than ten digits cannot be
    // bounded above.
    if (dot == std::string_view::npos || dot == 0 || dot > maximumCountDigits)
        return false;

    std::uint64_t count = 0;

    for (const auto digit : view.substr (0, dot))
    {
        if (digit < '0' || digit > '9')
            return false;

        count = count * 10 + static_cast<std::uint64_t> (digit - '0');
    }

    const auto encoded = view.substr (dot + 1);

    // Each byte is 8 bits and each character 6, rounded up. For example, a count of 3 needs (24 +
    // 5) / 6 = 4 characters, and "0." with nothing after it is accepted.
    return count <= maximumCount
        && encoded.size() == (count * 8 + 5) / 6
        && encoded.find_first_not_of (alphabet) == std::string_view::npos;
}
