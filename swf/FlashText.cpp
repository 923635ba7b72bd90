/*
 * Collects the characters that texts use into a font, loads their outlines from the system font
 * and writes fonts and texts as SWF tags. Setting a text registers its characters with the
 * attached font, so the font has to be attached first. Outlines are loaded only when needed,
 * through a cached system font. Measures given to the text's setters are stored scaled by
 * UnitFactor, whereas glyph measures come on a 1024-unit scale and are brought to the text height
 * when a static text is laid out.
 */
#include "swf/FlashText.h"

#include <algorithm>

#include "base/core/Numbers.h"
#include "swf/FlashMovie.h"

// ---------------------------------------------------------------- characters

TFlashChar::TFlashChar(uint16_t code, bool wide)
    : Code(code), Unicode(code), Wide(wide), FPen(std::make_unique<TFlashEdges>(&FOutline, nullptr)) {}

// Outline, advance and kerning are copied only from a loaded source; an unloaded one passes on
// just its codes and flags. The pen is left alone, as it must go on drawing into this character's
// own outline.
void TFlashChar::Assign(const TFlashChar& s) {
    Code = s.Code;
    Unicode = s.Unicode;
    Wide = s.Wide;
    Loaded = s.Loaded;
    if (s.Loaded) {
        Advance = s.Advance;
        Kerning = s.Kerning;
        FOutline.clear();
        CopyShapeRecords(s.FOutline, FOutline);
    }
}

// ---------------------------------------------------------------- font

TFlashFont::TFlashFont(TFlashMovie* owner) : TFlashIDObject(owner) {}
TFlashFont::~TFlashFont() = default;

TSystemFont& TFlashFont::System() {
    // The system font is built on first use and then kept until SetCharset changes the charset.
    // Name, style and SmallText therefore have to be set before the first request for metrics or
    // glyphs.
    if (!FSystem) FSystem = std::make_unique<TSystemFont>(MakeFontDescription(Name, Bold, Italic, SmallText, FCharSet));
    return *FSystem;
}

void TFlashFont::AddChars(const std::string& text) {
    for (char32_t c : Utf8ToCodePoints(text)) AddChar(c);
}

void TFlashFont::AddWideChars(const std::string& text) {
    if (text.empty()) return;
    Wide = true;
    AddChars(text);
}

// Keeps FChars sorted by code and free of duplicates: the search stops at the first code not below
// the new one. With 65 and 67 in the list, 66 goes in before 67, and adding 66 again only marks it
// used. Returns true just for a newly inserted character.
bool TFlashFont::AddChar(uint32_t code) {
    if (code > 0xFFFF) return false;  // a font's code table holds 16-bit codes
    if (code >= 256) Wide = true;
    bool added = false;
    auto it = std::find_if(FChars.begin(), FChars.end(), [code](auto& c) { return c->Code >= code; });
    if (it != FChars.end() && (*it)->Code == code) {
        (*it)->Used = true;
    } else {
        // The character takes the font's Wide state of this moment, so a code below 256 added
        // after a wide one is marked wide as well.
        FChars.insert(it, std::make_unique<TFlashChar>(uint16_t(code), Wide));
        added = true;
    }
    // Wide codes raise an older movie to version 6; a higher version is left as it is.
    if (Wide && Owner() && Owner()->Version() < 6) Owner()->SetVersion(6);
    return added;
}

// With a UnitFactor of 20, a size of 12 is stored as 240 twips.
void TFlashFont::SetSize(int size) { Size = uint16_t(size * (Owner() ? Owner()->UnitFactor() : 1)); }

void TFlashFont::SetLayout(bool on) {
    // Metrics are read only on the change from off to on, so setting layout again keeps the values
    // already there.
    if (on && !FLayout) ReadFontMetrics();
    FLayout = on;
}

// The encoding chosen here steers the flags in WriteToStream: 0 sets the ANSI flag, 1 the
// Shift-JIS flag, and 2 forces wide codes even if no character is wide.
void TFlashFont::SetCharset(uint8_t cs) {
    if (cs == FCharSet) return;
    FCharSet = cs;
    switch (cs) {
    case 0:
    case 2:
        FLanguage = 0;
        FEncoding = 0;
        break;
    case 1:
        FLanguage = 0;
        FEncoding = 2;
        break;
    case 128:
        FLanguage = 2;
        FEncoding = 1;
        break;
    case 129:
        FLanguage = 3;
        break;
    case 134:
        FLanguage = 4;
        break;
    case 136:
        FLanguage = 5;
        break;
    default:
        FLanguage = 64;
        FEncoding = 2;
        break;
    }
    // The cached system font was made for the old charset; dropping it makes the next System call
    // build one for the new charset.
    FSystem.reset();
}

