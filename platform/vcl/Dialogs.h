#pragma once
// The common dialogs: open and save file, colour and font.
#include <string>
#include <vector>

#include "platform/vcl/Components.h"
#include "platform/vcl/Graphics.h"

enum TOpenOption {
    ofReadOnly,
    ofOverwritePrompt,
    ofHideReadOnly,
    ofAllowMultiSelect,
    ofPathMustExist,
    ofFileMustExist,
    ofNoChangeDir
};
using TOpenOptions = TSet<TOpenOption>;

class QFileDialog;

// Gives the program's own file dialog room for its columns: each column of the detail list as wide
// as its title and entries, the name column the rest. Both the file and the folder dialogs use it.
void FitFileDialogColumns(QFileDialog& dialog);

// "Text files|*.txt|All|*.*" as Qt name filters: "Text files (*.txt)", "All (*.*)".
std::vector<std::string> FilterToNameFilters(const std::string& filter);

class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* owner) : TComponent(owner) {}
    // Shows the dialog; true when the user chose a file.
    virtual bool Execute();
    std::string FileName;
    std::vector<std::string> Files;
    std::string Filter;
    int FilterIndex = 1;  // counts from 1
    std::string InitialDir;
    std::string DefaultExt;
    std::string Title;
    TOpenOptions Options{ofHideReadOnly};

protected:
    bool Run(bool save);
};

class TSaveDialog : public TOpenDialog {
public:
    explicit TSaveDialog(TComponent* owner) : TOpenDialog(owner) {}
    bool Execute() override { return Run(true); }
};

class TColorDialog : public TComponent {
public:
    explicit TColorDialog(TComponent* owner) : TComponent(owner) {}
    bool Execute();
    TColor Color = clBlack;
};

class TFontDialog : public TComponent {
public:
    explicit TFontDialog(TComponent* owner) : TComponent(owner) {}
    bool Execute();
    TFont Font;
};
