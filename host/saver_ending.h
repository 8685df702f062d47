#pragma once

// What ends a saver the host itself ends (Wayland's, the web page's): a key
// press, a pointer button press, a scroll, a touch, or the pointer moving
// more than `motionSlack` pixels from where it entered our surface (or was
// first seen). Pointer enter and leave never end it on their own: sway sends
// both when the surface maps, with no user action. Releases of keys or
// buttons held from before the saver came never end it either.
enum class InputKind {
    keyPress,
    keyRelease,
    buttonPress,
    buttonRelease,
    axis,
    touchDown,
    pointerEnter,
    pointerLeave,
    pointerMotion,
};

struct InputEvent {
    InputKind kind;
    // Surface-local position, for enter and motion.
    double x = 0.0;
    double y = 0.0;
};

class SaverEnding {
  public:
    // Logical pixels the pointer may drift (a bumped desk) before it counts.
    static constexpr double motionSlack = 10.0;

    // True when the event ends the saver.
    bool ends(const InputEvent& event);

  private:
    bool haveReference = false;
    double referenceX = 0.0;
    double referenceY = 0.0;
};
