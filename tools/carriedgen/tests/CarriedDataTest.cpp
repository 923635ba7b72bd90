// The committed carried data read back through the program's own readers: the
// sample pictures as EXIF pictures with dates, the theme sources as theme
// settings, the sounds as sounds the movie writer accepts; and the EXIF stamp
// of the generator on its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "../ExifStamp.h"
#include "app/core/TovSettings.h"
#include "base/core/MacIni.h"
#include "base/core/Messages.h"
#include "base/core/Resources.h"
#include "base/tests/TestFolder.h"
#include "imaging/core/JpegImage.h"
#include "pictinfo/core/ExifReader.h"
#include "pictinfo/core/PictInfo.h"
#include "pictinfo/core/PlistDates.h"
#include "swf/SoundFileReaders.h"

namespace fs = std::filesystem;

namespace {

const fs::path kResources = fs::path(TOVAREL_SOURCE_DIR) / "resources";

// The order of directory_iterator is unspecified, so the sort makes every run go through the files
// alike. ext carries its dot and is compared exactly; subfolders are not entered, and a missing
// dir throws.
std::vector<fs::path> FilesIn(const fs::path& dir, const std::string& ext) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ext) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

TPictInfo ReadExif(const fs::path& file) {
    TPictInfo p;
    p.FileName = file.string();
    ReadPictExif(file.string(), p, true);
    return p;
}

TPlDate ShotDate(const TPictInfo& p) {
    TPlDate d;
    PlDosToDate(p.ShotDate, d);
    return d;
}

}  // namespace

TEST(SamplePictures, AreExifPicturesWithTheirShootingDates) {
    const auto photos = FilesIn(kResources / "photo", ".jpg");
    ASSERT_GE(photos.size(), 4u);
    // Holds the whole ShotDate, time of day included. Equal values fall together, so the count at
    // the end tells whether two pictures share one.
    std::set<uint32_t> dates;
    for (const fs::path& f : photos) {
        SCOPED_TRACE(f.filename().string());
        const TPictInfo p = ReadExif(f);
        EXPECT_EQ(p.Exif.Kind, pkJpegExif);
        EXPECT_EQ(p.Exif.PixelWidth, 1024);
        EXPECT_EQ(p.Exif.PixelHeight, 768);
        EXPECT_EQ(ShotDate(p).Year, 2025);
        dates.insert(p.ShotDate);
    }
    // Distinct days, so sorting and the calendar have something to show.
    EXPECT_EQ(dates.size(), photos.size());
}

TEST(ExifStamp, ReadsBackThroughTheExifReader) {
    // Nothing is drawn: the checks concern sizes, texts, the date and the thumbnail's bytes, not
    // the picture.
    TDibBitmap bmp(64, 48), thumb(16, 12);
    std::vector<uint8_t> jpeg;
    EncodeJpeg(bmp, 80, jpeg);
    // A leap day just before midnight, so a slip of an hour, a day or a month shows in the fields
    // below.
    TExifStamp stamp{"Maker", "Model X", "2024:02:29 23:59:58", 64, 48, {}};
    EncodeJpeg(thumb, 80, stamp.Thumbnail);
    // The process id keeps test runs going on at the same time from sharing a file.
    const fs::path file = fs::temp_directory_path() / ("exifstamp_" + std::to_string(::getpid()) + ".jpg");
    {
        const std::vector<uint8_t> out = StampExif(jpeg, stamp);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before ReadExif opens it.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(out.data()), out.size());
    }
    const TPictInfo p = ReadExif(file);
    const std::vector<uint8_t> block = LoadExifThumbnailBlock(file.string());
    // Both reads are done and no expectation has been tested yet, so the file goes even when one
    // fails.
    fs::remove(file);
    EXPECT_EQ(p.Exif.Kind, pkJpegExif);
    const TPlDate d = ShotDate(p);
    EXPECT_EQ(d.Year, 2024);
    EXPECT_EQ(d.Month, 2);
    EXPECT_EQ(d.Day, 29);
    EXPECT_EQ(d.Hour, 23);
    EXPECT_EQ(d.Minute, 59);
    EXPECT_EQ(p.Exif.Maker, "Maker");
    EXPECT_EQ(p.Exif.PixelWidth, 64);
    EXPECT_EQ(block, stamp.Thumbnail);
    // These bytes lack the JPEG start marker FF D8, so StampExif has to refuse them.
    EXPECT_THROW(StampExif({0x00, 0x01, 0x02, 0x03}, stamp), std::runtime_error);
}

