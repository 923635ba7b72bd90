#pragma once
#include <memory>
#include <string>

#include "swf/BaseCompileContext.h"
#include "swf/BasedSWFStream.h"
#include "swf/ControlTags.h"
#include "swf/FlashActionScript.h"
#include "swf/FlashObjects.h"
#include "swf/FlashShape.h"

class TFlashPlaceObject;
class TFlashPlaceVideo;

// Movie-wide defaults of a new drop shadow.
struct TFlashFilterSettings {
    double Angle = 45;  // degrees
    int32_t BlurX = 5, BlurY = 5;
    TSWFRGBA Color{true};
    int32_t Distance = 5;
    bool Knockout = false, InnerShadow = false, HideObject = false;
    uint8_t Quality = 0;  // blur passes less one
    TSWFRGBA Color2{true};
    uint16_t Strength = 100;  // percent
    TFlashFilterSettings() {
        Color.SetRGBA(0xFF000000);
        Color2.SetRGBA(0xFFFFFFFF);
    }
};

class TFlashMovie : public TBasedSWFStream {
public:
    TFlashMovie(int32_t XMin, int32_t YMin, int32_t XMax, int32_t YMax, double FrameRate, bool UsePixels);
    ~TFlashMovie() override;

    // Compilers register their context here; a movie may also be given its own factory.
    static void SetDefaultCompileContextFactory(TCompileContextFactory Factory);
    void SetCompileContextFactory(TCompileContextFactory Factory) { FContextFactory = std::move(Factory); }
    TBaseCompileContext& CompileContext();
    TMemoryStream& MessageStream() { return FMessages; }
    std::string MessageText() const { return std::string(FMessages.Bytes().begin(), FMessages.Bytes().end()); }

    void SetPassword(const std::string& Password);
    bool Protect() const { return FProtect; }
    TSWFRGB& BackgroundColor();
    void SetCorrectImageFill(bool V) { FCorrectImageFill = V; }
    bool CorrectImageFill() const { return FCorrectImageFill; }
    TSWFFileAttributes& FileAttributes();
    bool HasMetadata() const { return FFileAttributes && FFileAttributes->HasMetadata; }
    bool WriteFileAttributes = false;
    std::string Metadata;
    TFlashFilterSettings& FilterSettings();
    std::string FrameLabel;  // pending; written at the next ShowFrame
    int InsertMode = 0;      // 0 append, 1 insert, 2 insert before a frame's end
    int InsertPosition = -1;

    TFlashButtonList& ButtonList() { return FButtons; }
    TFlashFontList& FontList() { return FFonts; }
    TFlashImageList& ImageList() { return FImages; }
    TFlashShapeList& ShapeList() { return FShapes; }
    TFlashSoundList& SoundList() { return FSounds; }
    TFlashSpriteList& SpriteList() { return FSprites; }
    TFlashTextList& TextList() { return FTexts; }
    TSWFObjectList& ObjectList() { return FObjects; }
    uint16_t NextCharacterId() const { return FNextId; }
    int CurrentFrame() const { return FCurrentFrame; }
    int MaxDepth() const { return FMaxDepth; }

