#pragma once
// Abstract picture that a canvas can draw: bitmaps, icons.
#include <functional>

#include "platform/vcl/Types.h"

class TCanvas;

class TGraphic {
public:
  virtual ~TGraphic() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual bool Empty() const { return Width() <= 0 || Height() <= 0; }
  virtual bool Transparent() const { return false; }
  virtual void SetTransparent(bool) {}
  // Draws the whole picture stretched into the rectangle.
  virtual void Draw(TCanvas& canvas, const TRect& rect) = 0;
  std::function<void(TGraphic*)> OnChange;

protected:
  void Changed() {
    if (OnChange) OnChange(this);
  }
};
