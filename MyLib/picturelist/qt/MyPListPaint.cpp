// Painting of the thumbnail list: the background, group header bands and cells go into the paint
// bitmap; the screen only gets copies of it.
#include <algorithm>
#include <cstring>
#include <thread>

#include "base/core/Cores.h"
#include "base/core/OrderedPool.h"
#include "controls/core/ShadowPainters.h"
#include "imaging/core/BmpScan.h"
#include "imaging/core/ParallelRows.h"
#include "imaging/core/Resample.h"
#include "imaging/qt/CanvasPaint.h"
#include "imaging/qt/ScanCanvas.h"
#include "pictinfo/core/ExifTexts.h"
#include "picturelist/core/Placeholders.h"
#include "picturelist/core/PictSort.h"
#include "picturelist/core/ThumbCellPainter.h"
#include "picturelist/qt/MyPList.h"
#include "platform/vcl/DibImage.h"

namespace {
constexpr uint32_t kHeaderText = 0x000000, kHeaderShadow = 0xD3D3D3;
constexpr TColor kBandColour = 0xFF0000;  // blue

void CopyRows(const TDibBitmap& from, TDibBitmap& to, const TRect& r) {
    const int left = std::max(0, r.Left), right = std::min(r.Right, to.Width());
    const int top = std::max(0, r.Top), bottom = std::min(r.Bottom, to.Height());
    if (left >= right) return;
    for (int y = top; y < bottom; ++y)
        std::memcpy(to.ScanLine(y) + left * 3, from.ScanLine(y) + left * 3, size_t(right - left) * 3);
}

TRect Moved(const TRect& r, int dx, int dy) { return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy}; }
}  // namespace

TRect TMyPList::ClientCellRect(const TRect& gridRect) const {
    return Moved(gridRect, FGrid.GridRect.Left, FGrid.GridRect.Top);
}

void TMyPList::PaintBackground() {
    if (!FPaintBmp) return;
    {
        QImage image = TDibImage::Writable(*FPaintBmp);
        TCanvas canvas(&image);
        FillRectColor(canvas, TRect{0, 0, FPaintBmp->Width(), FPaintBmp->Height()},
                      BgColorEnable ? BgColor : TColor(0xFFFFFF));
    }
    if (FrameShadowEnabled && TShadowToolkit::Frame()) {
        TBmpScan scan;
        AttachScanBitmap(scan, FPaintBmp.get());
        TShadowToolkit::Frame()->Draw(&scan, FGrid.GridRect, 0, BgColorEnable ? BgColor : TColor(0xFFFFFF));
    }
    CopyRows(*FPaintBmp, *FBackBmp, TRect{0, 0, FPaintBmp->Width(), FPaintBmp->Height()});
}

void TMyPList::NoteEmptiness() {
    if (FPaintedEmpty == !HasEntries()) return;
    FPaintedEmpty = !HasEntries();
    if (OnEmptinessChanged) OnEmptinessChanged(this);
}

