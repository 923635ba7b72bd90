#pragma once
// Soft shadows on 24-bit scans: a drop shadow cast to the lower right of a rectangle through five
// 11 x 11 masks, and a frame shadow blended in just inside a rectangle's edges through four
// 32 x 32 masks. A mask value of 255 leaves the pixel alone.
#include <array>
#include <cstdint>
#include <memory>

#include "controls/core/InnerShadow.h"
#include "imaging/core/BmpScan.h"
#include "imaging/core/Colors.h"

// An owned 8-bit mask with its row table.
struct TShadowMask {
    TRect Rect;
    TBmpScan Scan;
    uint8_t At(int row, int column) const { return Scan.Rows[static_cast<size_t>(row)][column]; }
};

// The built-in tables of the drop shadow: 11 x 11 each, and the two edge profiles.
namespace RectShadowTable {
constexpr int Size = 11;
extern const uint8_t RightEdge[Size];
extern const uint8_t BottomEdge[Size];
extern const uint8_t BottomRight[Size][Size];
extern const uint8_t BottomLeft[Size][Size];
extern const uint8_t TopRight[Size][Size];
}  // namespace RectShadowTable

// The built-in tables of the frame shadow, 32 x 32 each, in the order top-left, top-right,
// bottom-left, bottom-right.
namespace FrameShadowTable {
constexpr int Size = 32;
extern const uint8_t Tables[4][Size][Size];
enum { TopLeft, TopRight, BottomLeft, BottomRight };
}  // namespace FrameShadowTable

class TMacRectShadow {
public:
    enum { RightEdge, BottomEdge, BottomLeft, TopRight, BottomRight };
    static constexpr int MaskSize = 11;

    TMacRectShadow(int depth, int lighten);
    int Depth() const { return FDepth; }
    void SetTarget(TBmpScan* scan) { FTarget = scan; }
    void Draw(const TRect& rect, int strength);
    void DrawClipped(const TRect& rect, const TRect& clip, int strength);
    void FreeMasks();
    const TShadowMask& Piece(int index) const { return FPieces[static_cast<size_t>(index)]; }

private:
    void DrawPieces(const TRect& rect, const TRect* clip, int strength);
    int FDepth;
    TBmpScan* FTarget = nullptr;
    std::array<TShadowMask, 5> FPieces;
};

class TMacFrameShadow {
public:
    enum { TopRight, TopLeft, BottomLeft, BottomRight };
    static constexpr int MaskSize = 32;

    explicit TMacFrameShadow(int depth);
    int Depth() const { return FDepth; }
    void SetTarget(TBmpScan* scan) { FTarget = scan; }
    void Draw(TBmpScan* scan, const TRect& rect, int lighten, TColor colour);
    void PaintInside(const TRect& rect, int lighten, TColor colour);
    void FreeMasks();
    const TShadowMask& Piece(int index) const { return FPieces[static_cast<size_t>(index)]; }

private:
    int FDepth;
    TBmpScan* FTarget = nullptr;
    std::array<TShadowMask, 4> FPieces;
};

// The painters every control shares; they exist while one TShadowToolkit lives.
class TShadowToolkit {
public:
    TShadowToolkit();
    ~TShadowToolkit();
    TShadowToolkit(const TShadowToolkit&) = delete;
    TShadowToolkit& operator=(const TShadowToolkit&) = delete;

    static TMacFrameShadow* Frame();          // depth 32
    static TMacRectShadow* Rect7();           // depth 7, lightening 50
    static TMacRectShadow* Rect11();          // depth 11, lightening 0 (thumbnails)
    static TInnerShadowPaint* InnerShadow();  // the panels' 12-pixel inner shadow
    static TOutShadowGIF* OutShadow();

private:
    std::unique_ptr<TMacFrameShadow> FFrame;
    std::unique_ptr<TMacRectShadow> FRect7;
    std::unique_ptr<TMacRectShadow> FRect11;
    std::unique_ptr<TInnerShadowPaint> FInner;
    std::unique_ptr<TOutShadowGIF> FOut;
};

void DrawRectShadow(TMacRectShadow* shadow, TBmpScan* scan, const TRect& rect, int strength);
void FillRectWithFrameShadow(TBmpScan* scan, const TRect& rect, TColor fillColour, TColor shadowColour);
void DropShadowBelowRect(TBmpScan* scan, const TRect& rect);
