// main.cpp -- the game program's entry point
#include "platform/Gamefile.h"
#include <cstdio>

int main(int argc, char** argv) {
    if (!SetDataFolders()) {
        fprintf(stderr, "vordane: cannot find its own folder\n");
        return 1;
    }
    printf("Ostrel's Vordane: the game folder is %s; the screens are not built yet.\n", gInstallFolder);
    return 0;
}
