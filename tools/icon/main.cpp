// skyhunt-icon OUT.png [SIZE]: writes the game's icon (default 256 pixels).
#include <cstdlib>
#include <iostream>
#include <string>

#include "engine/media/PictureFile.h"
#include "tools/icon/NightSkyIcon.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: skyhunt-icon OUT.png [SIZE]\n";
        return 2;
    }
    // atoi gives 0 for text that doesn't start with a number, so "abc" fails the range check
    // below, while "64px" passes as 64.
    const int size = argc == 3 ? std::atoi(argv[2]) : 256;
    if (size < 16 || size > 4096) {
        std::cerr << "error: SIZE must be from 16 to 4096\n";
        return 2;
    }
    std::string error;
    // A failed save exits with 1, which callers can tell from the 2 returned for bad arguments.
    if (!eng::SavePng(tools::DrawNightSkyIcon(size), argv[1], error)) {
        std::cerr << "error: " << error << "\n";
        return 1;
    }
    return 0;
}