    // Puts any tag or object into the object list.
    template <class T>
    T* AddFlashObject(std::unique_ptr<T> Obj) {
        T* p = Obj.get();
        InsertObject(std::move(Obj));
        return p;
    }
    // Gives a character the next id and puts it into the object list.
    template <class T>
    T* AddCharacter(std::unique_ptr<T> Obj) {
        // Ids are 16 bits and 0 is none: past 65535 the counter has wrapped.
        if (FNextId == 0) throw ESWFError("The movie has more than 65535 characters.");
        Obj->SetCharacterId(FNextId++);
        return AddFlashObject(std::move(Obj));
    }
    // Characters of shapes, bitmaps, sounds, fonts, texts and buttons (FlashMovieFactories.cpp).
    TFlashButton* AddButton(bool TrackAsMenu = false, bool Advanced = true);
    TFlashFont* AddFont();
    TFlashFont* AddFont(const std::string& Name, bool Bold, bool Italic, int Size);
    TFlashImage* AddImage(const std::string& FileName = "");
    // Nothing when an MP3's rate cannot be carried: the message text tells why.
    TFlashSound* AddSound(const std::string& FileName);
    TFlashShape* AddShape(TFlashShape* Shape = nullptr);
    TFlashShape* AddLine(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
    TFlashShape* AddRectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
    TFlashShape* AddRectangleRect(const TRect& R) { return AddRectangle(R.Left, R.Top, R.Right, R.Bottom); }
    TFlashShape* AddRoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t Radius);
    TFlashShape* AddRoundRectRect(const TRect& R, int32_t Radius) {
        return AddRoundRect(R.Left, R.Top, R.Right, R.Bottom, Radius);
    }
    TFlashShape* AddEllipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
    TFlashShape* AddCircle(int32_t X, int32_t Y, int32_t R) { return AddEllipse(X - R, Y - R, X + R, Y + R); }
    TFlashShape* AddDiamond(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
    TFlashShape* AddPolygon(const std::vector<TFlashPoint>& Points);
    TFlashShape* AddPolyline(const std::vector<TFlashPoint>& Points);
    TFlashShape* AddStar(int32_t X, int32_t Y, int32_t R1, int32_t R2, int N, bool Curved);
    TFlashText* AddText(const std::string& Text, uint32_t Color, TFlashFont* Font, const TRect& R);
    TFlashText* AddTextW(const std::string& Text, uint32_t Color, TFlashFont* Font, const TRect& R);
    TFlashText* AddTextWAt(const std::string& Text, uint32_t Color, TFlashFont* Font, int32_t X, int32_t Y,
                           uint8_t Align);
    TFlashText* AddDynamicText(const std::string& VarName, const std::string& Text, uint32_t Color, TFlashFont* Font,
                               const TRect& R);
    TFlashText* AddDynamicTextW(const std::string& VarName, const std::string& Text, uint32_t Color, TFlashFont* Font,
                                const TRect& R);
    TSWFExportAssets* ExportAssets(const std::string& Name, uint16_t CharacterId);
    // The main timeline's stream sound, created (looping) on first request.
    TFlashSound& StreamSound();
    bool HasStreamSound() const { return FStreamSound != nullptr; }
    // Placed videos write one frame at every ShowFrame (nothing in the system adds any).
    std::vector<std::unique_ptr<TFlashPlaceVideo>>& PlacedVideos() { return FPlacedVideos; }
    TFlashPlaceObject* PlaceObject(TFlashVisualObject* Obj, uint16_t Depth);
    TFlashSprite* AddSprite(TFlashVisualObject* Obj = nullptr);
    TFlashActionScript& FrameActions();
    void ShowFrame(int Count = 1);

    int FindFrameIndex(int FrameNumber) override;
    void MakeStream() override;
    void MoveResource(int ToFrame, int StartFrame, int EndFrame) override;
    void Changed() override;

    // When Obj stands behind Anchor in the object list, moves it and every definition it uses that
    // stands behind Anchor (in their order) to Anchor's place; nothing else moves.
    void MoveDefinitionBefore(TFlashObject* Obj, const TBasedSWFObject* Anchor);
    // Index of an object in the object list, -1 when absent.
    int IndexOf(const TBasedSWFObject* Obj) const;

private:
    void InsertObject(std::unique_ptr<TBasedSWFObject> Obj);
    TSWFObjectList FObjects;
    uint16_t FNextId = 1;
    TFlashButtonList FButtons;
    TFlashFontList FFonts;
    TFlashImageList FImages;
    TFlashShapeList FShapes;
    TFlashSoundList FSounds;
    TFlashSpriteList FSprites;
    TFlashTextList FTexts;
    std::unique_ptr<TSWFRGB> FBackground;
    bool FWriteBackground = false;
    bool FProtect = false;
    std::string FPassword;
    std::unique_ptr<TFlashActionScript> FFrameActions;
    int FCurrentFrame = -1;
    int FMaxDepth = 0;
    TMemoryStream FMessages;
    TCompileContextFactory FContextFactory;
    std::unique_ptr<TBaseCompileContext> FContext;
    std::unique_ptr<TFlashFilterSettings> FFilterSettings;
    std::unique_ptr<TSWFFileAttributes> FFileAttributes;
    bool FCorrectImageFill = true;
    std::unique_ptr<TFlashSound> FStreamSound;
    std::vector<std::unique_ptr<TFlashPlaceVideo>> FPlacedVideos;
};
