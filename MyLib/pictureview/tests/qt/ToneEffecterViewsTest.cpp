// The tone effecter's two views and check list: which view shows what for each view state.
#include "ViewFixture.h"
#include "pictureview/qt/ToneEffecterViews.h"
#include "pictureview/core/ScanFill.h"

namespace {
class ToneEffecterViews : public ViewTest {
protected:
    // Returns a 40 x 30 scan of 24 bits filled with one colour; the caller releases it with
    // FreeScan, as the end of the test does.
    static TBmpScan Scan(TColor c) {
        TBmpScan s;
        CreateScan(s, 40, 30, 24);
        FillScanColor(s, s.Bounds, c);
        return s;
    }
    // Reads one pixel slightly inside the displayed picture, turning the stored blue, green, red
    // order into a TColor. A view that displays nothing gives clNone, which equals none of the
    // test's colours.
    static TColor Shown(TMyPBase* v) {
        const TRect d = v->DisplayRect();
        if (!RectIsNonEmpty(d)) return clNone;
        const uint8_t* p = v->ScreenScan().Pixel24(d.Left + 2, d.Top + 2);
        return RGB(p[2], p[1], p[0]);
    }
};

TEST_F(ToneEffecterViews, ViewStateAndBufferChoiceDriveTheTwoViews) {
    auto* mid = Add<TMyPBase>(0, 0, 120, 100);
    auto* res = Add<TMyPBase>(130, 0, 120, 100);
    mid->EffectNo = res->EffectNo = CPEFT_NONE;
    auto* list = new TCheckListBox(form.get());
    list->SetParent(form.get());
    TToneEffecter tone;
    // From here on the test changes tone alone and reads the widgets, so what they show has come
    // through this object.
    TToneEffecterViews views(tone, mid, res, list);
    TBmpScan b0 = Scan(clRed), b1 = Scan(clBlue), result = Scan(clGreen);
    // The effecter keeps pointers to these scans, so they must stay alive until its last use.
    tone.MidBuffers[0] = &b0, tone.MidBuffers[1] = &b1, tone.ResultScan = &result;
    EXPECT_EQ(tone.PBaseState(), (TPBaseState{spbMid, spbRes}));
    EXPECT_EQ(tone.SelectBufId(), 0);

    // This repeats the state tone already has, but the buffers were assigned directly, so a call
    // is needed to bring them into the views.
    tone.SetPBaseState(TPBaseState{spbMid, spbRes});
    EXPECT_TRUE(mid->Visible());
    EXPECT_TRUE(res->Visible());
    EXPECT_EQ(Shown(mid), clRed);
    EXPECT_EQ(Shown(res), clGreen);
    tone.SetSelectBufId(7);  // stored as 1
    EXPECT_EQ(tone.SelectBufId(), 1);
    EXPECT_EQ(Shown(mid), clBlue);
    tone.SetPBaseState(TPBaseState{spbRes});
    EXPECT_FALSE(mid->Visible());
    EXPECT_TRUE(res->Visible());
    // an empty state clears both and keeps the buffers
    tone.SetPBaseState(TPBaseState{});
    // Fails only if the view still displays blue; having no picture or another colour both count
    // as cleared.
    EXPECT_FALSE(RectIsNonEmpty(mid->DisplayRect()) && mid->ScreenScan().Bitmap && Shown(mid) == clBlue);
    EXPECT_EQ(tone.MidBuffers[1], &b1);
    tone.SetPBaseState(TPBaseState{spbMid});
    EXPECT_EQ(Shown(mid), clBlue);

    // the check list follows the effect list
    TBmpScan src = Scan(clRed), dst = Scan(clBlack);
    // The character 0x17 separates the pieces of the effect list. Of the three given here, two
    // items appear in the check list, both checked.
    tone.ApplyEffectList(&src, &dst, false, true, std::string("8") + '\x17' + "2,50" + '\x17' + "9");
    ASSERT_EQ(list->Items().Count(), 2);
    // Compares from the colon on, so the text before it may change freely.
    EXPECT_EQ(list->Items().Strings(0).substr(list->Items().Strings(0).find(':')), ":8");
    EXPECT_TRUE(list->Checked(0));
    EXPECT_TRUE(list->Checked(1));
    tone.ClearList();
    EXPECT_EQ(list->Items().Count(), 0);
    for (TBmpScan* s : {&b0, &b1, &result, &src, &dst}) FreeScan(*s);
}

}  // namespace