bool TFlashFont::HasWideCodes() const {
    if (Wide) return true;
    // A device font answers by its own Wide flag alone, whatever its characters are marked as.
    if (DeviceFont || FChars.empty()) return false;
    return std::any_of(FChars.begin(), FChars.end(), [](auto& c) { return c->Wide; });
}

// Returns null for a code that was not added. The character still belongs to the list, so the
// pointer is good only while the list keeps it.
TFlashChar* TFlashFont::FindChar(uint32_t code) {
    for (auto& c : FChars)
        if (c->Code == code) return c.get();
    return nullptr;
}

int TFlashFont::IndexOf(uint32_t code) const {
    for (size_t i = 0; i < FChars.size(); ++i)
        if (FChars[i]->Code == code) return int(i);
    return -1;
}

// System font measures are taken on a 1024-unit em: 512 at a Size of 240 twips gives 120.
int32_t TFlashFont::ScaleToSize(double v) const { return int32_t(Round(v / 1024 * Size)); }

void TFlashFont::GetTextExtent(const std::string& text, int32_t& w, int32_t& h) {
    int fw = 0, fh = 0;
    System().TextExtent(Utf8ToCodePoints(text), fw, fh);
    w = ScaleToSize(fw);
    h = ScaleToSize(fh);
}

void TFlashFont::ReadFontMetrics() {
    TFontMetrics m = System().ReadFontMetrics();
    Ascent = int16_t(m.Ascent);
    Descent = int16_t(m.Descent);
    Leading = int16_t(m.Leading);
}

// Draws the system outline with the character's pen, then mirrors the finished result. This must
// happen once per character, since a second pass would mirror it again; LoadGlyphs ensures that by
// skipping loaded ones.
void TFlashFont::LoadCharGlyph(TFlashChar& c) {
    c.Loaded = true;
    TGlyphOutline g = System().LoadGlyph(c.Unicode);
    c.Advance = g.Advance;
    TFlashEdges& pen = c.Pen();
    for (const TOutlineStep& s : g.Steps) {
        switch (s.Kind) {
        case TOutlineStep::Move:
            pen.MoveTo(s.X, s.Y);
            break;
        case TOutlineStep::Line:
            pen.LineTo(s.X, s.Y);
            break;
        case TOutlineStep::Curve:
            pen.CurveTo(s.CX, s.CY, s.X, s.Y);
            break;
        case TOutlineStep::Close:
            pen.CloseShape();
            break;
        }
    }
    pen.MirrorEdges(false, true);
}

// Refreshes the metrics on each call with a non-empty list, replacing values assigned by hand, but
// loads only those used characters that have no outline yet.
void TFlashFont::LoadGlyphs() {
    if (FChars.empty()) return;
    ReadFontMetrics();
    for (auto& c : FChars)
        if (c->Used && !c->Loaded) LoadCharGlyph(*c);
}

void TFlashFont::Assign(const TBasedSWFObject& Source) {
    TFlashIDObject::Assign(Source);
    auto* s = dynamic_cast<const TFlashFont*>(&Source);
    if (!s) return;
    Name = s->Name;
    Bold = s->Bold;
    Italic = s->Italic;
    Size = s->Size;
    DeviceFont = s->DeviceFont;
    UseFlags = s->UseFlags;
    Wide = s->Wide;
    Ascent = s->Ascent;
    Descent = s->Descent;
    Leading = s->Leading;
    Kerning = s->Kerning;
    SmallText = s->SmallText;
    // Name and styles are copied before these two calls, and the charset before the layout,
    // because turning layout on reads metrics from a system font built from those values.
    SetCharset(s->FCharSet);
    SetLayout(s->FLayout);
    FChars.clear();
    // Characters are copied one by one into new objects, so the two fonts share no outline.
    for (auto& c : s->FChars) {
        auto n = std::make_unique<TFlashChar>(c->Code, c->Wide);
        n->Assign(*c);
        FChars.push_back(std::move(n));
    }
}

