#pragma once
// TNeoSetupPlugIn: decides the per-user plug-in folder and writes the carried files into it.
#include <string>

// Adds the carried plug-in files and the RAW module ("IFJPEG_SPI", "IFMINI_JPG", "MINI_JPG",
// "RAWDLL_RSC") to the table; the module only when the build carries one.
void RegisterPlugInResources();

// When the file does not exist, writes the carried resource there (EResNotFound when unknown).
void WriteResourceFileIfAbsent(const std::string& resourceName, const std::string& fileName);

enum TDirType { nspUseAbsolute, nspLocalWork, nspAppl };

class TNeoSetupPlugIn {
public:
    static constexpr const char* PlugInFileName = "IFJPEGX.SPI";
    static constexpr const char* MiniJpegFileName = "1.jpg";

    TNeoSetupPlugIn();

    TDirType DirType() const { return FDirType; }
    void SetDirType(TDirType value);
    const std::string& AbsolutePlugInDir() const { return FAbsolutePlugInDir; }
    void SetAbsolutePlugInDir(const std::string& dir);
    const std::string& PlugInDir() const { return FPlugInDir; }

    void SetupPlugInDir();

private:
    TDirType FDirType = nspUseAbsolute;
    std::string FAbsolutePlugInDir;
    std::string FPlugInDir;
};
