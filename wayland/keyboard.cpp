/*
 * Turns the compositor's keymap text and modifier updates into keysyms through xkbcommon.
 * setKeymap compiles the text into a keymap and a state, setModifiers keeps that state current,
 * and keysym reads the active layout from it. Keymap and state exist together or not at all;
 * without them modifiers are ignored and keysym gives 0.
 */
#include "wayland/keyboard.h"

#include <string.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client-protocol.h>
#include <xkbcommon/xkbcommon.h>

namespace {
// Wayland's key codes are the kernel's; XKB's start 8 above them.
constexpr std::uint32_t xkbKeyOffset = 8;
}  // namespace

Keyboard::Keyboard() : context(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {}

Keyboard::~Keyboard() {
    drop();
    xkb_context_unref(context);
}

// The unref calls accept null, and clearing both pointers keeps a later drop from releasing them
// twice.
void Keyboard::drop() {
    xkb_state_unref(state);
    xkb_keymap_unref(keymap);
    state = nullptr;
    keymap = nullptr;
}

bool Keyboard::setKeymap(std::uint32_t format, int fd, std::uint32_t size) {
    drop();
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || context == nullptr || size == 0) {
        close(fd);
        return false;
    }
    // Private: from seat version 7 on the compositor may hand out a shared,
    // read-only mapping.
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    // The mapping outlives its descriptor.
    close(fd);
    if (text == MAP_FAILED) return false;
    // Read no further than its NUL or its size, whichever comes first.
    const char* chars = static_cast<const char*>(text);
    keymap = xkb_keymap_new_from_buffer(context, chars, strnlen(chars, size),
                                        XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    if (keymap == nullptr) return false;
    state = xkb_state_new(keymap);
    if (state == nullptr) drop();
    return state != nullptr;
}

void Keyboard::setModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                            std::uint32_t group) {
    // Wayland's group goes in as the locked layout; the two zeros are the depressed and latched
    // ones.
    if (state != nullptr) xkb_state_update_mask(state, depressed, latched, locked, 0, 0, group);
}

std::uint32_t Keyboard::keysym(std::uint32_t waylandKey) const {
    if (state == nullptr) return 0;
    // The kernel's code for Q, 16, becomes XKB's 24.
    const xkb_keycode_t code = waylandKey + xkbKeyOffset;
    const xkb_layout_index_t layout = xkb_state_key_get_layout(state, code);
    if (layout == XKB_LAYOUT_INVALID) return 0;
    const xkb_keysym_t* syms = nullptr;
    if (xkb_keymap_key_get_syms_by_level(keymap, code, layout, 0, &syms) < 1) return 0;
    return syms[0];
}
