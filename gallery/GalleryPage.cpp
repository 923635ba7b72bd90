/*
 * Builds what surrounds a finished movie: the HTML page filled from a template, the movie as a
 * script, the player's files beside the page, and an entry in the Flash Player trust file.
 * MakeHtml writes the page first, then the movie script, then takes the result of the player copy,
 * which StartPlayerCopy may already have begun on another thread. Binary content goes into scripts
 * as Base64, because such scripts load where a page opened from disk can read no file. Files that
 * already hold the right content are left untouched.
 */
#include "gallery/GalleryPage.h"

#include <cstdlib>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <future>
#include <vector>

#include "base/core/AtomicFile.h"
#include "base/core/FileOps.h"
#include "base/core/Paths.h"
#include "base/core/ReadRegularFile.h"
#include "base/core/TextUtils.h"
#include "gallery/FlashFrame.h"
#include "pictinfo/core/PictInfo.h"

namespace fs = std::filesystem;

namespace {

// A list of movie paths; far longer is not ours.
constexpr size_t MaxTrustFileBytes = 16 << 20;

// Changes ASCII letters only and ignores the locale, so bytes of UTF-8 sequences pass unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Both sides are lowered, so the key may be in either case; a text that ends before the key does
// is no match.
bool MatchAt(const std::string& s, size_t pos, const char* key) {
    for (size_t i = 0; key[i]; ++i)
        if (pos + i >= s.size() || Lower(s[pos + i]) != Lower(key[i])) return false;
    return true;
}

bool IsTitleLine(const std::string& line) {
    for (size_t i = 0; i < line.size(); ++i)
        if (MatchAt(line, i, "<title")) return true;
    return false;
}

// Cuts at the last dot only: "/a/trip.2.swf" gives "trip.2".
std::string BaseNameOf(const std::string& path) {
    std::string name = ExtractFileName(path);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

std::string ChangeExt(const std::string& path, const std::string& ext) {
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: "/a.b/movie" becomes "/a.b/movie.html", not
    // "/a.html".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ext;
    return path.substr(0, dot) + ext;
}

// Meant for raw text and applied once: an "&amp;" passed in comes out as "&amp;amp;".
std::string HtmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Works byte by byte, so a UTF-8 "é" becomes "%C3%A9" and a space "%20". A slash is encoded too,
// so this fits a single name, not a whole path.
std::string PercentEncode(const std::string& text) {
    static const char* d = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        // The unsigned copy keeps u >> 4 within 0 to 15; a negative char would index outside the
        // digits.
        unsigned char u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' || u == '.' ||
            u == '_' || u == '~') {
            out += c;
        } else {
            out += '%';
            out += d[u >> 4];
            out += d[u & 15];
        }
    }
    return out;
}

// Replaced text goes straight to the output and is not scanned again, so a base name that contains
// "800A" stays as it is. A width of 640 turns "800A" into 640 and "800F" into 650.
std::vector<std::string> FillPageTemplate(const std::vector<std::string>& lines, const std::string& baseName, int width,
                                          int height) {
    const std::string titleName = HtmlEscape(baseName), urlName = PercentEncode(baseName);
    const std::pair<const char*, std::string> sizes[] = {{"800A", std::to_string(width)},
                                                         {"600A", std::to_string(height)},
                                                         {"800F", std::to_string(width + 10)},
                                                         {"600F", std::to_string(height + 10)}};
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (const std::string& line : lines) {
        const bool title = IsTitleLine(line);
        std::string r;
        for (size_t i = 0; i < line.size();) {
            if (MatchAt(line, i, "tovarel123")) {
                r += title ? titleName : urlName;
                // The length of "tovarel123"; the step of 4 below is the length of the size keys.
                // Each must follow its key if that changes.
                i += 10;
                continue;
            }
            bool hit = false;
            for (const auto& [key, value] : sizes)
                if (MatchAt(line, i, key)) {
                    r += value;
                    i += 4;
                    hit = true;
                    break;
                }
            if (!hit) r += line[i++];
        }
        out.push_back(std::move(r));
    }
    return out;
}

