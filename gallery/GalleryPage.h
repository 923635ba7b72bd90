#pragma once
// The page that shows the movie: placeholders of the template replaced in one pass.
#include <string>
#include <vector>

// path with its extension (the dot included) replaced by ext, or ext added when it has none.
std::string ChangeExt(const std::string& path, const std::string& ext);
// The Linux player's per-user trust file of the program's movies; "" without a home folder.
std::string UserTrustFile();
std::string HtmlEscape(const std::string& text);
std::string PercentEncode(const std::string& text);
// "tovarel123" becomes the base name (HTML-escaped on a title line, else percent-encoded),
// "800A"/"600A" the size and "800F"/"600F" the size + 10; letters compared without regard to case.
std::vector<std::string> FillPageTemplate(const std::vector<std::string>& lines, const std::string& baseName,
                                          int width, int height);
