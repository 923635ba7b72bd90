/*
 * Keeps a colour list ordered by latest use, reads and writes it as text lines, and maps between
 * list indexes and the cells of a swatch grid. The list and the grid share no state: the caller
 * passes the entry count to IndexAt.
 */
#include "controls/core/ColorHistory.h"

#include <algorithm>
#include <cctype>

#include "base/core/AtomicFile.h"
#include "base/core/TextUtils.h"

void TColorHistory::Add(TColor color) {
    std::erase(FColors, color);
    FColors.insert(FColors.begin(), color);
    if (FColors.size() > MaxEntries) FColors.resize(MaxEntries);
}

void TColorHistory::Remove(TColor color) {
    // The search runs backwards and yields a reverse iterator, whose base() points one past the
    // element found; stepping it once first makes base() land on that element.
    auto it = std::find(FColors.rbegin(), FColors.rend(), color);
    if (it != FColors.rend()) FColors.erase(std::next(it).base());
}

bool TColorHistory::Load(const std::string& fileName) {
    std::string text;
    if (!ReadWholeFile(fileName, text)) return false;
    std::vector<TColor> colors;
    for (std::string line : SplitToList(text, "\n")) {
        // Save ends lines with CR LF and the split is at LF, so the CR is still attached here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (colors.size() == MaxEntries) break;
        colors.push_back(HexToColor(line));
    }
    FColors = std::move(colors);
    return true;
}

bool TColorHistory::Save(const std::string& fileName) const {
    std::string text;
    for (TColor c : FColors) {
        std::string hex = ColorToHex(c);
        for (char& ch : hex) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        text += hex + "\r\n";
    }
    return SaveFileAtomic(fileName, text);
}

TSwatchGrid::TSwatchGrid(int width, int height, int rows, int columns) : Columns(std::max(1, columns)) {
    rows = std::max(1, rows);
    Grid.Left = (width - Pitch * Columns) / 2;
    Grid.Top = (height - Pitch * rows) / 2;
    Grid.Right = Grid.Left + Pitch * Columns;
    Grid.Bottom = Grid.Top + Pitch * rows;
}

TRect TSwatchGrid::SwatchRect(int index) const {
    const int r = index / Columns, c = index % Columns;
    const int left = Grid.Left + Pitch * c, top = Grid.Top + Pitch * r;
    // The extra pixel makes neighbours share a border line: with Left 0, cell 0 covers pixels 0 to
    // 16 and cell 1 starts at 16.
    return {left, top, left + Pitch + 1, top + Pitch + 1};
}

int TSwatchGrid::IndexAt(int x, int y, size_t count) const {
    if (x < Grid.Left || x >= Grid.Right || y < Grid.Top || y >= Grid.Bottom) return -1;
    const int index = (x - Grid.Left) / Pitch + (y - Grid.Top) / Pitch * Columns;
    return static_cast<size_t>(index) < count ? index : -1;
}
