#pragma once
// Whole-text comparison with the files in tests/golden.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "GalleryFixtures.h"

// Compares with the golden file; GALLERY_UPDATE_GOLDEN=1 rewrites it instead.
inline void ExpectGolden(const std::string& name, const std::string& text) {
    const std::string path = std::string(GALLERY_GOLDEN_DIR) + "/" + name;
    if (std::getenv("GALLERY_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    EXPECT_EQ(text, ReadFileText(path)) << "golden " << name;
}
