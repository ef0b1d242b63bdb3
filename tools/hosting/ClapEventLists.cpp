/*
 * Adapts the C callback tables of CLAP event lists to C++ objects. Each table's ctx points back at
 * its owner, and the capture-less lambdas cast it back to reach that owner. Input events live in a
 * preallocated array filled by addParameterValue, while output events go straight to the receiver.
 */
#include "ClapEventLists.h"

ClapInputEvents::ClapInputEvents() noexcept
{
    // The table points at this object, which is why copying is deleted.
    list.ctx = this;
    list.size = [] (const clap_input_events* l) { return static_cast<const ClapInputEvents*> (l->ctx)->count; };
    list.get = [] (const clap_input_events* l, uint32_t index) -> const clap_event_header* {
        const auto& self = *static_cast<const ClapInputEvents*> (l->ctx);
        // An index at or past count gives nullptr.
        return index < self.count ? &self.events[index].header : nullptr;
    };
}

bool ClapInputEvents::addParameterValue (clap_id parameterId, void* cookie, double value, uint32_t sampleOffset) noexcept
{
    // When the list is full the event is dropped and false is returned.
    if (count == capacity)
        return false;

    auto& event = events[count++];
    event.header.size = sizeof (clap_event_param_value);
    event.header.time = sampleOffset;
    event.header.space_id = CLAP_CORE_EVENT_SPACE_ID;
    event.header.type = CLAP_EVENT_PARAM_VALUE;
    event.header.flags = 0;
    event.param_id = parameterId;
    event.cookie = cookie;
    // A value of -1 is CLAP's wildcard, so the value applies to the whole parameter rather than to
    // one note, port, channel or key.
    event.note_id = -1;
    event.port_index = -1;
    event.channel = -1;
    event.key = -1;
    event.value = value;
    return true;
}

ClapOutputEvents::ClapOutputEvents (Receiver& receiver) noexcept
{
    list.ctx = &receiver;
    list.try_push = [] (const clap_output_events* l, const clap_event_header* event) {
        // A null event is refused, and false tells the plug-in that nothing was pushed.
        if (event == nullptr)
            return false;

        static_cast<Receiver*> (l->ctx)->receive (*event);
        return true;
    };
}
