#pragma once
// What the folder tree asks of the skinned controls; the skinned-controls library supplies it.
#include <QWidget>

#include "base/core/Geometry.h"

class TDibBitmap;
class TMainRsc;

class ISkinServices {
public:
  virtual ~ISkinServices() = default;
  // Hands parent's background to its skinned children, each with its own offset in it.
  virtual void ShareBackgroundWithChildren(QWidget* parent, const TDibBitmap* cell, TPoint offset) = 0;
  // The same for the icon and icon check box children only.
  virtual void ShareBackgroundWithIcons(QWidget* parent, const TDibBitmap* cell, TPoint offset) = 0;
  virtual void ApplySkinToChildren(QWidget* container, const TMainRsc* skins) = 0;
  virtual void RefreshSkinnedControls(QWidget* parent) = 0;
};
