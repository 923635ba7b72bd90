/*
 * Tests a registry-like store kept in an ini file: window rectangles, dates and raw binary values.
 * Values are written through one TRegistryStore and read back, and once the file is opened with
 * TMacIni to pin down the stored form.
 */
#include "TestFolder.h"
#include "base/core/MacIni.h"
#include "base/core/RegistryStore.h"
#include <gtest/gtest.h>
#include <cstring>

TEST(RegistryStore, GeometryAndDates) {
    TTestFolder dir;
    TRegistryStore reg(dir / "cfg/tovarel/registry.ini");
    // Filled with nines to show that a failed read sets the rectangle to zero.
    TRect r{9, 9, 9, 9};
    EXPECT_FALSE(reg.ReadFormGeometry("CamView", r));
    EXPECT_EQ(r, (TRect{0, 0, 0, 0}));
    EXPECT_TRUE(reg.WriteFormGeometry("CamView", {-10, 20, 810, 620}));
    EXPECT_TRUE(reg.WriteFormGeometry("TovPref", {1, 2, 3, 4}));
    EXPECT_TRUE(reg.ReadFormGeometry("CamView", r));
    EXPECT_EQ(r, (TRect{-10, 20, 810, 620}));
    TDateTime now = Now(), back = 0;
    EXPECT_TRUE(reg.WriteRegistryDate("ChkUpdate", now));
    EXPECT_TRUE(reg.ReadRegistryDate("ChkUpdate", back));
    // Compares the bytes, so the date has to survive without any rounding.
    EXPECT_EQ(std::memcmp(&now, &back, 8), 0);
    EXPECT_TRUE(reg.ReadFormGeometry("TovPref", r));  // an earlier value survives later writes
    EXPECT_EQ(r, (TRect{1, 2, 3, 4}));
    // the bytes as stored: four little-endian integers
    TMacIni ini(reg.FileName());
    EXPECT_EQ(ini.ReadString("SOFTWARE\\Zandozan Soft\\TOVAREL", "GeoTovPref", ""), "01000000020000000300000004000000");
}

TEST(RegistryStore, SizesOfStoredValues) {
    TTestFolder dir;
    TRegistryStore reg(dir / "registry.ini");
    // Three integers instead of four: the read succeeds and the missing Bottom becomes 0. The 20
    // bytes of the next value exceed the 16 of a rectangle and are refused.
    uint8_t twelve[12] = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0};
    uint8_t twenty[20] = {};
    ASSERT_TRUE(reg.WriteBinary(TRegistryRoot::CurrentUser, reg.KeyPath(), "GeoShort", false, 12, twelve));
    ASSERT_TRUE(reg.WriteBinary(TRegistryRoot::CurrentUser, reg.KeyPath(), "GeoLong", false, 20, twenty));
    TRect r;
    EXPECT_TRUE(reg.ReadFormGeometry("Short", r));
    EXPECT_EQ(r, (TRect{1, 2, 3, 0}));
    EXPECT_FALSE(reg.ReadFormGeometry("Long", r));
    reg.SetProduct("OTHER");
    EXPECT_FALSE(reg.ReadFormGeometry("Short", r));  // another key
    uint8_t buf[4] = {9, 9, 9, 9};
    EXPECT_FALSE(reg.ReadBinary(TRegistryRoot::CurrentUser, "no key", "", 4, buf));
    // A failed read clears the buffer, which held nines before.
    EXPECT_EQ(buf[0], 0);
    // a damaged value reads as missing
    dir.Write("bad.ini", "[software\\zandozan soft\\tovarel]\r\nGeoX=zz\r\n");
    TRegistryStore bad(dir / "bad.ini");
    EXPECT_FALSE(bad.ReadFormGeometry("X", r));
    // a store that cannot be written answers false
    TRegistryStore blocked(dir / "registry.ini/sub/registry.ini");
    // The writes above made registry.ini a file, so no folder can be created below it.
    EXPECT_FALSE(blocked.WriteFormGeometry("X", r));
}
