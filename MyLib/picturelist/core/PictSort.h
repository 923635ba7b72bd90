#pragma once
// Sorting picture lists by a key and cutting them into captioned groups.
#include <string>
#include <vector>

#include "picturelist/core/PictListTypes.h"

struct TSortSettings {
    uint16_t SortKey = 0;
    uint8_t SortGrouped = 0;
    uint8_t SortMarked = 0;
    uint8_t SortAscend = 1;
};

TSortSettings SortSettingsOf(const TMasterKey& h);
void ApplySortSettings(TMasterKey& h, const TSortSettings& s);

// Group names of the sort keys (Japanese defaults) and the words for empty captions.
struct TSortWords {
    std::vector<std::string> GroupNames{"自動ソートしない", "作成日",   "更新日",       "作成月",
                                        "作成年",           "フォルダ", "名前",         "サイズ",
                                        "万画素",           "重要度",   "カメラ名",     "メーカー名",
                                        "形式(EXIFを区別)", "形式",     "アクセス回数", "重複画像",
                                        "キーワード",       "DirStr",   "検索結果",     "マーク",
                                        "マークなし",       "比較"};
    std::vector<std::string> EmptyNames{"カメラ名なし", "メーカー名なし", "それ以外", "キーワードなし"};
    std::vector<std::string> ListNames{"プロジェクト一覧", "作成日", "更新日", "作成月", "作成年"};
    std::string Unique = "固有画像";
};
const TSortWords& SortWords();
struct TMessageWordTables;
// The words of the program's language: group names of row 20, empty names of row 21, list names of
// row 28.
void SetSortWordsFrom(const TMessageWordTables& tables);

bool IsSortKey(int key);
int PrimaryComparator(int key);  // -1 for keys that do not sort
int CompareWith(int comparator, const TPictInfo& a, const TPictInfo& b, const std::vector<TDirMap>* dirs);
int ComparePicts(int key, const TPictInfo& a, const TPictInfo& b, const std::vector<TDirMap>* dirs);
int CompareTextAscii(const std::string& a, const std::string& b);

int SizeRange(int64_t size);
std::string SizeRangeCaption(int range);

void RecountGroups(std::vector<TSortPict>& groups);
void SortPictList(std::vector<TSortPict>& groups, TPictList& picts, const std::vector<TDirMap>& dirs,
                  const TSortSettings& s);
void SortDocument(std::vector<TSortPict>& groups, TPictList& picts, const std::vector<TDirMap>& dirs,
                  TListProgress* progress, const TSortSettings& s);
void SortWithEntries(std::vector<TSortPict>& groups, TPictList& picts, const std::vector<TDirMap>& dirs,
                     TListProgress* progress, const TSortSettings& s);
// Sorts a document with its own header settings.
void SortPicLS(TPicLS& doc);

std::string GroupCaption(const TSortPict& g, const TPictInfo* first, bool withName);
std::string ListGroupCaption(const TSortPict& g, bool withName);
std::vector<std::string> GroupMenuTexts(const TPicLS& doc, int mode);
