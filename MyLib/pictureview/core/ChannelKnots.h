#pragma once
// The four channel texts of the tone-curve and levels editors: RGB, red, green and blue, each
// alone and all four as one text.
#include <array>
#include <string>

#include "pictureview/core/ToneTables.h"

class TChannelKnots {
public:
    virtual ~TChannelKnots() = default;

    // The neutral text reads as empty.
    virtual std::string KnotText(TToneColor color) const = 0;
    virtual void SetKnotText(TToneColor color, const std::string& text) = 0;
    std::string KnotAll() const {
        return JoinKnotAll({KnotText(CTONE_RGB), KnotText(CTONE_RED), KnotText(CTONE_GREEN), KnotText(CTONE_BLUE)});
    }
    // The channel texts one by one.
    std::string KnotRGB() const { return KnotText(CTONE_RGB); }
    std::string KnotRed() const { return KnotText(CTONE_RED); }
    std::string KnotGreen() const { return KnotText(CTONE_GREEN); }
    std::string KnotBlue() const { return KnotText(CTONE_BLUE); }
    void SetKnotRGB(const std::string& t) { SetKnotText(CTONE_RGB, t); }
    void SetKnotRed(const std::string& t) { SetKnotText(CTONE_RED, t); }
    void SetKnotGreen(const std::string& t) { SetKnotText(CTONE_GREEN, t); }
    void SetKnotBlue(const std::string& t) { SetKnotText(CTONE_BLUE, t); }

protected:
    std::array<std::string, 4> FTexts;  // the channels not being edited
    std::string FKnotAllText;           // the whole text as last set
};
