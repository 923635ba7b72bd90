// Writes one generation of a file the program rewrites, or tells which generation a file holds.
//   writeloop write KIND DIR GEN    KIND: settings | project | album
//   writeloop check KIND DIR        prints the generation the files hold, "torn" when they are not whole
// run.sh kills the writer at random points and checks that every file is old or new, never half.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/core/Projects.h"
#include "app/core/TovSettings.h"
#include "base/core/MacIni.h"
#include "base/core/Paths.h"
#include "base/core/Messages.h"
#include "picturelist/core/AlbumFile.h"
#include "picturelist/core/PictDocument.h"

namespace {

constexpr int kAlbumPictures = 4000;

TTovFolders FoldersBelow(const std::string& dir) {
    return TTovFolders::Below(dir + "/program", dir + "/config", dir + "/data", dir + "/docs", dir + "/desktop");
}

std::string Mark(const std::string& what, long gen) { return "/gen/" + std::to_string(gen) + "/" + what; }

// The generation in a mark, -1 when it is none.
long GenOf(const std::string& mark, const std::string& what) {
    if (mark.rfind("/gen/", 0) != 0) return -1;
    const size_t slash = mark.find('/', 5);
    if (slash == std::string::npos || mark.substr(slash + 1) != what) return -1;
    return std::strtol(mark.c_str() + 5, nullptr, 10);
}

// One generation in every mark, or -1.
long Agreed(std::initializer_list<long> gens) {
    long g = *gens.begin();
    for (long x : gens)
        if (x != g) return -1;
    return g;
}

std::string AlbumPath(const std::string& dir) { return dir + "/album/Trip.jpe"; }

void MakeAlbumFolder(const std::string& dir) { ForceFolder(dir + "/album"); }

bool WriteAlbum(const std::string& path, long gen) {
    TPicLS doc;
    doc.Table.Dirs.push_back({Mark("pictures/", gen), kAlbumPictures});
    for (int i = 1; i <= kAlbumPictures; ++i) {
        auto p = NewPictInfo();
        p->FileName = "p" + std::to_string(i) + "_" + std::to_string(gen) + ".jpg";
        p->Id = i;
        doc.Table.Picts.push_back(std::move(p));
    }
    std::string error;
    if (!WriteListFile(doc, path, nullptr, &error)) {
        std::fprintf(stderr, "writeloop: %s\n", error.c_str());
        return false;
    }
    return true;
}

long CheckAlbum(const std::string& path) {
    TPicLS doc;
    if (!ReadListFile(doc, path) || doc.Table.Dirs.empty() || doc.Table.Picts.size() != size_t(kAlbumPictures))
        return -1;
    const long gen = GenOf(doc.Table.Dirs[0].Path, "pictures/");
    for (size_t i = 0; i < doc.Table.Picts.size(); ++i)
        if (doc.Table.Picts[i]->FileName != "p" + std::to_string(i + 1) + "_" + std::to_string(gen) + ".jpg") return -1;
    return gen;
}

int Write(const std::string& kind, const std::string& dir, long gen) {
    TTovSettings settings(FoldersBelow(dir), Messages());
    settings.Folders.Create();
    MakeAlbumFolder(dir);
    if (kind == "settings") {
        settings.ReadSettings(false);
        settings.Form.UserThemeDir = Mark("theme", gen);
        settings.Tov.StdTitle = Mark("title", gen);
        settings.Form.OpenUserPrefFile = Mark("open", gen);
        return settings.WriteSettings() ? 0 : 1;
    }
    if (kind == "project") {
        // The project's two files one after the other, as a save writes them.
        if (!WriteAlbum(AlbumPath(dir), gen)) return 1;
        settings.Project.SWFFile = Mark("movie.swf", gen);
        settings.Project.FlashTitle = Mark("title", gen);
        return settings.WritePrefFile(AlbumPath(dir), pmProject) ? 0 : 1;
    }
    if (kind == "album") return WriteAlbum(AlbumPath(dir), gen) ? 0 : 1;
    std::fprintf(stderr, "writeloop: unknown kind %s\n", kind.c_str());
    return 2;
}

int Check(const std::string& kind, const std::string& dir) {
    long gen = -1;
    if (kind == "settings") {
        TTovSettings settings(FoldersBelow(dir), Messages());
        settings.ReadSettings(false);
        gen = Agreed({GenOf(settings.Form.UserThemeDir, "theme"), GenOf(settings.Tov.StdTitle, "title"),
                      GenOf(settings.Form.OpenUserPrefFile, "open")});
        std::printf("%s\n", gen < 0 ? "torn" : std::to_string(gen).c_str());
    } else if (kind == "project") {
        // Each file old or new on its own: a kill between the two leaves them a generation apart.
        const long album = CheckAlbum(AlbumPath(dir));
        TTovSettings settings(FoldersBelow(dir), Messages());
        settings.ReadPrefFile(AlbumPath(dir), pmProject);
        const long pref =
            Agreed({GenOf(settings.Project.SWFFile, "movie.swf"), GenOf(settings.Project.FlashTitle, "title")});
        std::printf("%s %s\n", album < 0 ? "torn" : std::to_string(album).c_str(),
                    pref < 0 ? "torn" : std::to_string(pref).c_str());
        return album < 0 || pref < 0;
    } else if (kind == "album") {
        gen = CheckAlbum(AlbumPath(dir));
        std::printf("%s\n", gen < 0 ? "torn" : std::to_string(gen).c_str());
    } else {
        return 2;
    }
    return gen < 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string verb = argc > 1 ? argv[1] : "";
    if (verb == "write" && argc == 5) return Write(argv[2], argv[3], std::strtol(argv[4], nullptr, 10));
    if (verb == "check" && argc == 4) return Check(argv[2], argv[3]);
    std::fprintf(stderr, "usage: writeloop write settings|project|album DIR GEN\n       writeloop check KIND DIR\n");
    return 2;
}
