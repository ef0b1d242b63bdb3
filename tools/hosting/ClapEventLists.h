#pragma once

#include <clap/events.h>

#include <array>
#include <cstdint>

/** The events a host hands a CLAP plug-in with a process or flush call: parameter values, in
    storage of a fixed size, so that filling it on the audio thread allocates nothing. */
class ClapInputEvents
{
public:
    static constexpr uint32_t capacity = 256;

    ClapInputEvents() noexcept;

    void clear() noexcept { count = 0; }

    /** Adds a value for a parameter at a sample offset; false when the list is full. */
    bool addParameterValue (clap_id parameterId, void* cookie, double value, uint32_t sampleOffset = 0) noexcept;

    uint32_t size() const noexcept { return count; }
    bool isFull() const noexcept { return count == capacity; }
    const clap_input_events* get() const noexcept { return &list; }

    ClapInputEvents (const ClapInputEvents&) = delete;
    ClapInputEvents& operator= (const ClapInputEvents&) = delete;

private:
    clap_input_events list;
    std::array<clap_event_param_value, capacity> events {};
    uint32_t count = 0;
};

/** The events a CLAP plug-in hands back, each passed to the receiver the moment the plug-in
    pushes it: nothing is stored, so it allocates nothing. */
class ClapOutputEvents
{
public:
    class Receiver
    {
    public:
        virtual ~Receiver() = default;
        virtual void receive (const clap_event_header&) noexcept = 0;
    };

    explicit ClapOutputEvents (Receiver&) noexcept;

    const clap_output_events* get() const noexcept { return &list; }

    ClapOutputEvents (const ClapOutputEvents&) = delete;
    ClapOutputEvents& operator= (const ClapOutputEvents&) = delete;

private:
    clap_output_events list;
};
