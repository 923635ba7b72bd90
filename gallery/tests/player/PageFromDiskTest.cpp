// The made page as its viewer opens it: double-clicked (a file URL in a browser with its default
// settings) and from a web server, played with the emulator beside the page.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "../GalleryFixtures.h"
#include "base/core/Resources.h"
#include "gallery/ClassPack.h"
#include "gallery/FlashFrame.h"
#include "gallery/GalleryPage.h"
#include "imaging/core/DibBitmap.h"
#include "imaging/core/PngImage.h"

namespace fs = std::filesystem;

namespace {

// Builds three-picture galleries, opens their pages in a browser and checks what the pages report
// and what their screenshots show. A TPageGallery makes movie and page in a temporary folder of
// its own; OpenPages hands a test's pages to one child process and reads a TRun for each from the
// files left behind. The tests compare the reported state and texts with the page template and
// measure screenshots with CountPixels. The galleries are kept until OpenPages is done, as the
// pages lie in their folders.
const std::string kShots = TOVAREL_BINARY_DIR "/screenshots/page-from-disk/";
// A stage colour no picture, frame or error box of the emulator has.
constexpr uint8_t kStage[3] = {0x20, 0x70, 0x50};

// What one page reported. Status stays -1 when no status file was written, so a page that was
// never opened cannot pass for the expected 0.
struct TRun {
    int Status = -1;
    std::map<std::string, std::string> Lines;
};

// A short folder of the browser's own: its sockets live below its temporary folder, and a socket's
// path has a length limit.
struct TScratch {
    std::string Path;
    // mkdtemp fills in the X's of the name in place, so the array must be writable. On failure
    // Path stays empty, which OpenPages takes as the sign to run nothing.
    TScratch() {
        char name[] = "/tmp/page-XXXXXX";
        Path = mkdtemp(name) ? std::string(name) + "/" : std::string();
    }
    ~TScratch() {
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!Path.empty()) fs::remove_all(Path, ec);
    }
};

struct TOpen {
    std::string Page;
    bool OverHttp = false;
    std::string Shot;
};

// Opens the pages one after another in one run of tools/player/open-page, with a home, runtime and
// temporary folder of its own and no display; one run's answer a page.
std::vector<TRun> OpenPages(const std::vector<TOpen>& pages) {
    // Sized up front, so that the caller can index a run for each page even after an early return.
    std::vector<TRun> runs(pages.size());
    TScratch own;
    const std::string& scratch = own.Path;
    if (scratch.empty()) return runs;
    for (const char* sub : {"home", "run", "tmp"}) fs::create_directories(scratch + sub);
    // The XDG base directory rules want the runtime folder open to its owner alone.
    fs::permissions(scratch + "run", fs::perms::owner_all, fs::perm_options::replace);
    const std::string list = scratch + "pages";
    {
        // The braces close the stream, and so write the list out, before the child process reads
        // it.
        std::ofstream f(list);
        for (size_t i = 0; i < pages.size(); ++i) {
            // One line a page with tabs between the fields: the output path, the page, then the
            // options. Page 1 reports to page1 and page1.status in the scratch folder, the names
            // read back below.
            f << scratch << "page" << i << '\t' << pages[i].Page << "\t--timeout\t300\t--screenshot\t" << pages[i].Shot;
            if (pages[i].OverHttp) f << "\t--http";
            f << '\n';
        }
    }
    std::vector<std::string> args = {TOVAREL_SOURCE_DIR "/tools/player/open-page", "--batch", list};
    // This is the child's whole environment, not an addition to the test's own. That is what keeps
    // DISPLAY and similar variables from reaching the browser.
    std::vector<std::string> env = {"HOME=" + scratch + "home", "XDG_RUNTIME_DIR=" + scratch + "run",
                                    "TMPDIR=" + scratch + "tmp", std::string("PATH=") + std::getenv("PATH")};
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv, envp;
        for (std::string& a : args) argv.push_back(a.data());
        for (std::string& e : env) envp.push_back(e.data());
        // execve finds the end of both arrays by a null pointer.
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        execve(argv[0], argv.data(), envp.data());
        // Reached only if execve failed. _exit skips the exit handlers and stdio buffers copied
        // from the test process, which would otherwise run or be written twice.
        _exit(127);
    }
    int status = 0;
    // The exit status is not looked at: if the tool could not start, there are no output files and
    // the runs keep their defaults.
    waitpid(pid, &status, 0);
    for (size_t i = 0; i < pages.size(); ++i) {
        const std::string out = scratch + "page" + std::to_string(i);
        std::error_code ec;
        if (fs::is_regular_file(out + ".status", ec)) runs[i].Status = std::stoi(ReadFileText(out + ".status"));
        std::istringstream lines(fs::is_regular_file(out, ec) ? ReadFileText(out) : std::string());
        for (std::string line; std::getline(lines, line);) {
            // Splits at the first separator only, so a value may contain further ones: "note: a:
            // b" gives the key "note" and the value "a: b". A repeated key keeps its last value.
            const size_t colon = line.find(": ");
            if (colon != std::string::npos) runs[i].Lines[line.substr(0, colon)] = line.substr(colon + 2);
        }
    }
    return runs;
}

