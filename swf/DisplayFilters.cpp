/*
 * Copies, reads and writes the graphic filters of a placed object and keeps them in an owning
 * list. The list drives the work: its Read takes a count, then for each filter an id byte that
 * picks the class, and passes the stream to that object's Read. The two directions differ at one
 * point: a filter's Write emits its own id byte, while its Read expects the id to be consumed
 * already. Field order in Read and Write is the stream format, so both must change together.
 */
#include "swf/DisplayListTags.h"

#include <algorithm>

// ---- filters

template <class T>
static const T& FilterAs(const TSWFFilter& F) {
    // A reference cast throws std::bad_cast on a wrong class instead of giving null. It accepts
    // derived classes, so a plain blur filter can take its blur values from a glow filter.
    return dynamic_cast<const T&>(F);
}

void TSWFBlurFilter::Assign(const TSWFFilter& Source) {
    auto& s = FilterAs<TSWFBlurFilter>(Source);
    BlurX = s.BlurX;
    BlurY = s.BlurY;
    Passes = s.Passes;
}

void TSWFBlurFilter::Read(TBitsEngine& BE) {
    BlurX = BE.ReadFixed();
    BlurY = BE.ReadFixed();
    // The pass count sits in the upper five bits of the byte, and the lower three are dropped.
    Passes = BE.ReadByte() >> 3;
}

void TSWFBlurFilter::Write(TBitsEngine& BE) {
    BE.WriteByte(FilterID);
    BE.WriteFixed(BlurX);
    BE.WriteFixed(BlurY);
    // Passes must stay within 0 to 31. A value of 3 is written as 24 and read back as 24 >> 3 = 3,
    // but 32 would shift to 256 and be cut to 0.
    BE.WriteByte(static_cast<uint8_t>(Passes << 3));
}

void TSWFDropShadowFilter::Assign(const TSWFFilter& Source) {
    // The blur part is copied before the cast below, so a source that is a blur filter but no drop
    // shadow changes the blur fields and then throws.
    TSWFBlurFilter::Assign(Source);
    auto& s = FilterAs<TSWFDropShadowFilter>(Source);
    Color.SetRGBA(s.Color.RGBA());
    Angle = s.Angle;
    Distance = s.Distance;
    Strength = s.Strength;
    InnerShadow = s.InnerShadow;
    Knockout = s.Knockout;
    CompositeSource = s.CompositeSource;
}

// Does not call the blur Read: here the colour comes before the blur sizes, and the pass count
// shares its byte with the flags.
void TSWFDropShadowFilter::Read(TBitsEngine& BE) {
    Color.SetRGBA(BE.ReadRGBA());
    BlurX = BE.ReadFixed();
    BlurY = BE.ReadFixed();
    Angle = BE.ReadFixed();
    Distance = BE.ReadFixed();
    Strength = WordFixedToFloat(BE.ReadWord());
    uint8_t f = BE.ReadByte();
    InnerShadow = f & 0x80;
    Knockout = f & 0x40;
    CompositeSource = f & 0x20;
    // Three flags take the top bits, which leaves five bits for the passes.
    Passes = f & 0x1F;
}

void TSWFDropShadowFilter::Write(TBitsEngine& BE) {
    BE.WriteByte(FilterID);
    BE.WriteRGBA(Color.RGBA());
    BE.WriteFixed(BlurX);
    BE.WriteFixed(BlurY);
    BE.WriteFixed(Angle);
    BE.WriteFixed(Distance);
    BE.WriteWord(FloatToWordFixed(Strength));
    // Knockout and CompositeSource with 2 passes give 0x40 | 0x20 | 2 = 0x62. The mask keeps a
    // pass count above 31 from spilling into the flags: 33 is written as 1.
    BE.WriteByte(static_cast<uint8_t>((InnerShadow ? 0x80 : 0) | (Knockout ? 0x40 : 0) | (CompositeSource ? 0x20 : 0) |
                                      (Passes & 0x1F)));
}

