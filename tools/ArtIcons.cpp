// ArtIcons.cpp -- the symbols on buttons and value tiles: the glyphs, the button icons, the unit panel's tile icons
#include "ArtIcons.h"
#include "ArtEquipment.h"
#include "world/Unit.h"
#include "world/Airpower.h"
#include "world/Equipment.h"
#include <cmath>

// A symbol that tells buttons of one set apart.
void Glyph(Canvas& c, int kind, int cx, int cy, int s, uint16_t col) {
    // Kinds repeat after ten, so 13 draws the same as 3. A remainder of 9, or a negative one,
    // falls to the ring.
    switch (kind % 10) {
    case 0:
        // The shaft ends at the right, and both head strokes start from that tip. The next three
        // cases turn the same figure to the left, up and down, with y growing downwards.
        Line(c, cx - s, cy, cx + s, cy, col, 2);
        Line(c, cx + s, cy, cx, cy - s, col, 2);
        Line(c, cx + s, cy, cx, cy + s, col, 2);
        break;
    case 1:
        Line(c, cx + s, cy, cx - s, cy, col, 2);
        Line(c, cx - s, cy, cx, cy - s, col, 2);
        Line(c, cx - s, cy, cx, cy + s, col, 2);
        break;
    case 2:
        Line(c, cx, cy + s, cx, cy - s, col, 2);
        Line(c, cx, cy - s, cx - s, cy, col, 2);
        Line(c, cx, cy - s, cx + s, cy, col, 2);
        break;
    case 3:
        Line(c, cx, cy - s, cx, cy + s, col, 2);
        Line(c, cx, cy + s, cx - s, cy, col, 2);
        Line(c, cx, cy + s, cx + s, cy, col, 2);
        break;
    case 4:
        Line(c, cx - s, cy - s, cx + s, cy + s, col, 2);
        Line(c, cx - s, cy + s, cx + s, cy - s, col, 2);
        break;
    case 5:
        Line(c, cx - s, cy, cx - s / 3, cy + s, col, 2);
        Line(c, cx - s / 3, cy + s, cx + s, cy - s, col, 2);
        break;
    // The dot is kept to about half the size of the other symbols: s = 8 gives a radius of 5.
    case 6: Disc(c, cx, cy, s / 2 + 1, col); break;
    case 7:
        // Two nested one-pixel boxes make a frame two pixels thick. The size 2 * s + 1 keeps it
        // centred on cx, cy.
        Box(c, cx - s, cy - s, 2 * s + 1, 2 * s + 1, col);
        Box(c, cx - s + 1, cy - s + 1, 2 * s - 1, 2 * s - 1, col);
        break;
    case 8:
        Fill(c, cx - s, cy - 1, 2 * s + 1, 3, col);
        Fill(c, cx - 1, cy - s, 3, 2 * s + 1, col);
        break;
    default: Ring(c, cx, cy, s, col); break;
    }
}

