#pragma once
// TFontNameComboBox: a drop-down list of the installed font families, filtered
// by kind and property and by two name lists, each name optionally drawn in its
// own face.
#include <string>
#include <vector>

#include "controls/core/FontNameFilters.h"
#include "platform/vcl/StdCtrls.h"

class TFontNameComboBox : public TComboBox {
public:
    explicit TFontNameComboBox(TComponent* owner);

    // The font table of the run: the installed families, built on first use;
    // tests put their own.
    static const TFontTable& FontTable();
    static void SetFontTable(TFontTable table);
    // The installed families without their foundry tags, and the face names that settings and
    // themes store beside them.
    static TFontTable InstalledFontTable();

    TFontNameFilters CollectFilters() const { return FCollect; }
    void SetCollectFilters(TFontNameFilters f);
    TFontNameFilters ExclusiveFilters() const { return FExclusive; }
    void SetExclusiveFilters(TFontNameFilters f);
    const std::vector<std::string>& InvisibleFontNames() const { return FNames.Invisible(); }
    void SetInvisibleFontNames(std::vector<std::string> names);
    const std::vector<std::string>& VisibleFontNames() const { return FNames.Visible(); }
    void SetVisibleFontNames(std::vector<std::string> names);
    bool IconVisible() const { return FIconVisible; }
    void SetIconVisible(bool v) { FIconVisible = v; }
    bool TextFontFace() const { return FTextFontFace; }
    void SetTextFontFace(bool v);
    TFontIconPriority IconPriority() const { return FIconPriority; }
    void SetIconPriority(TFontIconPriority p) { FIconPriority = p; }
    TControl* ChangeControl() const { return FChangeControl; }
    void SetChangeControl(TControl* c);

    std::string Value() const;
    // The item of that name (the first when it is not listed), then the change
    // step.
    void SetValue(const std::string& name);
    std::vector<std::string> ListedNames() const;
    uint32_t ItemCode(int index) const;

    TNotifyEvent OnChange;

    // One item on the canvas: the type icon by XOR at the left, then the name,
    // in its own face when asked.
    void DrawFontItem(int index, const TRect& rect);

private:
    void Refill();
    void ChangeStep();

    TFontNameFilters FCollect = DefaultCollectFilters;
    TFontNameFilters FExclusive;
    TFontNameLists FNames;
    bool FIconVisible = true, FTextFontFace = false;
    TFontIconPriority FIconPriority = fipTrueType;
    TControl* FChangeControl = nullptr;
    std::vector<TFontEntry> FListed;
};
