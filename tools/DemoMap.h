// DemoMap.h -- reads a map description (terrain letters and road lines) for the data tools
#pragma once
#include "world/Hex.h"
#include "world/Mapfile.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Terrain letters of a map description, by terrain number.
inline const char DEMO_TERRAIN_LETTERS[TERRAIN_COUNT + 1] = ".CAFJHMSWORXPsEIGLYK";

inline int DemoTerrainOfLetter(char c) {
    const char* p = c ? strchr(DEMO_TERRAIN_LETTERS, c) : nullptr;
    return p ? int(p - DEMO_TERRAIN_LETTERS) : -1;
}

// The direction from one hex to its neighbour, -1 when they are not neighbours.
inline int DemoNeighbourDir(int col, int row, int col2, int row2) {
    for (int d : HEX_NEIGHBOUR_DIRS)
        if (col + HEX_STEP[col & 1][d][0] == col2 && row + HEX_STEP[col & 1][d][1] == row2)
            return d;
    return -1;
}

// Reads the description at path into out (zeroed first). Lines: "picture N", "size W H",
// "terrain" followed by H rows of W letters, "road c,r c,r ...". '#' starts a comment line.
// False with a message naming the line for anything it cannot use.
inline bool ReadDemoMap(const char* path, MapRecord* out) {
    FILE* f = fopen(path, "r");
    if (!f) {
        fprintf(stderr, "%s: cannot read\n", path);
        return false;
    }
    memset(out, 0, sizeof *out);
    out->picture = -1;
    char line[512];
    int number = 0, terrainRow = -1;
    bool ok = true;
    while (ok && fgets(line, sizeof line, f)) {
        number++;
        line[strcspn(line, "\r\n")] = 0;
        if (line[0] == '#' || line[0] == 0)
            continue;
        int a, b;
        if (terrainRow >= 0 && terrainRow < out->height) {
            ok = int(strlen(line)) == out->width;
            for (int c = 0; ok && c < out->width; c++) {
                int t = DemoTerrainOfLetter(line[c]);
                ok = t >= 0;
                out->cells[terrainRow][c].terrain = uint16_t(t);
            }
            terrainRow++;
        } else if (sscanf(line, "picture %d", &a) == 1) {
            ok = a >= 0;
            out->picture = int16_t(a);
        } else if (sscanf(line, "size %d %d", &a, &b) == 2) {
            ok = a >= 1 && a <= MAP_COLUMNS && b >= 1 && b <= MAP_ROWS;
            out->width = int16_t(a);
            out->height = int16_t(b);
        } else if (strcmp(line, "terrain") == 0) {
            ok = out->width > 0;
            terrainRow = 0;
        } else if (strncmp(line, "road ", 5) == 0) {
            int col = -1, row = -1, n = 0;
            for (const char* p = line + 4; ok && sscanf(p, " %d,%d%n", &a, &b, &n) == 2; p += n) {
                ok = a >= 0 && a < out->width && b >= 0 && b < out->height;
                int d = col < 0 ? 0 : DemoNeighbourDir(col, row, a, b);
                ok = ok && d >= 0;
                if (ok && col >= 0) {
                    out->cells[row][col].roads |= uint8_t(1 << d);
                    out->cells[b][a].roads |= uint8_t(1 << ((d + 4) & 7));
                }
                col = a;
                row = b;
            }
        } else {
            ok = false;
        }
        if (!ok)
            fprintf(stderr, "%s:%d: cannot use this line\n", path, number);
    }
    fclose(f);
    if (ok && (out->picture < 0 || terrainRow != out->height)) {
        fprintf(stderr, "%s: needs a picture, a size and all %d terrain rows\n", path, out->height);
        ok = false;
    }
    return ok;
}
