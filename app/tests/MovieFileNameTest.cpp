#include <gtest/gtest.h>

#include "app/core/MovieFileName.h"

namespace {

TEST(MovieFileName, KeepsTheLastNameAndGivesItTheMovieExtension) {
    const struct {
        const char* typed;
        const char* name;
    } rows[] = {
        {"Flash", "Flash.swf"},
        {"Flash.swf", "Flash.swf"},
        {"trip.html", "trip.swf"},
        // only the last extension goes
        {"my.trip.jpg", "my.trip.swf"},
        // a folder typed before the name is dropped, dots in it included
        {"/home/a.b/trip", "trip.swf"},
        {"out/trip.SWF", "trip.swf"},
        // nothing left of a name: the caller refuses ".swf"
        {"", ".swf"},
        {".swf", ".swf"},
        {"/home/user/", ".swf"},
        {"名前.swf", "名前.swf"},
    };
    for (const auto& r : rows) EXPECT_EQ(MovieFileName(r.typed), r.name) << r.typed;
}

}  // namespace
