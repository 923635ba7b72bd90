#pragma once
// Projects: a named list-set of pictures (an album file ".jpe" in the project
// album folder) with the
// ".pref" beside it. The unnamed project is the work list "@@workset".
#include <functional>
#include <memory>
#include <string>

#include "app/core/TovSettings.h"
#include "picturelist/core/PictListTypes.h"

class TMyPictList;
struct TPickedKeyData;

inline constexpr const char* kWorkSetName = "@@workset";

// The file's base name: no folder, no extension.
std::string ProjectBaseName(const std::string& name);
// The base name with blanks trimmed and the characters a file name cannot hold
// replaced by "_".
std::string SafeProjectName(const std::string& text);
bool IsUnnamedProject(const std::string& listName);

// The movie name and output folder that follow a project's name; an empty name
// gives the defaults.
void SetProjectOutput(TIniProject& project, const std::string& documentFolder, const std::string& name);

// What the project list reports after a save: 1 an existing album saved, 2 a
// new album written, 3 the album removed because its list became empty (or
// could not be written).
enum TAlbumEvent : int { aeSaved = 1, aeWritten = 2, aeRemoved = 3 };

class TTovProjects {
public:
    TTovProjects(TTovSettings& settings, std::string albumFolder);
    // Works on the list's pictures: the list writes and reads its list-sets itself and tells its
    // master list of them.
    TTovProjects(TTovSettings& settings, TMyPictList& list);
    // The list gets back the handler it had.
    ~TTovProjects();
    TTovProjects(const TTovProjects&) = delete;
    TTovProjects& operator=(const TTovProjects&) = delete;

    const std::string& AlbumFolder() const { return FAlbumFolder; }
    std::string AlbumPath(const std::string& name) const;
    std::string CacheFolder(const std::string& name) const;
    bool Exists(const std::string& name) const;
    // Whether the album folder holds any project.
    bool HasProjects() const;

    // The current list-set's name ("@@workset" when unnamed): on a project list the list's own name,
    // which the list also gives itself when pictures are added to it empty.
    std::string ListName() const;

private:
    std::unique_ptr<TPicLS> FOwnDoc;

public:
    TPicLS& Doc;

    // Saves the current list-set under its name; the work list is not saved.
    // False with LastError().
    bool SaveProject();
    // Saves the pictures as a list-set of the safe form of name, whose movie name
    // and output follow it.
    bool SaveProjectAs(const std::string& name);
    // Saves the current list-set and starts an empty work list with the default
    // output.
    void NewProject();
    // Saves the current list-set and loads the album with its .pref; on failure
    // nothing changes.
    bool OpenProject(const std::string& albumPath);
    // Keeps the .pref in step with its album.
    void MasterUpdated(TAlbumEvent event, const std::string& albumPath);

    // Called after each album event (the project list form updates its entry).
    std::function<void(TAlbumEvent, const std::string&)> OnMasterUpdated;
    // Opens an album into the project list (the list control stops its work and lays out anew);
    // unset, the list's data loads it.
    std::function<bool(const std::string&)> OpenListFile;
    // Called before the pictures are emptied: the list control lets go of what it holds of them
    // (its thumbnail slots point at the records).
    std::function<void()> BeforePicturesCleared;

    const std::string& LastError() const { return FLastError; }

private:
    bool WriteList();

    TTovSettings& FSettings;
    TMyPictList* FList = nullptr;
    std::function<void(TMyPictList&, int, const std::string&, TPickedKeyData&)> FListHandlerBefore;
    std::string FListName = kWorkSetName;
    std::string FAlbumFolder;
    std::string FLastError;
};
