// mkequip.cpp -- compiles the equipment text into the game folder's zr1-eqp.eqp and its names
// Usage: mkequip <equipment.tsv> <game folder>
#include "world/EquipImport.h"
#include "platform/Diag.h"
#include "platform/Files.h"
#include "world/TextTables.h"
#include <cstdio>
#include <cstring>

// Entry 0 of the names, which no equipment uses, is the line the start screen shows.
static const char VERSION_LINE[] = "Ostrel's Vordane 1.0";

static void PrintLine(const char* line) { fputs(line, stderr); }

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: mkequip <equipment.tsv> <game folder>\n");
        return 2;
    }
    gDebugSink = PrintLine; // the import's line diagnostics name what to mend in the text
    int entry = AllocTextEntry(TEXT_EQUIP_NAMES, sizeof VERSION_LINE);
    if (entry == 0)
        memcpy(gTextTables[TEXT_EQUIP_NAMES][0], VERSION_LINE, sizeof VERSION_LINE);
    if (!SetDataFoldersAt(argv[2]) || !ImportEquipmentText(argv[1])) {
        fprintf(stderr, "mkequip: cannot import %s into %s: %s\n", argv[1], argv[2], gImportRefusal);
        return 1;
    }
    return 0;
}