namespace {

bool SameFileContent(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    // When both size queries fail they return the same error value and would compare equal, hence
    // the check of ec as well.
    if (!fs::is_regular_file(b, ec) || fs::file_size(a, ec) != fs::file_size(b, ec) || ec) return false;
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    std::vector<char> ba(1 << 16), bb(1 << 16);
    while (fa && fb) {
        fa.read(ba.data(), std::streamsize(ba.size()));
        fb.read(bb.data(), std::streamsize(bb.size()));
        if (fa.gcount() != fb.gcount() || !std::equal(ba.begin(), ba.begin() + fa.gcount(), bb.begin())) return false;
    }
    // Only reaching the end of both files counts as equal; a file that did not open or a read
    // error ends the loop without eof and gives false, so the file is copied again.
    return fa.eof() && fb.eof();
}

}  // namespace

namespace {

// Each 12 bits of input as its two output characters.
struct TBase64Pairs {
    // Indexed by a 12-bit value: the upper six bits choose the first character, the lower six the
    // second.
    char Pair[4096][2];
    TBase64Pairs() {
        static const char* d = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int v = 0; v < 4096; ++v) {
            Pair[v][0] = d[v >> 6];
            Pair[v][1] = d[v & 63];
        }
    }
};

// Base64 of bytes written at out, which has room for (size + 2) / 3 * 4 characters; the player's
// files run to megabytes.
void Base64Into(std::string_view bytes, char* out) {
    // Built on first use. The initialization of a local static is thread-safe, which matters
    // because the player copy may encode on its own thread while the movie script is made.
    static const TBase64Pairs table;
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    const size_t whole = bytes.size() / 3 * 3;
    for (size_t i = 0; i < whole; i += 3, out += 4) {
        // Three bytes make 24 bits, written as two halves of 12: "Man" is 0x4D616E, so 0x4D6 gives
        // "TW" and 0x16E gives "Fu".
        const uint32_t v = uint32_t(p[i]) << 16 | uint32_t(p[i + 1]) << 8 | p[i + 2];
        std::memcpy(out, table.Pair[v >> 12], 2);
        std::memcpy(out + 2, table.Pair[v & 4095], 2);
    }
    // One or two bytes remain. The absent ones count as zero bits and "=" fills the group of four:
    // "M" becomes "TQ==", "Ma" becomes "TWE=".
    if (whole < bytes.size()) {
        const bool two = whole + 1 < bytes.size();
        const uint32_t v = uint32_t(p[whole]) << 16 | (two ? uint32_t(p[whole + 1]) << 8 : 0);
        std::memcpy(out, table.Pair[v >> 12], 2);
        out[2] = two ? table.Pair[v & 4095][0] : '=';
        out[3] = '=';
    }
}

// Rounds up to whole groups of three: 4 bytes need 8 characters. It must agree exactly with what
// Base64Into writes, since WithBase64 sizes its string by it.
size_t Base64Size(size_t bytes) { return (bytes + 2) / 3 * 4; }

// head, the bytes' Base64, then tail, made in one piece.
std::string WithBase64(std::string_view head, std::string_view bytes, std::string_view tail) {
    // The exact final size is allocated up front, so a file of megabytes is never moved by a
    // growing string; the tail is placed by counting back from the end.
    std::string out(head.size() + Base64Size(bytes.size()) + tail.size(), '\0');
    std::memcpy(out.data(), head.data(), head.size());
    Base64Into(bytes, out.data() + head.size());
    std::memcpy(out.data() + out.size() - tail.size(), tail.data(), tail.size());
    return out;
}

}  // namespace

std::string Base64(std::string_view bytes) { return WithBase64({}, bytes, {}); }

