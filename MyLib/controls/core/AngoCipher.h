#pragma once
// The substitution of the scrambled edit: each character of a plain alphabet of
// printable ASCII is replaced by the character at the same place of a scrambled
// alphabet, and back. This is obfuscation, not protection: anyone holding the
// program can undo it, so it must never be taken for encryption of a secret.
#include <string>
#include <string_view>

class TAngoCipher {
public:
    static std::string_view PlainAlphabet();
    static std::string_view ScrambledAlphabet();
    static bool IsPlainChar(char c) { return PlainAlphabet().find(c) != std::string_view::npos; }
    static bool IsScrambledChar(char c) { return ScrambledAlphabet().find(c) != std::string_view::npos; }
    // True when every character of the text is in the plain alphabet.
    static bool IsPlainText(std::string_view text);

    // Empty, with the stopping character kept, when a character is outside the
    // source alphabet.
    std::string ToScrambled(std::string_view plain);
    std::string ToPlain(std::string_view scrambled);
    // The character that stopped the last conversion; empty when none did.
    const std::string& StopChar() const { return FStop; }

private:
    std::string Convert(std::string_view text, std::string_view from, std::string_view to);
    std::string FStop;
};
