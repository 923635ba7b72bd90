// The program's controls that join the form-wide walks at their class's place: the picture controls
// take the language, the folder tree the face name, the thumbnail lists the active look and the skin.
#include "app/ControlRules.h"

#include <mutex>

#include "base/core/Messages.h"
#include "picturelist/qt/FolderTree.h"
#include "controls/qt/FormControls.h"
#include "pictureview/qt/MacGraphic.h"
#include "picturelist/qt/MyPList.h"

void JoinProgramControlRules() {
    static std::once_flag once;
    std::call_once(once, [] {
        LanguageRules().AddClass<TMacGraphic>(5, [](TMacGraphic* g, uint8_t v) { g->SetLanguage(v); });
        FontNameRules().AddClass<TMyShell>(9, [](TMyShell*) {});
        ActiveLookRules().AddClass<TMyPList>(6, [](TMyPList* l, bool a) { SetPListActiveLook(*l, a); });
        SkinRules().AddClass<TMyPList>(10, [](TMyPList* l, TMainRsc& s) {
            ApplySkinToChildren(l, s);
            ApplySkinToPList(*l, s, UILanguage());
            if (l->Visible()) l->Repaint();
        });
    });
}
