// ArtScreens.cpp -- each interface set's frames by role, with the pictures particular to single screens
#include "ArtScreens.h"
#include "ArtEquipment.h"
#include "ArtIcons.h"
#include "ArtWidgets.h"
#include "world/Unit.h"
#include "world/Airpower.h"
#include "world/Equipment.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

// The icons of "buttons.s16" by frame (picture id - 68); frames left out keep a plain glyph.
static const uint8_t BUTTON_ICONS[72] = {ICON_DISK,
                                         ICON_NEXT,
                                         0,
                                         ICON_BACK,
                                         ICON_PLANE,
                                         ICON_CRATE,
                                         ICON_REINFORCE,
                                         ICON_MAP,
                                         ICON_PLANE,
                                         ICON_END_TURN,
                                         ICON_DEPLOY,
                                         ICON_MEDAL,
                                         ICON_MAP,
                                         ICON_COIN,
                                         ICON_HEX,
                                         ICON_MENU,
                                         ICON_EYE,
                                         ICON_SPEAKER,
                                         ICON_LETTER,
                                         ICON_CHAT,
                                         ICON_CROSS,
                                         ICON_LIST,
                                         ICON_GEAR,
                                         ICON_FULL_SCREEN,
                                         0,
                                         0,
                                         0,
                                         ICON_PENCIL,
                                         ICON_PLAY,
                                         ICON_FLAG,
                                         ICON_CHECK,
                                         ICON_NETWORK,
                                         ICON_LENS,
                                         ICON_PENCIL,
                                         ICON_PAGE,
                                         ICON_MOVIE,
                                         ICON_MOVIE,
                                         ICON_PLANE,
                                         ICON_NOTE,
                                         ICON_SPEAKER,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         ICON_INFO,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         ICON_QUESTION};

// The mission of each frame of "airslct.s16" (picture 263 + k) and of the rows of "airset.s16" (5 + k, lit 12 + k).
static const uint8_t MISSION_BUTTON_TYPES[8] = {
    MISSION_NONE,   MISSION_AIRMOBILE, MISSION_STAY,          MISSION_AIR_DEFENCE_STRIKE,
    MISSION_STRIKE, MISSION_RECON,     MISSION_AIR_TRANSPORT, MISSION_COVER};
static const uint8_t MISSION_ROW_TYPES[7] = {
    MISSION_AIR_DEFENCE_STRIKE, MISSION_STRIKE,   MISSION_RECON, MISSION_STAY, MISSION_COVER,
    MISSION_AIR_TRANSPORT,      MISSION_AIRMOBILE};

// The hex-flag screen's pictures in oldescen.s16: frame 5 the box of the flag player's marker (picture 40),
// 6..9 the marker of player slot 0..3 drawn in it, 67..73 the marks on its plain buttons: the supply,
// victory, owner and deployment-zone tools, then the unit list, the prestige schedule and the scenario choice.
static Canvas HexFlagScreenArt(int frame) {
    if (frame == 5) {
        Canvas c = Make(28, 21, Shade(PANEL, 70));
        Box(c, 0, 0, 28, 21, TRIM);
        return c;
    }
    if (frame >= 6 && frame <= 9) {
        Canvas c = Make(13, 13);
        Disc(c, 6, 6, 5, PLAYER_COLOUR[frame - 6]);
        Ring(c, 6, 6, 6, INK);
        return c;
    }
    static const int ICONS[7] = {ICON_CRATE, ICON_NONE, ICON_FLAG, ICON_DEPLOY, ICON_LIST, ICON_COIN, ICON_PAGE};
    int k = frame - 67;
    Canvas c = Make(16, 16);
    if (k == 1) // the victory mark of the map, small
        Glyph(c, 6, 8, 8, 10, C(230, 40, 40)), Ring(c, 8, 8, 6, INK);
    else
        IconPicture(c, ICONS[k], 8, 8, 6, LIGHT);
    return c;
}

// The editor's unit list (frame 4 of "oldescen.s16"): twelve rows of name, level and strength
// under their headings, the all-units row, and the scroll bar's track.
static Canvas UnitListArt() {
    Canvas c = Background(1);
    uint16_t well = Shade(C(50, 46, 40), 70);
    Inset(c, 68, 52, 540, 388, well);
    Inset(c, 68, 392, 540, 418, Shade(well, 120));
    for (int i = 0; i < 12; i++)
        Fill(c, 74, 84 + 25 * i, 460, 1, Shade(TRIM, 40));
    Inset(c, 549, 103, 578, 359, Shade(well, 60));
    Words(c, 360, 62, GuiText(192), 0, LIGHT);
    Words(c, 452, 62, GuiText(191), 0, LIGHT);
    return c;
}

