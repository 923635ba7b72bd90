#pragma once
// TAngoEdit: an edit box that shows its text masked and publishes it
// substituted (AngoText). The substitution is obfuscation, not protection.
// Characters outside the alphabet are refused as they are typed or pasted, so
// the text never holds one. TLogLS: a list box used as a log: lines are added
// formatted and the last is selected.
#include <string>

#include "base/core/Format.h"
#include "controls/core/AngoCipher.h"
#include "platform/vcl/StdCtrls.h"

class TAngoEdit : public TEdit {
public:
    explicit TAngoEdit(TComponent* owner);
    std::string AngoText();
    void SetAngoText(const std::string& value);
    // The character that stopped the last conversion; empty when none did.
    const std::string& StopChar() const { return FCipher.StopChar(); }

private:
    TAngoCipher FCipher;
    std::string FAngoText;
};

class TLogLS : public TListBox {
public:
    explicit TLogLS(TComponent* owner) : TListBox(owner) {}
    std::string Text() const;
    void SetText(const std::string& line);
    template <class... A>
    void AddLine(std::string_view format, const A&... args) {
        AppendLine(DFormat(format, args...));
    }
    void AppendLine(const std::string& line);
};
