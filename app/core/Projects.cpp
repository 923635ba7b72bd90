/*
 * Manages the current project: its pictures, its album file and the .pref beside it. The class
 * either owns a document and reads and writes albums itself, or works on a TMyPictList, in which
 * case FList is set, Doc refers to the list's document and the list does the saving. In both cases
 * an album event arrives at MasterUpdated, which writes or removes the .pref and then calls
 * OnMasterUpdated. Opening a project or starting a new one saves the current one first.
 */
#include "app/core/Projects.h"

#include <filesystem>

#include "base/core/PathGuard.h"
#include "base/core/Paths.h"
#include "base/core/TextUtils.h"
#include "picturelist/core/AlbumFile.h"
#include "picturelist/core/MyPictList.h"

// Only the last dot and what follows go: /a/Trip.2.jpe gives Trip.2. A name whose only dot comes
// first, such as .jpe, gives an empty base.
std::string ProjectBaseName(const std::string& name) {
    std::string base = name.substr(name.find_last_of('/') + 1);
    const size_t dot = base.find_last_of('.');
    if (dot != std::string::npos) base.erase(dot);
    return base;
}

std::string SafeProjectName(const std::string& text) { return SafeFileName(ProjectBaseName(text)); }

bool IsUnnamedProject(const std::string& listName) { return listName.empty() || listName == kWorkSetName; }

// With /Docs as the document folder, Trip.jpe gives Trip.swf in /Docs/Trip/, and an empty name
// gives Flash.swf in /Docs/SWF/. Only the record changes; no folder is made here.
void SetProjectOutput(TIniProject& project, const std::string& documentFolder, const std::string& name) {
    const std::string base = ProjectBaseName(name);
    const std::string docs = IncludeTrailingPathDelimiter(documentFolder);
    if (base.empty()) {
        project.SWFFile = "Flash.swf";
        project.SWFDir = docs + "SWF/";
    } else {
        project.SWFFile = base + ".swf";
        project.SWFDir = docs + base + "/";
    }
}

// Doc is a reference to what FOwnDoc holds. This works because the class declares FOwnDoc before
// Doc, so it is built first; that order must stay.
TTovProjects::TTovProjects(TTovSettings& settings, std::string albumFolder)
    : FOwnDoc(std::make_unique<TPicLS>()),
      Doc(*FOwnDoc),
      FSettings(settings),
      FAlbumFolder(IncludeTrailingPathDelimiter(std::move(albumFolder))) {}

// FOwnDoc stays null here, since the pictures belong to the list. The list must outlive this
// object: Doc refers into it and the destructor writes to it.
TTovProjects::TTovProjects(TTovSettings& settings, TMyPictList& list)
    : Doc(list.Doc),
      FSettings(settings),
      FList(&list),
      FAlbumFolder(IncludeTrailingPathDelimiter(list.GetAlbumFolder())) {
    // The handler the list had (the project list form's) still updates the master list first.
    FListHandlerBefore = list.OnMasterUpdated;
    // The handler captures this, so it must be off the list before the object goes, which the
    // destructor sees to. Without an earlier handler the master entry is updated here. The code is
    // cast straight to TAlbumEvent, so the enum's numbers must match those the list sends.
    list.OnMasterUpdated = [this](TMyPictList& l, int code, const std::string& path, TPickedKeyData& key) {
        if (FListHandlerBefore) FListHandlerBefore(l, code, path, key);
        else if (l.MasterList) l.MasterList->UpdateMasterEntry(code, path, key);
        MasterUpdated(static_cast<TAlbumEvent>(code), path);
    };
}

TTovProjects::~TTovProjects() {
    if (FList) FList->OnMasterUpdated = FListHandlerBefore;
}

std::string TTovProjects::ListName() const {
    if (!FList) return FListName;
    const std::string& name = FList->GetListName();
    return name.empty() ? std::string(kWorkSetName) : name;
}

std::string TTovProjects::AlbumPath(const std::string& name) const { return FAlbumFolder + name + ".jpe"; }

std::string TTovProjects::CacheFolder(const std::string& name) const {
    return IncludeTrailingPathDelimiter(FAlbumFolder + "_cache/" + name);
}

// The error_code form makes a path that cannot be examined count as absent instead of throwing.
bool TTovProjects::Exists(const std::string& name) const {
    std::error_code ec;
    return !name.empty() && std::filesystem::is_regular_file(AlbumPath(name), ec);
}

bool TTovProjects::HasProjects() const {
    std::error_code ec;
    // If the folder cannot be opened, ec is set and the iterator equals the end, so the loop is
    // skipped and the answer is false.
    for (const auto& entry : std::filesystem::directory_iterator(FAlbumFolder, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".jpe" && name != "_master.jpe") return true;
    }
    return false;
}

bool TTovProjects::WriteList() {
    // The list removes an emptied list-set and reports every change through OnMasterUpdated.
    if (FList->WriteCurrentList(ListName())) return true;
    FLastError = FList->LastError();
    return false;
}

