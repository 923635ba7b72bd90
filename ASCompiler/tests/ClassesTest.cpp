// Class compilation across compile calls of one movie.
#include "ClassHelper.h"
#include "swf/FlashPlaceObject.h"

#include <gtest/gtest.h>

namespace {

// Lets compile errors through to the caller, unlike CompileListing, so a test can check both the
// exception and the script it leaves.
void Compile(TCompileContext& ctx, TFlashActionScript& script, const std::string& src) {
    TMemoryStream source(std::vector<uint8_t>(src.begin(), src.end()));
    ctx.CompileScript(source, script);
}

// The class each sprite's init actions set up, in sprite order.
std::vector<std::string> SetUpOrder(TFlashMovie& movie) {
    // Sprites without init actions are skipped, so a clip that a test places itself does not show
    // up among the classes.
    std::vector<std::string> names;
    for (TFlashSprite* sprite : movie.SpriteList()) {
        if (!sprite->HasInitActions()) continue;
        std::string listing = ListCompiled(sprite->InitActions().Actions());
        // The constructor is stored under the class's name: "Push register 1, constant N 'Name'".
        size_t at = listing.find("Push register 1, constant ");
        // The first quoted text behind the match is the name: "Push register 1, constant 3 'Zed'"
        // gives Zed.
        size_t open = listing.find('\'', at), close = listing.find('\'', open + 1);
        names.push_back(listing.substr(open + 1, close - open - 1));
    }
    return names;
}

struct ClassMovie : ::testing::Test {
    ClassMovie() : movie(0, 0, 550, 400, 12, true) { movie.SetVersion(8); }
    TFlashMovie movie;
};

TEST_F(ClassMovie, SuperclassesComeFirstAndEachClassOnce) {
    // The extends chain runs against the alphabet and against the order of the files, so neither
    // of those orders can pass for superclass first.
    TClassFolder folder({{"Apple.as", "class Apple extends Mid { function a() { return 1; } }"},
                         {"Mid.as", "class Mid extends Zed { function m() { return 2; } }"},
                         {"Zed.as", "class Zed { function z() { return 3; } }"},
                         {"Other.as", "class Other { function o() { return new Apple(); } }"}});
    TCompileContext ctx(&movie);
    ctx.AddClassPath(folder.Dir());
    TFlashActionScript first(&movie), second(&movie);
    // Only Apple is named here; Mid and Zed are reached through extends, and Other must stay out.
    Compile(ctx, first, "var a = new Apple();");
    EXPECT_EQ(SetUpOrder(movie), (std::vector<std::string>{"Zed", "Mid", "Apple"}));
    // A later script of the same movie sets up only the classes not set up yet.
    Compile(ctx, second, "var z = new Zed(); var o = new Other();");
    // Zed is set up already, and so is Apple, which Other needs in its method body; only Other is
    // added at the end.
    EXPECT_EQ(SetUpOrder(movie), (std::vector<std::string>{"Zed", "Mid", "Apple", "Other"}));
}

// Imports name classes by their last part: a new of a class becomes NewMethod on its package, a name
// that stands for no class stays a plain NewObject.
TEST_F(ClassMovie, ImportsMakeShortNames) {
    TClassFolder folder({{"shapes/Square.as", "class shapes.Square { function a() { return 4; } }"},
                         {"shapes/more/Deep.as", "class shapes.more.Deep { function a() { return 0; } }"}});
    TCompileContext ctx(&movie);
    ctx.AddClassPath(folder.Dir());
    struct TCase {
        const char* Source;
        const char* Frame;
    };
    const TCase cases[] = {
        {"import shapes.Square; var s = new Square();", "NewMethod"},
        {"import SHAPES.*; var s = new Square();", "NewMethod"},  // the package compared without case
        {"import shapes.*; var d = new Deep();", "NewObject"},    // a sub-package is not imported
        {"import shapes.more.*; var d = new Deep();", "NewMethod"},
    };
    // All cases share one context, so the imports of one source must not reach the next: the third
    // case must not find Deep, and only the fourth imports its package.
    for (const auto& c : cases) {
        TFlashActionScript frame(&movie);
        Compile(ctx, frame, c.Source);
        std::string listing = ListCompiled(frame.Actions());
        EXPECT_NE(listing.find(c.Frame), std::string::npos) << c.Source << "\n" << listing;
    }
    TFlashActionScript frame(&movie);
    // The import itself fails when its class has no file, although the script never uses the name.
    EXPECT_THROW(Compile(ctx, frame, "import shapes.Circle;"), EActionCompileError);
}

TEST_F(ClassMovie, AClassFileThatFailedIsReadAgainByTheNextCompile) {
    TClassFolder folder(
        std::vector<std::pair<std::string, std::string>>{{"A.as", "class A { function f() { x = ; } }"}});
    TCompileContext ctx(&movie);
    ctx.AddClassPath(folder.Dir());
    TFlashActionScript script(&movie);
    // The second round must give the same error as the first; had the failed class been remembered
    // as loaded, the script would compile.
    for (int i = 0; i < 2; ++i) {
        try {
            Compile(ctx, script, "var a = new A();");
            ADD_FAILURE() << "compiled";
        } catch (const EActionCompileError& e) {
            // The position is one past the offending token: the semicolon stands in column 30 of
            // A.as.
            EXPECT_STREQ(e.what(), "Parse Error in line: 1 pos: 31");
        }
    }
    // A failed class leaves neither a sprite in the movie nor code in the script.
    EXPECT_EQ(movie.SpriteList().Count(), 0u);
    EXPECT_EQ(script.Actions().Count(), 0u);
    // Same context and same path with new text: this passes only if the file is read from disk
    // again.
    std::ofstream(folder.Path / "A.as", std::ios::binary) << "class A { function f() { x = 1; } }";
    Compile(ctx, script, "var a = new A();");
    EXPECT_EQ(SetUpOrder(movie), std::vector<std::string>{"A"});
}

TEST_F(ClassMovie, ClipHandlersCompileTheClassesTheyUse) {
    TClassFolder folder(
        std::vector<std::pair<std::string, std::string>>{{"Ball.as", "class Ball { function roll() { return 1; } }"}});
    TCompileContext ctx(&movie);
    ctx.AddClassPath(folder.Dir());
    // The placed sprite has no init actions, so SetUpOrder lists Ball alone.
    TFlashPlaceObject* placed = movie.PlaceObject(movie.AddSprite(), 1);
    std::string src = "onClipEvent (load) { var b = new Ball(); }";
    TMemoryStream source(std::vector<uint8_t>(src.begin(), src.end()));
    ctx.CompileClipScript(source, *placed);
    EXPECT_EQ(SetUpOrder(movie), std::vector<std::string>{"Ball"});
}

}  // namespace
