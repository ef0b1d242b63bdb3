#pragma once

#include <juce_core/juce_core.h>

/** Parses bytes as XML only when they hold a complete, well-formed document in UTF-8
    with no document type declaration, no processing instruction but the leading XML
    declaration and no element nested more than 100 deep (a byte-order mark may come first;
    the text ends at the first zero byte).

    The framework's parser is not safe on everything a file or a host can hand over: it
    passes some broken documents off as elements (a file cut off inside its first tag, or
    one with an unquoted attribute value, parses as an element without children, so a
    preset read that way would silently reset every parameter), on bytes that are not UTF-8
    it reads past the end of its text, it expands declared entities without limit, a
    processing instruction followed by text makes it loop forever, and deep enough nesting
    overflows the stack of its recursion: each could crash or hang the host. So expat,
    strict and widely fuzzed, reads the text first, and only a document it accepts reaches
    the framework's parser. The text is parsed as is, so nothing outside it is ever read. */
class StrictXmlParser
{
public:
    static std::unique_ptr<juce::XmlElement> parse (const void* utf8, size_t numBytes);

    /** The same for a file's whole content; nullptr when it is missing or cannot be read. */
    static std::unique_ptr<juce::XmlElement> parse (const juce::File&);
};
