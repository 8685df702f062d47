#pragma once

#include <cstdint>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

// The seat's keymap (from wl_keyboard.keymap) and its modifiers, for turning
// key codes into keysyms.
class Keyboard {
  public:
    Keyboard();
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // Takes the keymap's file; false when it cannot be read (then no keysyms).
    bool setKeymap(std::uint32_t format, int fd, std::uint32_t size);
    void setModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                      std::uint32_t group);
    // The key's keysym on its first level, as X11's XLookupKeysym(event, 0):
    // the same for its press and its release whatever the modifiers did
    // between. 0 without a keymap.
    std::uint32_t keysym(std::uint32_t waylandKey) const;

  private:
    void drop();
    xkb_context* context;
    xkb_keymap* keymap = nullptr;
    xkb_state* state = nullptr;
};