// State of a frame among a set's buttons: first normal, first pressed, first greyed.
static int StateOf(int frame, int pressedFrom, int greyFrom) {
    return frame >= greyFrom ? GREYED : frame >= pressedFrom ? PRESSED : NORMAL;
}

// The network set-up's pictures in "dialog.s16": 0 and 1 a choice unmarked and marked, 2 and 3 the
// page panels (the session list's is taller), 4 the time-limit panel, 5 a text field or session row,
// 6-8 two, three and four players and 9 the time-limit button (+10 pressed, +5 greyed), 10 the chat line.
static Canvas NetworkSetupFrame(int i) {
    int role = i >= 10 ? i - 10 : i, state = i >= 10 ? PRESSED : NORMAL;
    if (i >= 11 && i <= 14) {
        role = i - 5;
        state = GREYED;
    }
    Canvas c = Make(16, 16);
    switch (role) {
    case 0:
    case 1:
        if (i == 10) { // the game page's chat line
            c = Make(265, 26, FIELD);
            Box(c, 0, 0, 265, 26, INK);
            Box(c, 1, 1, 263, 24, Shade(TRIM, 60));
        }
        if (i >= 10)
            break;
        Ring(c, 8, 8, 7, TRIM);
        if (role == 1)
            Disc(c, 8, 8, 4, C(250, 230, 80));
        break;
    case 2: c = Panel(262, 182); break;
    case 3: c = Panel(262, 237); break;
    case 4:
        if (i >= 10)
            break;
        c = Make(41, 25, FIELD);
        Box(c, 0, 0, 41, 25, INK);
        Box(c, 1, 1, 39, 23, TRIM);
        Ring(c, 10, 12, 8, LIGHT);
        Line(c, 10, 12, 10, 6, LIGHT);
        Line(c, 10, 12, 14, 12, LIGHT);
        break;
    case 5:
        if (i >= 10)
            break;
        c = Make(232, 27, FIELD);
        Box(c, 0, 0, 232, 27, INK);
        Box(c, 1, 1, 230, 25, Shade(TRIM, 60));
        break;
    case 6:
    case 7:
    case 8:
        c = Button(40, 40, 0, state, ICON_NONE);
        Fill(c, 6, 6, 28, 28, FaceOf(state));
        Number(c, 14 + (state == PRESSED), 10 + (state == PRESSED), role - 4, 4,
               state == GREYED ? Shade(LIGHT, 60) : LIGHT);
        break;
    case 9:
        c = Button(26, 26, 0, state, ICON_NONE);
        Fill(c, 4, 4, 18, 18, state == PRESSED ? C(150, 128, 70) : FACE);
        Ring(c, 13 + (state == PRESSED), 13 + (state == PRESSED), 8, LIGHT);
        Line(c, 13, 13, 13, 7, LIGHT);
        Line(c, 13, 13, 17, 13, LIGHT);
        break;
    default: break;
    }
    return c;
}

