// A demo form of the skinned controls in a real X window, shown in Japanese and in English; the
// screenshots go to the build tree (screenshots/controls-demo-*.png) to be looked at.
#include <gtest/gtest.h>

#include <cmath>

#include "controls/qt/ControlToolkit.h"
#include "controls/qt/FormControls.h"
#include "controls/qt/MacBasis.h"
#include "controls/qt/MacCustom.h"
#include "controls/qt/MacPrime.h"
#include "controls/qt/MacShape.h"
#include "controls/qt/MyPanel.h"
#include "controls/qt/NeoBlue.h"
#include "controls/qt/ShadowLabel.h"
#include "platform/vcl/tests/xvfb/RealX.h"

namespace {

// A round icon of the colour on white (white is see-through in the icons).
std::unique_ptr<TBitmap> RoundIcon(TColor colour, int size) {
    auto b = std::make_unique<TBitmap>(size, size, 24);
    // For size 36 the centre is 17.5, between two pixels, and the radius 16, which leaves a white
    // border round the disc.
    const double c = (size - 1) / 2.0, r = size / 2.0 - 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x - c, y - c);
            // Left as the new bitmap's white, which becomes see-through in an icon that makes its
            // mask.
            if (d > r) continue;
            // Darkens downwards: row 18 of 36 gives a factor of 0.825, so a red of 220 becomes
            // 181.
            const double t = std::clamp(1.0 - 0.35 * (y / double(size)), 0.0, 1.0);
            b->SetPixelColor(x, y,
                             RGB(int(GetRValue(colour) * t), int(GetGValue(colour) * t), int(GetBValue(colour) * t)));
            // The outer 1.2 pixels of the radius become a dark rim, drawn over the shaded colour.
            if (d > r - 1.2) b->SetPixelColor(x, y, RGB(40, 50, 70));
        }
    return b;
}

struct TDemoForm {
    TForm form{nullptr};
    // Owns the bitmaps whose raw pointers the icons are given. Each sits behind its own
    // unique_ptr, so a growing vector moves the owners but not the bitmaps, and pointers handed
    // out earlier still point to them.
    std::vector<std::unique_ptr<TBitmap>> pictures;

    template <class T>
    T* Add(TWinControl* parent, int l, int t, int w, int h) {
        auto* c = new T(&form);
        c->SetParent(parent);
        c->SetBounds(l, t, w, h);
        return c;
    }

