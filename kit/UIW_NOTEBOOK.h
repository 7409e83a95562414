#pragma once

#include "kit/UIW_WINDOW.h"

/// A notebook: pages (UIW_WINDOWs) behind tabs; a page's UIW_TITLE gives its tab text. It fills its
/// window.
class UIW_NOTEBOOK : public UIW_WINDOW {
  public:
    /// The kit's Qt side of this class (kit sources only).
    const kit::WidgetAdapter& NativeAdapter() const override;
    UIW_NOTEBOOK();
    /// Adds a page behind the last tab; answers the notebook.
    UIW_NOTEBOOK* AddPage(UIW_WINDOW* page);
    /// Number of pages.
    int PageCount() const { return static_cast<int>(children_.size()); }
    /// The page at an index, null out of range.
    UIW_WINDOW* Page(int index) const;
    /// Index of the page shown.
    int CurrentPage() const { return currentPage_; }
    /// Shows the page at an index.
    void SetCurrentPage(int index);

  private:
    friend class kit::Internals;
    int currentPage_ = 0;
};