// The players screen's pictures: the column headings, the two side buttons, and the hover marks of
// the choice and flag boxes (frame 2), the value boxes (4) and the wide value boxes (6) of the editor screens.
static void PlayersScreenArt(const std::string& set, int i, Canvas& c) {
    const uint16_t RING = C(120, 220, 250);
    if (set == "edplshdn.s16") {
        static const struct {
            int w;
            const char* words;
        } HEADINGS[6] = {{60, "Players"}, {62, "Side"},     {52, "Main"},
                         {96, "Allies"},  {68, "Prestige"}, {68, "Max air"}};
        c = Make(HEADINGS[i].w, 20, Shade(TRIM, 45));
        Box(c, 0, 0, c.w, 20, INK);
        Words(c, 4, 2, HEADINGS[i].words, 0, LIGHT);
    } else if (set == "tz_scen.s16" && i == 2) {
        // Choice buttons and flag boxes differ in size: a corner mark fits inside both.
        c = Make(16, 16);
        Fill(c, 0, 0, 16, 3, RING);
        Fill(c, 0, 0, 3, 16, RING);
    } else if (set == "tz_scen.s16" && (i == 4 || i == 6)) {
        c = Make(i == 6 ? 60 : 40, 26);
        Box(c, 0, 0, c.w, c.h, RING);
        Box(c, 1, 1, c.w - 2, c.h - 2, RING);
    } else if (set == "tz_scen.s16" && (i % 36 == 3 || i % 36 == 4) && i >= 36) {
        // Button pictures 181 and 182: normal 39/40, checked 75/76, greyed 111/112.
        int side = i % 36 - 3, state = i >= 108 ? GREYED : i >= 72 ? PRESSED : NORMAL;
        c = Button(30, 30, 0, state);
        Fill(c, 5, 5, 20, 20, c.px[size_t(3) * 30 + 3]);
        Disc(c, 15, 15, 9, state == GREYED ? Grey(SIDE_COLOUR[side]) : SIDE_COLOUR[side]);
        Ring(c, 15, 15, 9, INK);
        Digit(c, 12 + (state == PRESSED), 10 + (state == PRESSED), side, 2, state == GREYED ? Shade(LIGHT, 60) : INK);
    }
}

// The player-hex screen's column: the victory and trigger tools (button pictures 178, 179) are column
// buttons, and the country-flag tool (167) a wider one that its flag is drawn over.
static void PlayerHexToolArt(const std::string& set, int i, Canvas& c) {
    if (set != "tz_scen.s16")
        return;
    int state = i >= 108 ? GREYED : i >= 72 ? PRESSED : NORMAL;
    if (i >= 36 && (i % 36 == 0 || i % 36 == 1))
        c = Button(25, 25, 0, state, i % 36 == 0 ? ICON_FLAG : ICON_EYE);
    else if (i % 36 == 25)
        c = Button(34, 26, 0, i >= 72 ? GREYED : i >= 36 ? PRESSED : NORMAL);
}

