// main.cpp -- the launcher's entry point
#include <cstdio>

int main(int argc, char** argv) {
    printf("vordane-launcher: not built yet.\n");
    return 0;
}
