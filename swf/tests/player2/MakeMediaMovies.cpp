// Writes the player movies of shapes, bitmaps, texts, buttons and sounds with what each must report
// (.expect) and, for screenshots, the pixels to probe (.probes).
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "MakeTestMedia.h"
#include "swf/FlashButton.h"
#include "swf/FlashImage.h"
#include "swf/FlashMovie.h"
#include "swf/FlashPlaceObject.h"
#include "swf/FlashShape.h"
#include "swf/FlashSound.h"
#include "swf/FlashText.h"
#include "swf/tests/BmpFixtures.h"

namespace {

// flash.external.ExternalInterface.call("trace", <value pushed by Arg>)
void Trace(TFlashActionScript& S, const std::function<void()>& Arg) {
    // Arg must leave exactly one value on the stack. It runs first because CallMethod finds the
    // arguments below everything else, the last argument deepest: the value, then "trace", then
    // the count 2, then the object, then the method name. GetVariable and the two GetMember steps
    // turn "flash" into the object on the way.
    Arg();
    S.Push({std::string("trace"), int64_t(2), std::string("flash")});
    S.GetVariable();
    S.PushValue(std::string("external"));
    S.GetMember();
    S.PushValue(std::string("ExternalInterface"));
    S.GetMember();
    S.PushValue(std::string("call"));
    S.CallMethod();
    // CallMethod leaves a return value even when nobody wants it; dropping it keeps the stack as
    // it was before the trace.
    S.Pop();
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before a caller hands its path to AddImage or AddSound.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void Save(TFlashMovie& m, const std::string& dir, const std::string& name, const std::string& expected,
          const std::string& probes = "") {
    m.MakeStream();
    m.SaveToFile(dir + "/" + name + ".swf");
    std::ofstream(dir + "/" + name + ".expect") << expected;
    // Only Shapes passes probes, so the other movies get no .probes file.
    if (!probes.empty()) std::ofstream(dir + "/" + name + ".probes") << probes;
}

std::unique_ptr<TFlashMovie> NewMovie(int w, int h) {
    auto m = std::make_unique<TFlashMovie>(0, 0, w, h, 12, true);
    m->SetCompressed(true);
    // Trace relies on flash.external.ExternalInterface, which came with Flash Player 8.
    m->SetVersion(8);
    // The "dark" probe needs a light background: on white, a dark pixel in its box can only come
    // from the text.
    m->BackgroundColor().SetRGB(0xFFFFFF);
    return m;
}

void Shapes(const std::string& dir) {
    auto m = NewMovie(400, 200);
    uint16_t depth = 1;
    // Each object gets the next depth, and higher depths draw on top, so the order of the place
    // calls is also the stacking order.
    auto place = [&](TFlashVisualObject* o) { m->PlaceObject(o, depth++); };
    TFlashShape* rect = m->AddRectangle(10, 10, 60, 60);
    // Colours hold alpha in the top byte, then blue, green and red: 0xFF0000FF is opaque red,
    // which the first probe expects as 255 0 0.
    rect->SetSolidColor(0xFF0000FF);
    place(rect);
    TFlashShape* round = m->AddRoundRect(70, 10, 130, 60, 12);
    round->SetSolidColor(0xFF00C000);
    place(round);
    TFlashShape* ellipse = m->AddEllipse(140, 10, 200, 60);
    ellipse->SetSolidColor(0xFFFF0000);
    place(ellipse);
    TFlashShape* star = m->AddStar(235, 35, 25, 12, 5, false);
    star->SetSolidColor(0xFF00FFFF);
    star->SetLineStyle(1, 0xFF000000);
    place(star);
    TFlashShape* linear = m->AddRectangle(10, 70, 110, 120);
    // The ramp runs from red at x = 10 to blue at x = 110. The probes at 13 and 107 sit three
    // pixels inside the ends, where about 3% of the other colour is mixed in, hence their wide
    // tolerance of 60.
    linear->SetLinearGradient(0xFF0000FF, 0xFFFF0000, 0);
    place(linear);
    TFlashShape* radial = m->AddRectangle(120, 70, 220, 120);
    // White is at the centre, probed at 170 95, and black at the rim, probed close to the corner
    // at 122 72.
    radial->SetRadialGradient(0xFFFFFFFF, 0xFF000000, 50, 50);
    place(radial);
    // A 24-bit bitmap as the fill of a shape.
    WriteFile(dir + "/magenta.bmp",
              bmpfix::Bmp(2, 2, 24, 0, {}, {255, 0, 255, 255, 0, 255, 0, 0, 255, 0, 255, 255, 0, 255, 0, 0}));
    // A BMP row is padded to a multiple of four bytes, so each row above is two 3-byte pixels plus
    // two zero bytes.
    TFlashImage* magenta = m->AddImage(dir + "/magenta.bmp");
    TFlashShape* filled = m->AddRectangle(230, 70, 290, 120);
    filled->SetImageFill(magenta, 1);
    place(filled);
    // A JPEG.
    WriteFile(dir + "/cyan.jpg", SolidJpeg(60, 40, 0, 200, 200));
    // JPEG does not keep colours exactly, so this probe allows 30 where the plain fills allow 24.
    TFlashImage* jpeg = m->AddImage(dir + "/cyan.jpg");
    TFlashShape* photo = m->AddRectangle(10, 130, 70, 170);
    photo->SetImageFill(jpeg, 1);
    place(photo);
    // A palette bitmap whose left half is transparent, over a black square.
    std::vector<uint8_t> pal = {0, 0, 0, 0, 0, 128, 255, 255};
    std::vector<uint8_t> px;
    // Columns 0 to 19 take palette entry 0 and columns 20 to 39 take entry 1. An entry is blue,
    // green, red, alpha, so entry 1 is an opaque 255 128 0.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) px.push_back(x < 20 ? 0 : 1);
    WriteFile(dir + "/alpha.bmp", bmpfix::Bmp(40, 40, 8, 0, pal, px, 2));
    // The square lies under the bitmap at the same place. Column 8 (x = 88) must show its black
    // and column 32 (x = 112) the orange; without the square, a transparent pixel would show the
    // white background instead.
    TFlashShape* black = m->AddRectangle(80, 130, 120, 170);
    black->SetSolidColor(0xFF000000);
    place(black);
    TFlashImage* alpha = m->AddImage(dir + "/alpha.bmp");
    TFlashShape* over = m->AddRectangle(80, 130, 120, 170);
    over->SetImageFill(alpha, 1);
    place(over);
    // A static Japanese text with embedded glyphs.
    TFlashFont* font = m->AddFont("ＭＳ ゴシック", false, false, 24);
    TFlashText* text = m->AddTextWAt("日本", 0xFF000000, font, 140, 135, 0);
    text->SetUseOutlines(true);
    place(text);
    TFlashActionScript& f = m->FrameActions();
    Trace(f, [&] { f.PushValue(std::string("shapes")); });
    f.Stop();
    m->ShowFrame();
    // Each line is "x y R G B tolerance". The text gets a "dark" box instead of fixed points,
    // because where a glyph has ink depends on the font.
    Save(*m, dir, "shapes", "shapes\n",
         "35 35 255 0 0 24\n"
         "100 35 0 192 0 24\n"
         "170 35 0 0 255 24\n"
         "235 38 255 255 0 24\n"
         "13 95 255 0 0 60\n"
         "107 95 0 0 255 60\n"
         "170 95 255 255 255 40\n"
         "122 72 0 0 0 60\n"
         "260 95 255 0 255 24\n"
         "40 150 0 200 200 30\n"
         "88 150 0 0 0 24\n"
         "112 150 255 128 0 24\n"
         "dark 140 135 200 165\n");
}

void Button(const std::string& dir) {
    auto m = NewMovie(200, 100);
    TFlashShape* face = m->AddRectangle(20, 20, 120, 70);
    face->SetSolidColor(0xFF0000FF);
    TFlashButton* b = m->AddButton();
    // One record serves all four states, so the button looks the same throughout and its clickable
    // area is the same rectangle, 20 to 120 by 20 to 70.
    b->AddRecord(face,
                 TSWFButtonRecord::StateUp | TSWFButtonRecord::StateOver | TSWFButtonRecord::StateDown |
                     TSWFButtonRecord::StateHitTest,
                 1);
    TFlashActionScript& r = b->ReleaseActions();
    // This is reported only after a press and release on the button, so whoever plays the movie
    // has to click inside the face, for example at 70 45.
    Trace(r, [&] { r.PushValue(std::string("released")); });
    m->PlaceObject(b, 1);
    TFlashActionScript& f = m->FrameActions();
    Trace(f, [&] { f.PushValue(std::string("ready")); });
    f.Stop();
    m->ShowFrame();
    Save(*m, dir, "button", "ready\nreleased\n");
}

void EditTextAndSound(const std::string& dir) {
    auto m = NewMovie(300, 100);
    TFlashFont* font = m->AddFont("Century Gothic", false, false, 14);
    TFlashText* t = m->AddDynamicText("", "x", 0xFF000000, font, {10, 10, 290, 40});
    // The frame script finds the field through this instance name.
    m->PlaceObject(t, 1)->SetName("field");
    std::vector<uint8_t> mp3 = ToneMp3(2.0);
    std::string expected = "set from script\n";
    TFlashSound* sound = nullptr;
    double fileMs = 0;
    // Without an encoder ToneMp3 returns nothing; the movie then holds only the text field, and
    // only the text line is expected.
    if (!mp3.empty()) {
        WriteFile(dir + "/tone.mp3", mp3);
        sound = m->AddSound(dir + "/tone.mp3");
        TMPEGaudio a;
        a.ReadFromFile(TSoundBytes(mp3));
        // The length comes from the encoded frames, not from the 2.0 seconds asked for. 88200
        // samples fill 76.6 frames of 1152, so at least 77 frames are needed, which is 2011 ms or
        // more.
        fileMs = 1000.0 * double(a.FrameList.size()) * a.SamplesPerFrame() / a.SampleRate();  // every frame
        // attachSound looks the sound up by this exported name.
        if (sound) m->ExportAssets("tone", sound->GetCharacterId());
        expected += "duration true\n";
    }
    TFlashActionScript& f = m->FrameActions();
    f.Push({std::string("field")});
    f.GetVariable();
    f.Push({std::string("text"), std::string("set from script")});
    f.SetMember();
    Trace(f, [&] {
        f.Push({std::string("field")});
        f.GetVariable();
        f.PushValue(std::string("text"));
        f.GetMember();
    });
    if (sound) {
        // NewObject takes the class name and the argument count 0 and leaves the object above "s",
        // which is the name and value pair SetVariable wants.
        f.Push({std::string("s"), int64_t(0), std::string("Sound")});
        f.NewObject();
        f.SetVariable();
        // GetVariable replaces the top "s" with the object, leaving argument, count and object in
        // the order CallMethod needs.
        f.Push({std::string("tone"), int64_t(1), std::string("s")});
        f.GetVariable();
        f.PushValue(std::string("attachSound"));
        f.CallMethod();
        f.Pop();
        f.Push({int64_t(0), std::string("s")});
        f.GetVariable();
        f.PushValue(std::string("start"));
        f.CallMethod();
        f.Pop();
        // "duration " + (Math.abs(s.duration - file) < one frame)
        Trace(f, [&] {
            // This text waits at the bottom of the stack until the final Add2 joins it to the
            // comparison's result.
            f.PushValue(std::string("duration "));
            f.Push({std::string("s")});
            f.GetVariable();
            f.PushValue(std::string("duration"));
            f.GetMember();
            f.PushValue(fileMs);
            f.Subtract();
            // The difference already on the stack becomes the single argument of Math.abs.
            f.Push({int64_t(1), std::string("Math")});
            f.GetVariable();
            f.PushValue(std::string("abs"));
            f.CallMethod();
            // One frame of 1152 samples at 44100 Hz lasts 26.12 ms.
            f.PushValue(1000.0 * 1152 / 44100);
            f.Less2();
            f.Add2();
        });
    }
    f.Stop();
    m->ShowFrame();
    Save(*m, dir, "edit_sound", expected);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-media-movies FOLDER\n");
        return 2;
    }
    std::string dir = argv[1];
    // Output streams do not create folders, so this has to come before the first write.
    std::filesystem::create_directories(dir);
    Shapes(dir);
    Button(dir);
    EditTextAndSound(dir);
    return 0;
}
