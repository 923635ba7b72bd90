#pragma once
// The page that shows the movie: placeholders of the template replaced in one pass.
#include <string>
#include <string_view>
#include <vector>

class TFlashHeader;
struct TPlayerCopyResult;

// path with its extension (the dot included) replaced by ext, or ext added when it has none.
std::string ChangeExt(const std::string& path, const std::string& ext);
// The Linux player's per-user trust file of the program's movies; "" without a home folder.
std::string UserTrustFile();
std::string HtmlEscape(const std::string& text);
std::string PercentEncode(const std::string& text);
// "tovarel123" becomes the base name (HTML-escaped on a title line, else percent-encoded),
// "800A"/"600A" the size and "800F"/"600F" the size + 10; letters compared without regard to case.
std::vector<std::string> FillPageTemplate(const std::vector<std::string>& lines, const std::string& baseName, int width,
                                          int height);

// The folder the page loads its Flash emulator from, beside the page.
constexpr const char* PagePlayerFolderName = "player";
// Copies the emulator's files (the regular files of sourceFolder) into targetFolder where one is
// missing or differs from the source, so that a page plays in a browser without a Flash Player.
// A page opened from disk may load scripts but read no file, so a ".wasm" goes over as its
// script, "<name>.wasm.js". False when a file could not be copied, with its name in *failed
// (when given).
bool CopyPlayerFiles(const std::string& sourceFolder, const std::string& targetFolder, std::string* failed = nullptr);
// The player files of the page (a path) copied into its player folder, after what killed copies
// left there went; nothing to copy without a source folder.
TPlayerCopyResult CopyPagePlayerFiles(const std::string& page, const std::string& sourceFolder);

std::string Base64(std::string_view bytes);
// text as a JavaScript string literal, quotes included.
std::string JsStringLiteral(std::string_view text);
// The scripts that hand the page's player a file's bytes: TovarelPage.wasm(name, base64) and
// TovarelPage.movie(name, base64), the movie's bytes empty (null) for a movie that loads files
// at run time.
std::string PageWasmScript(const std::string& name, std::string_view bytes);
std::string PageMovieScript(const std::string& name, std::string_view bytes);
// Whether a built movie reads files beside it while it plays (copied pictures or music).
bool MovieLoadsFiles(const TFlashHeader& header, size_t musicCount);
