#pragma once
// Network places: the network entries among the user's bookmarked places.
#include <string>
#include <string_view>
#include <vector>

struct TNetPlace {
    std::string Name;
    std::string Target;
};

// The lines "URI [name]" of a bookmarks file whose URI is a network address (not file:); a line
// without a usable URI is skipped. The name is the label, else the last part of the address.
std::vector<TNetPlace> ParseNetPlaces(std::string_view text);
// The places of $XDG_CONFIG_HOME/gtk-3.0/bookmarks; none when the file is missing.
std::vector<TNetPlace> ReadNetHood();
// 11 for a network target ("//x", "scheme://x" or shorter than two characters), 12 for a path
// from the root ("/x"), 9 otherwise.
int NetPlaceIcon(const std::string& target);