// s is half the icon's size, and most pictures span cx - s to cx + s. Parts that must look cut out
// are painted in FACE after the body, because the caller passes no background colour.
void IconPicture(Canvas& c, int icon, int cx, int cy, int s, uint16_t col) {
    switch (icon) {
    case ICON_CHECK:
        Line(c, cx - s, cy, cx - s / 3, cy + s, col, 3);
        Line(c, cx - s / 3, cy + s, cx + s, cy - s, col, 3);
        break;
    case ICON_CROSS:
        Line(c, cx - s, cy - s, cx + s, cy + s, col, 3);
        Line(c, cx - s, cy + s, cx + s, cy - s, col, 3);
        break;
    case ICON_NEXT:
        // The arrow is a size smaller and moved left so that it stays clear of the bar: with s = 8
        // its tip is at cx + 6 and the bar starts at cx + 8.
        Glyph(c, 0, cx - 1, cy, s - 1, col);
        Fill(c, cx + s, cy - s, 2, 2 * s + 1, col);
        break;
    case ICON_BACK: // a curved arrow back
        // The path climbs the right side and crosses to the left; the last two strokes open from
        // its end as the arrow head.
        Line(c, cx + s, cy + s, cx + s, cy - s / 2, col, 2);
        Line(c, cx + s, cy - s / 2, cx - s, cy - s / 2, col, 2);
        Line(c, cx - s, cy - s / 2, cx - s / 3, cy - s, col, 2);
        Line(c, cx - s, cy - s / 2, cx - s / 3, cy, col, 2);
        break;
    case ICON_END_TURN: // an hourglass
        Fill(c, cx - s, cy - s, 2 * s + 1, 2, col);
        // Starting at cy + s - 1 puts the bar's second row on cy + s, level with the foot of the
        // crossing lines.
        Fill(c, cx - s, cy + s - 1, 2 * s + 1, 2, col);
        Line(c, cx - s + 1, cy - s, cx + s - 1, cy + s, col, 2);
        Line(c, cx + s - 1, cy - s, cx - s + 1, cy + s, col, 2);
        break;
    case ICON_PLANE: PlaneFromAbove(c, cx, cy, s + 1, col); break;
    case ICON_MAP:
        Box(c, cx - s, cy - s, 2 * s + 1, 2 * s + 1, col);
        HexOutline(c, cx - 5, cy - 4, col, 1);
        break;
    case ICON_COIN:
        Ring(c, cx, cy, s, col);
        Fill(c, cx - 1, cy - s / 2, 3, s + 1, col);
        break;
    case ICON_DEPLOY:
        // Raising and shrinking the arrow leaves room for the ground line: with s = 8 the tip is
        // at cy + 4 and the line starts at cy + 7.
        Glyph(c, 3, cx, cy - 2, s - 2, col);
        Fill(c, cx - s, cy + s - 1, 2 * s + 1, 2, col);
        break;
    case ICON_LIST:
    case ICON_MENU:
    case ICON_PAGE:
        if (icon == ICON_PAGE)
            Box(c, cx - s, cy - s - 1, 2 * s + 1, 2 * s + 3, col);
        // All three icons share these bars, spaced two thirds of s apart: s = 8 puts them at cy -
        // 6, cy - 1 and cy + 4. The page insets them by 3 on both sides, the list gives up 4 on
        // the left for its bullets, and the menu uses the full width.
        for (int k = -1; k <= 1; k++)
            Fill(c,
                 cx - s +
                     (icon == ICON_PAGE   ? 3
                      : icon == ICON_LIST ? 4
                                          : 0),
                 cy + k * (s * 2 / 3) - 1,
                 2 * s + 1 -
                     (icon == ICON_MENU   ? 0
                      : icon == ICON_PAGE ? 6
                                          : 4),
                 2, col);
        // The bullets repeat the bars' row formula, so a change to the spacing must be made in
        // both places.
        if (icon == ICON_LIST)
            for (int k = -1; k <= 1; k++)
                Fill(c, cx - s, cy + k * (s * 2 / 3) - 1, 2, 2, col);
        break;
    case ICON_CHAT:
        // With s = 8 the bubble ends at cy + 3, and the tail starts directly below at cy + 4.
        Box(c, cx - s, cy - s, 2 * s + 1, s + s / 2, col);
        Line(c, cx - s / 2, cy + s / 2, cx - s / 2, cy + s, col, 2);
        break;
    case ICON_GEAR:
        // Eight spokes, 45 degrees apart, are drawn first; the disc then hides their inner parts
        // and leaves the ends as teeth. With s = 8 a diagonal spoke ends 5 across and 5 down,
        // still outside the disc's radius of 5.
        for (int k = 0; k < 8; k++)
            Line(c, cx, cy, cx + int(s * std::cos(k * M_PI / 4)), cy + int(s * std::sin(k * M_PI / 4)), col, 2);
        Disc(c, cx, cy, s * 2 / 3, col);
        // The hub must come last, or the disc would cover it.
        Disc(c, cx, cy, 2, FACE);
        break;
    case ICON_FULL_SCREEN:
        Box(c, cx - s, cy - s, 2 * s + 1, 2 * s + 1, col);
        // The solid corners lie inside the frame: the right ones start at cx + s - 3 and end on
        // its edge at cx + s.
        Fill(c, cx - s, cy - s, 4, 4, col);
        Fill(c, cx + s - 3, cy - s, 4, 4, col);
        Fill(c, cx - s, cy + s - 3, 4, 4, col);
        Fill(c, cx + s - 3, cy + s - 3, 4, 4, col);
        break;
    case ICON_EYE:
        // Four strokes form a flat lozenge, s / 2 + 1 high on either side of the middle.
        // MissionPicture draws its own larger pupil over the one added here.
        Line(c, cx - s, cy, cx, cy - s / 2 - 1, col, 2);
        Line(c, cx, cy - s / 2 - 1, cx + s, cy, col, 2);
        Line(c, cx - s, cy, cx, cy + s / 2 + 1, col, 2);
        Line(c, cx, cy + s / 2 + 1, cx + s, cy, col, 2);
        Disc(c, cx, cy, 2, col);
        break;
    case ICON_HEX:
        // This hexagon scales with s, unlike HexOutline, whose corners are fixed. The flat top and
        // bottom run from cx - s / 2 to cx + s / 2, and the side points reach cx - s and cx + s.
        Line(c, cx - s / 2, cy - s, cx + s / 2, cy - s, col, 2);
        Line(c, cx + s / 2, cy - s, cx + s, cy, col, 2);
        Line(c, cx + s, cy, cx + s / 2, cy + s, col, 2);
        Line(c, cx + s / 2, cy + s, cx - s / 2, cy + s, col, 2);
        Line(c, cx - s / 2, cy + s, cx - s, cy, col, 2);
        Line(c, cx - s, cy, cx - s / 2, cy - s, col, 2);
        break;
    case ICON_NOTE:
        Disc(c, cx - s / 2, cy + s / 2, 2, col);
        // The stem rises from the right side of the note's head, 2 pixels from its centre, which
        // is the head's radius.
        Line(c, cx - s / 2 + 2, cy + s / 2, cx - s / 2 + 2, cy - s, col, 2);
        Line(c, cx - s / 2 + 2, cy - s, cx + s / 2, cy - s / 2, col, 2);
        break;
    case ICON_SPEAKER:
        Fill(c, cx - s, cy - 2, 3, 5, col);
        Line(c, cx - s + 3, cy - 2, cx, cy - s, col, 2);
        Line(c, cx - s + 3, cy + 2, cx, cy + s, col, 2);
        Line(c, cx, cy - s, cx, cy + s, col, 2);
        // The two sound bars grow with distance: with s = 8 the near one reaches 2 pixels up and
        // down, the far one 4.
        Line(c, cx + 3, cy - 2, cx + 3, cy + 2, col);
        Line(c, cx + s, cy - s / 2, cx + s, cy + s / 2, col);
        break;
    case ICON_INFO:
        Fill(c, cx - 1, cy - s, 3, 3, col);
        // The dot takes three rows and two stay blank before the stem. Its height of 2 * s - 4
        // makes it end exactly on cy + s.
        Fill(c, cx - 1, cy - s + 5, 3, 2 * s - 4, col);
        break;
    case ICON_QUESTION:
        Line(c, cx - s / 2, cy - s / 2, cx, cy - s, col, 2);
        Line(c, cx, cy - s, cx + s / 2, cy - s / 2, col, 2);
        Line(c, cx + s / 2, cy - s / 2, cx, cy + 1, col, 2);
        Fill(c, cx - 1, cy + s - 2, 3, 3, col);
        break;
    case ICON_PLAY:
    case ICON_MOVIE:
        // Each row starts at the same left edge and shortens by one for each step from the middle:
        // with s = 8 it is 9 wide at the centre and 1 at the top and bottom.
        for (int y = -s; y <= s; y++)
            Fill(c, cx - s / 2, cy + y, (s - std::abs(y)) + 1, 1, col);
        // The film version adds a frame one pixel outside the usual extent.
        if (icon == ICON_MOVIE)
            Box(c, cx - s - 1, cy - s - 1, 2 * s + 3, 2 * s + 3, col);
        break;
    case ICON_FLAG:
        Fill(c, cx - s, cy - s, 2, 2 * s + 1, col);
        // The cloth begins right after the two-pixel pole and ends on cx + s, covering the upper
        // half only.
        Fill(c, cx - s + 2, cy - s, 2 * s - 1, s, col);
        break;
    case ICON_NETWORK:
        Disc(c, cx - s + 2, cy + s / 2, 3, col);
        Disc(c, cx + s - 2, cy + s / 2, 3, col);
        Disc(c, cx, cy - s / 2, 3, col);
        // The links run between the discs' centres, so they join up whatever the discs' radius.
        Line(c, cx - s + 2, cy + s / 2, cx, cy - s / 2, col);
        Line(c, cx + s - 2, cy + s / 2, cx, cy - s / 2, col);
        break;
    case ICON_LETTER:
        Box(c, cx - s, cy - s / 2 - 1, 2 * s + 1, s + 3, col);
        // The flap's two strokes start in the envelope's top corners and meet just below the
        // middle.
        Line(c, cx - s, cy - s / 2 - 1, cx, cy + 1, col);
        Line(c, cx, cy + 1, cx + s, cy - s / 2 - 1, col);
        break;
    case ICON_LENS:
        Ring(c, cx - 2, cy - 2, s * 2 / 3 + 1, col);
        // The handle starts within the ring's band, not at its centre, so the glass stays clear.
        Line(c, cx + 2, cy + 2, cx + s, cy + s, col, 3);
        break;
    case ICON_PENCIL:
        Line(c, cx - s, cy + s, cx + s, cy - s, col, 3);
        // The dark point goes over the shaft's lower end, so it has to follow the line.
        Fill(c, cx - s, cy + s - 1, 3, 2, INK);
        break;
    case ICON_DISK:
        Fill(c, cx - s, cy - s, 2 * s + 1, 2 * s + 1, col);
        // The two cut-outs leave the body showing between them: with s = 8 the upper ends at cy -
        // 2 and the lower starts at cy + 2.
        Fill(c, cx - s / 2, cy - s, s + 1, s - 1, FACE);
        Fill(c, cx - s / 2, cy + 2, s + 1, s - 3, FACE);
        break;
    case ICON_CRATE: // a supply crate of planks with a shell standing on it
        Fill(c, cx - s, cy, 2 * s + 1, s + 1, col);
        // One horizontal and one vertical seam split the crate into planks.
        Fill(c, cx - s + 1, cy + s / 2, 2 * s - 1, 1, FACE);
        Fill(c, cx - 1, cy + 1, 1, s, FACE);
        // The heights cancel the starting offsets, so both upright shapes end at cy - 1 and stand
        // on the crate's top row, cy.
        Fill(c, cx - s / 2 - 1, cy - s + 2, 4, s - 2, col);
        Fill(c, cx - s / 2, cy - s, 2, 2, col);
        Fill(c, cx + s / 2 - 1, cy - s + 3, 3, s - 3, col);
        break;
    case ICON_PLUS:
        Fill(c, cx - s, cy - 1, 2 * s + 1, 3, col);
        Fill(c, cx - 1, cy - s, 3, 2 * s + 1, col);
        break;
    case ICON_MINUS: Fill(c, cx - s, cy - 1, 2 * s + 1, 3, col); break;
    case ICON_COMPUTER:
        Box(c, cx - s, cy - s, 2 * s + 1, s + s / 2, col);
        Box(c, cx - s + 1, cy - s + 1, 2 * s - 1, s + s / 2 - 2, col);
        // The neck starts on the row below the screen: s = 8 gives a screen of 12 rows ending at
        // cy + 3, and a neck from cy + 4 to the foot at cy + 7.
        Fill(c, cx - 1, cy + s / 2, 3, 3, col);
        Fill(c, cx - s / 2 - 1, cy + s - 1, s + 3, 2, col);
        break;
    case ICON_PERSON:
    case ICON_REINFORCE: { // reinforcements: a person and a plus
        // The person moves left by a third of s to make room for the plus.
        int px = icon == ICON_REINFORCE ? cx - s / 3 : cx;
        Disc(c, px, cy - s / 2 - 1, s / 3 + 1, col);
        // The shoulders widen by one pixel on each side per row: with s = 8 the rows grow from 5
        // to 15 wide.
        for (int y = 0; y <= s / 2 + 1; y++)
            Fill(c, px - y - 2, cy + y + 1, 2 * y + 5, 1, col);
        if (icon == ICON_REINFORCE)
            Fill(c, cx + s / 2, cy - s, 2, 7, col), Fill(c, cx + s / 2 - 3, cy - s + 3, 8, 2, col);
        break;
    }
    case ICON_MEDAL: // a ribbon and a medal: the commander's record
        FillPolygon(c, {cx - s / 2, cy - s, cx + s / 2, cy - s, cx + 1, cy, cx, cy}, col);
        // The disc covers the ribbon's lower tip, so the two read as joined; the FACE centre then
        // goes on top.
        Disc(c, cx, cy + s / 3 + 1, s / 2 + 1, col);
        Disc(c, cx, cy + s / 3 + 1, s / 4, FACE);
        break;
    default: break;
    }
}

