#include "lv2/Lv2StateString.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace
{
    bool isWellFormed (const std::string& text) { return Lv2StateString::isWellFormed (text.c_str(), text.size() + 1); }

    std::string encodedRandomBytes (size_t numBytes)
    {
        juce::Random random (static_cast<juce::int64> (numBytes));
        juce::MemoryBlock block (numBytes);
        random.fillBitsRandomly (block.getData(), block.getSize());
        return block.toBase64Encoding().toStdString();
    }
}

TEST (Lv2StateStringTest, AcceptsWhatTheWrapperWrites)
{
    const std::initializer_list<size_t> sizes { 0, 1, 2, 3, 4, 5, 6, 100, 4099 };

    for (const auto numBytes : sizes)
        EXPECT_TRUE (isWellFormed (encodedRandomBytes (numBytes))) << numBytes << " bytes";

    // Hosts may store the text without its terminating zero.
    const auto text = encodedRandomBytes (10);
    EXPECT_TRUE (Lv2StateString::isWellFormed (text.data(), text.size()));
}

TEST (Lv2StateStringTest, RejectsTextWhoseDecodingWouldMisbehave)
{
    const auto valid = encodedRandomBytes (12);   // "12.<16 characters>"
    const auto payload = valid.substr (3);

    const std::string cases[] {
        "",
        "no chunk here",
        "12",                                   // no dot
        "." + payload,                          // no count
        "-1.AAAA",                              // a negative count makes the decoder ask for all of memory
        "-2147483648.A",
        "99999999999." + payload,               // more than an int
        "2147483648." + payload,
        "+12." + payload,
        " 12." + payload,
        "0x0C." + payload,
        "12." + payload.substr (1),             // too short for the count
        "12." + payload + "A",                  // too long for it
        "2000000000.AAAA",                      // a count the text cannot back
        "12." + payload.substr (0, 15) + "$",   // outside the alphabet
        "12." + payload.substr (0, 15) + "/",
    };

    for (const auto& text : cases)
        EXPECT_FALSE (isWellFormed (text)) << text;
}

TEST (Lv2StateStringTest, LooksOnlyAtTheBytesItIsGivenUpToTheFirstZero)
{
    const auto valid = encodedRandomBytes (12);
    EXPECT_FALSE (Lv2StateString::isWellFormed (valid.data(), valid.size() - 1));
    EXPECT_FALSE (Lv2StateString::isWellFormed (nullptr, 10));

    auto withZeroInside = valid;
    withZeroInside[5] = '\0';
    EXPECT_FALSE (Lv2StateString::isWellFormed (withZeroInside.data(), withZeroInside.size()));
}
