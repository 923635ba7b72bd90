#pragma once
// Display texts of a picture record: EXIF values, summaries and info lines.
#include <array>
#include <string>
#include <vector>

#include "base/core/Messages.h"
#include "pictinfo/core/PictInfo.h"

struct ExifRecDt {
    std::array<std::string, 19> Texts;
    uint8_t Kind = 0;
    ExifRecDt() { Clear(); }
    void Clear();
};

// Word tables of the current language (Japanese defaults).
struct TExifWords {
    std::vector<std::string> Programs{"マニュアル",     "プログラムAE",   "絞り優先",     "シャッター速度優先",
                                      "低速プログラム", "高速プログラム", "ポートレート", "風景モード"};
    std::vector<std::string> Metering{"平均測光", "中央重点", "スポット", "多点スポット分割測光", "分割測光"};
    std::string Seconds = "秒";
    std::vector<std::string> Orientations{"e", "h", "hv", "v", "vl", "l", "lv", "r"};
    std::string IsoHighAuto = "高感度オート";
    std::string IsoAuto = "オート";
};
const TExifWords& ExifWords();
void SetExifWords(const TExifWords& w);
// The words of the message table's rows in its current language, the others from base.
TExifWords ExifWordsFromTables(const TMessageWordTables& tables, TExifWords base);
// The first count characters (not bytes) of a UTF-8 text.
std::string CutToChars(const std::string& text, size_t count);

std::string ShortMakerName(const std::string& make);
std::string ShortModelName(const std::string& model);

void PictInfoToExifRecDt(const TPictInfo& p, ExifRecDt& t);
std::string PictInfoSummary(const TPictInfo& p, ExifRecDt& t, int mode);
std::vector<std::string> PictInfoLines(const TPictInfo& p);
std::string PictExifLine(const TPictInfo& p, ExifRecDt& t, const std::string& sep);
std::vector<std::string> PictExifInfoList(const TPictInfo& p, ExifRecDt& t);
std::string GetPictExifText(const std::string& path, TPictInfo& p, const std::string& sep);
