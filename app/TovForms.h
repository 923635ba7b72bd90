#pragma once
// TTovForms: the program's forms and the services they share, made by the main window after its
// pages and handed to whoever shows them. A form not made yet is nullptr.
#include <memory>

#include "platform/vcl/Graphics.h"

class TCamView;
class TColorPickerDialog;
class TColourFromPicture;
class TDragForm;
class TMyDebug;
class TTovAlbum;
class TTovFlashTest;
class TTovMaster;
class TTovMidi;
class TTovPref;
class TTovRawDecoders;
class TTovReadWindow;
class TTovSetFont;
class TTovShowPict;
class TTovYN;
class TUpdateCheck;

class TTovForms {
public:
    TTovForms();
    ~TTovForms();
    TTovForms(const TTovForms&) = delete;
    TTovForms& operator=(const TTovForms&) = delete;

    TCamView* CamView() const { return FCamView; }
    TDragForm* DragWindow() const { return FDragForm; }
    TTovShowPict* Viewer() const { return FTovShowPict; }
    TTovYN* QuestionForm() const { return FTovYN; }
    TTovSetFont* SetFontForm() const { return FTovSetFont; }
    TTovReadWindow* PreReadWindow() const { return FTovPreRead; }
    TTovMaster* MasterWindow() const { return FTovMaster; }
    TTovAlbum* AlbumWindow() const { return FTovAlbum; }
    TTovPref* Preferences() const { return FTovPref; }
    TMyDebug* DebugWindow() const { return FMyDebug; }
    TTovMidi* MidiWindow() const { return FTovMidi; }
    TTovFlashTest* FlashTest() const { return FTovFlashTest; }
    // The colour picker of the movie colours: its custom colours and mode last the run.
    TColorPickerDialog& ColorPicker() const { return *FColorPicker; }
    TColourFromPicture& ColourFromPicture() const { return *FColourFromPicture; }
    bool PickColourFromPicture(TColor& color) const;
    // The RAW decoders: MacRaw1 for full pictures, ThumbRaw for the lists.
    TTovRawDecoders& RawDecoders() const { return *FRaw; }
    TUpdateCheck* UpdateCheck() const { return FUpdateCheck.get(); }

private:
    friend class TNeoTov;
    TCamView* FCamView = nullptr;
    TDragForm* FDragForm = nullptr;
    TTovShowPict* FTovShowPict = nullptr;
    TTovYN* FTovYN = nullptr;
    TTovSetFont* FTovSetFont = nullptr;
    TTovReadWindow* FTovPreRead = nullptr;
    TTovMaster* FTovMaster = nullptr;
    TTovAlbum* FTovAlbum = nullptr;
    TTovPref* FTovPref = nullptr;
    TMyDebug* FMyDebug = nullptr;
    TTovMidi* FTovMidi = nullptr;
    TTovFlashTest* FTovFlashTest = nullptr;
    TColorPickerDialog* FColorPicker = nullptr;
    std::unique_ptr<TTovRawDecoders> FRaw;
    std::unique_ptr<TColourFromPicture> FColourFromPicture;
    std::unique_ptr<TUpdateCheck> FUpdateCheck;
};
