/*
 * Loads image plug-ins from shared objects and decodes pictures through them. TSPIs, of which one
 * may exist at a time, searches folders, creates each plug-in through CreateSPI, keeps it and
 * registers the extensions of import plug-ins as TSPIBitmap formats. A decoding job asks the
 * current set for candidates, tries them in turn until one returns both a header and pixel bits,
 * and copies these into a TDibBitmap. The raw blocks belong to the plug-in that made them and go
 * back to it, so a plug-in must stay in the set while a job holds its blocks. TSPIGraphic wraps
 * such a job, and TSPIBitmap adds the plain bitmap reader as an alternative.
 */
#include "imaging/core/SpiPlugins.h"

#include <dlfcn.h>
#include <fnmatch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/core/Paths.h"
#include "base/core/UserFolders.h"
#include "imaging/core/Picture.h"

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string s) {
    // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
    // above 127 would give where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string InvalidApiText(const char* fn, const std::string& module) {
    return std::string(fn) + "は[" + module + "]では使えないSusie Plugin APIです";
}

template <class F>
F Sym(void* h, const char* name) {
    // A name the module does not export gives a null pointer, not an error; Require turns it into
    // an exception when the function is needed.
    return reinterpret_cast<F>(dlsym(h, name));
}

// Rounds half away from zero, as the system's MulDiv; -1 for a zero divisor.
int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    // The product is taken in 64 bits, so two large ints cannot overflow before the division.
    int64_t p = static_cast<int64_t>(a) * b;
    int64_t q = p / c, r = p % c;
    // Division truncates toward zero, so the result moves one step outward when the remainder is
    // at least half the divisor: 5*1/2 gives 2 remainder 1 and becomes 3, and -5*1/2 becomes -3.
    if (2 * (r < 0 ? -r : r) >= (c < 0 ? -c : c)) q += ((p < 0) != (c < 0)) ? -1 : 1;
    return static_cast<int>(q);
}

// Set by the TSPIs constructor and cleared by its destructor; a plain pointer that owns nothing.
// Decoding jobs reach the plug-ins through it.
TSPIs* gCurrentSet = nullptr;

}  // namespace

// ---- TSPI ----------------------------------------------------------------------------------

TSPI::TSPI(const std::string& fileName) : FFileName(fileName), FModuleFileName(fileName) {}

// Unloading makes the function pointers taken from the module invalid, so no call may follow and
// the blocks it allocated must be freed before.
TSPI::~TSPI() {
    if (FHandle) dlclose(FHandle);
}

// Kept apart from the constructor because CheckRequired and IsImportKind are virtual: during
// construction they would resolve to TSPI's own versions and the checks of the derived class would
// be missed.
void TSPI::Open() {
    // RTLD_LOCAL keeps the symbols of the modules apart, since plug-ins export the same function
    // names; RTLD_NOW makes an unresolved symbol fail here and not in the middle of a decoding.
    FHandle = dlopen(FFileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!FHandle) throw ESPIFOpenErrorSPI(FFileName + ":Susie Pluginがロードできませんでした");
    std::error_code ec;
    fs::path full = fs::canonical(FFileName, ec);
    // The canonical path replaces the given one only if it resolves and has at most 255 bytes.
    // Otherwise ModuleFileName stays as passed in, which is why SearchFolder looks for both forms.
    if (!ec && full.string().size() <= 255) FModuleFileName = full.string();
    FGetPluginInfo = Sym<TSpiGetPluginInfo>(FHandle, "GetPluginInfo");
    FConfigurationDlg = Sym<TSpiConfigurationDlg>(FHandle, "ConfigurationDlg");
    FIsSupported = Sym<TSpiIsSupported>(FHandle, "IsSupported");
    FGetPictureInfo = Sym<TSpiGetPictureInfo>(FHandle, "GetPictureInfo");
    FGetPicture = Sym<TSpiGetPicture>(FHandle, "GetPicture");
    FGetPreview = Sym<TSpiGetPicture>(FHandle, "GetPreview");
    FGetArchiveInfo = Sym<TSpiGetArchiveInfo>(FHandle, "GetArchiveInfo");
    FGetFileInfo = Sym<TSpiGetFileInfo>(FHandle, "GetFileInfo");
    FGetFile = Sym<TSpiGetFile>(FHandle, "GetFile");
    FFreePictureMemory = Sym<TSpiFreePictureMemory>(FHandle, "FreePictureMemory");
    // Must come before the first GetPluginInfo call below. When it throws, the handle stays in
    // FHandle and the destructor closes it.
    CheckRequired();
    char buf[256];
    auto entry = [&](int i) {
        // The buffer is one byte longer than the length passed on and is zeroed for each entry, so
        // nothing of the previous entry can show through. A result of zero or less counts as an
        // empty entry.
        std::memset(buf, 0, sizeof buf);
        int n = GetPluginInfo(i, buf, 255);
        return n > 0 ? std::string(buf, strnlen(buf, 255)) : std::string();
    };
    FVersion = entry(0);
    FName = entry(1);
    // From index 2 on, entries come in pairs: 2 is an extension list and 3 its description, then 4
    // and 5, and so on. The first empty entry of either kind ends the list, and both vectors grow
    // together, so one index serves both.
    for (int i = 2;; i += 2) {
        std::string ext = entry(i);
        if (ext.empty()) break;
        std::string desc = entry(i + 1);
        if (desc.empty()) break;
        FExtensions.push_back(ext);
        FDescriptions.push_back(desc);
    }
    FImport = IsImportKind();
}

