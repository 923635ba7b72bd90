#pragma once
// A drawing surface with the Windows drawing rules over QPainter: exclusive right and bottom
// edges, no antialiasing, lines without their end point, pen modes as raster operations.
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/vcl/Graphics.h"
#include "platform/vcl/Types.h"

class TGraphic;
class TDibBitmap;

// DrawText format flags.
enum : unsigned {
    DT_TOP = 0x0,
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_EXPANDTABS = 0x40,
    DT_TABSTOP = 0x80,
    DT_NOCLIP = 0x100,
    DT_EXTERNALLEADING = 0x200,
    DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800,
    DT_INTERNAL = 0x1000,
    DT_EDITCONTROL = 0x2000,
    DT_PATH_ELLIPSIS = 0x4000,
    DT_END_ELLIPSIS = 0x8000,
    DT_MODIFYSTRING = 0x10000,
    DT_RTLREADING = 0x20000,
    DT_WORD_ELLIPSIS = 0x40000
};

// Raster operation codes of the copy mode.
using TCopyMode = std::int32_t;
constexpr TCopyMode cmBlackness = 0x00000042, cmDstInvert = 0x00550009, cmMergeCopy = 0x00C000CA,
                    cmMergePaint = 0x00BB0226, cmNotSrcCopy = 0x00330008, cmNotSrcErase = 0x001100A6,
                    cmPatCopy = 0x00F00021, cmPatInvert = 0x005A0049, cmPatPaint = 0x00FB0A09, cmSrcAnd = 0x008800C6,
                    cmSrcCopy = 0x00CC0020, cmSrcErase = 0x00440328, cmSrcInvert = 0x00660046, cmSrcPaint = 0x00EE0086,
                    cmWhiteness = 0x00FF0062;
constexpr TCopyMode SRCCOPY = cmSrcCopy, SRCAND = cmSrcAnd, SRCINVERT = cmSrcInvert, SRCPAINT = cmSrcPaint,
                    DSTINVERT = cmDstInvert, MERGEPAINT = cmMergePaint, NOTSRCCOPY = cmNotSrcCopy;

// The metrics of the canvas font, as GDI reports them: Height = Ascent + Descent, InternalLeading
// the part of Height above the character height; Overhang is 0 (no synthesised bold widening).
struct TTextMetric {
    int Height = 0, Ascent = 0, Descent = 0, InternalLeading = 0, ExternalLeading = 0;
    int AveCharWidth = 0, MaxCharWidth = 0, Overhang = 0;
};

class TCanvas {
public:
    TCanvas();
    explicit TCanvas(QImage* image);  // draws on the image's memory
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;
    virtual ~TCanvas();

    TPen& Pen() { return FPen; }
    TBrush& Brush() { return FBrush; }
    TFont& Font() { return FFont; }
    TCopyMode CopyMode() const { return FCopyMode; }
    void SetCopyMode(TCopyMode m) { FCopyMode = m; }
    TPoint PenPos() const { return FPenPos; }
    void SetPenPos(TPoint p) { FPenPos = p; }

    // Shapes.
    void FillRect(const TRect& r);
    void FrameRect(const TRect& r);
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
    void Ellipse(int x1, int y1, int x2, int y2);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    void Polygon(const std::vector<TPoint>& points);
    void Polyline(const std::vector<TPoint>& points);
    void MoveTo(int x, int y) { FPenPos = {x, y}; }
    void LineTo(int x, int y);
    void FocusRect(const TRect& r);

    // Text.
    void TextOut(int x, int y, const std::string& text);
    void TextRect(const TRect& r, int x, int y, const std::string& text);
    // Windows DrawText: lays out, aligns and clips; DT_CALCRECT only measures into r. Returns the height.
    int DrawText(const std::string& text, TRect& r, unsigned flags);
    TSize TextExtent(const std::string& text);
    int TextWidth(const std::string& text) { return TextExtent(text).cx; }
    int TextHeight(const std::string& text) { return TextExtent(text).cy; }
    // Glyph metrics of the canvas font: the advance of one character and the font's metrics.
    int CharWidth(char32_t ch);
    TTextMetric TextMetrics();

    // Pictures; the copy mode applies.
    void Draw(int x, int y, const TGraphic* graphic);
    void StretchDraw(const TRect& r, const TGraphic* graphic);
    void CopyRect(const TRect& dest, TCanvas& source, const TRect& src);
    // Nearest-neighbour stretch of part of an image (a bitmap's view) with the copy mode.
    void DrawImage(const TRect& dest, const QImage& image, const TRect& src);

    TColor Pixel(int x, int y);
    void SetPixel(int x, int y, TColor c);

    // Clipping, in canvas coordinates.
    TRect ClipRect() const;
    void SetClipRect(const TRect& r);
    void SetClipRegion(const QRegion& r);
    void ResetClip();
    bool HasClip() const { return FClip.has_value(); }
    // Shifts the origin of later drawing (a parent painting its child at an offset).
    void MoveOrigin(int dx, int dy);
    TPoint Origin() const { return FOrigin; }

    // The painter in use; begins painting on the image when needed.
    virtual QPainter* Painter();
    // Ends painting on the image, so that its memory may be read and written directly.
    void Release();
    // Uses a painter that someone else began (a widget's paint event); nullptr detaches it.
    void AttachPainter(QPainter* painter, const QRect& bounds);
    bool HandleAllocated() const { return FExternal != nullptr || FImage != nullptr; }
    // Whether a painter someone else began is in use.
    bool Attached() const { return FExternal != nullptr; }
    QImage* Image() const { return FImage; }
    void SetImage(QImage* image);
    // Bounds of the surface in canvas coordinates.
    TRect DeviceRect() const;

private:
    void ApplyState(QPainter* p);
    void FillRegionPen(const QRegion& region);
    void AddLinePixels(QRegion& region, TPoint a, TPoint b, int& dotPhase, bool lastPoint);
    void FillWithMode(const QRegion& region, const QColor& color, QPainter::CompositionMode mode);
    bool PenMode(QColor& color, QPainter::CompositionMode& mode);
    void FillBrushRect(const QRect& r);
    std::string Prepare(const std::string& text, unsigned flags, bool& underlineFirst) const;

    TPen FPen;
    TBrush FBrush;
    TFont FFont;
    TCopyMode FCopyMode = cmSrcCopy;
    TPoint FPenPos;
    TPoint FOrigin;
    std::optional<QRegion> FClip;
    QImage* FImage = nullptr;
    QPainter* FExternal = nullptr;
    QRect FExternalBounds;
    std::unique_ptr<QPainter> FOwn;
};

// The same rectangle in Qt terms.
inline QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }

// The raster operation of a copy mode; Source for the plain copy.
QPainter::CompositionMode CopyModeToComposition(TCopyMode mode);