void TFlashFont::WriteToStream(TBitsEngine& BE) {
    TSWFDefineFont2 tag;
    tag.SWFVersion = Owner() ? Owner()->Version() : 6;
    tag.FontId = GetCharacterId();
    // Layout is also written, without being asked for, once a dynamic text has taken this font.
    tag.FontFlagsHasLayout = FLayout || (UseFlags & UseDynamic);
    tag.FontFlagsShiftJIS = FEncoding == 1;
    tag.FontFlagsSmallText = SmallText;
    tag.FontFlagsANSI = FEncoding == 0;
    tag.FontFlagsWideCodes = FEncoding == 2 || HasWideCodes();
    tag.FontFlagsItalic = Italic;
    tag.FontFlagsBold = Bold;
    tag.LanguageCode = FLanguage;
    tag.FontName = Name;
    // Three zeros are taken to mean that the metrics were not read yet.
    if ((tag.FontFlagsHasLayout || !FChars.empty()) && Ascent == 0 && Descent == 0 && Leading == 0) ReadFontMetrics();
    if (tag.FontFlagsHasLayout) {
        tag.FontAscent = Ascent;
        tag.FontDescent = Descent;
        tag.FontLeading = Leading;
    }
    // A device font still embeds its glyphs when a static text uses it, since static text is
    // stored as glyph indices and not as characters.
    if ((!DeviceFont || (UseFlags & UseStatic)) && !FChars.empty()) {
        LoadGlyphs();
        // The list is kept in ascending code order, as the code table must be.
        for (auto& c : FChars) {
            if (!c->Used) continue;
            // The tag borrows the outline, and is written before this method ends, so the
            // characters outlive the loan. The tables grow in step: one code per glyph and, with
            // layout, one bounds and one advance entry.
            tag.GlyphShapeTable.Lend(&c->Outline());
            tag.CodeTable.push_back(tag.FontFlagsWideCodes ? c->Unicode : c->Code);
            if (tag.FontFlagsHasLayout) {
                tag.FontBoundsTable.emplace_back();
                tag.FontAdvanceTable.push_back(int16_t(c->Advance));
            }
            if (Kerning) tag.KerningTable().push_back(c->Kerning);
        }
    }
    tag.WriteToStream(BE);
}

// ---------------------------------------------------------------- text

TFlashText::TFlashText(TFlashMovie* owner) : TFlashVisualObject(owner) {}
TFlashText::~TFlashText() = default;

// The flag is added to those left by other texts of the same font. The mode at the time of the
// call decides which one, so SetDynamic or SetHTML belongs before SetFont.
void TFlashText::SetFont(TFlashFont* font) {
    FFont = font;
    if (font) font->UseFlags |= FDynamic ? TFlashFont::UseDynamic : TFlashFont::UseStatic;
}

// Characters are registered only with the font attached at this moment, and an unchanged text
// returns before that step. Characters of the previous text stay in the font.
void TFlashText::SetTextA(const std::string& text) {
    if (text == FTextA) return;
    if (FFont) FFont->AddChars(text);
    FTextA = text;
}

void TFlashText::SetTextW(const std::string& text) {
    if (text == FTextW) return;
    if (FFont) FFont->AddWideChars(text);
    FTextW = text;
}

void TFlashText::SetDynamic(bool on) {
    FDynamic = on;
    // Turning dynamic on clears both flags, so they have to be set afterwards; this also holds for
    // SetHTML, which comes through here.
    if (on) ReadOnly = NoSelect = false;
}

// The font's layout is switched along with the text's, which may read its metrics. The setters for
// align, indent, leading and margins all end here, so a single one of them is enough to have the
// layout fields written.
void TFlashText::SetHasLayout(bool on) {
    FHasLayout = on;
    if (FFont) FFont->SetLayout(on);
}

void TFlashText::SetAlign(uint8_t a) {
    Align = a;
    SetHasLayout(true);
}

void TFlashText::SetIndent(int32_t v) {
    FIndent = v * UnitFactor();
    SetHasLayout(true);
}

void TFlashText::SetLeading(int32_t v) {
    FLeading = v * UnitFactor();
    SetHasLayout(true);
}

void TFlashText::SetLeftMargin(int32_t v) {
    FLeftMargin = v * UnitFactor();
    SetHasLayout(true);
}

void TFlashText::SetRightMargin(int32_t v) {
    FRightMargin = v * UnitFactor();
    SetHasLayout(true);
}

void TFlashText::SetTextHeight(int32_t h) { TextHeightTwips = uint16_t(h * UnitFactor()); }

void TFlashText::SetHTML(bool on) {
    FHTML = on;
    if (on) SetDynamic(true);
}

void TFlashText::SetUseOutlines(bool on) {
    UseOutlines = on;
    // This changes the font itself and thereby the other texts that share it.
    if (FFont) FFont->DeviceFont = !on;
}

