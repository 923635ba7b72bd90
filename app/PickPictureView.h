#pragma once
// The picture a colour is taken from: the dialog talks to it through
// IPickPictureView, so a richer picture view can stand in for the plain one
// here.
#include <functional>
#include <memory>
#include <string>

#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Controls.h"

class IPickPictureView {
public:
    virtual ~IPickPictureView() = default;
    virtual TControl* Control() = 0;
    virtual const std::string& FileName() const = 0;
    // False (the old picture kept) when the file cannot be read.
    virtual bool LoadFile(const std::string& fileName) = 0;
    virtual bool IsPointOnPicture(int x, int y) const = 0;
    // A click on the picture: the point in picture pixels and its colour.
    std::function<void(TObject* Sender, TPoint Point, TColor Color)> OnPickPoint;
};

// The picture fitted into the control, centred, never enlarged.
class TPlainPickView : public TCustomControl, public IPickPictureView {
public:
    explicit TPlainPickView(TComponent* owner);
    TControl* Control() override { return this; }
    const std::string& FileName() const override { return FFileName; }
    bool LoadFile(const std::string& fileName) override;
    bool IsPointOnPicture(int x, int y) const override;
    // Where the picture is drawn; empty without a picture.
    TRect PictureRect() const;
    TCursor PickCursor = crCross;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;

private:
    std::unique_ptr<TBitmap> FPicture;
    std::string FFileName;
};
