#pragma once
// The routines that act on all controls of a form or container at once: the language switch,
// the face name, the active-window look, the skin hand-out and the sharing of backgrounds.
// Each walks its controls through a first-match chain; classes built elsewhere (the slider,
// the scroll bars, the picture lists, the picture controls, the colour picker) add their rules
// at the rank their class has in the chain.
#include <cstdint>
#include <string>

#include "controls/core/BackgroundPart.h"
#include "controls/qt/DispatchChain.h"
#include "imaging/core/BmpScan.h"
#include "imaging/core/ScanRecords.h"
#include "platform/vcl/Forms.h"

void SetFormLanguage(TComponent* owner, uint8_t value);
void SetFormFontName(TForm* form, const std::string& faceName, int size);
void SetControlsActive(TWinControl* parent, bool active);
void ApplySkinToChildren(TWinControl* container, TMainRsc& skins);

void ShareBackgroundWithChildren(TWinControl* parent, TBitmapRef bitmap, TPoint offset);
void ShareBackgroundWithIcons(TWinControl* parent, TBitmapRef bitmap, TPoint offset);
class TMacBasis;
void ShareBasisScanWithChildren(TMacBasis* panel, TBmpScan* scan, TPoint offset);
void RefreshSkinnedControls(TWinControl* parent);
void RefreshSkinnedControl(TControl* control);
void CenterPanelInQuickPanel(TControl* quickPanel, TControl* panel);
void LinkPanelToQuickPanel(TControl* quickPanel, TControl* panel);

// The chains, for classes that join them.
TDispatchChain<uint8_t>& LanguageRules();
// The font change itself is the caller's; a rule only says the control takes it (and may redo its look).
TDispatchChain<>& FontNameRules();
TDispatchChain<bool>& ActiveLookRules();
TDispatchChain<TMainRsc&>& SkinRules();
TDispatchChain<TBitmapRef, TPoint>& BackgroundRules();