// The share of the screenshot's pixels in the stage colour, and of those in none of it, white or grey.
void CountPixels(const std::string& png, double& stage, double& other) {
    // Cleared first because a failed ASSERT returns from here at once; the caller then sees zero
    // shares, which miss its thresholds.
    stage = other = 0;
    const std::string data = ReadFileText(png);
    auto bmp = DecodePng(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    ASSERT_TRUE(bmp) << png;
    ASSERT_GE(bmp->BitCount(), 24);
    // Three or four bytes a pixel, stored blue, green, red; a fourth byte is skipped.
    const int step = bmp->BitCount() / 8;
    size_t inStage = 0, inOther = 0, all = size_t(bmp->Width()) * size_t(bmp->Height());
    for (int y = 0; y < bmp->Height(); ++y) {
        const uint8_t* row = bmp->ScanLine(y);
        for (int x = 0; x < bmp->Width(); ++x) {
            const int b = row[x * step], g = row[x * step + 1], r = row[x * step + 2];
            const auto near = [](int a, int c) { return std::abs(a - c) <= 6; };
            // The stage test has to come first, since the stage colour itself has a spread of 0x70
            // - 0x20 = 80 and would count as a photo colour. Of the rest, (200, 190, 180) with a
            // spread of 20 passes as grey, while (200, 150, 120) with 80 is counted.
            if (near(r, kStage[0]) && near(g, kStage[1]) && near(b, kStage[2])) ++inStage;
            else if (std::max({r, g, b}) - std::min({r, g, b}) > 24) ++inOther;
        }
    }
    stage = double(inStage) / double(all);
    other = double(inOther) / double(all);
}

// A gallery ready to build. F holds plain pointers to List and Pack, so both are declared before
// it and outlive it on destruction, and the object must not move once constructed.
struct TPageGallery {
    TGalleryTemp Tmp;
    std::string Out;
    std::unique_ptr<TPIOTBL> List;
    TNeoASPack Pack;
    TFlashFrame F;
    TPageGallery(const std::string& name, const char* pageTemplate, bool embedded) : Tmp(name) {
        const std::string pics = Tmp.Path + "pics/";
        fs::create_directories(pics);
        std::vector<std::string> names;
        for (int i = 0; i < 3; ++i) {
            names.push_back("p" + std::to_string(i) + ".jpg");
            WriteTestJpeg(pics + names.back(), 480, 360, i);
        }
        List = MakePictureList(pics, names);
        Out = Tmp.Path + "out/";
        F.FlashHeader.SetImageFolder(Out);
        F.FlashHeader.SetCacheFolder(Tmp.Path + "cache/");
        F.FlashHeader.ImageSavedInSWF = embedded;
        F.FlashHeader.ColorStage = RGBColor(kStage[0], kStage[1], kStage[2]);
        F.SWFFileName = Out + "Gallery.swf";
        F.ActionScript = LoadResourceLines("FRAMEWORK_AS");
        F.UrlLS = LoadResourceLines(pageTemplate);
        F.PlayerSourceFolder = TOVAREL_BINARY_DIR "/share/tovarel/emulator/";
        F.ASPack = &Pack;
        F.ExtractClassPath(Tmp.Path + "cache/", false);
        F.SetPictureList(List.get());
    }
    // The movie is made only if resizing the pictures succeeded.
    bool Build() { return F.ResizePictures(false, 0) && F.MakeFlash(); }
    std::string Page() const { return Out + "Gallery.html"; }
};

// The text of a template's element with that id.
std::string TemplateText(const char* pageTemplate, const std::string& id) {
    // Takes what lies between the end of the element's opening tag and the next closing DIV in
    // capitals, so an element with a nested DIV would be cut short. An unknown id gives an empty
    // text. Line breaks become spaces because a reported value is a single line.
    std::string all;
    for (const std::string& l : LoadResourceLines(pageTemplate)) all += l + "\n";
    const size_t at = all.find("id=\"" + id + "\"");
    if (at == std::string::npos) return {};
    const size_t start = all.find('>', at) + 1;
    std::string text = all.substr(start, all.find("</DIV>", start) - start);
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// Drops leading spaces and shortens each run of spaces to one, but keeps a single space at the
// end: "  a  b " becomes "a b ".
std::string Collapsed(std::string text) {
    std::string out;
    for (char c : text)
        if (!(c == ' ' && (out.empty() || out.back() == ' '))) out += c;
    return out;
}

TEST(PageFromDisk, AnEmbeddedGalleryPlaysFromDiskAndFromAWebServer) {
    fs::create_directories(kShots);
    const struct {
        const char* name;
        const char* pageTemplate;
        bool http;
    } rows[] = {
        {"english-from-disk", "SWFURL_E", false},
        {"japanese-from-disk", "SWFURL_J", false},
        {"english-over-http", "SWFURL_E", true},
    };
    std::vector<std::unique_ptr<TPageGallery>> galleries;
    std::vector<TOpen> pages;
    for (const auto& r : rows) {
        // Held by pointer, so that growth of the vector does not move a gallery whose F points
        // into it.
        auto& g = *galleries.emplace_back(
            std::make_unique<TPageGallery>(std::string("page-") + r.name, r.pageTemplate, true));
        ASSERT_TRUE(g.Build()) << g.F.ErrorText;
        // Nothing the page needs comes from a file read: the movie and the wasm are scripts.
        EXPECT_TRUE(fs::is_regular_file(g.Out + "Gallery.swf.js")) << r.name;
        pages.push_back({g.Page(), r.http, kShots + r.name + ".png"});
        // A screenshot left by an earlier run would otherwise pass for this one.
        fs::remove(pages.back().Shot);
    }
    const std::vector<TRun> runs = OpenPages(pages);
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& r = rows[i];
        const TRun& run = runs[i];
        const std::string& shot = pages[i].Shot;
        EXPECT_EQ(run.Status, 0) << r.name;
        // The message is evaluated only when the check fails, that is when the key exists, so at()
        // does not throw here.
        EXPECT_EQ(run.Lines.count("emulator-error"), 0u) << r.name << ": " << run.Lines.at("emulator-error");
        ASSERT_EQ(run.Lines.count("state"), 1u) << r.name;
        EXPECT_EQ(run.Lines.at("state"), "started") << r.name;
        // Until then the page said that the movie was loading, in its own language.
        EXPECT_EQ(run.Lines.count("loading") ? run.Lines.at("loading") : "",
                  Collapsed(TemplateText(r.pageTemplate, "tovarel-loading")))
            << r.name;
        ASSERT_TRUE(fs::is_regular_file(shot)) << r.name;
        double stage = 0, other = 0;
        CountPixels(shot, stage, other);
        // The stage's colour around the photo, and the photo's colours in it.
        EXPECT_GT(stage, 0.15) << r.name;
        EXPECT_GT(other, 0.05) << r.name;
    }
}

TEST(PageFromDisk, AGalleryThatLoadsFilesShowsTheNoteFromDiskAndPlaysFromAWebServer) {
    fs::create_directories(kShots);
    const struct {
        const char* name;
        const char* pageTemplate;
        bool http;
        const char* state;
    } rows[] = {
        {"copied-english-from-disk", "SWFURL_E", false, "note"},
        {"copied-japanese-from-disk", "SWFURL_J", false, "note"},
        {"copied-english-over-http", "SWFURL_E", true, "started"},
    };
    std::vector<std::unique_ptr<TPageGallery>> galleries;
    std::vector<TOpen> pages;
    for (const auto& r : rows) {
        // With embedding off the movie has to load its pictures as files, which the browser
        // refuses to a page opened from disk; hence the different expected states.
        auto& g = *galleries.emplace_back(
            std::make_unique<TPageGallery>(std::string("page-") + r.name, r.pageTemplate, false));
        ASSERT_TRUE(g.Build()) << g.F.ErrorText;
        pages.push_back({g.Page(), r.http, kShots + r.name + ".png"});
    }
    const std::vector<TRun> runs = OpenPages(pages);
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& r = rows[i];
        const TRun& run = runs[i];
        const std::string& shot = pages[i].Shot;
        EXPECT_EQ(run.Status, 0) << r.name;
        EXPECT_EQ(run.Lines.count("emulator-error"), 0u) << r.name;
        ASSERT_EQ(run.Lines.count("state"), 1u) << r.name;
        EXPECT_EQ(run.Lines.at("state"), r.state) << r.name;
        if (std::string(r.state) == "note") {
            // Both sides are collapsed, so differences in line breaks and indentation between the
            // template and the reported text do not matter.
            const std::string note = Collapsed(TemplateText(r.pageTemplate, "tovarel-note"));
            ASSERT_FALSE(note.empty());
            EXPECT_EQ(run.Lines.count("note") ? Collapsed(run.Lines.at("note")) : "", note) << r.name;
            // A fixed phrase in the page's language, since the comparison above takes its expected
            // text from the template and would not notice a wrong one.
            EXPECT_NE(note.find(std::string(r.pageTemplate) == "SWFURL_J" ? "ブラウザで確認" : "Check in browser"),
                      std::string::npos);
        } else {
            double stage = 0, other = 0;
            CountPixels(shot, stage, other);
            EXPECT_GT(stage, 0.15) << r.name;
        }
    }
}

}  // namespace
