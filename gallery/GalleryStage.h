#pragma once
// The named objects of the gallery movie: preloader, thumbnail band, photo holder, controls,
// number menus, masks and boxes, placed on the main timeline by one depth counter.
#include <cstdint>
#include <string>
#include <vector>

#include "gallery/GalleryLayout.h"
#include "swf/FlashMovie.h"
#include "swf/FlashPlaceObject.h"
#include "swf/FlashShape.h"
#include "swf/FlashSprite.h"

class TFlashButton;
class TFlashFont;
class TFlashFrame;
class TFlashText;
class TSWFButtonRecord;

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
    // Left edges of the big previous and next buttons.
    void BigButtonsX(int& prevX, int& nextX) const;
    void AddBigExit();
    void AddControllerBar();
    void AddTitle();
    void AddImageProgress();
    void AddCredit();
    void MakeCommonMask();
    // Transition mask n (0 square, 1 rounded square, 2 circle, 3 diamond, 4 star); the five exported.
    TFlashSprite* MakeShapeMask(int n);
    void MakeShapeMasks();
    // The EXIF memo box, its size and its place on the stage; the hint box.
    TFlashSprite* MakeMemoBox(int& width, int& height, int& x, int& y);
    TFlashSprite* MakeHintBox();
    void AddMemoBox();
    void AddHintBox();
    TFlashSprite* AddPictureSprite(TFlashImage* image, bool centred);
    TFlashSprite* MakePictureCell(int w, int h, uint32_t frameRgba, bool blend, bool framed, bool mask);

    // Buttons and glyphs (GalleryButtons.cpp).
    TFlashButton* MakeSpriteButton(TFlashSprite* sprite, int W, int H);
    TFlashButton* MakeCtrlButton(int W, int glyph, int H);
    TFlashButton* MakeBigButton(int kind);
    // The button and the measured extent of its text.
    TFlashButton* MakeTextButton(const std::string& text, int size, uint32_t rgba, TFlashFont* font, int& w, int& h);
    TFlashButton* MakeChevronButton(uint32_t rgba, bool right);
    TFlashButton* MakeArrowButton(uint32_t rgba, bool right);
    // The click sound on entering the over state, when the movie has one.
    void AddTickSound(TFlashButton* button);

    // Texts (GalleryTexts.cpp).
    // Extent in pixels at the font's current size.
    static void MeasureFlashText(const std::string& text, TFlashFont* font, int& w, int& h);
    // A static text anchored at (x, y), left aligned, at the font's current size.
    TFlashText* StaticTextAt(const std::string& text, uint32_t rgba, TFlashFont* font, int x, int y);
    TFlashSprite* MakeLoadingText(const std::string& text, uint32_t rgba, TFlashFont* font);
    TFlashSprite* MakeLoadingBar(int W, const std::string& text, TFlashFont* font, uint32_t textRgba, uint32_t barRgba,
                                 int H);
    // Item k of a number menu over the menu's shared hit area and underline.
    TFlashSprite* MakeNumberItem(int k, TFlashShape* area, TFlashShape* underline);
    // A read-only multi-line text of the memo font without initial text, big enough for a text of
    // textW x textH inside the player's gutter.
    TFlashText* MakeLineText(int textW, int textH, uint8_t align, bool wrap);
    // Height in twips of a line of the memo font in a text field, at the font's size.
    int32_t MemoLineTwips();
    // Registers with the memo font every character the caption box may show.
    void AddCaptionChars();

    // Bars, sliders and menus (GalleryControls.cpp).
    TFlashSprite* BuildCtrlBar(int width, uint16_t set, int height);
    TFlashSprite* MakeSlider(int L, int t, int kx, int ky, uint32_t track, uint32_t bar, uint32_t knob);
    TFlashSprite* MakeProgressBar(int W, uint32_t rgba, int H);
    TNumberMenu MakeNumberMenu(int n, bool slim, int width);
    TFlashSprite* MakeThumbMenuBar(int width, int& height);
    void SetDropShadow(TFlashPlaceObject* place);
    TFlashPlaceObject* PlaceCtrl(TFlashSprite* sprite, TFlashVisualObject* obj, int depth, int x, int y, double scale,
                                 double shadow, const std::string& name);
    TFlashPlaceObject* PlaceCtrlButton(TFlashSprite* sprite, TFlashVisualObject* obj, int depth, int x, int y,
                                       double shadow, const std::string& name) {
        return PlaceCtrl(sprite, obj, depth, x, y, 1.2, shadow, name);
    }

    uint16_t NextDepth() const { return FDepth; }

private:
    TFlashPlaceObject* Place(TFlashVisualObject* obj);
    TFlashShape* Rect(int l, int t, int r, int b, uint32_t rgba);
    TFlashSprite* SpriteWith(TFlashVisualObject* obj, int x, int y);
    void BuildCtrlGlyph(TFlashSprite* s, int glyph, int W, int H);
    void AddDebugRect(const TLayoutRect& r, uint32_t rgba);

    TFlashFrame& F;
    TFlashMovie& M;
    uint16_t FDepth = 1;
};

// The player draws a text field's text this far inside its bounds, on every side.
constexpr int TextFieldGutter = 2;

// Add terms of a button state's colour transform.
void TintButtonRecord(TSWFButtonRecord* record, int red, int green, int blue, int alpha);
// The hints the movie writes into its hint box, in both languages: it may switch at run time.
const std::vector<std::string>& MovieHintTexts();
// Registers the characters of a text a field may show (not its line breaks) with the font.
void AddDrawnChars(TFlashFont* font, const std::string& text);
// Width of the controller bar for a button set (music buttons only with a music list).
int CtrlBarWidth(uint16_t set, bool hasMusic, bool backStyle);
// Smallest scale at which the controller bar is drawn to fit a narrow photo.
constexpr double MinCtrlBarScale = 0.8;
// The button set of a controller bar that has room pixels: the optional buttons (music, thumbnail
// numbers, link, original, info, in that order) leave while the bar, at MinCtrlBarScale, is wider.
uint16_t FitCtrlBarSet(uint16_t set, bool hasMusic, bool backStyle, int room);
// Item width of a number menu of n numbers.
int NumberItemWidth(int n);
