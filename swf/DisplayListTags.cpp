#include "swf/DisplayListTags.h"

#include <algorithm>

void TSWFRemoveObject::Assign(const TBasedSWFObject& Source) {
    TSWFObject::Assign(Source);
    auto& s = SourceAs<TSWFRemoveObject>(Source);
    CharacterID = s.CharacterID;
    Depth = s.Depth;
}

void TSWFRemoveObject::ReadFromStream(TBitsEngine& BE) {
    CharacterID = BE.ReadWord();
    Depth = BE.ReadWord();
}

void TSWFRemoveObject::WriteTagBody(TBitsEngine& BE) {
    BE.WriteWord(CharacterID);
    BE.WriteWord(Depth);
}

void TSWFRemoveObject2::Assign(const TBasedSWFObject& Source) {
    TSWFObject::Assign(Source);
    Depth = SourceAs<TSWFRemoveObject2>(Source).Depth;
}

// ---- clip actions

void TSWFClipActionRecord::SetKeyCode(uint8_t Key) {
    KeyCode = Key;
    if (Key)
        EventFlags |= ClipEventBit(ceKeyPress);
    else
        EventFlags &= ~ClipEventBit(ceKeyPress);
}

TSWFClipActionRecord* TSWFClipActions::AddActions(uint32_t Events, uint8_t KeyCode) {
    auto r = std::make_unique<TSWFClipActionRecord>();
    r->EventFlags = Events;
    r->SetKeyCode(KeyCode);
    AllEventFlags |= r->EventFlags;
    Records.push_back(std::move(r));
    return Records.back().get();
}

void TSWFClipActions::Assign(const TSWFClipActions& Source) {
    AllEventFlags = Source.AllEventFlags;
    Records.clear();
    for (auto& s : Source.Records) {
        auto r = std::make_unique<TSWFClipActionRecord>();
        r->EventFlags = s->EventFlags;
        r->KeyCode = s->KeyCode;
        CopyActionList(*s, *r);
        Records.push_back(std::move(r));
    }
}

static void WriteEvents(TBitsEngine& BE, uint32_t Events, bool Wide) {
    for (int b = 0; b < 16; ++b) BE.WriteBit(Events & (1u << b));
    if (Wide) {
        BE.WriteBits(0, 5);
        for (int b = 16; b < 19; ++b) BE.WriteBit(Events & (1u << b));
        BE.WriteBits(0, 8);
    }
    BE.FlushLastByte();
}

static uint32_t ReadEvents(TBitsEngine& BE, bool Wide) {
    uint32_t e = 0;
    for (int b = 0; b < 16; ++b)
        if (BE.GetBits(1)) e |= 1u << b;
    if (Wide) {
        BE.GetBits(5);
        for (int b = 16; b < 19; ++b)
            if (BE.GetBits(1)) e |= 1u << b;
        BE.GetBits(8);
    }
    BE.FlushLastByte(false);
    return e;
}

void TSWFClipActions::Write(TBitsEngine& BE, int Version) {
    const bool wide = Version >= 6;
    uint32_t all = 0;
    for (auto& r : Records) all |= r->EventFlags;
    BE.WriteWord(0);
    WriteEvents(BE, all, wide);
    TStream& s = *BE.BitsStream;
    for (auto& r : Records) {
        WriteEvents(BE, r->EventFlags, wide);
        int64_t sizePos = s.Position();
        BE.WriteDWord(0);
        if (r->EventFlags & ClipEventBit(ceKeyPress)) BE.WriteByte(r->KeyCode);
        r->WriteActions(BE);
        BE.WriteByte(0);  // ActionEndFlag, also after code whose last byte is 0
        BE.FlushLastByte();
        int64_t end = s.Position();
        s.SetPosition(sizePos);
        BE.WriteDWord(static_cast<uint32_t>(end - sizePos - 4));
        s.SetPosition(end);
    }
    if (wide)
        BE.WriteDWord(0);
    else
        BE.WriteWord(0);
}

