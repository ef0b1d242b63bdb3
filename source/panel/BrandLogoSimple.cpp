#include "BrandLogoSimple.h"

namespace
{
    // A disc of radius 45 about the centre of a 100 × 100 view, with a waveform band cut out
    // across its middle (the even-odd rule turns the inner outline into a hole).
    constexpr const char* logoSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
  <path fill="#27374D" fill-rule="evenodd"
        d="M50 5 A45 45 0 1 0 50 95 A45 45 0 1 0 50 5 Z
           M12 46 L27 46 L33 29 L41 62 L49 19 L57 72 L65 32 L71 46 L88 46
           L88 54 L71 54 L65 40 L57 80 L49 27 L41 70 L33 37 L27 54 L12 54 Z"/>
</svg>)svg";

    std::unique_ptr<juce::Drawable> parseLogo()
    {
        if (const auto xml = juce::parseXML (logoSvg))
            return juce::Drawable::createFromSVG (*xml);
        return {};
    }
}

BrandLogoSimple::BrandLogoSimple() : logo (parseLogo())
{
}

void BrandLogoSimple::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::transparentBlack);

    if (logo != nullptr)
        logo->drawWithin (g, getLocalBounds().toFloat(),
                          juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
}
