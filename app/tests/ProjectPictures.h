#pragma once
// A project's pictures for the project tests: n records in one folder.
#include <string>

#include "picturelist/core/PictListTypes.h"

inline void AddProjectPictures(TPicLS& doc, int n) {
    doc.Table.Dirs.push_back({"/pictures/trip/", n});
    for (int i = 1; i <= n; ++i) {
        auto p = NewPictInfo();
        p->FileName = "p" + std::to_string(i) + ".jpg";
        p->Id = i;
        doc.Table.Picts.push_back(std::move(p));
    }
}
