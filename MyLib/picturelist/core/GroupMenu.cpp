/*
 * Turns the group texts of a document into unchecked menu items, each tagged with its position in
 * the list.
 */
#include "picturelist/core/GroupMenu.h"

#include "picturelist/core/PictSort.h"

std::vector<TMenuItemData> GroupMenuItems(const TPicLS& doc, int mode) {
    std::vector<TMenuItemData> items;
    const std::vector<std::string> texts = GroupMenuTexts(doc, mode);
    items.reserve(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) items.push_back(TMenuItemData{texts[i], static_cast<int>(i), false});
    return items;
}
