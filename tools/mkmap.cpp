// mkmap.cpp -- writes a map description as a .map file
// Usage: mkmap <map description> <output .map>
#include "DemoMap.h"
#include "world/Mapfile.h"
#include "world/State.h"
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: mkmap <map description> <output .map>\n");
        return 2;
    }
    if (!ReadDemoMap(argv[1], &gMap))
        return 1;
    gCurrentMap = gMap.picture;
    if (!SaveMapFile(argv[2])) {
        fprintf(stderr, "mkmap: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
