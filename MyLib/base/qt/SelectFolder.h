#pragma once
// TSelectFolder: asks for a folder; a chosen link is followed to its target.
#include <string>

#include "base/core/Set.h"

enum TSelectFolderOption { sfoUseNewStyle, sfoUseInitialFolder };
using TSelectFolderOptions = TSet<TSelectFolderOption>;

class QWidget;

// Moves the dialog, keeping its size, to the middle across and a third from the top of the
// monitor of the active window (the first monitor when there is none).
void CenterBrowseDialog(QWidget& dialog);

class TSelectFolder {
public:
    TSelectFolder();
    std::string Title, InitialFolder, Folder;
    TSelectFolderOptions Options;
    // Opens at InitialFolder (sfoUseInitialFolder) or Folder; true with Folder set when one is chosen.
    bool Execute();
};
