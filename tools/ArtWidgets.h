// ArtWidgets.h -- the interface pieces: buttons, panels, backgrounds, flags, cursor, bursts, counters and value tiles
#pragma once
#include "ArtIcons.h"

// Declares the drawing routines behind the interface sets and unit pictures. Most return a new
// canvas, while Words, LabelStartButtons and Inset take one by reference and work on it. The GUI
// texts have to be loaded through ReadGuiTexts before the screens that show them are drawn, which
// is why mkart stops when that call returns false.
Canvas Button(int w, int h, int glyph, int state, int icon = ICON_NONE);
Canvas Panel(int w, int h, uint16_t base = PANEL);
Canvas Medal(int level);
bool ReadGuiTexts(const char* path);
const char* GuiText(int entry);
void Words(Canvas& c, int x, int y, const char* text, int align, uint16_t col);
void LabelStartButtons(Canvas& c);
Canvas Background(int variant);
void Inset(Canvas& c, int l, int t, int r, int b, uint16_t fill);
Canvas TextPageBackground();
Canvas MenuBackground();
Canvas Flag(int nation, int w, int h, bool frozen);
Canvas Cursor(int frame);
Canvas Burst(int step, int steps, bool smoke);
Canvas Strength(int player, int strength, int kind);
Canvas UnitPicture(int equipClass, int side, int facing);
Canvas Bridge();
Canvas SmallArrow(bool up, int state);
Canvas ListRow(int state);
Canvas MissionButton(int w, int h, int mission, int state, int iconW, int iconH, int iconX);
Canvas ClassButton(int k, int state);
Canvas AbilityIcon(int frame, int state);
Canvas ValueTile(int frame, bool lit);
