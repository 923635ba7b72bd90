#pragma once
// TNeoCustomPage: a container of pages (TNeoPageBody) of which one is shown at
// a time, with a gradient sub panel along one side.
#include <functional>
#include <stdexcept>
#include <vector>

#include "controls/qt/NeoGradPanel.h"

class ENeoPageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using TNextPageEvent = std::function<void(TObject* Sender, bool& CanNext)>;
using TPrevPageEvent = std::function<void(TObject* Sender, bool& CanPrev)>;
using TOnChangeActivePage = std::function<void(TObject* Sender, int APageId)>;

class TNeoCustomPage;

// One page: a gradient panel that fills its container.
class TNeoPageBody : public TNeoGradPanel {
public:
    explicit TNeoPageBody(TComponent* owner);
    ~TNeoPageBody() override;
    TNeoCustomPage* Container() const { return FContainer; }
    // Takes a container, another page (its container, at that page's place) or
    // nil; any other parent is refused.
    void SetParent(TWinControl* parent) override;

private:
    friend class TNeoCustomPage;
    TNeoCustomPage* FContainer = nullptr;
};

class TNeoCustomPage : public TCustomControl {
public:
    explicit TNeoCustomPage(TComponent* owner);
    ~TNeoCustomPage() override;

    int PageCount() const { return static_cast<int>(FPages.size()); }
    // Adds pages at the end or deletes them from the end; negative counts are
    // ignored.
    virtual void SetPageCount(int count);
    TNeoPageBody* Pages(int index) const;
    // The page in front, -1 without pages.
    int ActivePage() const;
    void SetActivePage(int index);

    TGradientDirection GradientDirection() const { return FDirection; }
    void SetGradientDirection(TGradientDirection d);
    TColor GradientStartColor() const { return FStart; }
    void SetGradientStartColor(TColor c);
    TColor GradientEndColor() const { return FEnd; }
    void SetGradientEndColor(TColor c);
    bool PageGradEnabled() const { return FPageGradEnabled; }
    void SetPageGradEnabled(bool v);
    TGradientDirection PageGradDirection() const { return FPageDirection; }
    void SetPageGradDirection(TGradientDirection d);
    TColor PageGradStartColor() const { return FPageStart; }
    void SetPageGradStartColor(TColor c);
    TColor PageGradEndColor() const { return FPageEnd; }
    void SetPageGradEndColor(TColor c);
    bool PageCtl3D() const { return FPageCtl3D; }
    void SetPageCtl3D(bool v);
    bool Frame3D() const { return FFrame3D; }
    void SetFrame3D(bool v);
    TAlign AlignSubPanel() const { return FAlignSubPanel; }
    void SetAlignSubPanel(TAlign a);
    // Made when the container first gets a parent.
    TNeoGradPanel* SubPanel() const { return FSubPanel; }

    void SetParent(TWinControl* parent) override;
    void Loaded() override;

    TNextPageEvent OnNextPage;
    TPrevPageEvent OnPrevPage;
    TNotifyEvent OnCancel;
    TOnChangeActivePage OnChangeActivePage;

    // Aligns the sub panel and makes it three text heights high.
    virtual void AdjustSubPanel();
    // Ask OnPrevPage / OnNextPage and, allowed, show the page before / after.
    virtual void DoPrevPage();
    virtual void DoNextPage();
    virtual void DoCancel();

protected:
    void FontChanged() override;

private:
    friend class TNeoPageBody;
    void ApplyPageGradient(TNeoPageBody* page);
    void ReapplyPageGradient();
    void PassGradient();

    std::vector<TNeoPageBody*> FPages;
    TNeoGradPanel* FSubPanel = nullptr;
    int FLoadedActivePage = -1;
    TGradientDirection FDirection = gdVertical;
    TColor FStart = RGB(140, 170, 230), FEnd = RGB(100, 135, 220);
    bool FPageGradEnabled = true;
    TGradientDirection FPageDirection = gdVertical;
    TColor FPageStart = clWhite, FPageEnd = clInactiveCaptionText;
    bool FPageCtl3D = false, FFrame3D = false;
    TAlign FAlignSubPanel = alTop;
};
