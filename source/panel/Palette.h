#pragma once

#include <juce_graphics/juce_graphics.h>

/** Every colour the panel and the editor paint with, named by what it colours. Colours whose
    alpha the painter sets (dimmed with the power off, or faded in and out) are written opaque.
    Two parts that look alike today still keep names of their own, so that one can change
    without the other. */
namespace Palette
{
    /** Text printed on the panel: captions, labels, scales and readouts. */
    namespace Text
    {
        inline const juce::Colour bright { 0xFFF1F4F9 };
        inline const juce::Colour muted { 0xFF9199A6 };
    }

    /** The metal plate everything sits on, and the ground around its round corners. */
    namespace Plate
    {
        inline const juce::Colour ground { 0xFF050608 };
        inline const juce::Colour top { 0xFF31353E };
        inline const juce::Colour bottom { 0xFF191C22 };
        inline const juce::Colour sheen { 0x09FFFFFF };
        inline const juce::Colour sheenEnd { 0x00FFFFFF };
        inline const juce::Colour brushedDark { 0x06000000 };
        inline const juce::Colour brushedLight { 0x03FFFFFF };
        inline const juce::Colour rim { 0xA869717E };
        inline const juce::Colour rimHighlight { 0x0AFFFFFF };
        inline const juce::Colour rimShadow { 0x85000000 };
    }

    /** The four screws in the plate's corners. */
    namespace Screw
    {
        inline const juce::Colour shadow { 0xB8000000 };
        inline const juce::Colour headTop { 0xFF252930 };
        inline const juce::Colour headBottom { 0xFF08090B };
        inline const juce::Colour rim { 0xB2626975 };
        inline const juce::Colour slot { 0xFF343942 };
    }

    /** The product name, its tagline and the maker's box in the header. */
    namespace Header
    {
        inline const juce::Colour title { 0xFFF1F4F9 };
        inline const juce::Colour taglineRule { 0xFFB55BFF };
        inline const juce::Colour taglineRuleOff { 0xFF4E5460 };
        inline const juce::Colour brandShadow { 0x57000000 };
        inline const juce::Colour brandTop { 0xFF1C1E24 };
        inline const juce::Colour brandBottom { 0xFF0C0D11 };
        inline const juce::Colour brandOutline { 0xE04E5460 };
        inline const juce::Colour brandHighlight { 0x0BFFFFFF };
    }

    /** The framed sections that group the controls, lit while what they hold is on. */
    namespace Section
    {
        inline const juce::Colour shadow { 0x4C000000 };
        inline const juce::Colour top { 0xF5121419 };
        inline const juce::Colour bottom { 0xFA0B0C10 };
        inline const juce::Colour litGlow { 0x0E912DFF };
        inline const juce::Colour outline { 0x8C4E5460 };
        inline const juce::Colour litOutline { 0xEBB55BFF };
        inline const juce::Colour innerHighlight { 0x06FFFFFF };
        inline const juce::Colour title { 0xB8F1F4F9 };
        inline const juce::Colour litTitle { 0xFFB55BFF };
        inline const juce::Colour titleRule { 0x424E5460 };
        inline const juce::Colour engagedText { 0xFAB55BFF };
    }

    /** The rotary knobs: body, track, value arc, cap and pointer. */
    namespace Knob
    {
        inline const juce::Colour shadow { 0xA8000000 };
        inline const juce::Colour bodyTop { 0xFF434854 };
        inline const juce::Colour bodyBottom { 0xFF1D2027 };
        inline const juce::Colour bodyOutline { 0xE64E5460 };
        inline const juce::Colour bodyHighlight { 0x09FFFFFF };
        inline const juce::Colour track { 0xFF22252C };
        inline const juce::Colour trackGroove { 0x6B000000 };
        inline const juce::Colour valueGlow { 0x1A912DFF };
        inline const juce::Colour valueShadow { 0xEB42108E };
        inline const juce::Colour valueBody { 0xFF912DFF };
        inline const juce::Colour valueCore { 0xF5B55BFF };
        inline const juce::Colour valueHighlight { 0xA3EBDDFF };
        inline const juce::Colour capTop { 0xFF373B45 };
        inline const juce::Colour capBottom { 0xFF0A0B0E };
        inline const juce::Colour capOutline { 0xB85C6270 };
        inline const juce::Colour capHighlight { 0x09FFFFFF };
        inline const juce::Colour capSheen { 0x09FFFFFF };
        inline const juce::Colour capSheenEnd { 0x00FFFFFF };
        inline const juce::Colour pointer { 0xFF717782 };
        inline const juce::Colour activePointer { 0xFFEBDDFF };
        inline const juce::Colour activePointerGlow { 0x29912DFF };
        inline const juce::Colour centreDot { 0xFF050608 };
        inline const juce::Colour centreDotOutline { 0x0BFFFFFF };
    }

    /** The value boxes under the knobs, and the text field that opens in one to type a value. */
    namespace ValueLabel
    {
        inline const juce::Colour text { 0xFFF1F4F9 };
        inline const juce::Colour background { 0xE008090C };
        inline const juce::Colour outline { 0xEB414752 };
        inline const juce::Colour editorBackground { 0xFF08090C };
        inline const juce::Colour editorText { 0xFFF1F4F9 };
        inline const juce::Colour editorOutline { 0xC7912DFF };
        inline const juce::Colour editorFocusedOutline { 0xFF912DFF };
    }