void TMyPList::PaintFrom(int topLine) {
    NoteEmptiness();
    if (!FPaintBmp) return;
    CopyRows(*FBackBmp, *FPaintBmp, FGrid.GridRect);
    if (!HasEntries() || FData->Doc.Groups.empty()) {
        FData->WatchHeader();
        Invalidate();
        return;
    }
    FGrid.LayoutFrom(topLine);
    auto& picts = FData->Doc.Table.Picts;
    auto& cells = FGrid.Cells;

    // The visible cells whose bitmaps are not in the ring are made in the ordered pool, off this
    // thread; the rows are painted here in order as their thumbnails come in.
    std::vector<TThumbJob> jobs;
    std::vector<int> jobOf(cells.size(), -1);
    bool allStored = true;
    for (size_t i = 0; i < cells.size(); ++i) {
        const TPictInfo* p = PictAt(picts, cells[i].Index);
        if (!p) continue;
        allStored = allStored && (p->HasThumb() || p->Exif.Kind == pkJpegExif);
        if (FThumbs->Ring.BitmapOf(*p) || p->LoadFailed) continue;
        jobOf[i] = int(jobs.size());
        jobs.push_back(FThumbs->PlanJob(*p, cells[i].Index));
    }
    const bool atOnce = DrawAtOnce && allStored;
    std::unique_ptr<TOrderedPool> pool;
    if (jobs.size() > 1) {
        Placeholders();  // loaded before the workers read it
        pool = std::make_unique<TOrderedPool>(
            jobs.size(),
            [&jobs](size_t j) {
                thread_local ExifInfo exif = NewExifInfo();
                TSerialRows serial;  // one picture per thread
                RunThumbJob(jobs[j], exif);
            },
            2 * UsableCores());  // some wait for their files
    }

    for (size_t i = 0; i < FGrid.Headers.size(); ++i)
        if (FGrid.Headers[i].Group >= 0) PaintGroupHeader(FGrid.Headers[i], i == 0);
    {
        QImage image = TDibImage::Writable(*FPaintBmp);
        TCanvas canvas(&image);
        canvas.SetClipRect(FGrid.GridRect);
        for (const TGridHeader& h : FGrid.Headers) {
            if (h.Group < 0 || &h == &FGrid.Headers.front() || FGrid.SingleColumn || HideHeader) continue;
            const TRect band = ClientCellRect(h.Band);
            DrawEtchedHLine(canvas, TRect{band.Left + 10, band.Top + 2, band.Right - 10, band.Top + 4});
        }
    }

    // Rows with thumbnails still to come go to the screen cell by cell and once more when done;
    // the others are shown together at the end.
    const bool onScreen = Widget() && Widget()->isVisible();
    const bool horizontal = FGrid.Horizontal && !FGrid.SingleColumn;
    const TRect& grid = FGrid.GridRect;
    int shownTo = horizontal ? grid.Left : grid.Top;
    for (size_t i = 0; i < cells.size();) {
        size_t end = i;
        bool progressive = false;
        while (end < cells.size() && cells[end].Line == cells[i].Line) progressive |= jobOf[end++] >= 0;
        progressive = progressive && onScreen && !atOnce;
        TRect line{};
        for (size_t k = i; k < end; ++k) {
            TGridCell& cell = cells[k];
            const TRect r = ClientCellRect(cell.Cell);
            line = line.Width() > 0 ? TRect{std::min(line.Left, r.Left), std::min(line.Top, r.Top),
                                            std::max(line.Right, r.Right), std::max(line.Bottom, r.Bottom)}
                                    : r;
            TPictInfo* p = PictAt(picts, cell.Index);
            if (!p) continue;
            if (jobOf[k] >= 0 && pool) {
                TThumbJob& job = jobs[size_t(jobOf[k])];
                if (pool->Wait(size_t(jobOf[k]))) {
                    FThumbs->ApplyJob(*p, job);
                    if (FThumbs->Modified) FData->Changed = true;
                    FThumbs->Ring.Take(job.Index, *p).Bitmap = std::move(job.Bitmap);
                }
            }
            PaintCell(cell);
            PaintCellFrames(cell);
            if (FGrid.SingleColumn) {
                QImage image = TDibImage::Writable(*FPaintBmp);
                TCanvas canvas(&image);
                canvas.SetClipRect(grid);
                DrawEtchedHLine(canvas, TRect{r.Left + 10, r.Bottom - 2, grid.Right - 10, r.Bottom});
            }
            if (progressive) Repaint(r);
        }
        if (horizontal && cells[i].Line != FGrid.TopLine) PaintGroupSeparator(cells[i]);
        if (progressive) {
            // the line with its header band, clipped to the grid
            TRect shown = horizontal ? TRect{shownTo, grid.Top, line.Right, grid.Bottom}
                                     : TRect{grid.Left, shownTo, grid.Right, line.Bottom};
            shown = TRect{std::max(shown.Left, grid.Left), std::max(shown.Top, grid.Top),
                          std::min(shown.Right, grid.Right), std::min(shown.Bottom, grid.Bottom)};
            if (shown.Width() > 0 && shown.Height() > 0) Repaint(shown);
        }
        shownTo = horizontal ? line.Right : line.Bottom;
        i = end;
    }
    pool.reset();
    FData->WatchHeader();
    Invalidate();
}