void TSWFClipActions::Read(TBitsEngine& BE, int Version, bool ParseActions) {
    const bool wide = Version >= 6;
    BE.ReadWord();
    AllEventFlags = ReadEvents(BE, wide);
    Records.clear();
    for (;;) {
        uint32_t events = ReadEvents(BE, wide);
        if (events == 0) break;
        auto r = std::make_unique<TSWFClipActionRecord>();
        r->EventFlags = events;
        uint32_t size = BE.ReadDWord();
        if (size > BE.BitsStream->Remaining()) throw ESWFError("Clip action record runs past the end of the tag");
        std::vector<uint8_t> body(size);
        BE.BitsStream->ReadBuffer(body.data(), size);
        size_t at = 0;
        if ((events & ClipEventBit(ceKeyPress)) && size > 0) r->KeyCode = body[at++];
        if (ParseActions) {
            TMemoryStream ms(std::vector<uint8_t>(body.begin() + static_cast<ptrdiff_t>(at), body.end()));
            TBitsEngine inner(&ms);
            ReadActionList(inner, *r, ms.Size());
        } else if (body.size() > at + 1) {
            r->Add<TSWFActionByteCode>()->SetBytes(body.data() + at, body.size() - at - 1);
        }
        Records.push_back(std::move(r));
    }
}

// ---- filters

template <class T>
static const T& FilterAs(const TSWFFilter& F) {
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
    Passes = BE.ReadByte() >> 3;
}

void TSWFBlurFilter::Write(TBitsEngine& BE) {
    BE.WriteByte(FilterID);
    BE.WriteFixed(BlurX);
    BE.WriteFixed(BlurY);
    BE.WriteByte(static_cast<uint8_t>(Passes << 3));
}