    /** The labelled switches; a lit one is tinted towards litTint. */
    namespace Switch
    {
        inline const juce::Colour shadow { 0x57000000 };
        inline const juce::Colour face { 0xFF121419 };
        inline const juce::Colour highlightedFace { 0xFF1E2024 };
        inline const juce::Colour litTint { 0xFF42108E };
        inline const juce::Colour litGlow { 0x14912DFF };
        inline const juce::Colour outline { 0xFF4E5460 };
        inline const juce::Colour litOutline { 0xFAB55BFF };
        inline const juce::Colour litInnerOutline { 0xFFEBDDFF };
        inline const juce::Colour text { 0xFFF1F4F9 };
    }

    /** The round power button, with its glow while on. */
    namespace PowerButton
    {
        inline const juce::Colour shadow { 0x85000000 };
        inline const juce::Colour ringTop { 0xFF434854 };
        inline const juce::Colour ringBottom { 0xFF1D2027 };
        inline const juce::Colour ringOutline { 0xEB4E5460 };
        inline const juce::Colour face { 0xFF08090C };
        inline const juce::Colour outerGlow { 0x13912DFF };
        inline const juce::Colour innerGlow { 0x21912DFF };
        inline const juce::Colour haloShadow { 0xE642108E };
        inline const juce::Colour halo { 0xFF912DFF };
        inline const juce::Colour faceRim { 0xB8EBDDFF };
        inline const juce::Colour symbol { 0xFF5E6470 };
        inline const juce::Colour symbolOn { 0xFFEBDDFF };
    }

    /** The level bars and the correlation track. */
    namespace Meter
    {
        inline const juce::Colour ground { 0xFF050608 };
        inline const juce::Colour outline { 0x754E5460 };
        inline const juce::Colour unlitSegment { 0xFF1A1D22 };
        inline const juce::Colour lowSegment { 0xF22CCF73 };
        inline const juce::Colour highSegment { 0xF2F4B836 };
        inline const juce::Colour peakSegment { 0xF2F44552 };
        inline const juce::Colour segmentGloss { 0x1FFFFFFF };
        inline const juce::Colour correlationPositive { 0xFF2CCF73 };
        inline const juce::Colour correlationNegative { 0xFFF44552 };
    }

    /** The bar above the panel that holds the preset and settings controls. */
    namespace Bar
    {
        inline const juce::Colour background { 0xFF0A0B0C };
    }

    /** The icon buttons in the bar. */
    namespace Icon
    {
        inline const juce::Colour foreground { 0xFFDCE6F0 };
        inline const juce::Colour hoverDisc { 0x28FFFFFF };
        inline const juce::Colour pressedDisc { 0x3CFFFFFF };
        inline const juce::Colour hoverRing { 0x528296AF };
        inline const juce::Colour pressedRing { 0x788296AF };
        inline const juce::Colour frame { 0x28FFFFFF };
        inline const juce::Colour pressedFrame { 0x3CFFFFFF };
        inline const juce::Colour frameRing { 0xFF445260 };
        inline const juce::Colour gloss { 0xFFFFFFFF };
        inline const juce::Colour arrowShadow { 0xFF000000 };
    }

    /** The drop-down menus opened from the bar. */
    namespace Menu
    {
        inline const juce::Colour backgroundTop { 0xFF101112 };
        inline const juce::Colour backgroundBottom { 0xFF0F1011 };
        inline const juce::Colour outline { 0xFF384452 };
        inline const juce::Colour innerOutline { 0xB44E4F51 };
        inline const juce::Colour sectionHeader { 0xFFFFFFFF };
        inline const juce::Colour separator { 0xFF2A333D };
        inline const juce::Colour highlight { 0x28FFFFFF };
        inline const juce::Colour text { 0xF0E6EEF2 };
        inline const juce::Colour highlightedText { 0xFFFFFFFF };
        inline const juce::Colour checkBox { 0x14FFFFFF };
        inline const juce::Colour tickedCheckBox { 0x34FFFFFF };
        inline const juce::Colour checkBoxOutline { 0x84B4C2D4 };
        inline const juce::Colour tickedCheckBoxOutline { 0xDCB4C2D4 };
        inline const juce::Colour tick { 0xF0F5FAFF };
    }

    /** The editor's dialogs: window, text field and buttons. */
    namespace Dialog
    {
        inline const juce::Colour backgroundTop { 0xFF131415 };
        inline const juce::Colour backgroundBottom { 0xFF0E0F10 };
        inline const juce::Colour outline { 0xFFD2E1EB };
        inline const juce::Colour text { 0xDCD2E1EB };
        inline const juce::Colour fieldBackground { 0xFF161C22 };
        inline const juce::Colour fieldText { 0xFFEFF5FF };
        inline const juce::Colour fieldHighlightedText { 0xFFFFFFFF };
        inline const juce::Colour fieldOutline { 0xFF384452 };
        inline const juce::Colour fieldFocusedOutline { 0xFF4EFF24 };
        inline const juce::Colour button { 0xFF181E24 };
        inline const juce::Colour highlightedButton { 0xFF30363B };
        inline const juce::Colour pressedButton { 0xFF3B4045 };
        inline const juce::Colour buttonOutline { 0xFF384452 };
        inline const juce::Colour buttonText { 0xFFEFF5FF };
    }
}