void TSPI::Require(const void* fn, const char* name) const {
    if (!fn) throw ESPIInvalidAPI(InvalidApiText(name, FModuleFileName));
}

void TSPI::CheckRequired() const { Require(reinterpret_cast<const void*>(FGetPluginInfo), "GetPluginInfo"); }

// Each class checks its base's functions first and then its own, so the exception names the first
// one missing in that order.
void TLoaderSPI::CheckRequired() const {
    TSPI::CheckRequired();
    Require(reinterpret_cast<const void*>(FIsSupported), "IsSupported");
}

// Goes straight to TSPI's check, past TLoaderSPI, so a missing IsSupported does not stop the load.
// Calling IsSupported on such a plug-in still raises.
void TXnSPI::CheckRequired() const { TSPI::CheckRequired(); }

// FreePictureMemory is required along with the decoder because the blocks GetPicture returns are
// given back through it. GetPreview is optional; callers ask HasPreview first.
void TInSPI::CheckRequired() const {
    TLoaderSPI::CheckRequired();
    Require(reinterpret_cast<const void*>(FGetPictureInfo), "GetPictureInfo");
    Require(reinterpret_cast<const void*>(FGetPicture), "GetPicture");
    Require(reinterpret_cast<const void*>(FFreePictureMemory), "FreePictureMemory");
}

void TAmSPI::CheckRequired() const {
    TLoaderSPI::CheckRequired();
    Require(reinterpret_cast<const void*>(FGetArchiveInfo), "GetArchiveInfo");
    Require(reinterpret_cast<const void*>(FGetFileInfo), "GetFileInfo");
    Require(reinterpret_cast<const void*>(FGetFile), "GetFile");
}

// This wrapper and those below check their pointer on every call, since which functions are
// certain to be present depends on the class that CheckRequired ran for.
int TSPI::GetPluginInfo(int index, char* buf, int bufLen) const {
    Require(reinterpret_cast<const void*>(FGetPluginInfo), "GetPluginInfo");
    return FGetPluginInfo(index, buf, bufLen);
}

int TSPI::IsSupported(const char* fileName, const void* header) const {
    Require(reinterpret_cast<const void*>(FIsSupported), "IsSupported");
    return FIsSupported(fileName, header);
}

int TSPI::GetPictureInfo(const char* buf, intptr_t len, unsigned flag, TSpiPictureInfo* info) const {
    Require(reinterpret_cast<const void*>(FGetPictureInfo), "GetPictureInfo");
    return FGetPictureInfo(buf, len, flag, info);
}

int TSPI::GetPicture(const char* buf, intptr_t len, unsigned flag, void** info, void** bits,
                     TSpiProgressCallback progress, intptr_t user) const {
    Require(reinterpret_cast<const void*>(FGetPicture), "GetPicture");
    return FGetPicture(buf, len, flag, info, bits, progress, user);
}