void TSWFGlowFilter::Assign(const TSWFFilter& Source) {
    TSWFBlurFilter::Assign(Source);
    auto& s = FilterAs<TSWFGlowFilter>(Source);
    Color.SetRGBA(s.Color.RGBA());
    Strength = s.Strength;
    InnerGlow = s.InnerGlow;
    Knockout = s.Knockout;
    CompositeSource = s.CompositeSource;
}

// Same layout as the drop shadow but without angle and distance, and the top flag bit goes to
// InnerGlow.
void TSWFGlowFilter::Read(TBitsEngine& BE) {
    Color.SetRGBA(BE.ReadRGBA());
    BlurX = BE.ReadFixed();
    BlurY = BE.ReadFixed();
    Strength = WordFixedToFloat(BE.ReadWord());
    uint8_t f = BE.ReadByte();
    InnerGlow = f & 0x80;
    Knockout = f & 0x40;
    CompositeSource = f & 0x20;
    Passes = f & 0x1F;
}

void TSWFGlowFilter::Write(TBitsEngine& BE) {
    BE.WriteByte(FilterID);
    BE.WriteRGBA(Color.RGBA());
    BE.WriteFixed(BlurX);
    BE.WriteFixed(BlurY);
    BE.WriteWord(FloatToWordFixed(Strength));
    BE.WriteByte(static_cast<uint8_t>((InnerGlow ? 0x80 : 0) | (Knockout ? 0x40 : 0) | (CompositeSource ? 0x20 : 0) |
                                      (Passes & 0x1F)));
}

void TSWFBevelFilter::Assign(const TSWFFilter& Source) {
    TSWFBlurFilter::Assign(Source);
    auto& s = FilterAs<TSWFBevelFilter>(Source);
    ShadowColor.SetRGBA(s.ShadowColor.RGBA());
    HighlightColor.SetRGBA(s.HighlightColor.RGBA());
    Angle = s.Angle;
    Distance = s.Distance;
    Strength = s.Strength;
    InnerShadow = s.InnerShadow;
    Knockout = s.Knockout;
    OnTop = s.OnTop;
    CompositeSource = s.CompositeSource;
}

// Packs the last byte of the bevel and gradient records. OnTop takes bit 0x10, so only four bits
// remain for the passes and their range is 0 to 15. CompositeSource and OnTop with 3 passes give
// 0x20 | 0x10 | 3 = 0x33.
static uint8_t BevelFlags(bool Inner, bool Knock, bool Composite, bool OnTop, uint8_t Passes) {
    return static_cast<uint8_t>((Inner ? 0x80 : 0) | (Knock ? 0x40 : 0) | (Composite ? 0x20 : 0) | (OnTop ? 0x10 : 0) |
                                (Passes & 0x0F));
}

void TSWFBevelFilter::Read(TBitsEngine& BE) {
    ShadowColor.SetRGBA(BE.ReadRGBA());
    HighlightColor.SetRGBA(BE.ReadRGBA());
    BlurX = BE.ReadFixed();
    BlurY = BE.ReadFixed();
    Angle = BE.ReadFixed();
    Distance = BE.ReadFixed();
    Strength = WordFixedToFloat(BE.ReadWord());
    uint8_t f = BE.ReadByte();
    InnerShadow = f & 0x80;
    Knockout = f & 0x40;
    CompositeSource = f & 0x20;
    OnTop = f & 0x10;
    // The mask is 0x0F and not 0x1F, because bit 0x10 is OnTop in this record.
    Passes = f & 0x0F;
}

void TSWFBevelFilter::Write(TBitsEngine& BE) {
    BE.WriteByte(FilterID);
    BE.WriteRGBA(ShadowColor.RGBA());
    BE.WriteRGBA(HighlightColor.RGBA());
    BE.WriteFixed(BlurX);
    BE.WriteFixed(BlurY);
    BE.WriteFixed(Angle);
    BE.WriteFixed(Distance);
    BE.WriteWord(FloatToWordFixed(Strength));
    BE.WriteByte(BevelFlags(InnerShadow, Knockout, CompositeSource, OnTop, Passes));
}

// Sets up a valid two-colour gradient to match the initial FNumColors of 2: both colours alike,
// with ratios 0 and 255.
TSWFGradientGlowFilter::TSWFGradientGlowFilter() {
    FilterID = 4;
    for (auto& c : Colors) c = 0xFF000000;
    for (auto& r : Ratios) r = 0;
    Ratios[1] = 255;
}

