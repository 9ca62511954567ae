// ScrollBar.h -- the thumb of a list's scroll bar: where it stands for a first row, the row it points at, dragging
#pragma once
#include <cstdint>

// A list's bar: the thumb is entry `thumb` of the current hotspot list, 24 pixels high, moving
// between trackTop and trackBottom; the list shows `visible` of its rows, perRow items a row.
struct ScrollBar {
    int thumb;
    int trackTop, trackBottom;
    int visible, perRow;
};
constexpr int SCROLL_THUMB_HEIGHT = 24;

// Hundredths of a pixel the thumb moves per row, 0 when the list fits; *rows the rows it can scroll.
int ComputeScrollStep(const ScrollBar& bar, int total, int* rows);
// The first item the thumb's top stands for.
int ThumbToItem(const ScrollBar& bar, int total);
// A click on the track: the thumb jumps under the pointer; the first item it now stands for.
int MoveScrollThumbToMouse(const ScrollBar& bar, int total);
// The thumb put where the first item shown puts it (the screens call it after scrolling).
void SetScrollThumbPosition(const ScrollBar& bar, int total, int first);
// A pointer move while the left button holds the thumb: it follows, and *first gets its item.
// false (nothing changed) otherwise.
bool DragScrollThumb(const ScrollBar& bar, int total, int* first);
