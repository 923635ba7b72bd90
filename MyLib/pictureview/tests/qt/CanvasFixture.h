#pragma once
// A canvas with a picture loaded for a record of its own.
#include <vector>

#include "ViewFixture.h"
#include "pictureview/qt/MacPict.h"

class CanvasTest : public ViewTest {
protected:
    // A w x h picture loaded into a 400 x 300 canvas; rec is its record.
    TMacPict* LoadedCanvas(int w, int h, const std::string& name = "p.jpg") {
        auto* c = Add<TMacPict>(0, 0, 400, 300);
        records.push_back(NewPictInfo());
        rec = records.back().get();
        TPictInfo* p = rec;
        EXPECT_EQ(c->LoadPicture(Picture(w, h, name), 0, p), 1);
        return c;
    }

    TPictInfo* rec = nullptr;
    std::vector<UPictInfo> records;
};
