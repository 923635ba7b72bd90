#pragma once
// The value side of a skinned slider: its range and clamping, value and pixel
// along the track, one-step dragging, the page step toward a point, and the
// marked value ranges with their text.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TSliderGeometry {
public:
    static constexpr uint32_t RepeatDelay = 700;

    int Min() const { return FMin; }
    int Max() const { return FMax; }
    int Position() const { return FPosition; }
    // Min >= Max pushes the other bound by one; the position follows without an
    // event.
    void SetMin(int value);
    void SetMax(int value);
    // Clamped to Min..Max; true when the position changed.
    bool SetPosition(int value);

    int TrackLength() const { return FTrackLength; }
    int StartMargin() const { return FStartMargin; }
    int EndMargin() const { return FEndMargin; }
    void SetTrack(int length, int startMargin, int endMargin);
    // Knob centre along the track, from the track's start.
    int ValueToPixel(int value) const;
    // Value under a pixel measured from the track's start (not clamped).
    int PixelToValue(int pixel) const;
    // More values than pixels with accurate moving on: drags step one value at a
    // time.
    bool OneStep(bool accurateMove) const;
    // The value a knob drag gives for a move of d pixels to the pointer at pixel
    // p.
    int DragValue(int pixel, int d, bool oneStep) const;
    // The value a page step toward the pointer at pixel p gives.
    int PageStepToward(int pixel, int largeChange) const;
    static bool RepeatDue(uint32_t pressTick, uint32_t now) { return now - pressTick > RepeatDelay; }

private:
    int FMin = 0, FMax = 100, FPosition = 0;
    int FTrackLength = 80, FStartMargin = 10, FEndMargin = 10;
};

// Marked value ranges, sorted and disjoint.
class TSliderRanges {
public:
    using TRange = std::pair<int, int>;
    const std::vector<TRange>& Ranges() const { return FRanges; }
    void Clear() { FRanges.clear(); }
    // Merges with every range it overlaps or touches.
    void Add(int start, int end);
    // Removes the range holding the value; false when none does.
    bool RemoveAt(int value);
    // The start of the nearest range beginning after (step > 0) or before
    // (step < 0) the position; the position itself past the first or last range.
    int NeighbourStart(int position, int step) const;
    // "%X,%X|" for (min, max) and then for every range.
    std::string SelectStr(int min, int max) const;
    // Drops every range and reads the text; the first valid piece gives min and
    // max.
    void ReadSelectStr(const std::string& text, int& min, int& max);

private:
    std::vector<TRange> FRanges;
};
