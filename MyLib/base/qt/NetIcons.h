#pragma once
// The folder tree's pictures: the 16 x 16 icon strip and the 9 x 9 expand and collapse glyphs.
#include <QImage>
#include <QPixmap>
#include <vector>

enum TNetIcon {
    niDesktop = 0,
    niDocuments,
    niComputer,
    niPlaces,
    niEntireNetwork,
    niProvider,
    niDomain,
    niServer,
    niRemovable,
    niFixed,
    niCdRom,
    niNetDrive,
    niFolder,
    niFloppy,
    niIconCount
};

// The strip as carried: niIconCount icons left to right on white.
QImage NetIconStrip();
// Cuts a strip into size x size icons, left to right; white becomes transparent.
std::vector<QPixmap> CutIconStrip(const QImage& strip, int size);
QImage ExpandGlyph();
QImage CollapseGlyph();
