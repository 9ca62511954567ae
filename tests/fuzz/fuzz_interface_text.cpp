// The interface texts through the bounded formatters the screens use on them: any text file gives
// texts that format into any room without passing it, a smaller room giving a prefix of a larger.
#include "screens/TurnScreens.h"
#include "screens/Unitpanel.h"
#include "world/TextTables.h"
#include <cstdlib>
#include <cstring>
#include <vector>

static const size_t ROOMS[] = {1, 2, 9, 64, 256};
static const char* const WORDS[] = {"Ostrel", "", "Vordane Heights"};
static const int NUMBERS[] = {-32768, 7, 2147483647};

// Runs format at every room into exactly sized heap blocks and checks each against the largest.
template <typename Format> static void CheckRooms(Format format) {
    char large[4096];
    format(large, sizeof large);
    size_t whole = strlen(large);
    for (size_t room : ROOMS) {
        std::vector<char> out(room, '\x7f');
        format(out.data(), room);
        size_t len = strnlen(out.data(), room);
        if (len >= room || len != (whole < room - 1 ? whole : room - 1) || memcmp(out.data(), large, len) != 0)
            abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int count = 0;
    if (!LoadTextTableFromBytes(TEXT_GUI, data, size, &count))
        return 0;
    for (int i = 0; i < count && i < TEXT_TABLE_SIZE; i++) {
        const char* text = GetText(TEXT_GUI, i);
        int strCount = i % 4, intCount = (i / 4) % 4;
        CheckRooms([&](char* out, size_t room) { FormatText(out, room, text, WORDS, strCount, NUMBERS, intCount); });
        CheckRooms(
            [&](char* out, size_t room) { FormatIntText(out, room, text, NUMBERS[i % 3], NUMBERS[(i + 1) % 3]); });
        size_t len = strlen(text);
        int day = len > 0 ? uint8_t(text[0]) % 40 : 1, month = len > 1 ? uint8_t(text[1]) % 14 : 1;
        int year = len > 2 ? 1900 + uint8_t(text[2]) : 1940, language = len > 3 ? uint8_t(text[3]) % 16 : 9;
        char date[96];
        bool dated = FormatLongDate(day, month, year, language, date, sizeof date);
        bool inCalendar = month >= 1 && month <= 12 && day >= 1 && day <= 31;
        if ((dated && !inCalendar) || (!dated && inCalendar && day <= 28))
            abort();
        CheckRooms([&](char* out, size_t room) { FormatLongDate(day, month, year, language, out, room); });
    }
    return 0;
}
