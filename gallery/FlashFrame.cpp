/*
 * Holds a movie's inputs and settings and fits its title and credit into the gallery layout.
 * LayoutMovie computes the layout up to three times: with the title at full size, again once
 * FitTitle has shrunk or cut a title that is too wide, and again once FitCredit has given the
 * credit's height. The fitted title stays in FTitleSize and FTitleText, which TitleFontSize and
 * TitleText then prefer to the header's values, so later measuring uses the fitted form.
 */
#include "gallery/FlashFrame.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "base/core/AtomicFile.h"
#include "base/core/Numbers.h"
#include "base/core/Paths.h"
#include "base/core/TextUtils.h"
#include "gallery/ClassPack.h"
#include "swf/SystemFonts.h"

namespace fs = std::filesystem;

namespace {

// Splits at each single blank: two blanks in a row give an empty word, and an empty text gives one
// empty word.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    size_t start = 0;
    for (size_t blank; (blank = text.find(' ', start)) != std::string::npos; start = blank + 1)
        words.push_back(text.substr(start, blank - start));
    words.push_back(text.substr(start));
    return words;
}

bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
    std::string content;
    if (!ReadWholeFile(path, content)) return false;
    lines = TextToLines(content);
    return true;
}

}  // namespace

TFlashFrame::TFlashFrame() = default;
TFlashFrame::~TFlashFrame() = default;

void TFlashFrame::SetSWFStyleById(int v) {
    SWFStyle = v >= 0 && v <= 6 ? static_cast<TSWFStyle>(v) : TSWFStyle::CSTHUMB_LEFT;
}

void TFlashFrame::SetActionFile(const std::string& fileName) {
    std::error_code ec;
    if (!fs::is_regular_file(fileName, ec)) return;
    std::vector<std::string> lines;
    if (!ReadLines(fileName, lines)) return;
    // Name and lines change together, after a successful read; otherwise the former script stays.
    FActionFile = fileName;
    ActionScript = std::move(lines);
}

void TFlashFrame::SetURLFile(const std::string& fileName) {
    // Unlike the action file, the name is kept even when the file is missing or unreadable; UrlLS
    // then keeps its former lines.
    FURLFile = fileName;
    std::error_code ec;
    if (!fs::is_regular_file(fileName, ec)) return;
    std::vector<std::string> lines;
    if (ReadLines(fileName, lines)) UrlLS = std::move(lines);
}

void TFlashFrame::SetSecurityFile(const std::string& path) {
    if (!path.empty()) ForceFolder(GetParentFolder(path));
    FSecurityFile = path;
}

void TFlashFrame::SetPictureList(TPIOTBL* list) {
    PictureList = list;
    // A null list leaves the former picture count in the header.
    if (list) FlashHeader.ImgNum = static_cast<int>(list->Picts.size());
}

void TFlashFrame::SetMusicList(const std::vector<std::string>* list) {
    MusicLS.clear();
    if (!list) return;
    std::error_code ec;
    for (const std::string& f : *list)
        if (fs::is_regular_file(f, ec)) MusicLS.push_back(f);
}

void TFlashFrame::ExtractClassPath(const std::string& root, bool force) {
    if (!ASPack) return;
    ASPack->Extract(root, force);
    ClassPath = ASPack->ClassPath;
}

bool TFlashFrame::ShowsThumbnails() const { return SWFStyle != TSWFStyle::CSTHUMB_NONE || NumberMenuCount > 0; }

void TFlashFrame::Fail(int code, const std::string& text) {
    // The first failure wins, so errors that follow from it don't hide the cause.
    if (ErrorCode != 0) return;
    ErrorCode = code;
    ErrorText = text;
}

void TFlashFrame::ProcessMessages() {
    // A handler that leads back here returns at once. The flag is cleared on an exception too, or
    // the handler would not be called again.
    if (FPumping || !OnProcessMessages) return;
    FPumping = true;
    try {
        OnProcessMessages();
    } catch (...) {
        FPumping = false;
        throw;
    }
    FPumping = false;
}

