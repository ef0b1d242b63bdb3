/*
 * Turns a ProductConfig and a display work area into window sizes: the opening size for a
 * display-size factor, the resize limits, a stored size brought within those limits, and the test
 * for whether a size is worth storing. Each of them floors the aspect ratio at 0.1 and derives
 * heights from widths by dividing by it. The maximum width is capped by the work area and the
 * minimum width by that maximum, so the limits never cross. Every computed length is at least 1.
 */
#include "WindowSizePolicy.h"

#include <cmath>

namespace
{
    /** Nearest integer, halves away from zero. */
    int roundHalfAway (double value) { return static_cast<int> (std::round (value)); }

    // Floored so that a zero or negative ratio in the config cannot cause a division by zero or a
    // sign flip when heights are derived.
    double aspectRatioOf (const ProductConfig& config) { return juce::jmax (config.aspectRatio, 0.1f); }

    /** A stored length within [low, high]; one that is not a number at all (a damaged
        state chunk) takes the low end rather than an undefined conversion. */
    int limitLength (float stored, int low, int high)
    {
        if (! std::isfinite (stored))
            return low;

        // Clamped in double before the integer conversion, so a huge stored value is brought into
        // range first.
        return roundHalfAway (juce::jlimit (static_cast<double> (low), static_cast<double> (high), static_cast<double> (stored)));
    }

    int maximumWidthOn (const ProductConfig& config, juce::Rectangle<int> workArea)
    {
        // For example, a 1600-wide work area and a maximumWidth of 2400 give 1600; a zero-width
        // work area still gives 1.
        return juce::jmax (1, juce::jmin (workArea.getWidth(), roundHalfAway (config.maximumWidth)));
    }

    int minimumWidthWithin (const ProductConfig& config, int maximumWidth)
    {
        // Capped by the maximum, so on a narrow display the minimum shrinks with it and the later
        // jlimit calls never get a low bound above the high one.
        return juce::jmax (1, juce::jmin (roundHalfAway (config.minimumWidth), maximumWidth));
    }
}

juce::Rectangle<int> WindowSizePolicy::computeScaledWindowSize (const ProductConfig& config, juce::Rectangle<int> workArea,
                                                                float sizeFactor)
{
    const auto ratio = aspectRatioOf (config);
    const auto workWidth = workArea.getWidth();
    const auto workHeight = workArea.getHeight();
    const auto maxWidth = maximumWidthOn (config, workArea);
    const auto minWidth = minimumWidthWithin (config, maxWidth);

    // For example, a 1920 x 1040 work area, a screenHeightFraction of 0.5 and a ratio of 1.6 give
    // round (1040 * 0.5 * 1.6) = 832 px wide; the line after gives 520 high.
    const auto heightShareWidth = static_cast<int> (std::round (static_cast<float> (workHeight) * config.screenHeightFraction
                                                                * static_cast<float> (ratio)));
    const auto baseWidth = juce::jlimit (minWidth, maxWidth, heightShareWidth);
    const auto baseHeight = juce::jmax (1, roundHalfAway (baseWidth / ratio));

    const auto width = juce::jmax (1, roundHalfAway (baseWidth * static_cast<double> (sizeFactor)));
    const auto height = juce::jmax (1, roundHalfAway (baseHeight * static_cast<double> (sizeFactor)));

    if (width <= workWidth && height <= workHeight)
        return { width, height };

    // Continuing with a factor of 2.5, 2080 x 1300 does not fit: shrink = min (1040/1300,
    // 1920/2080, 1) = 0.8, which gives 1664 wide and 1040 high.
    const auto shrink = juce::jmin (static_cast<double> (workHeight) / height, static_cast<double> (workWidth) / width, 1.0);
    auto fittedWidth = juce::jlimit (minWidth, maxWidth, juce::jmax (1, roundHalfAway (width * shrink)));
    auto fittedHeight = juce::jmax (1, roundHalfAway (fittedWidth / ratio));

    // Rounding, or the minimum width, can still leave the height taller than the work area. The
    // height then takes the whole work area, and the width follows it at the ratio, capped by the
    // maximum width.
    if (fittedHeight > workHeight)
    {
        fittedHeight = juce::jmax (1, workHeight);
        fittedWidth = juce::jmax (1, juce::jmin (maxWidth, roundHalfAway (workHeight * ratio)));
    }

    return { fittedWidth, fittedHeight };
}

WindowSizePolicy::Limits WindowSizePolicy::computeLimits (const ProductConfig& config, juce::Rectangle<int> workArea)
{
    const auto ratio = aspectRatioOf (config);
    const auto maxWidth = maximumWidthOn (config, workArea);
    const auto minWidth = minimumWidthWithin (config, maxWidth);
    // Heights come from the widths at the ratio; maxHeight is floored at minHeight so that
    // rounding cannot invert the pair.
    const auto minHeight = juce::jmax (1, roundHalfAway (minWidth / ratio));
    const auto maxHeight = juce::jmax (minHeight, roundHalfAway (maxWidth / ratio));
    return { minWidth, minHeight, maxWidth, maxHeight };
}

juce::Rectangle<int> WindowSizePolicy::limitStoredSize (const Limits& limits, float storedWidth, float storedHeight)
{
    // Each side is clamped on its own, so a stored size that is off the aspect ratio stays off it.
    return { limitLength (storedWidth, limits.minimumWidth, limits.maximumWidth),
             limitLength (storedHeight, limits.minimumHeight, limits.maximumHeight) };
}

bool WindowSizePolicy::isLargeEnoughToStore (const ProductConfig& config, int width, int height)
{
    // Measured against the configured minimum rather than one capped by the work area, so a size
    // below that minimum is not stored even on a small display.
    const auto minWidth = roundHalfAway (config.minimumWidth);
    return width >= minWidth && height >= juce::jmax (1, roundHalfAway (minWidth / aspectRatioOf (config)));
}