void TFlashText::SetBounds(int32_t l, int32_t t, int32_t r, int32_t b) {
    int32_t u = UnitFactor();
    // SetRect takes both x values before both y values, unlike the parameters here.
    Bounds.SetRect(l * u, r * u, t * u, b * u);
}

TSWFMatrix& TFlashText::TextMatrix() {
    if (!FMatrix) FMatrix = std::make_unique<TSWFMatrix>();
    return *FMatrix;
}

void TFlashText::CollectReferences(std::vector<TFlashObject*>& Out) const {
    if (FFont) Out.push_back(FFont);
}

void TFlashText::Assign(const TBasedSWFObject& Source) {
    TFlashVisualObject::Assign(Source);
    auto* s = dynamic_cast<const TFlashText*>(&Source);
    if (!s) return;
    // Fonts belong to a movie, so a text copied into another movie keeps the font it already has.
    if (s->Owner() == Owner()) FFont = s->FFont;
    FTextA = s->FTextA;
    FTextW = s->FTextW;
    FColor = s->FColor;
    HasColor = s->HasColor;
    Bounds.Assign(s->Bounds);
    AnchorX = s->AnchorX;
    AnchorY = s->AnchorY;
    PointAnchored = s->PointAnchored;
    TextHeightTwips = s->TextHeightTwips;
    FDynamic = s->FDynamic;
    Align = s->Align;
    FHasLayout = s->FHasLayout;
    FIndent = s->FIndent;
    FLeading = s->FLeading;
    FLeftMargin = s->FLeftMargin;
    FRightMargin = s->FRightMargin;
    MaxLength = s->MaxLength;
    HasMaxLength = s->HasMaxLength;
    VariableName = s->VariableName;
    AutoSize = s->AutoSize;
    Border = s->Border;
    FHTML = s->FHTML;
    Multiline = s->Multiline;
    NoSelect = s->NoSelect;
    Password = s->Password;
    ReadOnly = s->ReadOnly;
    WordWrap = s->WordWrap;
    UseOutlines = s->UseOutlines;
    // A source without a matrix leaves the matrix of this text untouched.
    if (s->FMatrix) TextMatrix() = *s->FMatrix;
}

void TFlashText::WriteToStream(TBitsEngine& BE) {
    if (FDynamic) WriteDynamic(BE);
    else WriteStatic(BE);
}

// Lays the text out as glyph indices and advances. Wide text wins over plain text if both are set,
// and without text or font nothing is written.
void TFlashText::WriteStatic(TBitsEngine& BE) {
    if ((FTextW.empty() && FTextA.empty()) || !FFont) return;
    const bool widePath = !FTextW.empty();
    const std::string& text = widePath ? FTextW : FTextA;
    std::unique_ptr<TSWFDefineText> tag;
    if (FColor.A() == 255) tag = std::make_unique<TSWFDefineText>();
    else tag = std::make_unique<TSWFDefineText2>();
    // Has to run before the layout below, which takes its advances and the ascent from the loaded
    // font.
    FFont->LoadGlyphs();
    tag->CharacterId = GetCharacterId();
    if (PointAnchored) {
        int32_t w = 0, h = 0;
        FFont->GetTextExtent(text, w, h);
        // The extent is measured at the font's Size, so plain text is rescaled to its own height:
        // a width of 480 at Size 240 becomes 720 for a height of 360.
        if (!widePath && FFont->Size) {
            w = int32_t(Round(double(w) / FFont->Size * TextHeightTwips));
            h = int32_t(Round(double(h) / FFont->Size * TextHeightTwips));
        }
        int32_t x = AnchorX, y = AnchorY;
        // The anchor is the left edge by default, the right edge for 1 and the middle for 2 and 3.
        // With an anchor at 1000 and a width of 600, the box runs from 1000, 400 or 700.
        if (Align == 1) x -= w;
        if (Align == 2 || Align == 3) x -= w / 2;
        tag->TextBounds.SetRect(x, x + w, y, y + h);
    } else {
        tag->TextBounds.Assign(Bounds);
    }
    if (FMatrix) tag->TextMatrix.Assign(*FMatrix);
    uint32_t glyphBits = 0, advanceBits = 0;
    std::vector<TSWFGlyphEntry> entries;
    for (char32_t c : Utf8ToCodePoints(text)) {
        TFlashChar* ch = FFont->FindChar(c);
        // A character the font does not hold is left out and takes up no space.
        if (!ch) continue;
        TSWFGlyphEntry e;
        e.GlyphIndex = uint16_t(std::max(FFont->IndexOf(c), 0));
        // An advance of 512 at a text height of 240 twips becomes 120.
        e.GlyphAdvance = int32_t(Round(double(ch->Advance) / 1024 * TextHeightTwips));
        // The tag stores one bit width for its indices and one for its advances, so both must fit
        // the largest value of the whole text.
        glyphBits = std::max(glyphBits, UnsignedBitCount(e.GlyphIndex));
        advanceBits = std::max(advanceBits, SignedBitCount(uint64_t(std::abs(int64_t(e.GlyphAdvance)))));
        entries.push_back(e);
    }
    tag->GlyphBits = uint8_t(glyphBits);
    tag->AdvanceBits = uint8_t(advanceBits);
    // A record holds at most 255 glyphs; later records go on where the previous one ended.
    for (size_t i = 0; i < entries.size() || i == 0; i += 255) {
        TSWFTextRecord r;
        // Font, color, height and offsets are set once and carry over to later records. A text of
        // 300 glyphs gives one record of 255 and one of 45.
        if (i == 0) {
            r.SetFontId(FFont->GetCharacterId());
            r.TextColor().SetRGBA(FColor.RGBA());
            r.SetTextHeight(TextHeightTwips);
            // The offset leads to the baseline, which lies one ascent below the top: an ascent of
            // 900 at height 240 gives 211, and a top of 100 makes it 311.
            r.SetYOffset(int16_t(Round(double(FFont->Ascent) / 1024 * TextHeightTwips) + tag->TextBounds.YMin()));
            if (tag->TextBounds.XMin() != 0) r.SetXOffset(int16_t(tag->TextBounds.XMin()));
        }
        r.GlyphEntries.assign(entries.begin() + long(std::min(i, entries.size())),
                              entries.begin() + long(std::min(i + 255, entries.size())));
        tag->TextRecords.push_back(r);
        if (entries.empty()) break;
    }
    tag->WriteToStream(BE);
}

