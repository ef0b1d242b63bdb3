#pragma once

#include <juce_core/juce_core.h>

/** Checks that a text is a well-formed XML document: one root element, every element
    closed in order under its own name, attribute values quoted, no attribute named twice
    in one element, references complete and naming characters UTF-8 can encode, and
    nothing but white space, comments, processing instructions and a document type
    declaration around the root.

    The framework's parser accepts some broken documents without complaint: a file cut
    off inside its first tag, or one with an unquoted attribute value, parses as an
    element without children. A preset read that way would silently reset every parameter,
    so preset files are checked with this before they are parsed. */
class XmlWellFormedness
{
public:
    static bool check (const juce::String& text);
};
