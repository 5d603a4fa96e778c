/*
 * Drives one joystick of SDL's virtual driver. The constructor attaches and opens it, the input
 * methods then set raw buttons and axes through the open handle, and unplug() closes and detaches
 * it. SDL reports the values set here only after its next joystick update.
 */
#include "VirtualPad.h"

#include <gtest/gtest.h>

#include <bit>

VirtualPad::VirtualPad(const char *name, Uint32 buttonMask, bool gamepad)
    : m_mask(buttonMask)
{
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = gamepad ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_FLIGHT_STICK;
    desc.naxes = gamepad ? SDL_CONTROLLER_AXIS_MAX : 2;
    desc.nbuttons = gamepad ? Uint16(std::popcount(buttonMask)) : 4;
    desc.button_mask = gamepad ? buttonMask : 0;
    desc.axis_mask = gamepad ? (1u << SDL_CONTROLLER_AXIS_MAX) - 1 : 0;
    desc.name = name;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    m_stick = SDL_JoystickOpen(index);
    m_id = SDL_JoystickInstanceID(m_stick);
    // Released triggers rest at the bottom of their raw range.
    if (gamepad) {
        trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
        trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
    }
}

// The raw index is the number of mask bits below the button: with mask 0b1011, button 3 has bits 0
// and 1 below it and becomes raw button 2.
void VirtualPad::press(SDL_GameControllerButton button, bool down)
{
    // The virtual device numbers only the buttons it has.
    const int raw = std::popcount(m_mask & ((1u << button) - 1));
    SDL_JoystickSetVirtualButton(m_stick, raw, down ? 1 : 0);
}

void VirtualPad::pressRaw(int raw)
{
    SDL_JoystickSetVirtualButton(m_stick, raw, 1);
}

void VirtualPad::trigger(SDL_GameControllerAxis axis, Sint16 raw)
{
    SDL_JoystickSetVirtualAxis(m_stick, axis, raw);
}

void VirtualPad::unplug()
{
    // The destructor calls this again after an explicit unplug(), so a second call must do
    // nothing.
    if (!m_stick)
        return;
    SDL_JoystickClose(m_stick);
    m_stick = nullptr;
    // Device indices shift as devices come and go, so the current one is looked up by instance id.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == m_id)
            SDL_JoystickDetachVirtual(i);
}