TEST(SystemThemes, ReadAsThemesAndCoverEveryLayout) {
    const auto prefs = FilesIn(kResources / "themes", ".pref");
    ASSERT_FALSE(prefs.empty());
    TMessageTable messages;
    // Made-up folders, so that no real folder of the machine is named.
    TTovSettings s(TTovFolders::Below("/nowhere/prog", "/nowhere/c", "/nowhere/d", "/nowhere/docs", "/nowhere/desk"),
                   messages);
    s.Tov.FComSetByTheme = true;
    const TTestFolder folder;
    const fs::path written = folder / "theme.pref";
    std::set<int> styles, effects, colours;
    bool defaultTheme = false;
    for (const fs::path& f : prefs) {
        SCOPED_TRACE(f.filename().string());
        // The constant is matched by a .jpg name, so the stem of the .pref gets that ending; |=
        // keeps a match from an earlier round.
        defaultTheme |= f.stem().string() + ".jpg" == kDefaultThemeFile;
        // A fresh project each round, so no value of the previous theme can stand in for a key
        // that this one lacks.
        s.Project = TIniProject{};
        s.ReadPrefFile(f.string(), pmTheme);
        EXPECT_FALSE(s.Project.Description.empty());
        styles.insert(s.Project.SWFStyleById);
        effects.insert(s.Project.SlideEffect);
        colours.insert(static_cast<int>(s.Project.ColorStage));
        // Written back as the program writes a theme, every key keeps its value: a
        // misspelt key or a value out of range would have fallen back to a default.
        ASSERT_TRUE(s.WritePrefFile(written.string(), pmTheme));
        const TMacIni source(f.string()), back(written.string());
        // Goes by the theme's own keys: others that the program adds are not looked at, while a
        // dropped key reads as the fallback text and so differs.
        for (const auto& section : source.Sections())
            for (const auto& e : section.Entries)
                // A theme's title font gives way to the user's standard one when it is
                // chosen.
                if (e.Key != "titlefontattr") {  // keys are kept lower-cased
                    EXPECT_EQ(back.ReadString(section.Name, e.Key, "<missing>"), e.Value)
                        << section.Name << "/" << e.Key;
                }
    }
    EXPECT_TRUE(defaultTheme);
    // Counts distinct styles, however many themes share one; a theme with an eighth style would
    // need this number changed.
    EXPECT_EQ(styles.size(), 7u) << "every movie type has a system theme";
    EXPECT_GE(effects.size(), 6u);
    EXPECT_GE(colours.size(), 6u);
}

TEST(CarriedSounds, AreSoundsTheMovieWriterCarries) {
    struct TCase {
        fs::path File;
        // What TWaveReader has to report: 1 for the .wav files, the code WriteWave puts in the
        // header, and 0x150 for the .mp3 files.
        uint16_t Format;
    };
    std::vector<TCase> cases = {{kResources / "sounds/tick.wav", 1},
                                {kResources / "sounds/click.wav", 1},
                                {kResources / "sounds/ShanShan.mp3", 0x150}};
    for (const fs::path& m : FilesIn(kResources / "music", ".mp3")) cases.push_back({m, 0x150});
    // Three fixed sounds and at least two pieces of music; without this an empty music folder
    // would go unnoticed.
    ASSERT_GE(cases.size(), 5u);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File.filename().string());
        TWaveReader r(c.File.string());
        EXPECT_TRUE(r.HasData());
        EXPECT_EQ(r.FormatCode, c.Format);
        // The rates a movie's sound tags can name.
        EXPECT_TRUE(r.SampleRate == 11025 || r.SampleRate == 22050 || r.SampleRate == 44100) << r.SampleRate;
        EXPECT_GT(r.Duration, 0.0);
    }
}

TEST(CarriedSounds, ControlSoundsAreCompiledInAsWaveFiles) {
    for (const char* name : {"TICK_WAV", "CLICK_WAV"}) {
        SCOPED_TRACE(name);
        TResourceData r;
        ASSERT_TRUE(FindResource(name, r));
        // WriteWave's header takes 44 bytes, so a larger size means samples follow. An assertion,
        // because the bytes are read next.
        ASSERT_GT(r.Size, 44u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.Data), 4), "RIFF");
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.Data) + 8, 4), "WAVE");
    }
}
