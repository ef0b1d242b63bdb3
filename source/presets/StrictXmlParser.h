#pragma once

#include <juce_core/juce_core.h>

/** Parses bytes as XML only when they hold a complete, well-formed document in UTF-8
    with no document type declaration and no processing instruction but the leading XML
    declaration (a byte-order mark may come first; the text ends at the first zero byte).

    The framework's parser is not safe on everything a file or a host can hand over: it
    passes some broken documents off as elements (see XmlWellFormedness), on bytes that are
    not UTF-8 it reads past the end of its text, it expands declared entities without limit,
    and a processing instruction followed by text makes it loop forever: each could crash or
    hang the host. The text is parsed as is, so nothing outside it is ever read. */
class StrictXmlParser
{
public:
    static std::unique_ptr<juce::XmlElement> parse (const void* utf8, size_t numBytes);

    /** The same for a file's whole content; nullptr when it is missing or cannot be read. */
    static std::unique_ptr<juce::XmlElement> parse (const juce::File&);
};
