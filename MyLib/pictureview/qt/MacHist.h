/*
 * Declares a control that counts SourceScan into a histogram it owns when one of its counting
 * properties changes, and otherwise only paints the result.
 */
#pragma once
// TMacHist: a histogram of a picture stretched over the control.
#include <memory>

#include "pictureview/core/HistGram.h"
#include "platform/vcl/Controls.h"

class TMacHist : public TGraphicControl {
public:
    explicit TMacHist(TComponent* owner);

    THistGramType HistType() const { return FHistType; }
    void SetHistType(THistGramType t);
    bool Vertical() const { return FVertical; }
    void SetVertical(bool v);
    bool HistOn() const { return FHistOn; }
    void SetHistOn(bool on);
    TColor ColorBg() const { return FColorBg; }
    // Stored without counting or repainting; the new colour is used at the next Remake. The same
    // holds for SetColorWhite.
    void SetColorBg(TColor c) { FColorBg = c; }
    TColor ColorWhite() const { return FColorWhite; }
    void SetColorWhite(TColor c) { FColorWhite = c; }

    // The picture counted when a property changes; not owned.
    const TBmpScan* SourceScan = nullptr;
    // Null until a source has been counted; the control keeps ownership.
    const THistGram* Histogram() const { return FHist.get(); }

protected:
    void Paint() override;

private:
    void Remake();

    std::unique_ptr<THistGram> FHist;
    THistGramType FHistType = CHT_WHITE;
    bool FVertical = false;
    bool FHistOn = true;
    TColor FColorBg = clWhite;
    TColor FColorWhite = 0x808080;
};