bool TTovProjects::SaveProject() {
    FLastError.clear();
    // The work list counts as a success, so that SaveProjectAs and the other callers need no
    // special case for it.
    if (IsUnnamedProject(ListName())) return true;
    if (FList) return WriteList();
    const std::string& name = FListName;
    const std::string path = AlbumPath(name);
    std::error_code ec;
    // Asked before the write: afterwards the file is there in both cases, and aeWritten could not
    // be told from aeSaved.
    const bool existed = std::filesystem::exists(path, ec);
    if (Doc.Table.Picts.empty() || Doc.Table.Dirs.empty()) {
        // An empty list is not kept: its album and .pref go, never a file or folder elsewhere.
        if (existed) RemoveFileInside(path, FAlbumFolder);
        RemoveTreeInside(CacheFolder(name), FAlbumFolder + "_cache/");
        // Sent even when there was no album file, so a .pref left without its album goes too.
        MasterUpdated(aeRemoved, path);
        return true;
    }
    Doc.Table.ListName = name;
    if (Doc.Header.CacheName.empty()) Doc.Header.CacheName = name + "/";
    Doc.Table.CacheFolder = CacheFolder(Doc.Header.CacheName);
    // Done before the album is touched, so a failure here leaves the old file alone.
    if (!ForceFolder(Doc.Table.CacheFolder)) {
        FLastError = Doc.Table.CacheFolder + ": the folder cannot be made";
        return false;
    }
    Doc.FilePath = path;
    // A failed write keeps the old album and its .pref as they were.
    if (!WriteListFile(Doc, path, nullptr, &FLastError)) return false;
    MasterUpdated(existed ? aeSaved : aeWritten, path);
    return true;
}

bool TTovProjects::SaveProjectAs(const std::string& name) {
    const std::string safe = SafeProjectName(name);
    if (safe.empty()) {
        FLastError = "no project name";
        return false;
    }
    // Set before saving, because saving over an existing album raises aeSaved, for which
    // MasterUpdated leaves the output alone and writes the .pref from the records as they stand.
    SetProjectOutput(FSettings.Project, FSettings.Folders.DocumentFolder, safe);
    if (FList) {
        FLastError.clear();
        if (FList->SaveListAs(safe)) return true;
        FLastError = FList->LastError();
        return false;
    }
    FListName = safe;
    // With the name cleared, SaveProject gives the project a cache folder named after it instead
    // of sharing the one of the project it was copied from.
    Doc.Header.CacheName.clear();
    return SaveProject();
}

void TTovProjects::NewProject() {
    // Comes first, while the document and its name still belong to the old project.
    SaveProject();
    if (BeforePicturesCleared) BeforePicturesCleared();
    // Assigned in place: Doc is a reference, and in list mode the list goes on using this same
    // object.
    Doc = TPicLS{};
    FListName = kWorkSetName;
    if (FList) FList->Changed = false;
    SetProjectOutput(FSettings.Project, FSettings.Folders.DocumentFolder, "");
}

bool TTovProjects::OpenProject(const std::string& albumPath) {
    // The album is read into a separate document first, so an unreadable one is refused before the
    // current project is saved or replaced. In list mode this copy only serves as that test, and
    // the list loads the file again itself.
    TPicLS loaded;
    std::string error;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(albumPath, ec) || !ReadListFile(loaded, albumPath, &error)) {
        // The reader's message names the file itself.
        FLastError = error.find(albumPath) != std::string::npos
            ? error
            : albumPath + ": " + (error.empty() ? "the project cannot be opened" : error);
        return false;
    }
    // The save must precede ReadPrefFile: it writes the live records to the old project's .pref,
    // and after the read they would already hold the new project's options.
    SaveProject();
    if (FList) {
        const bool opened = OpenListFile ? OpenListFile(albumPath) : FList->LoadListFile(albumPath);
        if (!opened) {
            FLastError = albumPath + ": the project cannot be opened";
            return false;
        }
        if (FList->GetListName().empty()) FList->UseListName(ProjectBaseName(albumPath));
        FSettings.ReadPrefFile(albumPath, pmProject);
        FLastError.clear();
        return true;
    }
    FListName = ProjectBaseName(albumPath);
    Doc = std::move(loaded);
    Doc.FilePath = albumPath;
    if (Doc.Header.CacheName.empty()) Doc.Header.CacheName = FListName + "/";
    Doc.Table.CacheFolder = CacheFolder(Doc.Header.CacheName);
    FSettings.ReadPrefFile(albumPath, pmProject);
    FLastError.clear();
    return true;
}

// For aeSaved the movie name and output folder in the records are kept, since they may have been
// changed after the project was first written.
void TTovProjects::MasterUpdated(TAlbumEvent event, const std::string& albumPath) {
    const std::string pref = PrefFileName(albumPath);
    if (event == aeRemoved) {
        RemoveFileInside(pref, FAlbumFolder);
    } else {
        // A new album's movie name and output folder follow its name.
        if (event == aeWritten) SetProjectOutput(FSettings.Project, FSettings.Folders.DocumentFolder, pref);
        if (!FSettings.WritePrefFile(pref, pmProject)) FLastError = FSettings.LastError();
    }
    // Called last, when the work on the .pref is over.
    if (OnMasterUpdated) OnMasterUpdated(event, albumPath);
}
