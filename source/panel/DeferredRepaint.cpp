/*
 * Collects repaint requests in pending and passes their union to the parent only when flush is
 * called, so nothing is repainted until the owner's tick calls it.
 */
#include "DeferredRepaint.h"

void DeferredRepaint::flush()
{
    if (pending.isEmpty())
        return;

    // pending is in the control's coordinates, and adding its position moves it into the parent's.
    // Without a parent the request is dropped.
    if (auto* parent = owner.getParentComponent())
        parent->repaint (pending + owner.getPosition());

    pending = {};
}

bool DeferredRepaint::invalidateAll()
{
    return invalidate (owner.getLocalBounds());
}

bool DeferredRepaint::invalidate (const juce::Rectangle<int>& area)
{
    // The union is the bounding rectangle, so two small far-apart areas repaint everything between
    // them.
    pending = pending.getUnion (area);
    return false;
}