void TMyPList::PaintGroupSeparator(const TGridCell& first) {
    // columns of a new group are set off by an etched line, not by a header band
    const int g = FGrid.GroupOfLine(first.Line);
    const auto& groups = FData->Doc.Groups;
    if (g < 0 || g >= int(groups.size()) || groups[size_t(g)].TopRow != first.Line) return;
    const TRect& grid = FGrid.GridRect;
    const int x = grid.Left + first.Cell.Left + 1;
    if (x <= grid.Left + 8 || x >= grid.Right - 8) return;
    QImage image = TDibImage::Writable(*FPaintBmp);
    TCanvas canvas(&image);
    canvas.SetClipRect(grid);
    DrawEtchedVLine(canvas, TRect{x, grid.Top + 10, x + 2, grid.Bottom - 10});
}

void TMyPList::PaintGroupHeader(const TGridHeader& header, bool) {
    if (HideHeader || !FHeaderFont) return;
    const auto& groups = FData->Doc.Groups;
    if (header.Group >= int(groups.size())) return;
    const TSortPict& g = groups[size_t(header.Group)];
    const TPictInfo* first = PictAt(FData->Doc.Table.Picts, g.First);
    const bool folded = first && first->Exif.Kind == 254 && g.Count == 1;
    const std::string caption = GroupHeaderText(header.Group);
    const TRect band = ClientCellRect(header.Band);
    const int textW = FHeaderFont->TextWidth(caption), textH = FHeaderFont->LineHeight();
    const int badgeW = textW + 10, badgeH = textH + 3;
    const int left = band.Left + 10 - 5;
    const int top = band.Top + (band.Height() - badgeH) / 2;
    TRscBmp& pics = Placeholders();
    TDibBitmap* skin = (ActiveLook && !folded ? pics.Gold : pics.Silver).Bitmap;
    const TRect badge{left, top, std::min(left + badgeW, FGrid.GridRect.Right), top + badgeH};
    if (skin && badge.Width() > 0)
        StretchBitmapRectNearest(skin, FPaintBmp.get(), TRect{0, 0, skin->Width(), skin->Height()}, badge);
    const TRect text{band.Left + 10, band.Top, badge.Right, band.Bottom};
    FHeaderFont->DrawShadowInRect(*FPaintBmp, text, caption, kHeaderText, kHeaderShadow, THorzTextAlign::Left);
}

void TMyPList::PaintCell(const TGridCell& constCell) {
    auto& cell = const_cast<TGridCell&>(constCell);
    TPictInfo* p = PictAt(FData->Doc.Table.Picts, cell.Index);
    if (!p) return;
    if (WallRetain) CopyRows(*FBackBmp, *FPaintBmp, ClientCellRect(cell.Cell));
    const TRect box = ClientCellRect(FGrid.PictBox(cell));
    TDibBitmap* bitmap = FThumbs->EnsureThumbBitmap(*p, cell.Index);
    if (FThumbs->Modified) FData->Changed = true;
    const bool master = MasterOpened();
    const TRect target =
        PaintCellPicture(*FPaintBmp, box, bitmap, *p, SmootheEnlarge, master ? EntryKindBadge(*p) : nullptr);
    if (FGrid.SingleColumn && FCaptionFont) {
        ReadInfoOnce(*p);
        PaintInfoColumn(*p, cell.Index, ClientCellRect(cell.Cell), box);
    } else if (FCaptionType != 0 && FCaptionFont) {
        TCaptionParams c;
        c.Type = FCaptionType;
        c.PictWidth = box.Width();
        c.PictHeight = box.Height();
        c.FileNameFontHeight = FCaptionHeight;
        c.MasterOpened = master;
        c.HideExtension = HideExtensions;
        if (master) {
            c.EntryTitle = p->Exif.Model.empty() ? p->FileName.substr(0, p->FileName.rfind('.')) : p->Exif.Model;
            c.BackupEntry = (p->EditWidth & 0x80) != 0;
        }
        const std::string text = MakeCaptionText(*p, cell.Index, c);
        PaintCaptionText(*FPaintBmp, CaptionRect(ClientCellRect(cell.Cell), FGrid.InsetBottom), text, *FCaptionFont,
                         FCaptionColor);
    }
    if (TMacRectShadow* shadow = TShadowToolkit::Rect11()) {
        TBmpScan scan;
        AttachScanBitmap(scan, FPaintBmp.get());
        shadow->SetTarget(&scan);
        shadow->DrawClipped(target, FGrid.GridRect, 0);
    }
    if ((p->Rating & 0x80) && Placeholders().Mark.Bitmap)
        PaintMarkGlyph(*FPaintBmp, target, *Placeholders().Mark.Bitmap);
    cell.Pict = Moved(target, -FGrid.GridRect.Left, -FGrid.GridRect.Top);
}

