#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

/** One host-visible parameter: its ID, the name hosts show, whether it is a switch, its
    range, step and default, and for a knob whose travel is skewed the value at the middle
    of the travel (0 for a linear knob). */
struct ParameterSpec
{
    enum class Kind { toggle, continuous };

    const char* id;
    const char* name;
    Kind kind;
    float minimum, maximum, step, defaultValue;
    float centreValue;

    /** The skew of the range that puts centreValue at the middle of the travel; 1 when linear. */
    float skew() const noexcept
    {
        return centreValue == 0.0f ? 1.0f : std::log (0.5f) / std::log ((centreValue - minimum) / (maximum - minimum));
    }
};

/** Every parameter, declared once. The parameter layout, the engine's parameter reading, the
    panel and the render tool all take IDs, names, ranges and defaults from here. */
namespace Parameters
{
    using Kind = ParameterSpec::Kind;

    inline constexpr ParameterSpec power { "power", "Power", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f };
    inline constexpr ParameterSpec width { "width", "Width", Kind::continuous, 0.0f, 200.0f, 0.01f, 100.0f, 0.0f };
    inline constexpr ParameterSpec monoBassEnabled { "monoBassEnabled", "Mono Bass", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f };
    inline constexpr ParameterSpec monoBassFreq { "monoBassFreq", "Mono Bass Frequency", Kind::continuous, 40.0f, 400.0f, 0.1f, 120.0f, 120.0f };
    inline constexpr ParameterSpec balance { "balance", "Balance", Kind::continuous, -100.0f, 100.0f, 0.01f, 0.0f, 0.0f };
    inline constexpr ParameterSpec mono { "mono", "Mono", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f };
    inline constexpr ParameterSpec sideMonitor { "sideMonitor", "Side Solo", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f };
    inline constexpr ParameterSpec swapLR { "swapLR", "Swap L/R", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f };
    inline constexpr ParameterSpec invertL { "invertL", "Invert Left Polarity", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f };
    inline constexpr ParameterSpec invertR { "invertR", "Invert Right Polarity", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f };
    inline constexpr ParameterSpec output { "output", "Output", Kind::continuous, -18.0f, 12.0f, 0.01f, 0.0f, 0.0f };

    /** In the host's parameter order. */
    inline constexpr std::array<const ParameterSpec*, 11> all { &power, &width, &monoBassEnabled, &monoBassFreq, &balance,
                                                                &mono, &sideMonitor, &swapLR, &invertL, &invertR, &output };

    /** The position of a parameter in the host's order, for arrays kept in that order. */
    constexpr std::size_t indexOf (const ParameterSpec& spec) noexcept
    {
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i] == &spec)
                return i;

        return all.size();
    }

    /** The parameter with this ID, or nullptr. */
    inline const ParameterSpec* find (const char* id) noexcept
    {
        for (const auto* spec : all)
            if (std::strcmp (spec->id, id) == 0)
                return spec;

        return nullptr;
    }
}