// One interface set; frames not given a role are buttons.
std::vector<Canvas> InterfaceSet(const char* name, int count) {
    std::vector<Canvas> f;
    std::string n = name;
    for (int i = 0; i < count; i++) {
        Canvas c = Button(26, 26, i, NORMAL);
        if (n == "buttons.s16") {
            int role = i % 74, state = StateOf(i, 74, 148);
            if (role == 41 || role == 42)
                c = SmallArrow(role == 42, state);
            else if (role >= 53 && role <= 60)
                c = AbilityIcon(role, state);
            else
                c = i == 62 ? Make(26, 26)
                            : Button(26, 26, role, state, role < 72 ? int(BUTTON_ICONS[role]) : int(ICON_NONE));
            if (i == 62)
                Box(c, 0, 0, 26, 26, TRIM), Box(c, 1, 1, 24, 24, TRIM);
        } else if (n == "starb.s16") {
            c = i == 0 ? MenuBackground() : i == 2 ? TextPageBackground() : Background(1);
            if (i == 1)
                LabelStartButtons(c);
        } else if (n == "mouse.s16")
            c = Cursor(i);
        else if (n == "fire.s16") {
            int group = i < 180 ? 10 : i < 252 ? 8 : 10, base = i < 90 ? 0 : i < 180 ? 90 : i < 252 ? 180 : 252;
            c = Burst((i - base) % group, group, false);
        } else if (n == "explode.s16")
            c = Burst(i, 12, i > 8);
        else if (n == "hex.s16") {
            c = Make(60, 50);
            HexOutline(c, 0, 0, C(250, 230, 80), 3);
        } else if (n == "olduInfo.s16") {
            c = Make(60, 50);
            if (i == 16) { // the attack mark: small sights in the hex's top corner, clear of the counter's picture
                c = Make(15, 15);
                Crosshair(c, 7, 7, 4, C(230, 40, 40));
                Disc(c, 7, 7, 1, C(230, 40, 40));
                c.x = 42, c.y = 1, c.fullW = 60, c.fullH = 50;
            } else
                HexOutline(c, 0, 0, PLAYER_COLOUR[(i + 3) % 4], 2), Glyph(c, i, 30, 25, 6, PLAYER_COLOUR[(i + 3) % 4]);
            // The zone marks are drawn from 65 above the hex centre: the offset brings them onto the hex.
            if (i >= 1 && i <= 4)
                c.y = 40, c.fullH = 90;
        } else if (n == "purchase.s16") {
            if (i == 0)
                c = Background(0);
            else if (i <= 3)
                c = Panel(i == 1 ? 82 : i == 2 ? 500 : 160, 505);
            else
                c = ClassButton((i - 4) % 7, StateOf(i, 11, 18));
        } else if (n == "flagsb.s16") {
            bool big = i >= 20 && i < 40, small = i >= 40;
            c = Flag(i % 20, big ? 48 : small ? 14 : 30, big ? 32 : small ? 9 : 20, i >= 100);
        } else if (n == "brief.s16") {
            // Frame 9 backs the message panels, which are cut from it: wide and tall enough for the largest.
            if (i == 9) {
                c = Make(600, 300, C(22, 20, 16));
                for (int y = 0; y < 300; y += 4)
                    Fill(c, 0, y, 600, 1, C(30, 28, 22));
            } else
                c = i == 0 ? Panel(532, 160) : Panel(200, 150);
        } else if (n == "DOSSZR1.s16")
            c = i == 3 ? Panel(318, 492) : Medal(i);
        else if (n == "oldneqp.s16")
            c = i == 0 ? Panel(578, 472) : Button(90, 28, 5, NORMAL);
        else if (n == "career.s16")
            c = Panel(560, 260);
        else if (n == "loadsave.s16")
            c = i == 0 ? Panel(412, 444) : Button(80, 26, i, StateOf(i, 10, 20));
        else if (n == "dialog.s16")
            c = NetworkSetupFrame(i);
        else if (n == "oldescen.s16") {
            if (i == 4)
                c = UnitListArt();
            else if (i == 0 || i == 1)
                c = Background(1);
            else if ((i >= 5 && i <= 9) || i >= 67)
                c = HexFlagScreenArt(i);
            else
                c = Button(80, 26, i, StateOf(i, 19, 38));
        } else if (n == "tz_scen.s16") {
            int role = i % 36, state = StateOf(i, 36, 72);
            if (i == 1) {
                c = Make(266, 27);
                Box(c, 0, 0, 266, 27, C(250, 230, 80));
                Box(c, 1, 1, 264, 25, C(250, 230, 80));
            } else if (i == 9 || i == 45) { // location marker on the small map
                c = Make(25, 25);
                Ring(c, 12, 12, 11, C(230, 40, 40));
                Ring(c, 12, 12, 10, INK);
                Disc(c, 12, 12, 4, C(230, 40, 40));
            } else if (role == 7 || role == 8)
                c = Button(25, 26, 0, state, role == 7 ? ICON_COMPUTER : ICON_PERSON);
            else if (role == 12) {
                c = Make(40, 26, FIELD);
                Box(c, 0, 0, 40, 26, INK);
                Box(c, 1, 1, 38, 24, TRIM);
            } else if (role == 13)
                c = ListRow(state);
            else if (role >= 28 &&
                     role <= 35) { // the editor bar: four player slots, then chooser, map, settings, players
                static const int BAR_ICONS[8] = {ICON_FLAG, ICON_FLAG, ICON_FLAG, ICON_FLAG,
                                                 ICON_LIST, ICON_MAP,  ICON_GEAR, ICON_PERSON};
                c = Button(25, 25, role < 32 ? role - 27 : 0, state, BAR_ICONS[role - 28]);
            } else
                c = Button(80, 24, i, state);
        } else if (n == "infoicon.s16") {
            // The cards are as wide as the screens' card places (118): a card that went leaves no edge behind.
            if (i == 33 || i == 56)
                c = Panel(118, 55, i == 33 ? Grey(PANEL) : PANEL);
            else if (i == 79) { // the chosen card: lit, with a bright double edge
                c = Panel(118, 55, Shade(PANEL, 150));
                Box(c, 0, 0, 118, 55, C(250, 230, 80));
                Box(c, 1, 1, 116, 53, C(250, 230, 80));
            } else if (i == 32) {
                c = Make(118, 55);
                Box(c, 0, 0, 118, 55, C(250, 230, 80));
                Box(c, 1, 1, 116, 53, C(250, 230, 80));
            } else if (i <= 6 || (i >= 17 && i <= 30)) {
                c = Make(16, 16);
                for (int s = 0; s <= i % 7; s++)
                    Disc(c, 2 + s * 2, 8, 2, i >= 24 ? C(200, 200, 210) : TRIM);
            } else if (i == 7) {
                c = Make(16, 16);
                Glyph(c, 8, 8, 8, 6, TRIM);
            } else if ((i >= 34 && i <= 55) || (i >= 57 && i <= 78))
                c = ValueTile(i >= 57 ? i - 23 : i, i >= 57);
            else
                c = Button(20, 20, i, NORMAL);
        } else if (n == "mainbar.s16")
            c = Make(4, 30, TRIM);
        // The sound panel stands the whole height of the map window, behind both the music and the effects half.
        else if (n == "audio.s16")
            c = i == 1 ? Panel(48, 550) : Make(8, 150, Shade(TRIM, 60));
        else if (n == "airset.s16") {
            // 0 the panel, 1-2 the supremacy bar, 3 the slider track, 4 the heading, 5-18 the mission
            // rows (lit from 12).
            if (i == 0)
                c = Panel(340, 490);
            else if (i <= 2) {
                c = Make(64, 12, i == 1 ? Shade(TRIM, 40) : C(90, 150, 230));
                Box(c, 0, 0, 64, 12, INK);
            } else if (i == 3) {
                c = Make(26, 279, Shade(TRIM, 50));
                Box(c, 0, 0, 26, 279, INK);
                Fill(c, 12, 4, 2, 271, TRIM);
            } else if (i == 4)
                c = Panel(230, 60, Shade(PANEL, 120));
            else
                c = MissionButton(100, 24, MISSION_ROW_TYPES[(i - 5) % 7], i <= 11 ? GREYED : NORMAL, 27, 22, 4);
        } else if (n == "gamefunc.s16") {
            if (i == 0)
                c = Panel(412, 232);
            else if (i == 1) {
                c = Make(380, 20, Shade(TRIM, 70));
                Box(c, 0, 0, 380, 20, TRIM);
            } else
                c = Button(100, 26, 5, i == 3 ? PRESSED : NORMAL);
        } else if (n == "airslct.s16") { // mission buttons: greyed, normal (+8), pressed (+16)
            int k = i % 8, state = i < 8 ? GREYED : i < 16 ? NORMAL : PRESSED;
            if (i == 8 || i == 16 || i == 24) // the fly button
                c = Button(26, 26, 5, i == 8 ? GREYED : i == 16 ? NORMAL : PRESSED);
            else if (i >= 27) {
                // The army screen's reduce and reinforce buttons (pictures 272, 273): greyed, normal, pressed.
                int armyState = i < 29 ? GREYED : i < 31 ? NORMAL : PRESSED;
                c = Button(26, 26, 0, armyState, i % 2 ? ICON_MINUS : ICON_PLUS);
            } else
                c = k == 0 || i > 24 ? Button(26, 26, 5, state)
                                     : MissionButton(65, 41, MISSION_BUTTON_TYPES[k], state, 43, 36, 11);
        } else if (n == "inspunit.s16") {
            if (i == 0) {
                c = Make(16, 16);
                Glyph(c, 5, 8, 8, 6, TRIM);
            } else if (i <= 16) {
                c = Make(14, 14, i <= 8 ? C(180, 60, 50) : C(70, 70, 70));
                Box(c, 0, 0, 14, 14, INK);
                Number(c, 5, 4, i <= 8 ? i : 0, 1, LIGHT);
            } else
                c = Button(80, 24, i, NORMAL);
        } else if (n == "deploy.s16")
            c = Panel(180, 550);
        else if (n == "vicflags.s16") {
            c = Make(18, 18);
            if (i != 1)
                Fill(c, 2, 2, 14, 14, C(230, 200, 60)), Box(c, 2, 2, 14, 14, INK);
            if (i >= 1)
                Glyph(c, 6, 9, 9, 8, C(230, 40, 40)), Ring(c, 9, 9, 6, INK);
        } else if (n == "leaders.s16") {
            c = Make(16, 16);
            Glyph(c, i < 2 ? 8 : i, 8, 8, 6, i < 2 ? SIDE_COLOUR[i] : TRIM);
        } else if (n == "strngm.s16")
            c = Strength(i / 66, i % 22, i % 66 / 22);
        else if (n == "scendesc.s16")
            c = Button(90, 28, i, i == 2 ? PRESSED : NORMAL);
        PlayersScreenArt(n, i, c);
        PlayerHexToolArt(n, i, c);
        f.push_back(c);
    }
    return f;
}