int TSPI::GetPreview(const char* buf, intptr_t len, unsigned flag, void** info, void** bits,
                     TSpiProgressCallback progress, intptr_t user) const {
    Require(reinterpret_cast<const void*>(FGetPreview), "GetPreview");
    return FGetPreview(buf, len, flag, info, bits, progress, user);
}

// Does nothing for a null block, so callers can pass every pointer they hold without testing which
// ones were filled.
void TSPI::FreePictureMemory(void* block) const {
    if (block && FFreePictureMemory) FFreePictureMemory(block);
}

// Loads the module twice: the class depends on the version text, which can be read only from an
// opened plug-in. ESPIInvalidAPI is not caught, so the caller can tell a missing function from a
// file that does not load.
std::unique_ptr<TSPI> CreateSPI(const std::string& fileName) {
    std::string version;
    try {
        // A plain TSPI asks for GetPluginInfo only, so any kind of plug-in can be probed. It is
        // closed at the end of this block, before the real object opens the module.
        TSPI probe(fileName);
        probe.Open();
        version = probe.Version();
    } catch (const ESPIFOpenErrorSPI&) {
        return nullptr;
    } catch (const ESPIInvalidSPI&) {
        return nullptr;
    }
    std::unique_ptr<TSPI> p;
    // The version must match exactly. Any other text, an empty one included, gives a plain TSPI,
    // which the set can hold but FindSPIs never returns.
    if (version == "00IN") p = std::make_unique<TInSPI>(fileName);
    else if (version == "00AM") p = std::make_unique<TAmSPI>(fileName);
    else if (version == "00XN") p = std::make_unique<TXnSPI>(fileName);
    else p = std::make_unique<TSPI>(fileName);
    try {
        p->Open();
    } catch (const ESPIFOpenErrorSPI&) {
        return nullptr;
    } catch (const ESPIInvalidSPI&) {
        return nullptr;
    }
    return p;
}

// ---- TSPIs ---------------------------------------------------------------------------------

TSPIs::TSPIs() {
    if (gCurrentSet) throw ESPIDupCreateSPIs("TSPIs は複数生成できません");
    gCurrentSet = this;
}

// The global pointer is cleared before the plug-ins go, so Current does not return a set that is
// being torn down.
TSPIs::~TSPIs() {
    if (gCurrentSet == this) gCurrentSet = nullptr;
    Clear();
}

TSPIs* TSPIs::Current() { return gCurrentSet; }

void TSPIs::SetPlugInAbsolutePath(const std::string& path) {
    // Without the option, or with an empty path, the call changes nothing and an earlier path
    // stays in force.
    if (!(SearchOptions & SpsSet(spsUseAbsolutePath)) || path.empty()) return;
    FPlugInAbsolutePath = IncludeTrailingPathDelimiter(path);
    ForceFolder(FPlugInAbsolutePath);
    // Searches all enabled folders and not just the new one; plug-ins already loaded are passed
    // over by SearchFolder.
    Search("*.spi");
}

void TSPIs::Loaded() {
    if (AutoSearch) Search("*.spi");
}

void TSPIs::Search(const std::string& mask) {
    size_t slash = mask.find_last_of('/');
    if (slash != std::string::npos) {
        SearchFolder(mask.substr(0, slash + 1), mask.substr(slash + 1));
        return;
    }
    // The outside viewer's registry folder, the system and the Windows folders have no
    // counterpart here.
    if ((SearchOptions & SpsSet(spsUseAbsolutePath)) && !FPlugInAbsolutePath.empty())
        SearchFolder(FPlugInAbsolutePath, mask);
    if (SearchOptions & SpsSet(spsPluginDir))
        SearchFolder(IncludeTrailingPathDelimiter(GetParentFolder(ProgramFilePath()) + PluginDirectory), mask);
    if (SearchOptions & SpsSet(spsAppDir)) SearchFolder(GetParentFolder(ProgramFilePath()), mask);
    if (SearchOptions & SpsSet(spsCurrentDir)) {
        std::error_code ec;
        SearchFolder(IncludeTrailingPathDelimiter(fs::current_path(ec).string()), mask);
    }
}

