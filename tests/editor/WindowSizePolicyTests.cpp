/*
 * Pins `WindowSizePolicy`'s functions against a default `ProductConfig` on work areas anchored at
 * the origin. It covers the scaled window size for a work area and factor, the resize limits, the
 * limiting of stored sizes, and the smallest size that is stored.
 */
#include "editor/WindowSizePolicy.h"

#include <gtest/gtest.h>

namespace
{
    const ProductConfig config;

    juce::Rectangle<int> workArea (int width, int height) { return { 0, 0, width, height }; }
}

TEST (WindowSizePolicy, ScaledSizesForCommonWorkAreas)
{
    struct Case { int workWidth, workHeight; float factor; int width, height; };
    // At 1920 by 1040 a factor of 1 gives 914 by 749, and 0.5 gives 457 by 374.5, rounded to 375.
    // At 1.5 the height would be 1124, over 1040, so the height becomes 1040 and the width 1040 ×
    // 914 / 749 ≈ 1269.
    const Case cases[] {
        { 1920, 1040, 0.5f, 457, 375 },
        { 1920, 1040, 0.75f, 686, 562 },
        { 1920, 1040, 1.0f, 914, 749 },
        { 1920, 1040, 1.25f, 1143, 936 },
        { 1920, 1040, 1.5f, 1269, 1040 },   // fitted to the work area's height
        { 1920, 1080, 1.0f, 949, 778 },
        { 1366, 728, 1.0f, 639, 524 },
        { 1366, 728, 0.5f, 320, 262 },      // below the resize limits, yet the size asked for
        { 2560, 1400, 1.25f, 1538, 1260 },  // wider than the maximum width: the factor comes last
        { 1280, 1400, 1.5f, 1280, 1049 },   // too wide: fitted to the work area's width
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.workWidth) + "x" + juce::String (c.workHeight) + " at " + juce::String (c.factor));
        const auto size = WindowSizePolicy::computeScaledWindowSize (config, workArea (c.workWidth, c.workHeight), c.factor);
        EXPECT_EQ (c.width, size.getWidth());
        EXPECT_EQ (c.height, size.getHeight());
    }
}

TEST (WindowSizePolicy, NeverBelowOnePixelOnADegenerateWorkArea)
{
    // Zero-sized and sliver-shaped work areas must still give at least one pixel each way.
    for (const auto area : { workArea (0, 0), workArea (1, 1), workArea (300, 2), workArea (2, 300) })
    {
        const auto size = WindowSizePolicy::computeScaledWindowSize (config, area, 1.0f);
        EXPECT_GE (size.getWidth(), 1);
        EXPECT_GE (size.getHeight(), 1);
    }
}

TEST (WindowSizePolicy, LimitsFollowTheWorkAreaWidth)
{
    const auto wide = WindowSizePolicy::computeLimits (config, workArea (1920, 1040));
    // The limits keep the base aspect ratio: 400 / (914 / 749) ≈ 327.8, rounded to 328, and 1500
    // gives 1230.
    EXPECT_EQ (400, wide.minimumWidth);
    EXPECT_EQ (328, wide.minimumHeight);
    EXPECT_EQ (1500, wide.maximumWidth);
    EXPECT_EQ (1230, wide.maximumHeight);

    // A work area narrower than the minimum width pulls both widths down to it.
    const auto narrow = WindowSizePolicy::computeLimits (config, workArea (350, 700));
    EXPECT_EQ (350, narrow.minimumWidth);
    EXPECT_EQ (350, narrow.maximumWidth);
    // The 350-pixel width gives 350 × 749 / 914 ≈ 286.8, rounded to 287, for both heights.
    EXPECT_EQ (287, narrow.minimumHeight);
    EXPECT_EQ (287, narrow.maximumHeight);
}

TEST (WindowSizePolicy, StoredSizesAreLimitedSideBySide)
{
    const auto limits = WindowSizePolicy::computeLimits (config, workArea (1920, 1040));

    struct Case { float width, height; int expectedWidth, expectedHeight; };
    // Width and height are limited separately, and fractions are rounded, so 749.5 becomes 750.
    // NaN and infinity both end at the minimums. A huge finite value ends at the maximum, a hugely
    // negative one at the minimum.
    const Case cases[] {
        { 3000.0f, 3000.0f, 1500, 1230 },
        { 1538.0f, 1260.0f, 1500, 1230 },
        { 320.0f, 262.0f, 400, 328 },
        { 1000.0f, 500.0f, 1000, 500 },   // kept off the aspect ratio
        { 914.4f, 749.5f, 914, 750 },
        { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 400, 328 },
        { 1.0e30f, -1.0e30f, 1500, 328 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        EXPECT_EQ (juce::Rectangle<int> (c.expectedWidth, c.expectedHeight),
                   WindowSizePolicy::limitStoredSize (limits, c.width, c.height));
    }
}

TEST (WindowSizePolicy, OnlySizesOfAtLeast400By328AreStored)
{
    // Both minimums are inclusive: one pixel less on either side is refused.
    EXPECT_TRUE (WindowSizePolicy::isLargeEnoughToStore (config, 400, 328));
    EXPECT_FALSE (WindowSizePolicy::isLargeEnoughToStore (config, 399, 328));
    EXPECT_FALSE (WindowSizePolicy::isLargeEnoughToStore (config, 400, 327));
    EXPECT_TRUE (WindowSizePolicy::isLargeEnoughToStore (config, 3000, 3000));
}
