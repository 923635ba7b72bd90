/*
 * Translates colours and fonts between the class library's terms and Qt's, and holds the setters
 * of the font, pen and brush. Colours may be system colour numbers, which are resolved through a
 * fixed table before Qt sees them. A font keeps its requested name and a signed height, and both
 * are turned into something Qt can use only in ToQFont. The property setters call Changed only
 * when a value really changes, while Assign and FromQFont call it each time.
 */
#include "platform/vcl/Graphics.h"

#include <QColor>
#include <QFont>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

// The classic Windows scheme, fixed so that drawings do not depend on the desktop theme.
constexpr std::array<TColor, 31> SysColors = {
    RGB(212, 208, 200), RGB(58, 110, 165),  RGB(10, 36, 106),   RGB(128, 128, 128), RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
    RGB(212, 208, 200), RGB(212, 208, 200), RGB(128, 128, 128), RGB(10, 36, 106),   RGB(255, 255, 255),
    RGB(212, 208, 200), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(64, 64, 64),    RGB(212, 208, 200), RGB(0, 0, 0),       RGB(255, 255, 225),
    RGB(181, 181, 181), RGB(0, 0, 128),     RGB(166, 202, 240), RGB(192, 192, 192), RGB(49, 106, 197),
    RGB(236, 233, 216)};

// A negative height stands for the size of the em without leading, hence the sign. At 96 pixels
// per inch, 9 points are 9 * 96 / 72 = 12 pixels, so the result is -12.
int PointsToHeight(int points) { return -static_cast<int>(std::lround(points * PixelsPerInch / 72.0)); }

}  // namespace

// A negative value is a system colour with its index in the low byte: index 5 gives white, and an
// index of 31 or more, past the end of the table, gives black. Other values lose their top byte
// and keep the three colour bytes.
TColor ColorToRGB(TColor c) {
    if (c < 0) {
        const unsigned idx = static_cast<unsigned>(c) & 0xFFu;
        return idx < SysColors.size() ? SysColors[idx] : clBlack;
    }
    return c & 0xFFFFFF;
}

QColor ColorToQColor(TColor c) {
    const TColor v = ColorToRGB(c);
    return QColor(GetRValue(v), GetGValue(v), GetBValue(v));
}

// Alpha is dropped, and a system colour that went through ColorToQColor comes back as plain RGB,
// not as its number.
TColor QColorToColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

// The comparison is exact, including case: "MS Gothic" gives "IPAGothic", while "ms gothic" comes
// back unchanged, like other names missing from the table.
std::string MapFontFace(const std::string& name) {
    struct Entry {
        const char* from;
        const char* to;
    };
    static constexpr Entry Map[] = {
        {"ＭＳ ゴシック", "IPAGothic"},     {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"MS Gothic", "IPAGothic"},
        {"MS PGothic", "IPAPGothic"},       {"ＭＳ 明朝", "IPAMincho"},        {"ＭＳ Ｐ明朝", "IPAPMincho"},
        {"MS UI Gothic", "IPAPGothic"},     {"Meiryo", "IPAPGothic"},          {"メイリオ", "IPAPGothic"},
        {"Arial", "DejaVu Sans"},           {"Tahoma", "DejaVu Sans"},         {"Verdana", "DejaVu Sans"},
        {"MS Sans Serif", "DejaVu Sans"},   {"Century Gothic", "DejaVu Sans"}, {"Times New Roman", "DejaVu Serif"},
        {"Courier New", "DejaVu Sans Mono"}};
    for (const Entry& e : Map)
        if (name == e.from) return e.to;
    return name;
}

TFont::TFont() : FName("ＭＳ Ｐゴシック"), FHeight(PointsToHeight(9)) {}

// Reports a change even if both fonts were equal.
void TFont::Assign(const TFont& f) {
    FName = f.FName;
    FHeight = f.FHeight;
    FStyle = f.FStyle;
    FColor = f.FColor;
    FCharset = f.FCharset;
    FPitch = f.FPitch;
    Changed();
}

bool TFont::SameAs(const TFont& f) const {
    return FName == f.FName && FHeight == f.FHeight && FStyle == f.FStyle && FColor == f.FColor && FPitch == f.FPitch;
}