int TFlashFrame::TitleFontSize() const {
    // An FTitleSize of 0 means not fitted: the size then follows the font, so a font size of 19
    // gives 26.
    return FTitleSize > 0 ? FTitleSize : static_cast<int>(Round(FontHeader.Size * 26 / 19.0));
}

std::string TFlashFrame::TitleText() const {
    std::string text = FTitleSize > 0 ? FTitleText : FlashHeader.SWFTitle;
    // FitTitle adds the same blank as its tail when it measures; the two must stay alike or a
    // fitted title could come out wider than its room.
    if (!text.empty() && (FontHeader.Bold || FontHeader.Italic)) text += " ";
    return text;
}

void TFlashFrame::MeasureTitle(int& width, int& height) const {
    width = height = 0;
    if (!FlashHeader.SWFTitleOn || FlashHeader.SWFTitle.empty()) return;
    MeasureTitleText(TitleText(), TitleFontSize(), width, height);
}

void TFlashFrame::MeasureTitleText(const std::string& text, int size, int& width, int& height) const {
    width = height = 0;
    // The face, size and text the title is drawn with, rounded as the movie measures its texts.
    TSystemFont font(MakeFontDescription(FontHeader.Name, FontHeader.Bold, FontHeader.Italic, false, 1));
    if (!font.IsOpen()) return;
    int w = 0, h = 0;
    font.TextExtent(Utf8ToCodePoints(text), w, h);
    // Extents count in 1024ths of the font size, and 20 twips make a pixel: an extent of 2048 at
    // size 26 is 1040 twips, or 52 pixels.
    const double twips = size * 20.0;
    width = static_cast<int>(Round(Round(w / 1024.0 * twips) / 20.0));
    height = static_cast<int>(Round(Round(h / 1024.0 * twips) / 20.0));
}

void TFlashFrame::FitTitle(int room) {
    const int full = TitleFontSize();
    const std::string tail = FontHeader.Bold || FontHeader.Italic ? " " : "";
    const std::string title = FlashHeader.SWFTitle;
    int w = 0, h = 0;
    // Smaller, down to half the size; then cut at a character with an ellipsis.
    for (int size = full - 1; size >= (full + 1) / 2; --size) {
        MeasureTitleText(title + tail, size, w, h);
        if (w <= room) {
            FTitleSize = size;
            FTitleText = title;
            return;
        }
    }
    FTitleSize = std::max(1, (full + 1) / 2);
    std::vector<size_t> starts;  // byte offsets where the title's characters start
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so a cut at one of these offsets
    // can't split a character.
    for (size_t i = 0; i < title.size(); ++i)
        if ((static_cast<unsigned char>(title[i]) & 0xC0) != 0x80) starts.push_back(i);
    // The first try drops the last character; the last try leaves the ellipsis alone, which stays
    // even if it is too wide.
    for (size_t n = starts.size(); n-- > 0;) {
        FTitleText = title.substr(0, starts[n]) + "…";
        MeasureTitleText(FTitleText + tail, FTitleSize, w, h);
        if (w <= room) return;
    }
}

void TFlashFrame::LayoutMovie() {
    // Cleared before measuring, or the fit of an earlier layout would be taken for the full title.
    FTitleSize = 0;
    FTitleText.clear();
    TLayoutInput in;
    in.Header = &FlashHeader;
    in.Style = SWFStyle;
    in.NumMenuFlags = NumMenuFlags;
    MeasureTitle(in.TitleWd, in.TitleHt);
    in.HasCredit = CreditON && !Credit.empty();
    CreditLines.clear();
    CreditScale = 1.0;
    Layout = ComputeGalleryLayout(in);
    // A title wider than its room is drawn smaller (the room does not depend on the title's height).
    if (in.TitleWd > Layout.TitleRoom && in.TitleHt > 0) {
        FitTitle(Layout.TitleRoom);
        MeasureTitle(in.TitleWd, in.TitleHt);
        Layout = ComputeGalleryLayout(in);
    }
    // The credit's lines follow the movie's width, which does not depend on them.
    if (in.HasCredit) {
        in.CreditHt = FitCredit(Layout.Width - 10 - Layout.OX);
        Layout = ComputeGalleryLayout(in);
    }
    FlashHeader.CellWd = Layout.CellWd;
    FlashHeader.CellHt = Layout.CellHt;
    FrThumb = Layout.FrThumb;
    FrImg = Layout.FrImg;
}

