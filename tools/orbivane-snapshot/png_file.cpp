/*
 * Encodes packed RGB bytes as a PNG through libpng and puts the result in place of the target in
 * one go. writePng checks the buffer against the size, opens a ReplacingFile and hands its stream
 * to encode; only a complete encoding reaches commit, and a failed one ends in discard. Errors
 * inside libpng pass through onPngError into a PngErrorSink and come out as text.
 */
#include "tools/orbivane-snapshot/png_file.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

#include "core/argument_text.h"
#include "host/replacing_file.h"

namespace {

// libpng reports errors by longjmp; keep its message for the caller.
struct PngErrorSink {
    std::string message;
};

// Must not return to libpng, so it jumps to the setjmp in encode; the text is copied first because
// the jump abandons this call.
void onPngError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<PngErrorSink*>(png_get_error_ptr(png));
    sink->message = message;
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// The encoding itself; false with `error` set. Kept apart from any C++ object
// with a destructor, since libpng unwinds by longjmp.
bool encode(std::FILE* file, int width, int height, const unsigned char* rgb, std::string& error) {
    PngErrorSink sink;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, onPngError, onPngWarning);
    if (png == nullptr) {
        error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory";
        return false;
    }
    // Set before the first write call, since an error in those comes back here with 1. png and
    // info are assigned earlier and not changed later, so they can still be destroyed after the
    // jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = sink.message;
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(width) * 3u;
    for (int y = 0; y < height; ++y) {
        png_write_row(png, rgb + static_cast<std::size_t>(y) * stride);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool writePng(const std::string& path, int width, int height,
              const std::vector<unsigned char>& rgbTopDown, std::string& error) {
    // encode reads height rows of width * 3 bytes with no check of its own: 1280x720 needs exactly
    // 2,764,800 bytes.
    if (width < 1 || height < 1 ||
        rgbTopDown.size() !=
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3u) {
        error = "no image to write";
        return false;
    }
    ReplacingFile out;
    if (!out.open(path, error)) return false;
    std::string encodeError;
    if (!encode(out.stream(), width, height, rgbTopDown.data(), encodeError)) {
        // A failed write says why better than libpng's "Write Error".
        error = out.writeFailure();
        if (error.empty()) error = "cannot write " + shownArgument(path) + ": " + encodeError;
        out.discard();
        return false;
    }
    return out.commit(error);
}
