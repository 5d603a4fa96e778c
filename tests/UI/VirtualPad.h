#pragma once

#include <QtGlobal>

#include <SDL.h>

// A controller attached to SDL's virtual joystick driver in this process (the
// controller layer must have started SDL first); detached when it goes.
class VirtualPad
{
public:
    static constexpr Uint32 allButtons = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    static constexpr Uint32 noStickButtons =
        allButtons & ~((1u << SDL_CONTROLLER_BUTTON_LEFTSTICK) | (1u << SDL_CONTROLLER_BUTTON_RIGHTSTICK));

    // A game pad with the buttons of `buttonMask` and every axis, or (not
    // `gamepad`) a plain joystick with two axes and four buttons.
    explicit VirtualPad(const char *name, Uint32 buttonMask = allButtons, bool gamepad = true);
    ~VirtualPad() { unplug(); }
    VirtualPad(const VirtualPad &) = delete;
    VirtualPad &operator=(const VirtualPad &) = delete;

    void press(SDL_GameControllerButton button, bool down = true);
    void pressRaw(int raw);
    // Raw axis values: a trigger's -32768..32767 becomes SDL's 0..32767.
    void trigger(SDL_GameControllerAxis axis, Sint16 raw);
    void unplug();
    quint64 id() const { return quint64(m_id); }

private:
    Uint32 m_mask;
    SDL_Joystick *m_stick = nullptr;
    SDL_JoystickID m_id = -1;
};
