#include "kit/KitNative.h"
#include "kit/KitWidgets.h"

#include "kit/FontTable.h"
#include "kit/UIW_BUTTON.h"
#include "kit/UIW_COMBO_BOX.h"
#include "kit/UIW_GROUP.h"
#include "kit/UIW_ICON.h"
#include "kit/UIW_INTEGER.h"
#include "kit/UIW_NOTEBOOK.h"
#include "kit/UIW_POP_UP_MENU.h"
#include "kit/UIW_PROMPT.h"
#include "kit/UIW_PULL_DOWN_MENU.h"
#include "kit/UIW_REAL.h"
#include "kit/UIW_SCROLL_BAR.h"
#include "kit/UIW_STRING.h"
#include "kit/UIW_TABLE.h"
#include "kit/UIW_TEXT.h"
#include "kit/UIW_TOOL_BAR.h"
#include "kit/UIW_VT_LIST.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>

namespace kit {

namespace {

QString PlainLabel(const std::string& text) {
  QString out = ToQt(text);
  out.replace(QStringLiteral("&&"), QString(QChar(1)));
  out.remove(QLatin1Char('&'));
  out.remove(QLatin1Char('~'));
  out.replace(QChar(1), QLatin1Char('&'));
  return out;
}

void SyncWindowLevel(UIW_WINDOW* window, ObjectNative* n) {
  QString title = ToQt(window->Text());
  QPixmap icon;
  for (UI_WINDOW_OBJECT* child : window->Children()) {
    if (auto* i = dynamic_cast<UIW_ICON*>(child); i != nullptr && (i->icFlags & ICF_MINIMIZE_OBJECT) != 0) {
      icon = StoragePixmap(i->ImageName());
    }
  }
  QWidget* outer = n->subWindow ? static_cast<QWidget*>(n->subWindow.data()) : n->widget.data();
  if (outer == nullptr) return;
  outer->setWindowTitle(title);
  if (!icon.isNull()) outer->setWindowIcon(QIcon(icon));
}

}  // namespace

void Internals::Sync(UI_WINDOW_OBJECT* object) {
  if (syncSuppressed || object == nullptr || object->native_ == nullptr) return;
  ObjectNative* n = object->native_;
  bool enabled = (object->woFlags & WOF_NON_SELECTABLE) == 0;

  if (n->action) {
    QAction* action = n->action.data();
    action->setEnabled(enabled);
    if (auto* item = dynamic_cast<UIW_POP_UP_ITEM*>(object)) {
      if (!item->IsSeparator()) action->setText(LabelToQt(item->Text()));
      action->setCheckable((item->mniFlags & MNIF_CHECK_MARK) != 0);
      action->setChecked((item->woStatus & WOS_SELECTED) != 0);
    } else if (auto* pull = dynamic_cast<UIW_PULL_DOWN_ITEM*>(object)) {
      action->setText(LabelToQt(pull->Text()));
    }
    return;
  }
  QWidget* w = n->widget.data();
  if (w == nullptr) return;

  auto* window = dynamic_cast<UIW_WINDOW*>(object);
  if (window != nullptr && (n->topLevel || n->subWindow)) {
    SyncWindowLevel(window, n);
  } else {
    w->setEnabled(enabled);
  }
  ApplyLook(object, w);

  if ((object->woStatus & WOS_OWNERDRAW) != 0) {
    n->needsDraw = true;
    w->update();
  }
  if (auto* button = dynamic_cast<UIW_BUTTON*>(object)) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      QSignalBlocker block(b);
      b->setText(LabelToQt(button->Text()));
      QPixmap image = StoragePixmap(button->ImageName());
      b->setIcon(image.isNull() ? QIcon() : QIcon(image));
      if (!image.isNull()) b->setIconSize(image.size());
      if (b->isCheckable()) b->setChecked(button->IsSelected());
    } else {
      w->update();
    }
    return;
  }
  if (auto* prompt = dynamic_cast<UIW_PROMPT*>(object)) {
    auto* label = static_cast<QLabel*>(w);
    label->setText(PlainLabel(prompt->Text()));
    Qt::Alignment align = Qt::AlignVCenter;
    if ((prompt->woFlags & WOF_JUSTIFY_CENTER) != 0) align |= Qt::AlignHCenter;
    else if ((prompt->woFlags & WOF_JUSTIFY_RIGHT) != 0) align |= Qt::AlignRight;
    else align |= Qt::AlignLeft;
    label->setAlignment(align);
    return;
  }
  if (auto* icon = dynamic_cast<UIW_ICON*>(object)) {
    static_cast<QLabel*>(w)->setPixmap(StoragePixmap(icon->ImageName()));
    return;
  }
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    QSignalBlocker block(edit);
    QString text = ToQt(object->Text());
    if (edit->text() != text) edit->setText(text);
    edit->setReadOnly((object->woFlags & WOF_VIEW_ONLY) != 0);
    edit->setAlignment(dynamic_cast<UIW_STRING*>(object) != nullptr ? Qt::AlignLeft : Qt::AlignRight);
    return;
  }
  if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) {
    QSignalBlocker block(edit);
    QString text = ToQt(object->Text());
    if (edit->toPlainText() != text) edit->setPlainText(text);
    edit->setReadOnly((object->woFlags & WOF_VIEW_ONLY) != 0);
    return;
  }
  if (auto* bar = dynamic_cast<UIW_SCROLL_BAR*>(object)) {
    if (auto* scroll = qobject_cast<QScrollBar*>(w)) {
      QSignalBlocker block(scroll);
      const UI_SCROLL_INFORMATION& s = bar->scroll;
      scroll->setRange(s.minimum, std::max(s.minimum, s.maximum));
      scroll->setPageStep(std::max<int>(1, s.showing));
      scroll->setSingleStep(std::max<int>(1, s.delta));
      bool fromBottom = (bar->sbFlags & SBF_FROM_BOTTOM) != 0 && scroll->orientation() == Qt::Vertical;
      scroll->setValue(fromBottom ? s.maximum + s.minimum - s.current : s.current);
    }
    return;
  }
  if (auto* combo = dynamic_cast<UIW_COMBO_BOX*>(object)) {
    auto* box = static_cast<QComboBox*>(w);
    QSignalBlocker block(box);
    QStringList texts;
    for (UI_WINDOW_OBJECT* item : combo->List()->Items()) texts << PlainLabel(item->Text());
    QStringList shown;
    for (int i = 0; i < box->count(); ++i) shown << box->itemText(i);
    if (shown != texts) {
      box->clear();
      box->addItems(texts);
    }
    box->setCurrentIndex(combo->CurrentIndex());
    return;
  }
  if (auto* group = dynamic_cast<UIW_GROUP*>(object)) {
    static_cast<QGroupBox*>(w)->setTitle(PlainLabel(group->Text()));
    return;
  }
  if (dynamic_cast<UIW_VT_LIST*>(object) != nullptr) {
    if (auto* list = dynamic_cast<ListWidget*>(w)) {
      list->Restack();
      for (QWidget* item : list->column->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) item->update();
    }
    return;
  }
  if (auto* notebook = dynamic_cast<UIW_NOTEBOOK*>(object)) {
    auto* tabs = static_cast<QTabWidget*>(w);
    for (int i = 0; i < notebook->PageCount() && i < tabs->count(); ++i) {
      tabs->setTabText(i, PlainLabel(notebook->Page(i)->Text()));
    }
    return;
  }
  if (auto* bar = dynamic_cast<ToolBarWidget*>(w)) {
    bar->Restack();
    return;
  }
  if (auto* table = dynamic_cast<UIW_TABLE*>(object)) {
    TableChanged(table);
    return;
  }
}

}  // namespace kit