// The pictures have fixed sizes around one fixed centre, so a smaller canvas simply loses their
// edges. back is the tile's own ground colour and is used where a picture should look pierced.
void DrawTileIcon(Canvas& c, int icon, uint16_t back) {
    const int cx = 21, cy = 17;
    switch (icon) {
    case TILE_AIR_TRANSPORT:
        PlaneFromAbove(c, cx - 5, cy - 2, 11, LIGHT);
        Fill(c, cx + 7, cy + 3, 10, 9, TRIM), Box(c, cx + 7, cy + 3, 10, 9, INK),
            Line(c, cx + 7, cy + 3, cx + 16, cy + 11, INK);
        break;
    case TILE_SEA_TRANSPORT: Ship(c, cx, cy + 1, LIGHT, true); break;
    case TILE_SOFT_TARGET:
        Figure(c, cx, cy + 1, LIGHT);
        Crosshair(c, cx, cy - 1, 10, STRIKE);
        break;
    case TILE_HARD_TARGET: // an armour plate in the sights
        Fill(c, cx - 5, cy - 5, 11, 11, LIGHT);
        // A darker bottom row and right column, at 65 percent, give the plate its thickness.
        Fill(c, cx - 5, cy + 5, 11, 1, Shade(LIGHT, 65)), Fill(c, cx + 5, cy - 5, 1, 11, Shade(LIGHT, 65));
        // Four rivets in the ground colour, 3 pixels from the centre each way.
        for (int k : {-3, 3})
            Put(c, cx + k, cy - 3, back), Put(c, cx + k, cy + 3, back);
        Crosshair(c, cx, cy, 10, STRIKE);
        break;
    case TILE_AMMUNITION:
        for (int k = -1; k <= 1; k++) {
            // Cases 7 wide stand 9 apart, leaving gaps of 2. Their rims are 9 wide, so
            // neighbouring rims touch and form one strip.
            int x = cx + k * 9 - 3;
            Fill(c, x, cy - 2, 7, 13, TRIM);
            Fill(c, x - 1, cy + 10, 9, 2, Shade(TRIM, 70));
            // The polygon's right edge is exclusive, so x + 7 matches the 7 columns filled for the
            // case.
            FillPolygon(c, {x, cy - 2, x + 7, cy - 2, x + 7, cy - 6, x + 4, cy - 12, x + 3, cy - 12, x, cy - 6}, LIGHT);
        }
        break;
    case TILE_SPOTTING:
        for (int x = -14; x <= 14; x++) {
            // The half height follows a parabola that reaches zero at 14, since 14 * 14 = 196: it
            // is 8 in the middle, 6 at x = 7 and 0 at the corners, where one pixel remains.
            int half = int(8 * (1.0 - double(x * x) / 196.0) + 0.5);
            Fill(c, cx + x, cy - half, 1, 2 * half + 1, LIGHT);
        }
        // Iris, pupil and glint are laid over each other from large to small, so their order
        // matters.
        Disc(c, cx, cy, 6, C(70, 120, 190));
        Disc(c, cx, cy, 3, INK);
        Put(c, cx - 2, cy - 3, LIGHT), Put(c, cx - 1, cy - 3, LIGHT);
        break;
    case TILE_PROFILE:
        Figure(c, cx + 4, cy + 2, LIGHT);
        Fill(c, cx - 11, cy - 12, 2, 26, TRIM);
        // Six ticks, from cy - 12 to cy + 13. The last one, the figure's feet and the ground line
        // share the same row.
        for (int y = cy - 12; y <= cy + 13; y += 5)
            Fill(c, cx - 14, y, 4, 1, TRIM);
        Fill(c, cx - 14, cy + 13, 29, 1, Shade(LIGHT, 60));
        break;
    case TILE_MOVE_GROUND: // a track round its road wheels
        // The full oval is drawn first, then a smaller one in the ground colour, which leaves a
        // track 2 pixels thick. The wheels must follow, or the inner oval would erase them.
        Disc(c, cx - 9, cy, 7, LIGHT), Disc(c, cx + 9, cy, 7, LIGHT), Fill(c, cx - 9, cy - 7, 19, 15, LIGHT);
        Disc(c, cx - 9, cy, 5, back), Disc(c, cx + 9, cy, 5, back), Fill(c, cx - 9, cy - 5, 19, 11, back);
        for (int k = -1; k <= 1; k++)
            Disc(c, cx + k * 9, cy, 3, TRIM), Disc(c, cx + k * 9, cy, 1, back);
        break;
    case TILE_MOVE_WATER: Ship(c, cx, cy, LIGHT, false); break;
    case TILE_MOVE_AIR:
        PlaneFromAbove(c, cx + 4, cy, 11, LIGHT);
        // The speed lines behind the tail are 6 long in the middle and 4 above and below.
        for (int k = -1; k <= 1; k++)
            Fill(c, cx - 15, cy + k * 5 + 2, 6 - std::abs(k) * 2, 1, Shade(LIGHT, 70));
        break;
    case TILE_MOVE_LEG: // a boot
        FillPolygon(c, {cx - 7, cy - 13, cx + 2, cy - 13, cx + 2, cy, cx + 11, cy + 4, cx + 12, cy + 8, cx - 7, cy + 8},
                    LIGHT);
        // The polygon's last filled row is cy + 7, so a blank row separates the boot from its
        // sole.
        Fill(c, cx - 7, cy + 9, 20, 3, TRIM);
        Fill(c, cx - 7, cy - 10, 9, 1, back);
        break;
    case TILE_RANGE:
        Fill(c, cx - 16, cy - 8, 2, 17, TRIM), Fill(c, cx + 15, cy - 8, 2, 17, TRIM);
        Arrow(c, cx - 12, cy, cx + 12, cy, LIGHT);
        break;
    case TILE_SOFT_ATTACK:
        Figure(c, cx + 5, cy + 3, LIGHT);
        // On the attack tiles the arrow comes from the upper left for ground targets and from the
        // lower left for those that fly.
        Arrow(c, cx - 15, cy - 12, cx - 5, cy - 4, STRIKE);
        break;
    case TILE_CLOSE_COMBAT:
        // The second call mirrors the first about cx, with both grips at the bottom.
        Blade(c, cx - 12, cy + 12, cx + 11, cy - 11, LIGHT, TRIM);
        Blade(c, cx + 12, cy + 12, cx - 11, cy - 11, LIGHT, TRIM);
        break;
    case TILE_HELI_ATTACK:
        Helicopter(c, cx + 3, cy - 3, LIGHT);
        Arrow(c, cx - 15, cy + 13, cx - 7, cy + 6, STRIKE);
        break;
    case TILE_HARD_ATTACK:
        Tank(c, cx + 3, cy + 4, LIGHT, back);
        Arrow(c, cx - 15, cy - 12, cx - 6, cy - 4, STRIKE);
        break;
    case TILE_AIR_ATTACK:
        PlaneFromAbove(c, cx + 4, cy - 2, 11, LIGHT);
        Arrow(c, cx - 15, cy + 13, cx - 6, cy + 5, STRIKE);
        break;
    case TILE_CLOSE_DEFENCE: // a shield with a sword, point up
        // On the defence tiles the shield goes down first, because it is opaque and would hide its
        // emblem.
        Shield(c, cx, cy + 1);
        Fill(c, cx, cy - 9, 2, 13, EMBLEM), Put(c, cx, cy - 10, EMBLEM);
        Fill(c, cx - 4, cy + 3, 10, 2, EMBLEM);
        Fill(c, cx, cy + 5, 2, 3, EMBLEM), Fill(c, cx - 1, cy + 8, 4, 2, EMBLEM);
        break;
    case TILE_GROUND_DEFENCE:
        Shield(c, cx, cy + 1);
        Fill(c, cx, cy - 11, 2, 22, Shade(TRIM, 70));
        break;
    case TILE_AIR_DEFENCE:
        Shield(c, cx, cy + 1);
        PlaneFromAbove(c, cx, cy - 2, 7, EMBLEM);
        break;
    case TILE_INDIRECT_DEFENCE: // a shield under a falling shell's dashed arc
        Shield(c, cx, cy + 3);
        // Five dashes, 3 pixels apart, follow the curve x * x / 7: the first starts at cy + 3, the
        // one at x = -2 is at the top on cy - 6, and the one at x = 4 is falling again at cy - 4,
        // towards the shell.
        for (int x = -8; x < 6; x += 3)
            Line(c, cx + x, cy - 6 + x * x / 7, cx + x + 1, cy - 6 + (x + 1) * (x + 1) / 7, EMBLEM, 2);
        Disc(c, cx + 7, cy + 2, 2, EMBLEM);
        break;
    default: break;
    }
}
