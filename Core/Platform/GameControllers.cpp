/*
 * Turns SDL's polled events into Qt signals. A timer drives pump(), which drains SDL's queue,
 * opens and closes devices as they come and go, then emits at most one connection and one
 * disconnection signal and one state report per changed pad. m_devices holds the open handles and
 * is what controllers() lists; schedule() picks the timer's pace from whether it is empty. Events
 * name a device by its instance id, which is also the id given to callers.
 */
#include "GameControllers.h"

#include "PowerSupply.h"

#include <SDL.h>

#include <algorithm>

namespace {

// 16 ms gives about 62 pumps a second; the idle 250 ms gives 4.
constexpr int busyInterval = 16; // ms, while a controller is connected
constexpr int idleInterval = 250;

QString categoryOf(SDL_GameControllerType type)
{
    switch (type) {
    case SDL_CONTROLLER_TYPE_XBOX360:
        return QStringLiteral("Xbox 360");
    case SDL_CONTROLLER_TYPE_XBOXONE:
        return QStringLiteral("Xbox One");
    case SDL_CONTROLLER_TYPE_PS3:
        return QStringLiteral("DualShock 3");
    case SDL_CONTROLLER_TYPE_PS4:
        return QStringLiteral("DualShock 4");
    case SDL_CONTROLLER_TYPE_PS5:
        return QStringLiteral("DualSense");
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
        return QStringLiteral("Switch Pro Controller");
    default:
        return QStringLiteral("Gamepad");
    }
}

float triggerOf(SDL_GameController *pad, SDL_GameControllerAxis axis)
{
    // SDL reports a trigger from 0 to 32767, so half travel, about 16384, gives 0.5.
    return std::clamp(float(SDL_GameControllerGetAxis(pad, axis)) / float(SDL_JOYSTICK_AXIS_MAX), 0.0f, 1.0f);
}

float axisOf(SDL_GameController *pad, SDL_GameControllerAxis axis)
{
    // The negative side of an SDL axis reaches -32768, which divided by 32767 falls just below -1;
    // the clamp brings it back.
    return std::clamp(float(SDL_GameControllerGetAxis(pad, axis)) / float(SDL_JOYSTICK_AXIS_MAX), -1.0f, 1.0f);
}

bool pressed(SDL_GameController *pad, SDL_GameControllerButton button)
{
    return SDL_GameControllerGetButton(pad, button) == 1;
}

std::optional<bool> pressedIfPresent(SDL_GameController *pad, SDL_GameControllerButton button)
{
    // Keeps "this pad has no such button" apart from "not pressed", which
    // SDL_GameControllerGetButton alone reports alike as 0.
    if (!SDL_GameControllerHasButton(pad, button))
        return std::nullopt;
    return pressed(pad, button);
}

GamepadState stateOf(SDL_GameController *pad)
{
    GamepadState s;
    s.buttonA = pressed(pad, SDL_CONTROLLER_BUTTON_A);
    s.buttonB = pressed(pad, SDL_CONTROLLER_BUTTON_B);
    s.buttonX = pressed(pad, SDL_CONTROLLER_BUTTON_X);
    s.buttonY = pressed(pad, SDL_CONTROLLER_BUTTON_Y);
    s.leftShoulder = pressed(pad, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    s.rightShoulder = pressed(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    s.leftTrigger = triggerOf(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    s.rightTrigger = triggerOf(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    s.dpadUp = pressed(pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
    s.dpadDown = pressed(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    s.dpadLeft = pressed(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    s.dpadRight = pressed(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    s.leftThumbstickButton = pressedIfPresent(pad, SDL_CONTROLLER_BUTTON_LEFTSTICK);
    s.rightThumbstickButton = pressedIfPresent(pad, SDL_CONTROLLER_BUTTON_RIGHTSTICK);
    s.leftThumbstick = {axisOf(pad, SDL_CONTROLLER_AXIS_LEFTX), axisOf(pad, SDL_CONTROLLER_AXIS_LEFTY)};
    s.rightThumbstick = {axisOf(pad, SDL_CONTROLLER_AXIS_RIGHTX), axisOf(pad, SDL_CONTROLLER_AXIS_RIGHTY)};
    s.buttonMenu = pressed(pad, SDL_CONTROLLER_BUTTON_START);
    return s;
}

} // namespace

// One opened device: a game controller (with its joystick) or a plain joystick.
struct GameControllers::Device
{
    SDL_JoystickID id = -1;
    SDL_GameController *pad = nullptr;
    // When pad is set this is borrowed from it; otherwise the device owns it.
    SDL_Joystick *stick = nullptr;

    Device() = default;
    Device(const Device &) = delete;
    Device &operator=(const Device &) = delete;
    ~Device()
    {
        // Closing the pad also releases the joystick it handed out, so only one of the two is
        // closed.
        if (pad)
            SDL_GameControllerClose(pad);
        else if (stick)
            SDL_JoystickClose(stick);
    }
};

GameControllers::GameControllers(QObject *parent)
    : QObject(parent)
{
    // The program handles its own signals; input counts while another app is in front.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // The signal hint must be set before this call, since SDL decides about its handlers while
    // initialising.
    m_ready = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!m_ready)
        return;
    // SDL may also queue an added event for these devices. open() then finds their id already
    // listed and returns false, so no connection is signalled for them.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        open(i);
    connect(&m_pump, &QTimer::timeout, this, &GameControllers::pump);
    schedule();
}

GameControllers::~GameControllers()
{
    // Devices must be closed while the subsystem still runs; left to the member's own destruction
    // they would be closed after SDL_QuitSubSystem.
    m_devices.clear();
    if (m_ready)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

QList<GameController> GameControllers::controllers() const
{
    QList<GameController> list;
    for (const auto &d : m_devices) {
        GameController c;
        c.id = quint64(d->id);
        // SDL gives null for a nameless device, which fromUtf8 turns into an empty string.
        c.vendorName = QString::fromUtf8(SDL_JoystickName(d->stick));
        c.productCategory = d->pad ? categoryOf(SDL_GameControllerGetType(d->pad)) : QStringLiteral("Joystick");
        if (const char *path = SDL_JoystickPath(d->stick))
            c.battery = PowerSupply::ofDevice(QString::fromUtf8(path));
        c.extendedGamepad = d->pad != nullptr;
        list << c;
    }
    return list;
}

bool GameControllers::open(int deviceIndex)
{
    // A device index is only a position in SDL's current list and shifts as devices come and go,
    // so the instance id is what gets stored and compared.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || std::any_of(m_devices.begin(), m_devices.end(), [id](const auto &d) { return d->id == id; }))
        return false;
    auto device = std::make_unique<Device>();
    device->id = id;
    if (SDL_IsGameController(deviceIndex)) {
        device->pad = SDL_GameControllerOpen(deviceIndex);
        device->stick = device->pad ? SDL_GameControllerGetJoystick(device->pad) : nullptr;
    } else {
        device->stick = SDL_JoystickOpen(deviceIndex);
    }
    // Also reached with a null pad when the controller could not be opened; the device is then
    // dropped, not retried as a plain joystick.
    if (!device->stick)
        return false;
    m_devices.push_back(std::move(device));
    return true;
}

bool GameControllers::close(qint32 instanceId)
{
    const auto at = std::find_if(m_devices.begin(), m_devices.end(), [instanceId](const auto &d) { return d->id == instanceId; });
    if (at == m_devices.end())
        return false;
    // Erasing destroys the Device, whose destructor closes the SDL handle.
    m_devices.erase(at);
    return true;
}

void GameControllers::pump()
{
    if (!m_ready)
        return;
    bool connected = false;
    bool disconnected = false;
    QList<SDL_JoystickID> changed;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_JOYDEVICEADDED:
            // For an added device `which` is a device index, for a removed one an instance id. The
            // call stands left of || so that it runs even when the flag is already true.
            connected = open(e.jdevice.which) || connected;
            break;
        case SDL_JOYDEVICEREMOVED:
            disconnected = close(e.jdevice.which) || disconnected;
            break;
        case SDL_CONTROLLERAXISMOTION:
            // A moving stick queues many events; its id is noted once and its state read after the
            // queue is empty.
            if (!changed.contains(e.caxis.which))
                changed << e.caxis.which;
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (!changed.contains(e.cbutton.which))
                changed << e.cbutton.which;
            break;
        default:
            break;
        }
    }
    // Signalled only after the queue is drained, so controllers() already reflects all the
    // changes, and several arrivals in one pump give one signal.
    if (connected)
        emit controllerConnected();
    if (disconnected)
        emit controllerDisconnected();
    // A report per controller per pump: what it holds after all its changes.
    for (const SDL_JoystickID id : changed)
        for (const auto &d : m_devices)
            if (d->id == id && d->pad)
                emit gamepadChanged(quint64(id), stateOf(d->pad));
    // The first arrival or last departure changes the pace, so it is chosen again after each pump.
    schedule();
}

void GameControllers::setPaused(bool paused)
{
    if (paused == m_paused)
        return;
    m_paused = paused;
    if (m_paused)
        m_pump.stop();
    else
        pump();
}

void GameControllers::schedule()
{
    if (m_paused)
        return;
    const int interval = m_devices.empty() ? idleInterval : busyInterval;
    // A running timer with the right interval is left alone, because start() would begin its wait
    // afresh.
    if (!m_pump.isActive() || m_pump.interval() != interval)
        m_pump.start(interval);
}