void TSPIs::SearchFolder(const std::string& folder, const std::string& mask) {
    std::vector<std::string> files;
    std::error_code ec;
    // The error code overloads turn a missing or unreadable folder into an empty or shortened
    // listing instead of an exception.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fec;
        if (!it->is_regular_file(fec)) continue;
        std::string name = it->path().filename().string();
        if (fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) != 0) continue;
        std::string path = IncludeTrailingPathDelimiter(folder) + name;
        std::error_code cec;
        // Compared under both names, because a loaded plug-in may be recorded by its canonical
        // path or by the path it was opened with.
        fs::path full = fs::canonical(path, cec);
        if (IndexOf(path) >= 0 || (!cec && IndexOf(full.string()) >= 0)) continue;
        files.push_back(path);
    }
    // Directory order is unspecified; sorting makes the load order within a folder repeatable, and
    // with it the order in which plug-ins are tried.
    std::sort(files.begin(), files.end());
    for (const std::string& f : files) {
        bool accept = true;
        if (OnSearching) OnSearching(*this, f, accept);
        if (!accept) continue;
        std::unique_ptr<TSPI> p;
        try {
            p = CreateSPI(f);
        } catch (const ESPIInvalidAPI& e) {
            // One unusable file must not stop the others (nor the program's start).
            FSkipped.push_back(f + ": " + e.what());
            continue;
        }
        if (!p) {
            FSkipped.push_back(f + ": " + f + ":Susie Pluginがロードできませんでした");
            continue;
        }
        // An exception from OnSearch drops this plug-in, because p still owns it, and the search
        // goes on with the next file. Unlike a failed load, it leaves no entry in Skipped.
        try {
            accept = true;
            if (OnSearch) OnSearch(*this, *p, accept);
            if (accept) Add(std::move(p));
        } catch (...) {}
    }
}

void TSPIs::Add(std::unique_ptr<TSPI> plugin) { Insert(FItems.size(), std::move(plugin)); }

// An index past the end appends, and a null plug-in is ignored. The reference is taken before the
// move and stays good, since moving the unique_ptr does not move the plug-in.
void TSPIs::Insert(size_t index, std::unique_ptr<TSPI> plugin) {
    if (!plugin) return;
    TSPI& p = *plugin;
    FItems.insert(FItems.begin() + static_cast<std::ptrdiff_t>(std::min(index, FItems.size())), std::move(plugin));
    // Only TInSPI plug-ins are registered as picture formats. TAmSPI also reports Import as true
    // but has no picture functions to rely on.
    if (dynamic_cast<TInSPI*>(&p)) RegisterExtensions(p);
}

// Splits each entry at semicolons and strips everything up to the first dot, so "*.jpg;*.jpeg"
// registers "jpg" and "jpeg" with the same description. Empty items are skipped.
void TSPIs::RegisterExtensions(TSPI& p) {
    TPictureFormats& formats = Formats ? *Formats : TPictureFormats::Default();
    for (size_t i = 0; i < p.Extensions().size(); ++i) {
        const std::string& entry = p.Extensions()[i];
        size_t start = 0;
        while (start <= entry.size()) {
            size_t semi = entry.find(';', start);
            std::string item = entry.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
            // Setting start one past the size ends the loop after the last item, as the condition
            // still admits start equal to the size.
            start = semi == std::string::npos ? entry.size() + 1 : semi + 1;
            size_t dot = item.find('.');
            std::string ext = dot == std::string::npos ? item : item.substr(dot + 1);
            if (ext.empty()) continue;
            bool reg = true;
            if (OnPictureRegister) OnPictureRegister(*this, p, ext, p.Descriptions()[i], reg);
            if (!reg) continue;
            // The plug-in's address is the owner key by which UnregisterOwner later removes the
            // formats. The factory ignores which plug-in registered it: a TSPIBitmap chooses its
            // plug-in anew at load time.
            formats.Register(
                ext, p.Descriptions()[i], [] { return std::make_unique<TSPIBitmap>(); }, &p);
            // The registry is stored with the plug-in, so its formats are removed from where they
            // went even if Formats is changed afterwards. One pair per plug-in is enough, as the
            // owner key covers all its extensions.
            if (FRegistered.empty() || FRegistered.back().first != &p) FRegistered.emplace_back(&p, &formats);
            if (Lower(ext) == "jpg") FJpgRegistered = true;
        }
    }
}

