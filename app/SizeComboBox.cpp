/*
 * Looks up an item by exact, case-sensitive text; the first match wins, and -1 means none.
 */
#include "app/SizeComboBox.h"

int TSizeComboBox::IndexOfItem(const std::string& text) const {
    for (int i = 0; i < count(); ++i)
        if (ItemText(i) == text) return i;
    return -1;
}
