/*
 * Builds the shown copy byte by byte, so bytes from 0x80 up, such as those of UTF-8 letters, pass
 * through unchanged.
 */
#include "core/argument_text.h"

#include <cstdio>

std::string shownArgument(const std::string& text) {
    std::string shown;
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            shown += "\\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            // Four characters and the terminator: byte 0x1b becomes \x1b.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            shown += hex;
        } else {
            shown += c;
        }
    }
    return shown;
}