void TSPIs::UnregisterExtensions(const TSPI& p) {
    for (auto it = FRegistered.begin(); it != FRegistered.end();) {
        if (it->first == &p) {
            it->second->UnregisterOwner(&p);
            it = FRegistered.erase(it);
        } else {
            ++it;
        }
    }
}

void TSPIs::Delete(size_t index) {
    if (index >= FItems.size()) return;
    // Must precede the erase, which destroys the plug-in whose address the registry holds as owner
    // key.
    UnregisterExtensions(*FItems[index]);
    FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(index));
}

void TSPIs::Clear() {
    for (const auto& p : FItems) UnregisterExtensions(*p);
    FItems.clear();
    FJpgRegistered = false;
}

int TSPIs::IndexOf(const std::string& moduleFileName) const {
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->ModuleFileName() == moduleFileName) return static_cast<int>(i);
    return -1;
}

// A plug-in that lists the extension is put at the front and the others at the back: with A, B and
// C loaded and B and C matching, the result is C, B, A. Plug-ins without a match stay candidates
// because IsSupported judges by the data too. The pointers remain owned by the set.
std::vector<TSPI*> TSPIs::FindSPIs(const std::string& fileName) const {
    std::vector<TSPI*> out;
    std::string ext = LowerExt(fileName);
    for (const auto& p : FItems) {
        if (!dynamic_cast<TInSPI*>(p.get())) continue;
        bool match = false;
        for (const std::string& e : p->Extensions()) {
            size_t dot = e.find_last_of('.');
            if (dot != std::string::npos && !ext.empty() && Lower(e.substr(dot)) == ext) match = true;
        }
        if (match) out.insert(out.begin(), p.get());
        else out.push_back(p.get());
    }
    return out;
}

// ---- decoding job --------------------------------------------------------------------------

TInSPIAbleData::TInSPIAbleData(std::string fileName, const uint8_t* data, size_t size, bool fromMemory)
    : FFileName(std::move(fileName)),
      FData(fromMemory ? data : nullptr),
      FSize(fromMemory && data ? size : 0),
      FFromMemory(fromMemory) {}

TInSPIAbleData::~TInSPIAbleData() { Release(); }

// Gives the blocks back to the plug-in that allocated them and forgets it, so a second call does
// nothing. ToBitmap has nothing to read afterwards.
void TInSPIAbleData::Release() {
    if (FOwner) {
        FOwner->FreePictureMemory(FInfo);
        FOwner->FreePictureMemory(FBits);
        FOwner->FreePictureMemory(FPictureInfo.Info);
    }
    FInfo = FBits = nullptr;
    FPictureInfo.Info = nullptr;
    FOwner = nullptr;
}

void TInSPIAbleData::Report(TProgressStage stage, int percent, const std::string& message) {
    if (OnProgress) OnProgress(stage, percent, message);
}

// A static function, as the plug-in calls it through a plain pointer; user carries the job. An
// ESPIAbort from the handler ends here and is passed on as the return value 1, so it does not
// unwind through the plug-in's code.
int TInSPIAbleData::Progress(int done, int total, intptr_t user) {
    auto* self = reinterpret_cast<TInSPIAbleData*>(user);
    if (!self) return 0;
    try {
        // Maps the plug-in's progress to 2 through 99, leaving 0, 1 and 100 to Load: 50 of 100
        // gives 48.5, rounded to 49, plus 2 is 51. A total of zero gives -1 plus 2, which is 1.
        self->Report(psRunning, MulDiv(done, 97, total) + 2, "");
    } catch (const ESPIAbort&) {
        self->FAborted = true;
        return 1;
    }
    return 0;
}

