/*
 * Keeps selections, row geometry and per-index settings consistent in the controls' plain fields.
 * Deleting an entry moves the stored selection with it, and the rows form one grid of fixed height
 * that starts at the top and never scrolls. Captions, enabled flags and bounds grow on demand.
 */
#include "testing/memory_controls.h"

namespace quillo {

void MemoryListBox::Delete(int index) {
    items.erase(items.begin() + index);
    if (item_index == index) {
        item_index = -1;
    } else if (item_index > index) {
        // With row 3 selected, deleting row 1 leaves 2, which is still the same entry.
        --item_index;
    }
}

Rect MemoryListBox::ItemRect(int index) const {
    return {0, index * kItemHeight, width, (index + 1) * kItemHeight};
}

int MemoryListBox::ItemAt(Point p) const {
    // Division rounds towards zero, so without the test on y a point at -5 would hit row 0.
    if (p.y < 0 || p.x < 0 || p.x >= width) return -1;
    int index = p.y / kItemHeight;
    return index < Count() ? index : -1;
}

void MemoryComboBox::Delete(int index) {
    items.erase(items.begin() + index);
    if (item_index == index) {
        item_index = -1;
    } else if (item_index > index) {
        --item_index;
    }
}

void MemoryComboBox::SetItemIndex(int index) {
    item_index = index < Count() ? index : -1;
    // Clearing the selection leaves the text as it was.
    if (item_index >= 0) text = items[static_cast<size_t>(item_index)];
}

void MemoryMainWindow::SetControlBounds(const std::string& name, const Rect& r) {
    for (auto& entry : bounds) {
        if (entry.first == name) {
            entry.second = r;
            return;
        }
    }
    bounds.emplace_back(name, r);
}

void MemoryPopupMenu::SetItemCaption(int index, const std::string& caption) {
    if (captions.size() <= static_cast<size_t>(index))
        captions.resize(static_cast<size_t>(index) + 1);
    captions[static_cast<size_t>(index)] = caption;
}

void MemoryPopupMenu::SetItemEnabled(int index, bool on) {
    if (enabled.size() <= static_cast<size_t>(index)) {
        // Items skipped by the growth start enabled, not false.
        enabled.resize(static_cast<size_t>(index) + 1, true);
    }
    enabled[static_cast<size_t>(index)] = on;
}

}  // namespace quillo