void TFlashText::WriteDynamic(TBitsEngine& BE) {
    TSWFDefineEditText tag;
    tag.SWFVersion = Owner() ? Owner()->Version() : 6;
    tag.CharacterId = GetCharacterId();
    // A point anchor gives a rectangle without width or height at that point.
    if (PointAnchored) tag.Bounds.SetRect(AnchorX, AnchorX, AnchorY, AnchorY);
    else tag.Bounds.Assign(Bounds);
    tag.AutoSize = AutoSize;
    tag.Border = Border;
    tag.HTML = FHTML;
    tag.Multiline = Multiline;
    tag.NoSelect = NoSelect;
    tag.Password = Password;
    tag.ReadOnly = ReadOnly;
    tag.WordWrap = WordWrap;
    tag.UseOutlines = UseOutlines || (FFont && !FFont->DeviceFont);
    if (FFont) {
        tag.HasFont = true;
        tag.FontId = FFont->GetCharacterId();
        // The height comes from the text and not from the font's Size, so texts of different
        // heights can share one font.
        tag.FontHeight = TextHeightTwips;
    }
    // Without a color asked for through TextColor, the tag gets none.
    if (HasColor) tag.TextColor().SetRGBA(FColor.RGBA());
    if (HasMaxLength) {
        tag.HasMaxLength = true;
        tag.MaxLength = MaxLength;
    }
    if (FHasLayout) {
        tag.HasLayout = true;
        tag.Align = Align;
        tag.LeftMargin = uint16_t(FLeftMargin);
        tag.RightMargin = uint16_t(FRightMargin);
        tag.Indent = uint16_t(FIndent);
        tag.Leading = int16_t(FLeading);
    }
    tag.VariableName = VariableName;
    // On a font with wide codes the wide text is written; a text set as plain text keeps it.
    std::string text = (FFont && FFont->HasWideCodes() && !FTextW.empty()) ? FTextW : FTextA;
    // A font without wide codes picks the plain text first; the wide text still stands in if that
    // is empty.
    if (text.empty()) text = FTextW;
    if (!text.empty()) {
        tag.HasText = true;
        if (FHTML && FFont) {
            // HTML text is wrapped in the font's name and styles. Each closing part is put in
            // front of the earlier ones, so that the elements close in reverse order of opening.
            std::string open = "<font face=\"" + FFont->Name + "\">", close = "</font>";
            if (FFont->Bold) {
                open += "<b>";
                close = "</b>" + close;
            }
            if (FFont->Italic) {
                open += "<i>";
                close = "</i>" + close;
            }
            text = open + text + close;
        }
        tag.InitialText = text;
    }
    tag.WriteToStream(BE);
}