    // Adds the controls first, then switches on the containers' own backgrounds, then applies the
    // skins. The language is left to the caller, so the form is built with both sets of texts.
    explicit TDemoForm(TNeoBlue& skins) {
        form.SetBounds(0, 0, 520, 380);
        form.SetColor(RGB(232, 236, 242));
        auto* bar = Add<TBlackPanel>(&form, 0, 0, 520, 24);
        bar->SetCaption("1. 画像選択");
        bar->Caption_US = "1. Select pictures";
        bar->SetNoShowCaption(false);
        bar->Font().SetColor(clWhite);
        bar->Font().SetStyle(TFontStyles{fsBold});

        auto* page = Add<TMyPanel>(&form, 12, 34, 330, 334);
        auto* tabs = Add<TMWinTab>(page, 14, 12, 300, 18);
        // Each '+' starts another tab. Both languages list the same number, so that a tab index
        // means the same tab in either.
        tabs->SetCaption_JP("全般+表示+詳細");
        tabs->SetCaption_US("General+View+Details");
        auto* title = Add<TShadowLabel>(page, 16, 40, 300, 20);
        title->SetCaption("スキンのコントロール");
        title->SetCaption_US("Skinned controls");
        title->Font().SetSize(11);
        title->Font().SetStyle(TFontStyles{fsBold});
        title->SetColorShadow(RGB(200, 210, 226));

        auto* ok = Add<TMacButton>(page, 16, 72, 90, 21);
        ok->SetCaption("開く");
        ok->SetCaption_US("Open");
        auto* off = Add<TMacButton>(page, 116, 72, 90, 21);
        off->SetCaption("無効");
        off->SetCaption_US("Disabled");
        off->SetEnabled(false);
        auto* checked = Add<TMacButton>(page, 216, 72, 90, 21);
        checked->SetCaption("押下");
        checked->SetCaption_US("Pressed");
        checked->SetCheckMode(true);
        checked->SetChecked(true);
        auto* stop = Add<TMacAButton>(page, 16, 104, 140, 26);
        stop->SetCaption("停止@する");
        stop->SetCaption_US("Stop@now");

        auto* show = Add<TMacCheck>(page, 16, 142, 150, 18);
        show->SetCaption("画像を表示");
        show->SetCaption_US("Show the picture");
        show->SetChecked(true);
        auto* keep = Add<TMacCheck>(page, 170, 142, 150, 18);
        keep->SetCaption("元画像を残す");
        keep->SetCaption_US("Keep originals");
        auto* grey = Add<TMacCheck>(page, 16, 164, 150, 18);
        grey->SetCaption("使えない");
        grey->SetCaption_US("Not available");
        grey->SetChecked(true);
        grey->SetEnabled(false);

        auto* progress = Add<TMacProgress>(page, 16, 194, 296, 12);
        progress->SetShowPosition(true);
        progress->SetRange(0, 100);
        progress->SetPosition(62);
        auto* busy = Add<TMacProgress>(page, 16, 212, 296, 12);
        busy->StepBusy(7);

        auto* path = Add<TShadowLabel>(page, 16, 232, 296, 34);
        path->SetShowPath(true);
        path->SetCaption("出力先のフォルダーはマイドキュメントの下に作られます。");
        path->SetCaption_US("The output folder is made below the documents folder of the user.");

        auto* save = Add<TBLButton>(page, 16, 276, 100, 26);
        save->SetCaption("保存");
        save->SetCaption_US("Save");
        auto* std = Add<TBLCheck>(page, 126, 280, 110, 20);
        std->SetCaption("標準のチェック");
        std->SetCaption_US("Plain check");
        auto* note = Add<TBLLabel>(page, 16, 308, 300, 18);
        note->SetCaption("標準のラベル");
        note->SetCaption_US("A plain label");

        auto* quick = Add<TQuickPanel>(&form, 354, 34, 154, 190);
        quick->SetColor(RGB(250, 251, 253));
        const TColor colours[] = {RGB(220, 80, 60), RGB(60, 150, 220), RGB(90, 180, 90)};
        const char* jp[] = {"赤", "青", "緑"};
        const char* us[] = {"Red", "Blue", "Green"};
        for (int i = 0; i < 3; ++i) {
            // Columns start at 14, 58 and 102; with a width of 36 that leaves 8 between icons and
            // ends at 138 in a panel 154 wide.
            auto* icon = Add<TMacIconCheck>(quick, 14 + 44 * i, 14, 36, 36);
            pictures.push_back(RoundIcon(colours[i], 36));
            icon->SetPictIcon(pictures.back().get());
            icon->AutoMakeMask = true;
            icon->Caption_JP = jp[i];
            icon->Caption_US = us[i];
            icon->Hint_JP = jp[i];
            icon->Hint_US = us[i];
            // One icon is checked so the picture shows both states side by side.
            if (i == 1) icon->SetChecked(true);
        }
        auto* plainIcon = Add<TMacIcon>(quick, 14, 60, 36, 36);
        pictures.push_back(RoundIcon(RGB(230, 180, 40), 36));
        plainIcon->SetPictIcon(pictures.back().get());
        plainIcon->AutoMakeMask = true;
        auto* offIcon = Add<TMacIcon>(quick, 58, 60, 36, 36);
        // Shares the bitmap of plainIcon: back() still means that one because nothing has been
        // pushed since.
        offIcon->SetPictIcon(pictures.back().get());
        offIcon->SetEnabled(false);
        auto* swatch = Add<TMacShape>(quick, 104, 62, 32, 32);
        swatch->SetShape(stCircle);
        swatch->Brush().SetColor(RGB(240, 120, 40));
        auto* inQuick = Add<TMacCheck>(quick, 14, 108, 130, 18);
        inQuick->SetCaption("影つき");
        inQuick->SetCaption_US("Shadowed");
        auto* qButton = Add<TMacAButton>(quick, 14, 140, 124, 24);
        qButton->SetCaption("適用");
        qButton->SetCaption_US("Apply");

        // Only a backdrop: the tab strips below have the form as parent, with coordinates inside
        // this frame's 354 to 508 by 236 to 368. It is added before them so that they lie on top.
        auto* frame = Add<TMacShape>(&form, 354, 236, 154, 132);
        frame->SetShape(stPanel);
        auto* below = Add<TMWinTab>(&form, 380, 246, 120, 18);
        // A wide strip takes the top look from its shape, so the bottom look has to be asked for,
        // and after Add has set the bounds.
        below->SetAtWhere(LTAB_BOT);
        below->SetCaption_JP("上+下");
        below->SetCaption_US("Up+Down");
        below->SetItemIndex(1);
        auto* side = Add<TMWinTab>(&form, 360, 246, 18, 110);
        side->SetAtWhere(LTAB_LEFT);
        side->SetCaption_JP("左+右+中");
        side->SetCaption_US("Left+Right+Mid");
        auto* narrow = Add<TMWinTab>(&form, 380, 300, 110, 18);
        narrow->SetCaption_JP("一番目+二番目+三番目+四番目");
        narrow->SetCaption_US("First+Second+Third+Fourth");
        narrow->SetItemIndex(2);
        // Kept for the test, which has to narrow this strip again once the language is set.
        Narrow = narrow;

        // The containers hand their backgrounds to the children they hold now.
        page->SetUseMyOwnScan(true);
        quick->SetOwnShadowOn(true);

        skins.ApplyToForm(&form);
    }
    TMWinTab* Narrow = nullptr;
};

}  // namespace

TEST(ControlsDemo, BothLanguages) {
    NEED_DISPLAY();
    TApplication app;
    TControlToolkit toolkit;
    TNeoBlue skins(nullptr);
    // Each language gets a new form, while application, toolkit and skins are shared, so the
    // second pass also applies the same skins again after the first form has gone.
    for (int language : {0, 1}) {
        TDemoForm demo(skins);
        // 0 shows the Japanese texts and 1 the US ones, the same numbers that choose the
        // screenshot's name below.
        SetFormLanguage(&demo.form, static_cast<uint8_t>(language));
        // Only for English: DejaVu Sans has no kanji, so the Japanese form keeps the font it was
        // built with.
        if (language) SetFormFontName(&demo.form, "DejaVu Sans", 0);
        // Narrower than its tabs (the language set the strip to their width): scroll arrows.
        demo.Narrow->SetWidth(110);
        const QImage shot = realx::ShownShot(demo.form);
        ASSERT_EQ(shot.width(), 520);
        ASSERT_EQ(shot.height(), 380);
        EXPECT_TRUE(realx::SaveShot(shot, language ? "controls-demo-en.png" : "controls-demo-jp.png"));
        // The page's frame shadow and the button face are on the screen.
        const QColor corner = shot.pixelColor(12, 34);
        // The pixel is the page's top left corner. The bare form has a red of 232, so less than
        // 200 means something darker was painted there.
        EXPECT_LT(corner.red(), 200);
        demo.form.Hide();
    }
}
