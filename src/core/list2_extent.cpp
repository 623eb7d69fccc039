/*
 * Measures List2's lines afresh on each call, so the extent also shrinks when the widest line
 * goes.
 */
#include "core/list2_extent.h"

namespace quillo {

void UpdateList2Extent(App& app) {
    ListBox& list = app.ui.List2;
    int widest = 0;
    for (int i = 0; i < list.Count(); ++i) {
        int width = list.TextWidth(list.Item(i));
        if (width > widest) widest = width;
    }
    list.SetHorizontalExtent(widest + 2);
}

}  // namespace quillo