bool TInSPIAbleData::Load() {
    // Reports the end on every way out of Load once it is constructed, exceptions included. Its
    // destructor swallows what the handler throws, because an exception leaving a destructor would
    // end the program.
    struct TEnd {
        TInSPIAbleData* Self;
        ~TEnd() {
            try {
                Self->Report(psEnding, 100, "Loaded Graphic by Susie Plugin");
            } catch (...) {}
        }
    };
    Report(psStarting, 0, "Loading Graphic by Susie Plugin");
    TEnd end{this};
    Release();
    Report(psRunning, 1, "Seeking enabled Susie Plugins");
    TSPIs* set = TSPIs::Current();
    std::vector<TSPI*> candidates = set ? set->FindSPIs(FFileName) : std::vector<TSPI*>();
    // Holds 2048 bytes for IsSupported even when read from offset 128. It is zero-filled, so short
    // input, or a file that cannot be opened, is padded with zeros.
    std::vector<uint8_t> header(2048 + 128, 0);
    if (FFromMemory) {
        if (FSize) std::memcpy(header.data(), FData, std::min(FSize, header.size()));
    } else if (std::ifstream in(FFileName, std::ios::binary); in) {
        in.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
    }
    const bool preview = set && set->GraphicPreview;
    std::vector<intptr_t> offsets{0};
    // The second try skips 128 bytes, the length of a MacBinary header in front of the real data.
    // Both offsets are tried with one plug-in before the next plug-in's turn.
    if (set && set->MacBinary) offsets.push_back(128);
    for (TSPI* p : candidates) {
        for (intptr_t off : offsets) {
            // In memory, an offset at or past the end is skipped, so an empty stream reaches no
            // plug-in.
            if (FFromMemory && static_cast<size_t>(off) >= FSize) continue;
            Report(psRunning, 1, "Loading by [" + fs::path(p->ModuleFileName()).filename().string() + "]");
            if (p->IsSupported(FFileName.c_str(), header.data() + off) == 0) continue;
            // For memory, the pointer moves forward and the length shrinks: 1000 bytes at offset
            // 128 leave 872. For a file, src is its name and the length argument carries the
            // offset.
            const char* src = FFromMemory ? reinterpret_cast<const char*>(FData) + off : FFileName.c_str();
            const intptr_t len = FFromMemory ? static_cast<intptr_t>(FSize) - off : off;
            const unsigned flag = FFromMemory ? 1 : 0;
            // Set before the first call that may allocate, so Release can return the blocks if a
            // later step fails or throws.
            FOwner = p;
            FPictureInfoValid = p->GetPictureInfo(src, len, flag, &FPictureInfo) == 0;
            FAborted = false;
            // Stays at -1 when no preview is tried, which leads to GetPicture below. A preview
            // that yields both blocks makes the full decoding unnecessary.
            int rc = -1;
            if (preview && p->HasPreview())
                rc = p->GetPreview(src, len, flag, &FInfo, &FBits, Progress, reinterpret_cast<intptr_t>(this));
            if (rc != 0 || !FInfo || !FBits) {
                // A failed preview may have filled one of the two blocks; it is freed before
                // GetPicture overwrites the pointers.
                FOwner->FreePictureMemory(FInfo);
                FOwner->FreePictureMemory(FBits);
                FInfo = FBits = nullptr;
                rc = p->GetPicture(src, len, flag, &FInfo, &FBits, Progress, reinterpret_cast<intptr_t>(this));
            }
            if (rc == 0 && FInfo && FBits) return true;
            // Frees what this attempt left, through its own plug-in, before FOwner changes to the
            // next one.
            Release();
        }
    }
    return false;
}

// Copies header, palette and pixels out of the plug-in's blocks, so the bitmap outlives the job.
// Must be called after a successful Load and before the job is destroyed or loaded again.
std::unique_ptr<TDibBitmap> TInSPIAbleData::ToBitmap() const {
    const TSpiBitmapInfoHeader* h = Header();
    if (!h || !FBits || h->Width <= 0 || h->Height == 0 || !TDibBitmap::IsValidBitCount(h->BitCount)) return nullptr;
    const int w = h->Width, height = h->Height < 0 ? -h->Height : h->Height;
    auto bmp = std::make_unique<TDibBitmap>(w, height, h->BitCount, TDibBitmap::NoFill);
    if (h->BitCount <= 8) {
        // Zero used colours means the full table for the depth, 16 for 4 bits and 256 for 8. A
        // larger count is cut to that size, so 300 at 8 bits reads 256 entries.
        size_t colors = h->ClrUsed ? h->ClrUsed : (size_t(1) << h->BitCount);
        colors = std::min(colors, size_t(1) << h->BitCount);
        // The colour table begins right after the header, whose own Size field gives the distance.
        const auto* table = reinterpret_cast<const TRGBQuad*>(reinterpret_cast<const uint8_t*>(h) + h->Size);
        auto& pal = bmp->Palette();
        for (size_t i = 0; i < colors && i < pal.size(); ++i) pal[i] = table[i];
    }
    const size_t stride = TDibBitmap::StrideFor(w, h->BitCount);
    const auto* bits = static_cast<const uint8_t*>(FBits);
    for (int y = 0; y < height; ++y) {
        // A positive height means the rows are stored bottom-up: with height 3, row 0 comes from
        // source row 2. A negative height means top-down, and rows are taken in order.
        const uint8_t* src = bits + stride * static_cast<size_t>(h->Height > 0 ? height - 1 - y : y);
        std::memcpy(bmp->ScanLine(y), src, std::min(stride, bmp->Stride()));
    }
    return bmp;
}

