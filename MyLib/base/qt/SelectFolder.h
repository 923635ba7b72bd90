#pragma once
// TSelectFolder: asks for a folder; a chosen link is followed to its target.
#include <string>

#include "base/core/Set.h"

enum TSelectFolderOption { sfoUseNewStyle, sfoUseInitialFolder };
using TSelectFolderOptions = TSet<TSelectFolderOption>;

class TSelectFolder {
public:
  TSelectFolder();
  std::string Title, InitialFolder, Folder;
  TSelectFolderOptions Options;
  // Opens at InitialFolder (sfoUseInitialFolder) or Folder; true with Folder set when one is chosen.
  bool Execute();
};