void TMyPList::PaintInfoColumn(const TPictInfo& p, int index, const TRect& cell, const TRect& box) {
    const TRect area{box.Right + 20, cell.Top, FGrid.GridRect.Right - 5, cell.Bottom};
    const int lineWidth = std::max(1, FGrid.LineWidth);
    if (area.Width() < lineWidth / 5) return;
    std::vector<std::string> lines = PictInfoLines(p);
    if (lines.empty()) lines.push_back(p.FileName);
    auto join = [&](size_t a) {
        if (a + 1 >= lines.size()) return;
        lines[a] += "  " + lines[a + 1];
        lines.erase(lines.begin() + long(a) + 1);
    };
    if (lines.size() < 4) {
        if (area.Width() > 2 * lineWidth) join(1);
    } else {
        if (area.Width() > 3 * lineWidth) join(2);
        if (area.Width() > 2 * lineWidth) join(1);
    }
    lines[0] = std::to_string(index + 1) + "  :  " + lines[0];
    const int lineHeight = FCaptionTextHeight + 4;
    const int fit = std::max(1, std::min(int(lines.size()), area.Height() / lineHeight));
    int y = area.Top + (area.Height() - fit * lineHeight) / 2;
    for (int i = 0; i < fit; ++i, y += lineHeight)
        FCaptionFont->DrawInRect(*FPaintBmp, TRect{area.Left, y, area.Right, y + lineHeight}, lines[size_t(i)],
                                 FCaptionColor, THorzTextAlign::Left);
}

void TMyPList::PaintCellFrames(const TGridCell& cell) {
    const TPictInfo* p = PictAt(FData->Doc.Table.Picts, cell.Index);
    if (!p) return;
    QImage image = TDibImage::Writable(*FPaintBmp);
    TCanvas canvas(&image);
    canvas.SetClipRect(FGrid.GridRect);
    const TRect r = ClientCellRect(cell.Pict);
    if (cell.Index == FCurrent) {
        const int grow = p->Selected ? 2 : 0;
        DrawFocusFrame(TRect{r.Left - grow, r.Top - grow, r.Right + grow, r.Bottom + grow}, canvas);
    }
    if (p->Selected) DrawSelectedFrame(r, canvas);
}

const TGridCell* TMyPList::VisibleCell(int index) const {
    for (const TGridCell& c : FGrid.Cells)
        if (c.Index == index) return &c;
    return nullptr;
}

void TMyPList::RepaintIndex(int index) {
    NoteEmptiness();
    const TGridCell* cell = VisibleCell(index);
    if (!cell || !FPaintBmp) return;
    const TRect r = ClientCellRect(cell->Cell);
    CopyRows(*FBackBmp, *FPaintBmp, r);
    PaintCell(*cell);
    PaintCellFrames(*cell);
    Invalidate(r);
}

void TMyPList::Paint() {
    TCanvas& canvas = Canvas();
    if (!FPaintBmp) {
        FillRectColor(canvas, ClientRect(), BgColorEnable ? BgColor : TColor(0xFFFFFF));
        return;
    }
    TDibImage view(*FPaintBmp);
    const TRect client = ClientRect();
    canvas.DrawImage(client, view.Image(), client);
    if (FBandActive) {
        const TRect b = FBand.Rect;
        const int dy = FGrid.Horizontal ? 0 : FGrid.ScrollOffset, dx = FGrid.Horizontal ? FGrid.ScrollOffset : 0;
        const TRect r{b.Left - dx, b.Top - dy, b.Right - dx, b.Bottom - dy};
        TBmpScan scan;
        AttachScanBitmap(scan, FPaintBmp.get());
        DrawScanRectTinted(scan, canvas, r, 0, 0, kBandColour, 180);
    }
}