// ---- graphics ------------------------------------------------------------------------------

void TSPIGraphic::Run(TInSPIAbleData& job) {
    // Dropping the old picture first means that a failed load leaves the graphic empty, with width
    // and height 0.
    FBitmap.reset();
    job.OnProgress = OnProgress;
    if (!job.Load()) throw EImageError("Susie Plugins could not decode");
    FBitmap = job.ToBitmap();
    if (!FBitmap) throw EImageError("Susie Plugins could not decode");
}

void TSPIGraphic::LoadFromStreamWithName(const uint8_t* data, size_t size, const std::string& fileName) {
    TInSPIAbleFromStream job(data, size, fileName);
    Run(job);
}

void TSPIGraphic::LoadFromFileByName(const std::string& fileName) {
    // Here the plug-ins get the file's name and read it themselves, unlike TSPIBitmap, which
    // passes the bytes.
    TInSPIAbleFromFile job(fileName);
    Run(job);
}

void TSPIGraphic::Draw(TDibBitmap& target, int x, int y) const {
    if (FBitmap) FBitmap->Draw(target, x, y);
}

void TSPIGraphic::SaveToMemory(std::vector<uint8_t>& out) const {
    if (!FBitmap) throw EImageError("Susie Plugins could not decode");
    FBitmap->SaveToMemory(out);
}

// Builds the picture in a separate object and takes it over only on success, so a failed load
// keeps the bitmap's previous content.
void TSPIBitmap::LoadFromStreamWithName(const uint8_t* data, size_t size, const std::string& fileName) {
    auto viaPlugins = [&]() -> std::unique_ptr<TDibBitmap> {
        TSPIGraphic g;
        g.OnProgress = [this](TProgressStage s, int percent, const std::string& m) {
            // The inner psEnding is held back, since the plain reader may still have to run; a
            // single one is reported at the bottom when a picture is in place.
            if (s != psEnding && OnProgress) OnProgress(s, percent, m);
        };
        g.LoadFromStreamWithName(data, size, fileName);
        return g.TakeBitmap();
    };
    auto plain = [&]() -> std::unique_ptr<TDibBitmap> {
        auto b = std::make_unique<TDibBitmap>();
        b->TDibBitmap::LoadFromMemory(data, size);
        return b;
    };
    std::vector<std::function<std::unique_ptr<TDibBitmap>()>> order{viaPlugins, plain};
    // Puts the plain reader first for ".bmp"; the plug-ins then serve as the fallback.
    if (LowerExt(fileName) == ".bmp") std::swap(order[0], order[1]);
    std::unique_ptr<TDibBitmap> result;
    for (auto& candidate : order) {
        try {
            result = candidate();
            // A reader that throws a std::exception is passed over like one that returns nothing,
            // and the next one gets its turn.
            if (result) break;
        } catch (const std::exception&) {}
    }
    if (!result) throw EImageError("Susie Plugins could not decode");
    // Assigns the TDibBitmap part only, so OnProgress and OnLoadFromStreamWithName keep their
    // handlers.
    static_cast<TDibBitmap&>(*this) = std::move(*result);
    if (OnProgress) OnProgress(psEnding, 100, "Loaded Graphic");
}

void TSPIBitmap::LoadFromFileByName(const std::string& fileName) {
    // The whole file is read first because either reader works from memory; the name is still
    // passed on, as its extension decides the order of readers and plug-ins.
    std::vector<uint8_t> data = ReadWholeFile(fileName);
    LoadFromStreamWithName(data.data(), data.size(), fileName);
}