void TSWFDropShadowFilter::Assign(const TSWFFilter& Source) {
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
    BE.WriteByte(static_cast<uint8_t>((InnerShadow ? 0x80 : 0) | (Knockout ? 0x40 : 0) |
                                      (CompositeSource ? 0x20 : 0) | (Passes & 0x1F)));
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
    BE.WriteByte(static_cast<uint8_t>((InnerGlow ? 0x80 : 0) | (Knockout ? 0x40 : 0) |
                                      (CompositeSource ? 0x20 : 0) | (Passes & 0x1F)));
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

static uint8_t BevelFlags(bool Inner, bool Knock, bool Composite, bool OnTop, uint8_t Passes) {
    return static_cast<uint8_t>((Inner ? 0x80 : 0) | (Knock ? 0x40 : 0) | (Composite ? 0x20 : 0) |
                                (OnTop ? 0x10 : 0) | (Passes & 0x0F));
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

TSWFGradientGlowFilter::TSWFGradientGlowFilter() {
    FilterID = 4;
    for (auto& c : Colors) c = 0xFF000000;
    for (auto& r : Ratios) r = 0;
    Ratios[1] = 255;
}

void TSWFGradientGlowFilter::SetNumColors(int N) {
    FNumColors = std::clamp(N, 0, kMaxColors);
    if (FNumColors > 0) Ratios[FNumColors - 1] = 255;
}

void TSWFGradientGlowFilter::Assign(const TSWFFilter& Source) {
    TSWFBlurFilter::Assign(Source);
    auto& s = FilterAs<TSWFGradientGlowFilter>(Source);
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
    if (n > kMaxColors) throw ESWFError("Gradient filter with more than 15 colours");
    FNumColors = n;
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
    for (auto& v : Matrix) v = BE.ReadSingle();
}

void TSWFColorMatrixFilter::Write(TBitsEngine& BE) {
    BE.WriteByte(FilterID);
    for (float v : Matrix) BE.WriteSingle(v);
}

TSWFFilter* TSWFFilterList::AddFilter(uint8_t ID) {
    std::unique_ptr<TSWFFilter> f;
    switch (ID) {
        case 0: f = std::make_unique<TSWFDropShadowFilter>(); break;
        case 1: f = std::make_unique<TSWFBlurFilter>(); break;
        case 2: f = std::make_unique<TSWFGlowFilter>(); break;
        case 3: f = std::make_unique<TSWFBevelFilter>(); break;
        case 4: f = std::make_unique<TSWFGradientGlowFilter>(); break;
        case 5: f = std::make_unique<TSWFConvolutionFilter>(); break;
        case 6: f = std::make_unique<TSWFColorMatrixFilter>(); break;
        case 7: f = std::make_unique<TSWFGradientBevelFilter>(); break;
        default: return nullptr;
    }
    FItems.push_back(std::move(f));
    return FItems.back().get();
}

void TSWFFilterList::Assign(const TSWFFilterList& Source) {
    FItems.clear();
    for (auto& s : Source.FItems) AddFilter(s->FilterID)->Assign(*s);
}

void TSWFFilterList::Read(TBitsEngine& BE) {
    int n = BE.ReadByte();
    for (int i = 0; i < n; ++i) {
        uint8_t id = BE.ReadByte();
        TSWFFilter* f = AddFilter(id);
        if (!f) throw ESWFError("Unknown filter " + std::to_string(id));
        f->Read(BE);
    }
}

void TSWFFilterList::Write(TBitsEngine& BE) {
    BE.WriteByte(static_cast<uint8_t>(FItems.size()));
    for (auto& f : FItems) f->Write(BE);
}

// ---- placements

void TSWFBasedPlaceObject::Assign(const TBasedSWFObject& Source) {
    TSWFObject::Assign(Source);
    auto& s = SourceAs<TSWFBasedPlaceObject>(Source);
    CharacterId = s.CharacterId;
    Depth = s.Depth;
}

void TSWFPlaceObject::Assign(const TBasedSWFObject& Source) {
    TSWFBasedPlaceObject::Assign(Source);
    auto& s = SourceAs<TSWFPlaceObject>(Source);
    ColorTransform.Assign(s.ColorTransform);
    Matrix.Assign(s.Matrix);
    HasColorTransform = s.HasColorTransform;
}

void TSWFPlaceObject::ReadFromStream(TBitsEngine& BE) {
    CharacterId = BE.ReadWord();
    Depth = BE.ReadWord();
    Matrix.SetRec(BE.ReadMatrix());
    if (BE.BitsStream->Remaining() > 0) {
        ColorTransform.SetRec(BE.ReadColorTransform(false));
        HasColorTransform = true;
    }
}

void TSWFPlaceObject::WriteTagBody(TBitsEngine& BE) {
    BE.WriteWord(CharacterId);
    BE.WriteWord(Depth);
    BE.WriteMatrix(Matrix.Rec());
    if (WritesColorTransform()) {
        TSWFColorTransformRec r = ColorTransform.Rec();
        r.HasAlpha = false;
        BE.WriteColorTransform(r);
    }
}

TSWFMatrix& TSWFPlaceObject2::Matrix() {
    if (!FMatrix) FMatrix = std::make_unique<TSWFMatrix>();
    HasMatrix = true;
    return *FMatrix;
}

TSWFColorTransform& TSWFPlaceObject2::ColorTransform() {
    if (!FColorTransform) {
        FColorTransform = std::make_unique<TSWFColorTransform>();
        FColorTransform->HasAlpha = true;
    }
    HasColorTransform = true;
    return *FColorTransform;
}

TSWFClipActions& TSWFPlaceObject2::ClipActions() {
    if (!FClipActions) FClipActions = std::make_unique<TSWFClipActions>();
    return *FClipActions;
}

int TSWFPlaceObject2::MinVersion() const {
    if (!HasClipActions()) return 3;
    return ClipActionVersion < 6 ? 5 : ClipActionVersion;
}

void TSWFPlaceObject2::Assign(const TBasedSWFObject& Source) {
    TSWFBasedPlaceObject::Assign(Source);
    auto& s = SourceAs<TSWFPlaceObject2>(Source);
    HasCharacter = s.HasCharacter;
    HasClipDepth = s.HasClipDepth;
    HasColorTransform = s.HasColorTransform;
    HasMatrix = s.HasMatrix;
    HasName = s.HasName;
    HasRatio = s.HasRatio;
    Move = s.Move;
    ClipDepth = s.ClipDepth;
    Ratio = s.Ratio;
    Name = s.Name;
    ClipActionVersion = s.ClipActionVersion;
    ParseActions = s.ParseActions;
    FMatrix = s.FMatrix ? std::make_unique<TSWFMatrix>(*s.FMatrix) : nullptr;
    if (s.FColorTransform) {
        FColorTransform = std::make_unique<TSWFColorTransform>();
        FColorTransform->Assign(*s.FColorTransform);
    } else {
        FColorTransform.reset();
    }
    if (s.FClipActions) {
        FClipActions = std::make_unique<TSWFClipActions>();
        FClipActions->Assign(*s.FClipActions);
    } else {
        FClipActions.reset();
    }
}

void TSWFPlaceObject2::ReadFromStream(TBitsEngine& BE) {
    uint8_t f = BE.ReadByte();
    bool clip = f & 0x80;
    HasClipDepth = f & 0x40;
    HasName = f & 0x20;
    HasRatio = f & 0x10;
    HasColorTransform = f & 0x08;
    HasMatrix = f & 0x04;
    HasCharacter = f & 0x02;
    Move = f & 0x01;
    ReadAfterFlags(BE);
    Depth = BE.ReadWord();
    ReadAfterDepth(BE);
    if (HasCharacter) CharacterId = BE.ReadWord();
    if (HasMatrix) Matrix().SetRec(BE.ReadMatrix());
    if (HasColorTransform) ColorTransform().SetRec(BE.ReadColorTransform(true));
    if (HasRatio) Ratio = BE.ReadWord();
    if (HasName) Name = BE.ReadString();
    if (HasClipDepth) ClipDepth = BE.ReadWord();
    ReadAfterClipDepth(BE);
    if (clip) ClipActions().Read(BE, ClipActionVersion, ParseActions);
}

void TSWFPlaceObject2::WriteTagBody(TBitsEngine& BE) {
    bool clip = HasClipActions();
    for (bool b : {clip, HasClipDepth, HasName, HasRatio, HasColorTransform, HasMatrix, HasCharacter, Move})
        BE.WriteBit(b);
    WriteAfterFlags(BE);
    BE.WriteWord(Depth);
    WriteAfterDepth(BE);
    if (HasCharacter) BE.WriteWord(CharacterId);
    if (HasMatrix) BE.WriteMatrix(Matrix().Rec());
    if (HasColorTransform) BE.WriteColorTransform(ColorTransform().Rec());
    if (HasRatio) BE.WriteWord(Ratio);
    if (HasName) BE.WriteString(Name);
    if (HasClipDepth) BE.WriteWord(ClipDepth);
    WriteAfterClipDepth(BE);
    if (clip) {
        if (ClipActionVersion < MinVersion()) ClipActionVersion = static_cast<uint8_t>(MinVersion());
        FClipActions->Write(BE, ClipActionVersion);
    }
}

TSWFFilterList& TSWFPlaceObject3::FilterList() {
    if (!FFilters) FFilters = std::make_unique<TSWFFilterList>();
    HasFilterList = true;
    return *FFilters;
}

void TSWFPlaceObject3::Assign(const TBasedSWFObject& Source) {
    TSWFPlaceObject2::Assign(Source);
    auto& s = SourceAs<TSWFPlaceObject3>(Source);
    BlendMode = s.BlendMode;
    HasBlendMode = s.HasBlendMode;
    CacheAsBitmap = s.CacheAsBitmap;
    HasImage = s.HasImage;
    HasClassName = s.HasClassName;
    HasFilterList = s.HasFilterList;
    ClassName = s.ClassName;
    Suppress = s.Suppress;
    if (s.FFilters) {
        FFilters = std::make_unique<TSWFFilterList>();
        FFilters->Assign(*s.FFilters);
    } else {
        FFilters.reset();
    }
}

void TSWFPlaceObject3::ReadAfterFlags(TBitsEngine& BE) {
    uint8_t f = BE.ReadByte();
    HasImage = f & 0x10;
    HasClassName = f & 0x08;
    CacheAsBitmap = f & 0x04;
    HasBlendMode = f & 0x02;
    HasFilterList = f & 0x01;
}

void TSWFPlaceObject3::ReadAfterDepth(TBitsEngine& BE) {
    if (HasClassName || (HasImage && HasCharacter)) ClassName = BE.ReadString();
}

void TSWFPlaceObject3::ReadAfterClipDepth(TBitsEngine& BE) {
    if (HasFilterList) FilterList().Read(BE);
    if (HasBlendMode) BlendMode = BE.ReadByte();
}

void TSWFPlaceObject3::WriteAfterFlags(TBitsEngine& BE) {
    if (Suppress) return;
    bool filters = FFilters && FFilters->Count() > 0;
    BE.WriteByte(static_cast<uint8_t>((HasImage ? 0x10 : 0) | (HasClassName ? 0x08 : 0) | (CacheAsBitmap ? 0x04 : 0) |
                                      (HasBlendMode ? 0x02 : 0) | (filters ? 0x01 : 0)));
}

void TSWFPlaceObject3::WriteAfterDepth(TBitsEngine& BE) {
    if (Suppress) return;
    if (HasClassName || (HasImage && HasCharacter)) BE.WriteString(ClassName);
}

void TSWFPlaceObject3::WriteAfterClipDepth(TBitsEngine& BE) {
    if (Suppress) return;
    if (HasFilterList && FFilters && FFilters->Count() > 0) FFilters->Write(BE);
    if (HasBlendMode) BE.WriteByte(BlendMode);
}
