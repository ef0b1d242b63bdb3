#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Each item of a menu as one line: "header NAME", "separator", "ID NAME" with " (ticked)",
    and a sub-menu as "NAME: " and its items joined by ", ". */
inline juce::StringArray describeMenu (const juce::PopupMenu& menu)
{
    juce::StringArray lines;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();

        if (item.isSectionHeader)
            lines.add ("header " + item.text);
        else if (item.isSeparator)
            lines.add ("separator");
        else if (item.subMenu != nullptr)
            lines.add (item.text + ": " + describeMenu (*item.subMenu).joinIntoString (", "));
        else
            lines.add (juce::String (item.itemID) + " " + item.text + (item.isTicked ? " (ticked)" : "")
                       + (item.isEnabled ? "" : " (disabled)"));
    }

    return lines;
}