void TSWFGradientGlowFilter::SetNumColors(int N) {
    // The clamp keeps the count inside the fixed arrays: 20 becomes 15, and a negative number
    // becomes 0.
    FNumColors = std::clamp(N, 0, kMaxColors);
    // Only the last ratio is set. Going from the default two colours to three leaves the ratios 0,
    // 255, 255, so the caller still has to choose the middle one.
    if (FNumColors > 0) Ratios[FNumColors - 1] = 255;
}

void TSWFGradientGlowFilter::Assign(const TSWFFilter& Source) {
    TSWFBlurFilter::Assign(Source);
    auto& s = FilterAs<TSWFGradientGlowFilter>(Source);
    // FilterID is not copied, so a gradient bevel that takes its values from a gradient glow keeps
    // its own id. The arrays are copied whole, including entries past the count.
    FNumColors = s.FNumColors;
    std::copy(std::begin(s.Colors), std::end(s.Colors), Colors);
    std::copy(std::begin(s.Ratios), std::end(s.Ratios), Ratios);
    Angle = s.Angle;
    Distance = s.Distance;
    Strength = s.Strength;
    InnerShadow = s.InnerShadow;
    Knockout = s.Knockout;
    OnTop = s.OnTop;
    CompositeSource = s.CompositeSource;
}

void TSWFGradientGlowFilter::Read(TBitsEngine& BE) {
    int n = BE.ReadByte();
    // Checked before the loops, because they write into arrays of kMaxColors entries. FNumColors
    // is still unchanged when this throws.
    if (n > kMaxColors) throw ESWFError("Gradient filter with more than 15 colours");
    FNumColors = n;
    // The colours come first as one block and the ratios follow as another; they are not stored in
    // pairs.
    for (int i = 0; i < n; ++i) Colors[i] = BE.ReadRGBA();
    for (int i = 0; i < n; ++i) Ratios[i] = BE.ReadByte();
    BlurX = BE.ReadFixed();
    BlurY = BE.ReadFixed();
    Angle = BE.ReadFixed();
    Distance = BE.ReadFixed();
    Strength = WordFixedToFloat(BE.ReadWord());
    uint8_t f = BE.ReadByte();
    InnerShadow = f & 0x80;
    Knockout = f & 0x40;
    CompositeSource = f & 0x20;
    OnTop = f & 0x10;
    Passes = f & 0x0F;
}

void TSWFGradientGlowFilter::Write(TBitsEngine& BE) {
    BE.WriteByte(FilterID);
    BE.WriteByte(static_cast<uint8_t>(FNumColors));
    for (int i = 0; i < FNumColors; ++i) BE.WriteRGBA(Colors[i]);
    for (int i = 0; i < FNumColors; ++i) BE.WriteByte(Ratios[i]);
    BE.WriteFixed(BlurX);
    BE.WriteFixed(BlurY);
    BE.WriteFixed(Angle);
    BE.WriteFixed(Distance);
    BE.WriteWord(FloatToWordFixed(Strength));
    BE.WriteByte(BevelFlags(InnerShadow, Knockout, CompositeSource, OnTop, Passes));
}

void TSWFConvolutionFilter::Assign(const TSWFFilter& Source) {
    auto& s = FilterAs<TSWFConvolutionFilter>(Source);
    MatrixX = s.MatrixX;
    MatrixY = s.MatrixY;
    Divisor = s.Divisor;
    Bias = s.Bias;
    Matrix = s.Matrix;
    DefaultColor.SetRGBA(s.DefaultColor.RGBA());
    Clamp = s.Clamp;
    PreserveAlpha = s.PreserveAlpha;
}