// Angle brackets become \x3c and \x3e, so a name with "</script>" cannot end a script element.
// Control characters are written the same way, a line feed as \x0a; other bytes, UTF-8 included,
// pass through.
std::string JsStringLiteral(std::string_view text) {
    static const char* hex = "0123456789abcdef";
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == '<' || c == '>') {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else if (c == 0xE2 && i + 2 < text.size() && uint8_t(text[i + 1]) == 0x80 &&
                   (uint8_t(text[i + 2]) == 0xA8 || uint8_t(text[i + 2]) == 0xA9)) {
            // Line and paragraph separators end a line in older scripts.
            out += uint8_t(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
            // Skips the two remaining bytes of the three-byte sequence; the loop itself steps over
            // the first.
            i += 2;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

// Base64 contains neither quotes nor backslashes, so the bytes go between plain quotes; only the
// name needs JsStringLiteral.
std::string PageWasmScript(const std::string& name, std::string_view bytes) {
    return WithBase64("TovarelPage.wasm(" + JsStringLiteral(name) + ",\"", bytes, "\");\n");
}

std::string PageMovieScript(const std::string& name, std::string_view bytes) {
    const std::string head = "TovarelPage.movie(" + JsStringLiteral(name) + ",";
    return bytes.empty() ? head + "null);\n" : WithBase64(head + "\"", bytes, "\");\n");
}

// Music counts only when it is on, kept outside the movie and has at least one track. MakeHtml
// then hands the page null instead of the movie's bytes.
bool MovieLoadsFiles(const TFlashHeader& header, size_t musicCount) {
    return !header.ImageSavedInSWF || (header.MusicOn && !header.SoundSavedInSWF && musicCount > 0);
}

namespace {

bool ReadWholeFile(const fs::path& path, std::string& content) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    // One read of the whole size: the player's files run to megabytes.
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    content.resize(static_cast<size_t>(size));
    in.seekg(0);
    in.read(content.data(), size);
    return in.gcount() == size;
}

// Writes text to path unless the file holds it already; flushed to disk unless the next build
// makes it again anyway (a copy of the player's).
bool SaveIfChanged(const fs::path& path, const std::string& text, bool flush = true) {
    // The size is compared first, so the old content is read only when it could match. If the old
    // file is missing or cannot be read, the text is written.
    std::error_code ec;
    std::string old;
    if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) == text.size() && ReadWholeFile(path, old) &&
        old == text)
        return true;
    return flush ? SaveFileAtomic(path.string(), text) : WriteFileAtomic(path.string(), text.data(), text.size());
}

bool IsWasm(const fs::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), Lower);
    return ext == ".wasm";
}

}  // namespace

// Ordinary files are left to CopyFolderEntries, which asks the filter below; ".wasm" files are
// converted inside the filter itself. Both kinds of failure make the result false.
bool CopyPlayerFiles(const std::string& sourceFolder, const std::string& targetFolder, std::string* failed) {
    std::error_code ec;
    if (!fs::is_directory(sourceFolder, ec)) return false;
    bool ok = true;
    std::string wasmFailed;
    const TFileFilter missingOrOther = [&](const std::string& source) {
        const fs::path path(source);
        const std::string name = path.filename().string();
        // Hidden files and anything that is not a regular file are passed over without counting as
        // a failure.
        if (name.empty() || name[0] == '.' || !fs::is_regular_file(path, ec)) return false;
        if (!IsWasm(path)) return !SameFileContent(path, fs::path(targetFolder) / name);
        std::string bytes;
        const fs::path script = fs::path(targetFolder) / (name + ".js");
        // The target folder is ensured here because a script may be due before any ordinary file
        // has been copied. After the first failure no further script is tried, so wasmFailed keeps
        // that first name.
        if (ok &&
            !(ForceFolder(targetFolder) && ReadWholeFile(path, bytes) &&
              SaveIfChanged(script, PageWasmScript(name, bytes), false))) {
            ok = false;
            wasmFailed = script.string();
        }
        // False even after success: the script stands in for the ".wasm" file, which must not be
        // copied as well.
        return false;
    };
    if (CopyFolderEntries(sourceFolder, targetFolder, missingOrOther, failed) < 0) return false;
    if (!ok && failed) *failed = wasmFailed;
    return ok;
}

