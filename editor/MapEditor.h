// MapEditor.h -- painting the map record: terrain brush, roads, fill, labels, the picture, open and save
#pragma once
#include <cstdint>

enum : int {
    MAP_EDIT_TERRAIN = 0,
    MAP_EDIT_ROAD = 1,
    BRUSH_DIALOG_FIRST = 5000,
    PICTURE_COMBO = 1064,
    MAP_PICTURES = 32
};

// The map editor's state.
struct MapEditorState {
    uint16_t brushTerrain = 0;
    uint8_t mode = MAP_EDIT_TERRAIN;
    uint8_t shiftDown = 0;
    int16_t lastRoadHex[2] = {-1, -1}; // column, row; kept between visits so a road can go on from its end
    uint8_t showHexLabels = 0;
};
extern MapEditorState gMapEditor;

void SetHexTerrain(int col, int row, int terrain);
// The brush on one hex, and only that hex redrawn: unshaded, its label and the roads under it again.
// False when the hex is off the map or already of the brush's terrain.
bool PaintHexTerrain(int col, int row);
// A road step from the last road hex to (col, row): both cells' bits set (cleared with erase)
// when the two are neighbours; the hex becomes the last road hex in every case.
void LayRoadTo(int col, int row, bool erase);
void FillMapWithBrush();
void ClearAllRoads();
// The work map again: the clean picture, the grid, the brush shading, the roads, the labels.
void RedrawMapEditorPicture();
// The brush shading: every hex of another terrain than the brush is darkened.
void ShadeBrushTerrain();
bool HexMatchesBrush(int col, int row);
// The brush and picture dialogs; true when OK changed something.
bool ChooseBrushTerrain();
bool ChooseMapPicture();
// The toolbar's save and open through the file choosers.
bool SaveMapWithChooser();
bool OpenMapWithChooser();