void TSWFConvolutionFilter::Read(TBitsEngine& BE) {
    MatrixX = BE.ReadByte();
    MatrixY = BE.ReadByte();
    Divisor = BE.ReadSingle();
    Bias = BE.ReadSingle();
    // Emptied first because the loop appends; a second Read would otherwise put the new values
    // behind the old ones.
    Matrix.clear();
    for (int i = 0; i < MatrixX * MatrixY; ++i) Matrix.push_back(BE.ReadSingle());
    DefaultColor.SetRGBA(BE.ReadRGBA());
    uint8_t f = BE.ReadByte();
    Clamp = f & 0x02;
    PreserveAlpha = f & 0x01;
}

void TSWFConvolutionFilter::Write(TBitsEngine& BE) {
    BE.WriteByte(FilterID);
    BE.WriteByte(MatrixX);
    BE.WriteByte(MatrixY);
    BE.WriteSingle(Divisor);
    BE.WriteSingle(Bias);
    // The count comes from the dimensions and not from the vector, since a reader derives it the
    // same way. A 3 by 3 filter with 7 stored values gets two zeros added, and values past the
    // ninth are not written.
    for (int i = 0; i < MatrixX * MatrixY; ++i)
        BE.WriteSingle(i < static_cast<int>(Matrix.size()) ? Matrix[static_cast<size_t>(i)] : 0.0f);
    BE.WriteRGBA(DefaultColor.RGBA());
    BE.WriteByte(static_cast<uint8_t>((Clamp ? 0x02 : 0) | (PreserveAlpha ? 0x01 : 0)));
}

void TSWFColorMatrixFilter::Assign(const TSWFFilter& Source) {
    auto& s = FilterAs<TSWFColorMatrixFilter>(Source);
    std::copy(std::begin(s.Matrix), std::end(s.Matrix), Matrix);
}

void TSWFColorMatrixFilter::Read(TBitsEngine& BE) {
    // The record has no count: it is always the 20 values of the array.
    for (auto& v : Matrix) v = BE.ReadSingle();
}

void TSWFColorMatrixFilter::Write(TBitsEngine& BE) {
    BE.WriteByte(FilterID);
    for (float v : Matrix) BE.WriteSingle(v);
}

// The ids here must agree with the FilterID each constructor sets, since Assign and Read both
// create filters through this switch. The list owns the filter, and the returned pointer lasts
// until the list drops it.
TSWFFilter* TSWFFilterList::AddFilter(uint8_t ID) {
    std::unique_ptr<TSWFFilter> f;
    switch (ID) {
    case 0:
        f = std::make_unique<TSWFDropShadowFilter>();
        break;
    case 1:
        f = std::make_unique<TSWFBlurFilter>();
        break;
    case 2:
        f = std::make_unique<TSWFGlowFilter>();
        break;
    case 3:
        f = std::make_unique<TSWFBevelFilter>();
        break;
    case 4:
        f = std::make_unique<TSWFGradientGlowFilter>();
        break;
    case 5:
        f = std::make_unique<TSWFConvolutionFilter>();
        break;
    case 6:
        f = std::make_unique<TSWFColorMatrixFilter>();
        break;
    case 7:
        f = std::make_unique<TSWFGradientBevelFilter>();
        break;
    default:
        return nullptr;
    }
    FItems.push_back(std::move(f));
    return FItems.back().get();
}

void TSWFFilterList::Assign(const TSWFFilterList& Source) {
    FItems.clear();
    // Makes a new object of the source's class from its id, then copies the values. This relies on
    // FilterID being left as the constructor set it.
    for (auto& s : Source.FItems) AddFilter(s->FilterID)->Assign(*s);
}

// Appends to what the list already holds. When a filter throws, the ones before it stay in the
// list.
void TSWFFilterList::Read(TBitsEngine& BE) {
    int n = BE.ReadByte();
    for (int i = 0; i < n; ++i) {
        uint8_t id = BE.ReadByte();
        TSWFFilter* f = AddFilter(id);
        // A filter record carries no length, so an unknown one cannot be skipped and reading has
        // to stop.
        if (!f) throw ESWFError("Unknown filter " + std::to_string(id));
        f->Read(BE);
    }
}

void TSWFFilterList::Write(TBitsEngine& BE) {
    // The count is a single byte, so a list may hold at most 255 filters.
    BE.WriteByte(static_cast<uint8_t>(FItems.size()));
    for (auto& f : FItems) f->Write(BE);
}
