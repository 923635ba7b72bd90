// framework_album DIR COUNT ALBUM.jpe: COUNT generated JPEGs in DIR and an album of them in which
// picture 0 has a link and a comment, picture 1 a comment only and the others neither.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "GalleryFixtures.h"
#include "picturelist/core/AlbumFile.h"
#include "pictinfo/core/PictInfo.h"
#include "picturelist/core/PictSort.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: framework_album DIR COUNT ALBUM.jpe\n");
        return 2;
    }
    const std::string dir = std::filesystem::absolute(argv[1]).lexically_normal().string() + "/";
    const int count = std::atoi(argv[2]);
    TPicLS doc;
    doc.Table.Dirs.push_back({dir, count});
    for (int i = 0; i < count; ++i) {
        const std::string name = "pic" + std::to_string(i) + ".jpg";
        WriteTestJpeg(dir + name, 640, 480, i);
        auto p = NewPictInfo();
        p->FileName = name;
        p->Id = i + 1;
        if (i == 0)
            p->Comment = std::string("http://example.invalid/zero") + kSepList + "Sunrise" + kSepLines + "at sea";
        if (i == 1) p->Comment = std::string(1, kSepList) + "Harbour";
        doc.Table.Picts.push_back(std::move(p));
    }
    TSortPict g;
    g.Count = count;
    g.Caption = dir;
    g.GroupKind = 5;
    doc.Groups.push_back(g);
    RecountGroups(doc.Groups);
    std::string error;
    if (!WriteListFile(doc, argv[3], nullptr, &error)) {
        std::fprintf(stderr, "framework_album: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
