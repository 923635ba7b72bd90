#pragma once
// The named objects of the gallery movie: preloader, thumbnail band, photo holder, controls,
// number menus, masks and boxes, placed on the main timeline by one depth counter.
#include <cstdint>
#include <string>

#include "gallery/GalleryLayout.h"
#include "swf/FlashMovie.h"
#include "swf/FlashPlaceObject.h"
#include "swf/FlashShape.h"
#include "swf/FlashSprite.h"

class TFlashFrame;

struct TNumberMenu {
    TFlashSprite* Sprite = nullptr;
    int VisibleWd = 0, ItemHt = 0, ItemWd = 0;
};

class TGalleryStage {
public:
    TGalleryStage(TFlashFrame& frame, TFlashMovie& movie);

    // Stage objects.
    void AddPreloader();
    void AddThumbnailBand();
    void AddPhotoBase();
    void AddBigButtons();
    void AddBigExit();
    void AddControllerBar();
    void AddTitle();
    void AddImageProgress();
    void AddCredit();
    void MakeCommonMask();
    void MakeShapeMasks();
    void AddMemoBox();
    void AddHintBox();
    TFlashSprite* AddPictureSprite(TFlashImage* image, bool centred);

    // Controls.
    TFlashSprite* MakeCtrlButton(int W, int glyph, int H);
    TFlashSprite* MakeBigButton(int kind);
    TFlashSprite* MakeChevronButton(uint32_t rgba, bool right);
    TFlashSprite* MakeArrowButton(uint32_t rgba, bool right);
    TFlashSprite* BuildCtrlBar(int width, uint16_t set, int height);
    TFlashSprite* MakeSlider(int L, int t, int kx, int ky, uint32_t track, uint32_t bar, uint32_t knob);
    TFlashSprite* MakeProgressBar(int W, uint32_t rgba, int H);
    TFlashSprite* MakeLoadingBar(int W, uint32_t textRgba, uint32_t barRgba, int H);
    TFlashSprite* MakePictureCell(int w, int h, uint32_t frameRgba, bool blend, bool framed, bool mask);
    TNumberMenu MakeNumberMenu(int n, bool slim, int width);
    TFlashSprite* MakeThumbMenuBar(int width, int& height);
    void SetDropShadow(TFlashPlaceObject* place);
    TFlashPlaceObject* PlaceCtrl(TFlashSprite* sprite, TFlashVisualObject* obj, int depth, int x, int y, double scale,
                                 double shadow, const std::string& name);
    // Text extent in pixels in an installed face at a pixel size.
    static void MeasureText(const std::string& face, int size, bool bold, const std::string& text, int& w, int& h);

    uint16_t NextDepth() const { return FDepth; }

private:
    TFlashPlaceObject* Place(TFlashVisualObject* obj);
    TFlashShape* Rect(int l, int t, int r, int b, uint32_t rgba);
    TFlashSprite* SpriteWith(TFlashVisualObject* obj, int x, int y);
    void AddGlyph(TFlashSprite* s, int glyph, int W, int H);
    void AddDebugRect(const TLayoutRect& r, uint32_t rgba);

    TFlashFrame& F;
    TFlashMovie& M;
    uint16_t FDepth = 1;
};

// Width of the controller bar for a button set (music buttons only with a music list).
int CtrlBarWidth(uint16_t set, bool hasMusic, bool backStyle);
// Item width of a number menu of n numbers.
int NumberItemWidth(int n);
