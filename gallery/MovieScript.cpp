// The generated first part of the gallery script: layout values, options and the picture arrays.
#include "gallery/MovieScript.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>

#include "base/core/AtomicFile.h"
#include "gallery/FlashFrame.h"
#include "gallery/PhotoInfo.h"
#include "pictinfo/core/PictInfo.h"
#include "swf/FlashActionScript.h"
#include "swf/FlashMovie.h"

namespace fs = std::filesystem;

namespace {

// The compiler knows no numeric escapes: other control characters stand in the literal as they are.
void EscapeControl(std::string& out, char c) {
    switch (c) {
    case '\b':
        out += "\\b";
        return;
    case '\f':
        out += "\\f";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    case '\v':
        out += "\\v";
        return;
    default:
        out += c;
        return;
    }
}

bool IsControl(char c) {
    // Where char is signed, bytes from 0x80 up are negative and would pass as control characters;
    // the cast keeps UTF-8 text out of this test.
    unsigned char u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

std::string Bool(bool b) { return b ? "true" : "false"; }
std::string BoolLine(const std::string& name, bool b) { return "var " + name + " :Boolean=" + Bool(b) + ";"; }
std::string Int(int v) { return std::to_string(v); }

}  // namespace

// Expects a field still escaped as in the file. Escapes that ActionScript shares stay as two
// characters, "\x" escapes are resolved here, and the rest is escaped for the literal.
// DisplayTextFromInfo recognises the same escapes, so a change to one belongs in the other too.
std::string ScriptTextFromInfo(std::string_view f) {
    std::string out;
    out.reserve(f.size() + 8);
    for (size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        if (c == '\\') {
            // A backslash at the very end gets a zero as its neighbour, matches no escape and is
            // doubled below; left single, it would escape the closing quote of the literal.
            char n = i + 1 < f.size() ? f[i + 1] : '\0';
            if (n == '\\' || n == 'n' || n == 'r') {
                out += c;
                out += n;
                // The second character is used up here; otherwise the second half of a doubled
                // backslash would be taken as the start of a new escape.
                ++i;
            } else if (n == 'x' && i + 3 < f.size() && std::isxdigit(static_cast<unsigned char>(f[i + 2])) &&
                       std::isxdigit(static_cast<unsigned char>(f[i + 3]))) {
                // The compiler knows no numeric escapes: the character itself goes into the literal.
                const char b = static_cast<char>(std::stoi(std::string(f.substr(i + 2, 2)), nullptr, 16));
                // A decoded character can itself be special in a literal: \x22 becomes an escaped
                // quote and \x5C a doubled backslash, while \x0A goes through EscapeControl and
                // comes out as \n.
                if (b == '\\' || b == '"') out += '\\';
                if (IsControl(b)) EscapeControl(out, b);
                else out += b;
                // Together with the loop's own step this passes the four characters of the escape.
                i += 3;
            } else {
                // Only the backslash is handled; the next character gets its own round. A field
                // with \t thus gives \\t, which the movie shows as a backslash and a t, not as a
                // tab.
                out += "\\\\";
            }
        } else if (c == '"') {
            out += "\\\"";
        } else if (IsControl(c)) {
            EscapeControl(out, c);
        } else {
            out += c;
        }
    }
    return out;
}

// Walks the field with the same tests as ScriptTextFromInfo but yields the characters themselves,
// so the result is for showing and must not be put into a literal without ScriptText.
std::string DisplayTextFromInfo(std::string_view f) {
    std::string out;
    out.reserve(f.size());
    for (size_t i = 0; i < f.size(); ++i) {
        const char c = f[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        const char n = i + 1 < f.size() ? f[i + 1] : '\0';
        if (n == '\\' || n == 'n' || n == 'r') {
            out += n == 'n' ? '\n' : n == 'r' ? '\r' : '\\';
            ++i;
        } else if (n == 'x' && i + 3 < f.size() && std::isxdigit(static_cast<unsigned char>(f[i + 2])) &&
                   std::isxdigit(static_cast<unsigned char>(f[i + 3]))) {
            // Here the byte needs no further escaping: \x22 gives a bare quote.
            out += static_cast<char>(std::stoi(std::string(f.substr(i + 2, 2)), nullptr, 16));
            i += 3;
        } else {
            // A backslash that starts no known escape stands for itself, also at the end of the
            // field.
            out += c;
        }
    }
    return out;
}

// Knows no escapes in its input: a backslash followed by n stays these two visible characters,
// where ScriptTextFromInfo would make a line break of them. Use it for values that are not in the
// escaped form.
std::string ScriptText(std::string_view raw) {
    std::string out;
    out.reserve(raw.size() + 8);
    for (char c : raw) {
        if (c == '\\') out += "\\\\";
        else if (c == '"') out += "\\\"";
        else if (IsControl(c)) EscapeControl(out, c);
        else out += c;
    }
    return out;
}

// Writes the lists as parallel arrays, in which one index means the same picture. LoadPhotoInfo
// fills the lists together, one entry for each line it accepts, and that keeps them in step.
void TFlashFrame::AddPictureArrays(std::vector<std::string>& s) {
    const TFlashHeader& h = FlashHeader;
    // Each block is a blank line, a comment, the declaration and one assignment an entry. plain
    // tells which escaping fits: true for raw text, false for fields still escaped as in
    // "PhotoInfo.txt".
    auto block = [&](const char* comment, const char* decl, const char* name, const std::vector<std::string>& list,
                     bool plain) {
        s.push_back("");
        s.push_back(comment);
        s.push_back(decl);
        for (size_t i = 0; i < list.size(); ++i)
            s.push_back(std::string(name) + "[" + std::to_string(i) + "]=\"" +
                        (plain ? ScriptText(list[i]) : ScriptTextFromInfo(list[i])) + "\";");
    };
    block("//Image Original Name", "var FOrgName:Array = new Array();", "FOrgName", OrgNameLS, false);
    // LoadPhotoInfo has already unescaped these names, unlike the other lists, so they go in as
    // plain text.
    block("//Image File Name", "var FImgName:Array = new Array();", "FImgName", ImgNameLS, true);
    // The copy in "original" keeps its source's extension.
    std::map<std::string, std::string> originals;
    if (InSet(h.VCTRLSet, SVBT_OPEN)) {
        std::error_code ec;
        // With the error code a missing folder just ends the loop, without an exception, and no
        // originals are found.
        for (auto it = fs::directory_iterator(h.ImageFolder() + "original", ec); !ec && it != fs::directory_iterator();
             it.increment(ec))
            if (it->is_regular_file(ec)) {
                std::string n = it->path().filename().string();
                // Keyed by the name without extension, because the copy shares only that with the
                // gallery picture: "12.png" is found for "12.jpg". Of two files with the same stem
                // the first one met is kept.
                originals.emplace(FileStem(n), n);
            }
    }
    std::vector<std::string> org;
    for (const std::string& n : ImgNameLS) {
        auto it = originals.find(FileStem(n));
        // A picture without an original still gets an empty entry, so that the indexes go on
        // matching FImgName.
        org.push_back(it == originals.end() ? "" : it->second);
    }
    block("//Original Image Link Name if Exist ", "var FOpenOrg:Array = new Array();", "FOpenOrg", org, true);
    block("//Image EXIF Info", "var FPhotoExif:Array = new Array();", "FPhotoExif", PhotoExifLS, false);
    block("//Image Comment Info", "var FCmtLS:Array = new Array();", "FCmtLS", CmtLS, false);
    block("//Image LINK Info", "var FLinkLS:Array = new Array();", "FLinkLS", LinkLS, false);
    // Declared here, so the script has this line only when there are pictures.
    s.push_back("var FadeSpeed:Number = " + Int(FadeSpeed) + ";");
    s.push_back("");
}

void TFlashFrame::AddMusicArray(std::vector<std::string>& s) {
    s.push_back("");
    s.push_back("//Music File Name");
    s.push_back("var FMusicName:Array = new Array();");
    // The number comes from MusicLS but the entries from MusicCopyNames, so both need the same
    // length for the script to count right.
    s.push_back("var FMusicNum:Number = " + Int(static_cast<int>(MusicLS.size())) + ";");
    const std::vector<std::string> names = MusicCopyNames();
    for (size_t i = 0; i < names.size(); ++i)
        s.push_back("FMusicName[" + std::to_string(i) + "]=\"" + ScriptText(names[i]) + "\";");
    s.push_back("");
}

// Builds the script as a list of lines: settings first, then the picture and music arrays, and the
// ActionScript lines last, after the variables they may read. The names written here are an
// interface to those lines, so renaming one means changing both sides.
std::vector<std::string> TFlashFrame::MakeScript() {
    const TFlashHeader& h = FlashHeader;
    std::vector<std::string> s;
    s.push_back("System.useCodePage=" + Bool(h.UseCodePage) + ";");
    // A template scales with its window even when NoScaled is set.
    if (!(h.NoScaled && !IsTemplate)) {
        s.push_back("Stage.scaleMode = \"showAll\";");
    } else {
        s.push_back("Stage.scaleMode = \"noScale\";");
        s.push_back("Stage.align = \"\";");
    }
    s.push_back(BoolLine("FEigoOn", EigoOn));
    // Writes the four sides of both rectangles, the name serving as prefix: a Left of 10 in FrImg
    // gives "var FrImg_Left  :Number=10;".
    for (auto [name, r] : {std::pair<const char*, const TLayoutRect*>{"FrImg", &FrImg}, {"FrThumb", &FrThumb}}) {
        s.push_back("var " + std::string(name) + "_Left  :Number=" + Int(r->Left) + ";");
        s.push_back("var " + std::string(name) + "_Right :Number=" + Int(r->Right) + ";");
        s.push_back("var " + std::string(name) + "_Top   :Number=" + Int(r->Top) + ";");
        s.push_back("var " + std::string(name) + "_Bottom:Number=" + Int(r->Bottom) + ";");
    }
    s.push_back(BoolLine("FBigExit_ON", BigExitOn));
    s.push_back(BoolLine("FImageSavedInSWF", h.ImageSavedInSWF));
    s.push_back(BoolLine("FSoundSavedInSWF", h.SoundSavedInSWF));
    s.push_back(BoolLine("FOpenOrgEnabled", InSet(h.VCTRLSet, SVBT_OPEN)));
    s.push_back(BoolLine("FLinkEnabled", LinkEnabled));
    s.push_back("var FMovieWd:Number = " + Int(Layout.Width) + ";");
    s.push_back("var FMovieHt:Number = " + Int(Layout.Height) + ";");
    s.push_back("var BaseURL    :String = \"" + ScriptText(h.BaseURL) + "\";");
    s.push_back("var FImgNum    :Number = " + Int(h.ImgNum) + ";");
    s.push_back("var FSWFStyle  :Number = " + Int(SWFStyleById()) + ";");
    // Style 5 is settled here by the grid and never reaches the script: 2 rows by 5 columns give
    // 4, while 4 by 4 or more rows than columns give 3.
    int thumbStyle = h.ThumbStyle == 5 ? (h.ROWNUM < h.COLNUM ? 4 : 3) : h.ThumbStyle;
    s.push_back("var FThumbStyle:Number = " + Int(thumbStyle) + ";");
    s.push_back("var FEffectNo  :Number = " + Int(h.EffectNo) + ";");
    s.push_back("var FSlideIntervalTime:Number=" + Int(h.SlideIntervalTime) + ";");
    s.push_back(BoolLine("FSlidePlayOn", h.SlidePlayOn));
    s.push_back("var FmenuWd       :Number=" + Int(h.MenuWd) + ";");
    s.push_back("var FmenuMaskedWd :Number=" + Int(h.MenuMaskedWd) + ";");
    s.push_back("var FPopmenuWd       :Number=" + Int(PopMenuWd) + ";");
    s.push_back("var FPopmenuMaskedWd :Number=" + Int(PopMenuMaskedWd) + ";");
    s.push_back("var FPopIdWd         :Number=" + Int(PopIdWd) + ";");
    // Takes both the button in the set and the option itself.
    s.push_back(BoolLine("FVInfoOn", InSet(h.VCTRLSet, SVBT_INFO) && h.VInfoOn));
    s.push_back(BoolLine("FileNameOnCmt", FileNameOnCmt));
    s.push_back(BoolLine("FIsTemplate", IsTemplate));
    s.push_back("var FCreditURL:String=\"" + ScriptText(CreditURL) + "\";");
    s.push_back("//0-Next 1-OrgImage 2-JumpToLink");
    // The head flag wins when both flags are set.
    int headerType = InSet(NumMenuFlags, CSN_THUMBHEAD) ? 1 : InSet(NumMenuFlags, CSN_THUMBNUM) ? 2 : 0;
    s.push_back("var FThumbHeaderType :Number = " + Int(headerType) + ";");
    s.push_back("var FImgNumMenu :Number = " + Int(InSet(NumMenuFlags, CSN_IMGNUM) ? 1 : 0) + ";");
    s.push_back("var FThumbWd   :Number = " + Int(h.ThumbWd) + ";");
    s.push_back("var FThumbHt   :Number = " + Int(h.ThumbHt) + ";");
    s.push_back("var FCellWd    :Number = " + Int(h.CellWd) + ";");
    s.push_back("var FCellHt    :Number = " + Int(h.CellHt) + ";");
    s.push_back("var FCOLNUM    :Number = " + Int(h.COLNUM) + ";");
    s.push_back("var FROWNUM    :Number = " + Int(h.ROWNUM) + ";");
    s.push_back(BoolLine("FThumbBrightOn", h.ThumbBrightOn));
    s.push_back(BoolLine("FThumbScaleOn", h.ThumbScaleOn));
    s.push_back(BoolLine("FFramedThumb", h.FramedThumb));

    // With an empty list the arrays are not even declared.
    if (!ImgNameLS.empty()) AddPictureArrays(s);
    if (!MusicLS.empty()) AddMusicArray(s);
    s.insert(s.end(), ActionScript.begin(), ActionScript.end());
    return s;
}

// Compiles the lines of MakeScript into the movie's frame actions. On failure the actions are
// emptied, the error goes to Fail and the result is false, but the movie itself remains usable for
// the caller.
bool TFlashFrame::CompileMovieScript(TFlashMovie& movie) {
    std::vector<std::string> lines = MakeScript();
    // Written before the compile, so that a script which fails can be looked up in the cache
    // folder.
    if (SaveTmpScript) {
        std::string text;
        for (const std::string& l : lines) text += l + "\n";
        SaveFileAtomic(FlashHeader.CacheFolder() + "tmpscript.as", text);
    }
    std::error_code ec;
    // The error code makes a path that cannot be examined count as no folder, where the other
    // overload would throw.
    if (!ClassPath.empty() && fs::is_directory(ClassPath, ec)) movie.CompileContext().AddClassPath(ClassPath);
    // The message text may already hold earlier output; this mark lets the failure below report
    // only what the compile added.
    size_t before = movie.MessageText().size();
    bool ok = false;
    try {
        ok = movie.FrameActions().CompileStrings(lines);
    } catch (const std::exception& e) {
        // The exception's text joins the compiler's messages and so reaches Fail by the same way;
        // ok is still false at this point.
        movie.MessageStream().Write(e.what(), std::strlen(e.what()));
    }
    if (!ok) {
        // The movie is kept without the script that failed.
        movie.FrameActions().Actions().Clear();
        // Relies on the text only growing since the mark, as substr throws when its start lies
        // past the end.
        std::string msg = movie.MessageText().substr(before);
        Fail(feScriptFailed, msg.empty() ? "the movie script does not compile" : msg);
    }
    return ok;
}
