/*
 * Declares the character, font and text classes and the state that ties them together. A text only
 * borrows its font, and several texts may use the same one, so a text's setters reach into it:
 * they add characters and change its use flags, layout and device setting. The font owns its
 * characters, and each character owns the outline that becomes its glyph.
 */
#pragma once
// Fonts and texts of a movie: TFlashFont collects the characters its texts use and becomes a
// DefineFont2; TFlashText is a static text (DefineText/2) or an edit text (DefineEditText).
// Texts are UTF-8; characters are registered as code points.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "swf/FlashShape.h"
#include "swf/FontTextRecords.h"
#include "swf/SystemFonts.h"

// The pen keeps the address of the outline inside the same object, so a character must not be
// moved in memory. The font therefore holds its characters by pointer, and inserting one leaves
// the others in place.
class TFlashChar {
public:
    explicit TFlashChar(uint16_t code, bool wide);
    uint16_t Code;
    uint16_t Unicode;
    bool Wide;
    bool Used = true;
    // Set as soon as the outline is fetched; it keeps LoadGlyphs from drawing the glyph twice.
    bool Loaded = false;
    // On the 1024-unit scale of the system font, and meaningful only once Loaded is set.
    int32_t Advance = 0;
    TSWFShapeRecordList& Outline() { return FOutline; }
    TFlashEdges& Pen() { return *FPen; }
    TSWFKerningRecord Kerning;
    void Assign(const TFlashChar& source);

private:
    TSWFShapeRecordList FOutline;
    // Declared after FOutline, whose address it receives during construction.
    std::unique_ptr<TFlashEdges> FPen;
};

class TFlashFont : public TFlashIDObject {
public:
    enum : uint8_t { UseStatic = 1, UseDynamic = 2 };
    explicit TFlashFont(TFlashMovie* owner);
    ~TFlashFont() override;

    std::string Name;
    bool Bold = false, Italic = false;
    uint16_t Size = 0;  // twips
    bool DeviceFont = true;
    // Collected from the texts that take this font: UseDynamic has layout written, and UseStatic
    // has the glyphs embedded even for a device font.
    uint8_t UseFlags = 0;
    bool Wide = false;
    int16_t Ascent = 0, Descent = 0, Leading = 0;
    bool Kerning = false, SmallText = false;
    uint8_t CharSet() const { return FCharSet; }
    uint8_t Encoding() const { return FEncoding; }
    uint8_t LanguageCode() const { return FLanguage; }
    bool Layout() const { return FLayout; }

    // Has to stay in ascending code order without duplicates, since AddChar searches by that order
    // and the written code table follows it.
    std::vector<std::unique_ptr<TFlashChar>>& CharList() { return FChars; }
    void AddChars(const std::string& text);
    void AddWideChars(const std::string& text);
    bool AddChar(uint32_t code);
    void SetSize(int size);
    void SetLayout(bool on);
    void SetCharset(uint8_t charSet);
    bool HasWideCodes() const;
    TFlashChar* FindChar(uint32_t code);
    int32_t ScaleToSize(double v) const;
    void GetTextExtent(const std::string& text, int32_t& w, int32_t& h);
    void GetTextExtentW(const std::string& text, int32_t& w, int32_t& h) { GetTextExtent(text, w, h); }
    void LoadGlyphs();
    void ReadFontMetrics();
    // Position of a character in the list (the glyph index), -1 when absent.
    int IndexOf(uint32_t code) const;

    void Assign(const TBasedSWFObject& Source) override;
    int MinVersion() const override { return 3; }
    void WriteToStream(TBitsEngine& BE) override;
    bool IsMediaResource() const override { return true; }

private:
    std::vector<std::unique_ptr<TFlashChar>> FChars;
    uint8_t FCharSet = 0, FEncoding = 0, FLanguage = 0;
    bool FLayout = false;
    // Null until metrics or a glyph are first needed, and again after a change of charset.
    std::unique_ptr<TSystemFont> FSystem;
    TSystemFont& System();
    void LoadCharGlyph(TFlashChar& c);
};

class TFlashText : public TFlashVisualObject {
public:
    explicit TFlashText(TFlashMovie* owner);
    ~TFlashText() override;

    TFlashFont* Font() const { return FFont; }
    void SetFont(TFlashFont* font);
    const std::string& TextA() const { return FTextA; }
    const std::string& TextW() const { return FTextW; }
    void SetTextA(const std::string& text);
    void SetTextW(const std::string& text);
    // Asking for the color marks it as set, even if the caller only reads it. An edit text writes
    // its color only then, while a static text writes it in any case.
    TSWFRGBA& TextColor() {
        HasColor = true;
        return FColor;
    }
    bool HasColor = false;
    TSWFRect Bounds;
    // Used as they are for the written bounds, so they must already be in twips; SetBounds, in
    // contrast, scales its arguments.
    int32_t AnchorX = 0, AnchorY = 0;
    bool PointAnchored = false;
    uint16_t TextHeightTwips = 0;
    bool Dynamic() const { return FDynamic; }
    void SetDynamic(bool on);
    uint8_t Align = 0;
    bool HasLayout() const { return FHasLayout; }
    void SetHasLayout(bool on);
    void SetAlign(uint8_t a);
    void SetIndent(int32_t v);
    void SetLeading(int32_t v);
    void SetLeftMargin(int32_t v);
    void SetRightMargin(int32_t v);
    // The getters divide by the unit factor and cut off the rest: with a factor of 20, a stored
    // 250 reads as 12.
    int32_t Indent() const { return FIndent / UnitFactor(); }
    int32_t LeadingValue() const { return FLeading / UnitFactor(); }
    int32_t LeftMargin() const { return FLeftMargin / UnitFactor(); }
    int32_t RightMargin() const { return FRightMargin / UnitFactor(); }
    int32_t TextHeight() const { return TextHeightTwips / UnitFactor(); }
    void SetTextHeight(int32_t h);
    uint16_t MaxLength = 0;
    bool HasMaxLength = false;
    void SetMaxLength(uint16_t n) {
        MaxLength = n;
        HasMaxLength = true;
    }
    std::string VariableName;
    bool AutoSize = false, Border = false, Multiline = false, NoSelect = false, Password = false, ReadOnly = false,
         WordWrap = false, UseOutlines = false;
    bool HTML() const { return FHTML; }
    void SetHTML(bool on);
    void SetUseOutlines(bool on);
    void SetBounds(int32_t l, int32_t t, int32_t r, int32_t b);
    TSWFMatrix& TextMatrix();

    void Assign(const TBasedSWFObject& Source) override;
    // An edit text needs version 4, a static text only version 3.
    int MinVersion() const override { return FDynamic ? 4 : 3; }
    void WriteToStream(TBitsEngine& BE) override;
    void CollectReferences(std::vector<TFlashObject*>& Out) const override;

private:
    // Borrowed, not owned: the font has to live at least as long as the text refers to it.
    TFlashFont* FFont = nullptr;
    std::string FTextA, FTextW;
    TSWFRGBA FColor{false};
    bool FDynamic = false, FHasLayout = false, FHTML = false;
    int32_t FIndent = 0, FLeading = 0, FLeftMargin = 0, FRightMargin = 0;
    // Stays null until TextMatrix is first called, and a static text then keeps the tag's default
    // matrix.
    std::unique_ptr<TSWFMatrix> FMatrix;
    void WriteStatic(TBitsEngine& BE);
    void WriteDynamic(TBitsEngine& BE);
};
