// The seat: its keyboard, pointer and touch as the role wants them, what ends
// the saver, and the window's keys.
#include <cstdint>

#include "host/key_map.h"
#include "wayland/host.h"

// The seat sends its whole set of capabilities each time, not a change to it, so a missing bit
// means the device is gone. Each device is compared with what is held, and repeating the same set
// changes nothing. If the saver had keyboard and pointer and now gets the keyboard bit alone, the
// pointer is destroyed and the keyboard stays as it was. Passing 0 lets go of everything, which
// the teardown does before it destroys the seat.
void Host::setSeatCapabilities(std::uint32_t capabilities) {
    const bool wantKeyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    // Only the saver takes pointer and touch. The window and the background hold no such device,
    // so the pointer and touch handlers below do not run for them.
    const bool wantPointer =
        (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0 && options.role == WaylandRole::saver;
    const bool wantTouch =
        (capabilities & WL_SEAT_CAPABILITY_TOUCH) != 0 && options.role == WaylandRole::saver;
    // Releases never come for keys held when the keyboard went away.
    if (!wantKeyboard) releaseViewKeys();
    follow(wantKeyboard, keyboardDevice, wl_seat_get_keyboard, wl_keyboard_add_listener,
           keyboardListener, wl_keyboard_destroy);
    follow(wantPointer, pointer, wl_seat_get_pointer, wl_pointer_add_listener, pointerListener,
           wl_pointer_destroy);
    follow(wantTouch, touch, wl_seat_get_touch, wl_touch_add_listener, touchListener,
           wl_touch_destroy);
}

// Gets one of the seat's devices when it is wanted and not held, and lets it
// go when it is held and no longer wanted.
template <class Device, class Listener>
void Host::follow(bool wanted, Device*& device, Device* (*get)(wl_seat*),
                  int (*listen)(Device*, const Listener*, void*), const Listener& listener,
                  void (*destroy)(Device*)) {
    // Only a mismatch leads to work: a device both wanted and held is left alone, so it never gets
    // a second object or listener.
    if (wanted && device == nullptr) {
        device = get(seat);
        // The listener goes on before the next dispatch, so the first events, such as the
        // keyboard's keymap, are not lost.
        listen(device, &listener, this);
    } else if (!wanted && device != nullptr) {
        destroy(device);
        // Null marks the device as not held, so it can be got again when the capability returns.
        device = nullptr;
    }
}

// The slots follow the protocol's event order. libwayland aborts on an event whose slot is null,
// so unused events get `nothing` instead.
const wl_seat_listener Host::seatListener = {seatCapabilities, nothing};

void Host::seatCapabilities(void* data, wl_seat*, std::uint32_t capabilities) {
    static_cast<Host*>(data)->setSeatCapabilities(capabilities);
}

// The unused slots are enter and repeat_info.
const wl_keyboard_listener Host::keyboardListener = {keymap, nothing,   keyboardLeave,
                                                     key,    modifiers, nothing};

// The descriptor is handed over: setKeymap closes it on every path. Its result can be dropped,
// because without a keymap keysym gives 0 and viewKey ignores that.
void Host::keymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd,
                  std::uint32_t size) {
    static_cast<Host*>(data)->keyboard.setKeymap(format, fd, size);
}

// Releases never come for keys held while the focus went elsewhere.
void Host::keyboardLeave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {
    releaseViewKeys();
}

// The saver reports a key without looking up its keysym, so it works even when no keymap could be
// read. The background ignores keys, since as a fullscreen toplevel it may still be given the
// focus.
void Host::key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
               std::uint32_t state) {
    Host& host = *static_cast<Host*>(data);
    const bool pressed = state == WL_KEYBOARD_KEY_STATE_PRESSED;
    switch (host.options.role) {
        case WaylandRole::saver:
            host.input({pressed ? InputKind::keyPress : InputKind::keyRelease});
            break;
        case WaylandRole::window:
            host.viewKey(host.keyboard.keysym(key), pressed);
            break;
        case WaylandRole::background:
            break;
    }
}

// The group is the active layout, which keysym looks up in the state; without this, keys would
// keep being read in the old layout.
void Host::modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                     std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
    static_cast<Host*>(data)->keyboard.setModifiers(depressed, latched, locked, group);
}

// 0 stands for no keysym: no keymap, or a key with no symbol in it.
void Host::viewKey(std::uint32_t keysym, bool pressed) {
    if (keysym == 0) return;
    if (applyKeysym(keysym, pressed) == KeyOutcome::quit) stop(0);
}

const wl_pointer_listener Host::pointerListener = {
    pointerEnter, pointerLeave, pointerMotion, pointerButton, pointerAxis,
    nothing,      nothing,      nothing,       nothing,       nothing};

void Host::pointerEnter(void* data, wl_pointer* pointer, std::uint32_t serial, wl_surface*,
                        wl_fixed_t x, wl_fixed_t y) {
    Host& host = *static_cast<Host*>(data);
    if (host.options.role != WaylandRole::saver) return;
    // No cursor over the saver.
    wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
    // Wayland's fixed-point numbers count 1/256 of a logical pixel, so a raw 2560 becomes 10.0.
    host.input({InputKind::pointerEnter, wl_fixed_to_double(x), wl_fixed_to_double(y)});
}

void Host::pointerLeave(void* data, wl_pointer*, std::uint32_t, wl_surface*) {
    static_cast<Host*>(data)->input({InputKind::pointerLeave});
}

void Host::pointerMotion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
    static_cast<Host*>(data)->input(
        {InputKind::pointerMotion, wl_fixed_to_double(x), wl_fixed_to_double(y)});
}

// The button's code is not passed on: which button it was makes no difference here.
void Host::pointerButton(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t,
                         std::uint32_t state) {
    static_cast<Host*>(data)->input({state == WL_POINTER_BUTTON_STATE_PRESSED
                                         ? InputKind::buttonPress
                                         : InputKind::buttonRelease});
}

void Host::pointerAxis(void* data, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {
    static_cast<Host*>(data)->input({InputKind::axis});
}

// Only a finger coming down is reported; lifting and moving it are not.
const wl_touch_listener Host::touchListener = {touchDown, nothing, nothing, nothing,
                                               nothing,   nothing, nothing};

void Host::touchDown(void* data, wl_touch*, std::uint32_t, std::uint32_t, wl_surface*, std::int32_t,
                     wl_fixed_t, wl_fixed_t) {
    static_cast<Host*>(data)->input({InputKind::touchDown});
}