// Needs the finished movie on disk and Layout filled in, as the page carries the movie's size.
// Without a template there is nothing to make, which counts as success.
bool TFlashFrame::MakeHtml() {
    if (UrlLS.empty()) return true;
    const std::string page = ChangeExt(SWFFileName, ".html");
    std::string text;
    for (const std::string& l : FillPageTemplate(UrlLS, BaseNameOf(SWFFileName), Layout.Width, Layout.Height))
        text += l + "\r\n";
    if (!SaveFileAtomic(page, text)) {
        Fail(feWriteFailed, page);
        return false;
    }
    // The movie as a script, for the page opened from disk.
    std::string movie;
    // When the movie loads files, the string stays empty and PageMovieScript writes null.
    if (!MovieLoadsFiles(FlashHeader, MusicLS.size())) ReadWholeFile(SWFFileName, movie);
    if (!SaveIfChanged(SWFFileName + ".js", PageMovieScript(ExtractFileName(SWFFileName), movie))) {
        Fail(feWriteFailed, SWFFileName + ".js");
        return false;
    }
    // Without its emulator the page still holds the movie; the movie itself is made. A copy that
    // fails leaves a page that cannot play: the build fails with the file's name.
    const TPlayerCopyResult copy =
        FPlayerCopy.valid() ? FPlayerCopy.get() : CopyPagePlayerFiles(page, PlayerSourceFolder);
    // A copy begun by StartPlayerCopy has been waited for at this point. Taking its result empties
    // the future, so a later call copies directly unless a new copy was started.
    if (!copy.Ok) {
        Fail(feWriteFailed, copy.Failed);
        return false;
    }
    return true;
}

// For "/out/movie.html" the files go to "/out/player/". It works on its parameters alone, so it
// can run on another thread without touching the frame.
TPlayerCopyResult CopyPagePlayerFiles(const std::string& page, const std::string& sourceFolder) {
    TPlayerCopyResult r;
    const std::string players =
        IncludeTrailingPathDelimiter(fs::path(page).parent_path().string()) + PagePlayerFolderName + "/";
    try {
        std::error_code ec;
        // Runs before the copy, so it cannot take away the temporary files of this one.
        RemoveLeftOverWrites(players);
        if (!sourceFolder.empty() && fs::is_directory(sourceFolder, ec))
            r.Ok = CopyPlayerFiles(sourceFolder, players, &r.Failed);
    } catch (const std::exception&) {
        // An exception becomes an ordinary failure that names the folder, so MakeHtml reports it
        // like a file that could not be copied.
        r = {false, players};
    }
    return r;
}

// Lets the copy run while the movie is being built. SWFFileName and PlayerSourceFolder must be set
// by now: std::async keeps its own copies, and later changes do not reach the running copy.
// Destroying or replacing the future waits for the thread to finish.
void TFlashFrame::StartPlayerCopy() {
    if (UrlLS.empty()) return;
    FPlayerCopy =
        std::async(std::launch::async, CopyPagePlayerFiles, ChangeExt(SWFFileName, ".html"), PlayerSourceFolder);
}

std::string UserTrustFile() {
    const char* home = std::getenv("HOME");
    // An empty HOME is treated like an unset one; otherwise the path would begin at the root of
    // the file system.
    if (!home || !*home) return "";
    return std::string(home) + "/.macromedia/Flash_Player/#Security/FlashPlayerTrust/Tovarel.cfg";
}

// Does nothing unless a trust file is set and the movie already exists as a regular file. A trust
// file that does not exist yet starts as an empty list; an existing one is read and written back
// whole with the movie added.
void TFlashFrame::AddToTrustFile(const std::string& moviePath) {
    std::error_code ec;
    if (FSecurityFile.empty() || !fs::is_regular_file(moviePath, ec)) return;
    std::vector<std::string> lines;
    if (fs::exists(FSecurityFile, ec)) {
        std::string content;
        // A file that cannot be read (or a pipe, a folder, a file past the limit) is left as it is
        // rather than overwritten.
        if (ReadRegularFile(FSecurityFile, MaxTrustFileBytes, content) != TReadFileStatus::Ok) return;
        lines = TextToLines(content);
    }
    RemoveMissingFiles(lines);
    AddToRecentList(lines, moviePath, 0);
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    SaveFileAtomic(FSecurityFile, text);
}
