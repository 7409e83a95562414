#include "kit/UIW_NOTEBOOK.h"

#include "kit/KitNative.h"

#include <QTabWidget>

UIW_NOTEBOOK::UIW_NOTEBOOK() : UIW_WINDOW(0, 0, 0, 0) {}

UIW_NOTEBOOK* UIW_NOTEBOOK::AddPage(UIW_WINDOW* page) {
    Add(page);
    return this;
}

UIW_WINDOW* UIW_NOTEBOOK::Page(int index) const {
    if (index < 0 || index >= PageCount()) return nullptr;
    return dynamic_cast<UIW_WINDOW*>(children_[static_cast<std::size_t>(index)]);
}

void UIW_NOTEBOOK::SetCurrentPage(int index) {
    if (index < 0 || index >= PageCount()) return;
    currentPage_ = index;
    current_ = children_[static_cast<std::size_t>(index)];
    if (auto* tabs = qobject_cast<QTabWidget*>(kit::Internals::Widget(this)))
        tabs->setCurrentIndex(index);
}
