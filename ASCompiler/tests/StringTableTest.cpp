/*
 * Checks that interned strings get preset or next-in-order ids, that pool entries are numbered by
 * first use, and that intrinsic class names match whole and in any letter case.
 */
#include "ASCompiler/StringTable.h"

#include <gtest/gtest.h>

TEST(StringTable, PresetsThenNewIdsInOrder) {
    TStringTable t;
    EXPECT_EQ(t.Intern("this"), TStringTable::ThisId);
    EXPECT_EQ(t.Intern("Object"), TStringTable::ObjectId);
    EXPECT_EQ(t.Intern("_global"), 5);
    // Interning is case-sensitive: Object has its preset id, while object is new and takes 7, the
    // first id after the presets.
    EXPECT_EQ(t.Intern("object"), 7);
    EXPECT_EQ(t.Intern("x"), 8);
    EXPECT_EQ(t.Intern("object"), 7);
    EXPECT_EQ(t.GetString(8), "x");
    EXPECT_THROW(t.GetString(9), std::exception);
}

TEST(ConstantPool, FirstUseOrderAndOneEntryPerId) {
    TConstantPool p;
    EXPECT_EQ(p.Add(9), 0);
    EXPECT_EQ(p.Add(4), 1);
    EXPECT_EQ(p.Add(9), 0);
    EXPECT_EQ(p.Add(9), 0);
    EXPECT_EQ(p.Count(), 2);
    EXPECT_EQ(p.Find(4), 1);
    EXPECT_EQ(p.Find(5), -1);
}

TEST(StringTable, IntrinsicClassNames) {
    EXPECT_TRUE(IsStdClassName("movieclip"));
    EXPECT_TRUE(IsStdClassName("mx.transitions.Version"));
    EXPECT_FALSE(IsStdClassName("mx.transitions.Tween"));
    EXPECT_TRUE(IsStdClassName("FLASH.FILTERS.BLURFILTER"));
    EXPECT_TRUE(IsStdClassName("toplevel"));
    EXPECT_FALSE(IsStdClassName("MovieClip2"));
}
