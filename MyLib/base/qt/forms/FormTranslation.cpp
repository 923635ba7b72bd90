/*
 * Puts the texts of a language list on a form and, separately, sets the fonts of its standard
 * controls. ApplyLanguageList picks out the form's section; its first entry is matched with the
 * form itself, the later ones with the components by name.
 */
#include "base/qt/forms/FormTranslation.h"

#include "base/core/LanguageList.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

namespace {

constexpr int kDefaultCharset = 1;

void ApplyEntry(TComponent* c, const TCtrlEntry& e) {
    if (auto* radio = dynamic_cast<TRadioGroup*>(c)) {
        // The index is read before the items are replaced and set again afterwards, so the user's
        // choice survives the change of texts.
        int index = radio->ItemIndex();
        radio->SetCaption(e.Caption);
        radio->SetHint(e.Hint);
        radio->SetItems(LanguageItems(e.Items));
        radio->SetItemIndex(index);
    } else if (auto* combo = dynamic_cast<TComboBox*>(c)) {
        int index = combo->ItemIndex();
        combo->SetHint(e.Hint);
        combo->Items().Assign(LanguageItems(e.Items));
        combo->SetItemIndex(index);
    } else if (auto* item = dynamic_cast<TMenuItem*>(c)) {
        // A caption of "-" marks a separator, which must keep it even when the list has an entry
        // for its name.
        if (item->Caption() != "-") item->SetCaption(e.Caption);
    } else if (dynamic_cast<TLabel*>(c) || dynamic_cast<TButton*>(c) || dynamic_cast<TCheckBox*>(c) ||
               dynamic_cast<TGroupBox*>(c)) {
        auto* control = static_cast<TControl*>(dynamic_cast<TControl*>(c));
        control->SetCaption(e.Caption);
        control->SetHint(e.Hint);
    }
}

void ApplyLanguageEntries(std::vector<TCtrlEntry>& entries, TForm* form) {
    if (entries.front().Name == form->Name()) {
        form->SetCaption(entries.front().Caption);
        entries.front().Used = true;
    }
    for (int i = 0; i < form->ComponentCount(); ++i) {
        TComponent* c = form->Components(i);
        if (dynamic_cast<IBilingualControl*>(c)) continue;
        // Entry 0 is reserved for the form, so the search for components starts at 1. An entry
        // serves one component, and the first unused one with the right name wins.
        for (size_t k = 1; k < entries.size(); ++k) {
            TCtrlEntry& e = entries[k];
            if (e.Used || e.Name != c->Name()) continue;
            e.Used = true;
            ApplyEntry(c, e);
            break;
        }
    }
}

}  // namespace

void ApplyLanguageList(const std::vector<std::string>* lines, TForm* form) {
    if (!lines || !form) return;
    std::vector<TCtrlEntry> entries = ReadLanguageSection(*lines, form->Name());
    // ApplyLanguageEntries reads the front entry without a check, so it must not get an empty
    // section.
    if (!entries.empty()) ApplyLanguageEntries(entries, form);
}

void SetFormControlFonts(TForm* form, const std::string& face, int size) {
    if (!form) return;
    form->Font().SetName(face);
    for (int i = 0; i < form->ComponentCount(); ++i) {
        TComponent* c = form->Components(i);
        bool standard = dynamic_cast<TLabel*>(c) || dynamic_cast<TButton*>(c) || dynamic_cast<TCheckBox*>(c) ||
            dynamic_cast<TGroupBox*>(c) || dynamic_cast<TComboBox*>(c);
        if (!standard) continue;
        TFont& font = static_cast<TControl*>(dynamic_cast<TControl*>(c))->Font();
        font.SetCharset(kDefaultCharset);
        font.SetName(face);
        if (size > 0) font.SetSize(size);
    }
}