void TFont::SetName(const std::string& v) {
    if (v == FName) return;
    FName = v;
    Changed();
}

// Reverses PointsToHeight. At 96 pixels per inch, 10 points are stored as -13, and 9.75 rounds
// back to 10. A positive height gives a negative size, 16 giving -12.
int TFont::Size() const { return -static_cast<int>(std::lround(FHeight * 72.0 / PixelsPerInch)); }

void TFont::SetSize(int points) { SetHeight(PointsToHeight(points)); }

void TFont::SetHeight(int v) {
    if (v == FHeight) return;
    FHeight = v;
    Changed();
}

void TFont::SetStyle(TFontStyles v) {
    if (v == FStyle) return;
    FStyle = v;
    Changed();
}

void TFont::SetColor(TColor v) {
    if (v == FColor) return;
    FColor = v;
    Changed();
}

void TFont::SetPitch(TFontPitch v) {
    if (v == FPitch) return;
    FPitch = v;
    Changed();
}

QFont TFont::ToQFont() const {
    QFont f(QString::fromStdString(MapFontFace(FName)));
    // A positive height includes the internal leading; Qt sizes the em, so take a share off.
    const int px = FHeight < 0 ? -FHeight : std::max(1, FHeight * 5 / 6);
    f.setPixelSize(std::max(1, px));
    f.setBold(FStyle.Contains(fsBold));
    f.setItalic(FStyle.Contains(fsItalic));
    f.setUnderline(FStyle.Contains(fsUnderline));
    f.setStrikeOut(FStyle.Contains(fsStrikeOut));
    if (FPitch == fpFixed) f.setFixedPitch(true);
    f.setHintingPreference(QFont::PreferFullHinting);
    // Together with full hinting this draws glyphs in whole pixels without smoothed edges.
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

// Replaces name, height and the style set; colour, character set and pitch stay as they were,
// since they are not read from the Qt font.
void TFont::FromQFont(const QFont& f) {
    FName = f.family().toStdString();
    // Qt answers -1 for the pixel size of a font that was set in points, and the point size is
    // converted instead.
    FHeight = f.pixelSize() > 0 ? -f.pixelSize() : PointsToHeight(static_cast<int>(f.pointSize()));
    TFontStyles s;
    if (f.bold()) s.Include(fsBold);
    if (f.italic()) s.Include(fsItalic);
    if (f.underline()) s.Include(fsUnderline);
    if (f.strikeOut()) s.Include(fsStrikeOut);
    FStyle = s;
    Changed();
}

void TPen::Assign(const TPen& p) {
    FColor = p.FColor;
    FWidth = p.FWidth;
    FStyle = p.FStyle;
    FMode = p.FMode;
    Changed();
}

void TPen::SetColor(TColor v) {
    if (v == FColor) return;
    FColor = v;
    Changed();
}

void TPen::SetWidth(int v) {
    // Clamped before the comparison, so giving -3 to a pen of width 0 is no change.
    if (v < 0) v = 0;
    if (v == FWidth) return;
    FWidth = v;
    Changed();
}

void TPen::SetStyle(TPenStyle v) {
    if (v == FStyle) return;
    FStyle = v;
    Changed();
}

void TPen::SetMode(TPenMode v) {
    if (v == FMode) return;
    FMode = v;
    Changed();
}

void TBrush::Assign(const TBrush& b) {
    FColor = b.FColor;
    FStyle = b.FStyle;
    Changed();
}

void TBrush::SetColor(TColor v) {
    // An equal colour may be skipped only if the brush is not clear: setting white on a clear
    // white brush still has to make it solid and report the change.
    if (v == FColor && FStyle != bsClear) return;
    FColor = v;
    // As in the class library, giving a clear brush a colour makes it solid.
    if (FStyle == bsClear) FStyle = bsSolid;
    Changed();
}

// Leaves the colour alone. For a clear brush with a certain colour, set the colour first and
// bsClear afterwards, because SetColor would make it solid again.
void TBrush::SetStyle(TBrushStyle v) {
    if (v == FStyle) return;
    FStyle = v;
    Changed();
}
