/*
 * Gives a test its own folder on disk, with helpers to name, write and read files in it, and
 * deletes it when the object goes.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// A fresh folder below the system's temporary folder, removed with everything in it.
class TTestFolder {
public:
    TTestFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tovarel-test-XXXXXX").string();
        // mkdtemp writes the final name into the buffer, so it needs a modifiable string.
        FPath = mkdtemp(tmpl.data());
    }
    ~TTestFolder() {
        std::error_code ec;
        // Restores the owner's rights in case a test took them away; the error code keeps the
        // destructor from throwing.
        std::filesystem::permissions(FPath, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(FPath, ec);
    }
    // The folder with a trailing "/".
    std::string Path() const { return FPath + "/"; }
    std::string operator/(const std::string& name) const { return FPath + "/" + name; }
    std::string Write(const std::string& name, const std::string& content) const {
        std::string p = *this / name;
        std::filesystem::create_directories(std::filesystem::path(p).parent_path());
        // The temporary stream closes at the end of this statement, so the content is written
        // before the path is returned.
        std::ofstream(p, std::ios::binary) << content;
        return p;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string FPath;
};
