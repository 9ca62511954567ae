// ArtIcons.h -- the symbols on buttons and value tiles: the glyphs, the button icons, the unit panel's tile icons
#pragma once
#include "ArtCanvas.h"

// Pictures that say what a button does; the glyphs stand in for the rest.
enum Icon {
    ICON_NONE,
    ICON_CHECK,
    ICON_CROSS,
    ICON_NEXT,
    ICON_BACK,
    ICON_END_TURN,
    ICON_PLANE,
    ICON_MAP,
    ICON_COIN,
    ICON_DEPLOY,
    ICON_LIST,
    ICON_CHAT,
    ICON_GEAR,
    ICON_FULL_SCREEN,
    ICON_MENU,
    ICON_EYE,
    ICON_HEX,
    ICON_NOTE,
    ICON_SPEAKER,
    ICON_PAGE,
    ICON_INFO,
    ICON_QUESTION,
    ICON_PLAY,
    ICON_FLAG,
    ICON_NETWORK,
    ICON_LETTER,
    ICON_LENS,
    ICON_PENCIL,
    ICON_DISK,
    ICON_CRATE,
    ICON_MOVIE,
    ICON_COMPUTER,
    ICON_PERSON,
    ICON_REINFORCE,
    ICON_MEDAL,
    ICON_BLANK,
    ICON_PLUS,
    ICON_MINUS,
};

// Value tile icons: what each tile of the unit panel stands for, by frame of "infoicon.s16" (34..55);
// frame 36 is shown by no screen and stays blank.
enum TileIcon {
    TILE_BLANK,
    TILE_AIR_TRANSPORT,
    TILE_SEA_TRANSPORT,
    TILE_SOFT_TARGET,
    TILE_HARD_TARGET,
    TILE_AMMUNITION,
    TILE_SPOTTING,
    TILE_PROFILE,
    TILE_MOVE_GROUND,
    TILE_MOVE_WATER,
    TILE_MOVE_AIR,
    TILE_MOVE_LEG,
    TILE_RANGE,
    TILE_SOFT_ATTACK,
    TILE_CLOSE_COMBAT,
    TILE_HELI_ATTACK,
    TILE_HARD_ATTACK,
    TILE_AIR_ATTACK,
    TILE_CLOSE_DEFENCE,
    TILE_GROUND_DEFENCE,
    TILE_AIR_DEFENCE,
    TILE_INDIRECT_DEFENCE,
};

void Glyph(Canvas& c, int kind, int cx, int cy, int s, uint16_t col);
void IconPicture(Canvas& c, int icon, int cx, int cy, int s, uint16_t col);
void DrawTileIcon(Canvas& c, int icon, uint16_t back);
