// Draws the program's icon (tools/make-icon/icon_drawing) and writes it as a
// Windows .ico file, one drawing at every size and depth, in this order:
//   16 colours (4 bits), 32, 16 and 48 pixels: Windows 95 and NT 4.0 on
//     16-colour displays;
//   256 colours (8 bits), 32, 16 and 48 pixels: the same on 256 colours;
//   32 bits with alpha, 32, 16 and 48 pixels: XP and later;
//   a 256-pixel PNG: Vista and later.
// The systems that came first find theirs first; 32 x 32 at 16 colours, the
// one image the icon used to have, leads.
//
// Nothing outside the drawing's constants goes in, so running the tool again
// reproduces res/orbivane.ico byte for byte.
//
//   make-icon <output.ico>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tools/make-icon/icon_drawing.h"
#include "tools/make-icon/icon_images.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.ico>\n", argv[0]);
        return 2;
    }
    std::map<int, std::vector<Rgba8>> drawn;
    for (int size : {16, 32, 48, 256}) drawn[size] = drawIcon(size);

    constexpr int kSmallSizes[] = {32, 16, 48};
    std::vector<IconImage> images;
    for (int size : kSmallSizes) images.push_back(paletteImage4(drawn[size], size));
    for (int size : kSmallSizes) images.push_back(paletteImage8(drawn[size], size));
    for (int size : kSmallSizes) images.push_back(trueColourImage(drawn[size], size));
    IconImage large{};
    std::string error;
    if (!pngImage(drawn[256], 256, large, error)) {
        std::fprintf(stderr, "%s: cannot encode the PNG image: %s\n", argv[0], error.c_str());
        return 1;
    }
    images.push_back(large);

    const Bytes ico = iconFile(images);
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(ico.data()), static_cast<std::streamsize>(ico.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