void TFlashFrame::MeasureCreditText(const std::string& text, int& width, int& height) const {
    width = height = 0;
    TSystemFont font(MakeFontDescription(FontMemo.Name, FontMemo.Bold, FontMemo.Italic, false, 1));
    if (!font.IsOpen()) return;
    int w = 0, h = 0;
    font.TextExtent(Utf8ToCodePoints(text), w, h);
    // Measured at 240 twips, which is 12 pixels, before CreditScale is applied.
    width = static_cast<int>(Round(Round(w / 1024.0 * 240) / 20.0));
    height = static_cast<int>(Round(Round(h / 1024.0 * 240) / 20.0));
}

// Sets CreditLines and CreditScale and returns the height in pixels. With room 300, a credit 360
// wide is scaled to 0.83 on one line; one 500 wide would need 0.6, so it stays at 0.75 and is
// broken into lines.
int TFlashFrame::FitCredit(int room) {
    constexpr double smallest = 0.75;
    int w = 0, h = 0;
    MeasureCreditText(Credit, w, h);
    CreditLines = {Credit};
    CreditScale = 1.0;
    // Also keeps a zero width out of the division below.
    if (w <= room || room <= 0 || w == 0) return h;
    CreditScale = std::max(static_cast<double>(room) / w, smallest);
    if (w * CreditScale <= room) return static_cast<int>(std::ceil(h * CreditScale));
    // Broken into lines of at most room pixels as drawn.
    const double limit = room / smallest;
    auto fits = [&](const std::string& t) {
        int tw = 0, th = 0;
        MeasureCreditText(t, tw, th);
        return tw <= limit;
    };
    CreditLines.clear();
    std::string line;
    for (const std::string& word : Words(Credit)) {
        std::string piece = word;
        if (!line.empty() && fits(line + " " + piece)) {
            line += " " + piece;
            continue;
        }
        if (!line.empty()) CreditLines.push_back(line);
        line.clear();
        // A word wider than the line is broken between its characters.
        while (!fits(piece)) {
            size_t cut = 0, next = 0;
            for (size_t i = 1; i <= piece.size(); ++i) {
                // Ends are tried only at whole characters; cut keeps the longest that fits.
                if (i < piece.size() && (static_cast<unsigned char>(piece[i]) & 0xC0) == 0x80) continue;
                if (!fits(piece.substr(0, i))) break;
                cut = i;
                next = i;
            }
            if (cut == 0) {  // not even one character fits: it stands alone
                // At least one character is taken on each pass, so piece gets shorter and the loop
                // ends.
                next = 1;
                while (next < piece.size() && (static_cast<unsigned char>(piece[next]) & 0xC0) == 0x80) ++next;
            }
            CreditLines.push_back(piece.substr(0, next));
            piece = piece.substr(next);
            if (piece.empty()) break;
        }
        // The rest of a broken word opens the next line, and further words may join it.
        line = piece;
    }
    if (!line.empty()) CreditLines.push_back(line);
    // A credit of blanks alone yields no lines above; it is kept as one line so that the height
    // isn't zero.
    if (CreditLines.empty()) CreditLines = {Credit};
    CreditScale = smallest;
    // Each line's height is rounded up before multiplying: a height of 15 gives 12 a line, so 36
    // for three.
    return static_cast<int>(std::ceil(h * smallest)) * static_cast<int>(CreditLines.size());
}
