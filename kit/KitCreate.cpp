#include "kit/KitNative.h"
#include "kit/KitWidgets.h"
#include "kit/NumberText.h"

#include "kit/FontTable.h"
#include "kit/ImageStorage.h"
#include "kit/UIW_BORDER.h"
#include "kit/UIW_BUTTON.h"
#include "kit/UIW_COMBO_BOX.h"
#include "kit/UIW_GROUP.h"
#include "kit/UIW_ICON.h"
#include "kit/UIW_INTEGER.h"
#include "kit/UIW_MAXIMIZE_BUTTON.h"
#include "kit/UIW_MINIMIZE_BUTTON.h"
#include "kit/UIW_NOTEBOOK.h"
#include "kit/UIW_POP_UP_MENU.h"
#include "kit/UIW_PROMPT.h"
#include "kit/UIW_PULL_DOWN_MENU.h"
#include "kit/UIW_REAL.h"
#include "kit/UIW_SCROLL_BAR.h"
#include "kit/UIW_STRING.h"
#include "kit/UIW_SYSTEM_BUTTON.h"
#include "kit/UIW_TABLE.h"
#include "kit/UIW_TABLE_HEADER.h"
#include "kit/UIW_TABLE_RECORD.h"
#include "kit/UIW_TEXT.h"
#include "kit/UIW_TITLE.h"
#include "kit/UIW_TOOL_BAR.h"
#include "kit/UIW_VT_LIST.h"
#include "kit/UI_DISPLAY.h"
#include "kit/UI_GEOMETRY_MANAGER.h"
#include "kit/UI_WINDOW_MANAGER.h"
#include "platform/DeviceContextQt.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>

#include <algorithm>

namespace kit {

namespace {

constexpr int kItemHeight = 16;
constexpr int kToolBarSpacing = 4;

bool IsListItem(const UI_WINDOW_OBJECT* object) {
  return dynamic_cast<const UIW_VT_LIST*>(object->Parent()) != nullptr;
}

bool InComboBox(const UI_WINDOW_OBJECT* object) {
  for (const UI_WINDOW_OBJECT* o = object->Parent(); o != nullptr; o = o->Parent()) {
    if (dynamic_cast<const UIW_COMBO_BOX*>(o) != nullptr) return true;
  }
  return false;
}

bool InHeader(const UI_WINDOW_OBJECT* object) {
  for (const UI_WINDOW_OBJECT* o = object->Parent(); o != nullptr; o = o->Parent()) {
    if (dynamic_cast<const UIW_TABLE_HEADER*>(o) != nullptr) return true;
  }
  return false;
}

bool IsDressing(const UI_WINDOW_OBJECT* object) {
  return dynamic_cast<const UIW_BORDER*>(object) != nullptr || dynamic_cast<const UIW_TITLE*>(object) != nullptr ||
         dynamic_cast<const UIW_SYSTEM_BUTTON*>(object) != nullptr ||
         dynamic_cast<const UIW_MINIMIZE_BUTTON*>(object) != nullptr ||
         dynamic_cast<const UIW_MAXIMIZE_BUTTON*>(object) != nullptr ||
         dynamic_cast<const UI_GEOMETRY_MANAGER*>(object) != nullptr;
}

template <typename T>
bool HasChild(const UIW_WINDOW* window) {
  for (UI_WINDOW_OBJECT* child : window->Children()) {
    if (dynamic_cast<T*>(child) != nullptr) return true;
  }
  return false;
}

Qt::WindowFlags WindowFlagsOf(const UIW_WINDOW* window, bool mdiChild) {
  bool title = HasChild<UIW_TITLE>(window);
  bool border = HasChild<UIW_BORDER>(window);
  Qt::WindowFlags flags = mdiChild ? Qt::SubWindow : Qt::Window;
  if (!title && !border) return flags | Qt::FramelessWindowHint;
  flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (HasChild<UIW_SYSTEM_BUTTON>(window)) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (HasChild<UIW_MINIMIZE_BUTTON>(window)) flags |= Qt::WindowMinimizeButtonHint;
  if (HasChild<UIW_MAXIMIZE_BUTTON>(window)) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

void BuildChildren(UIW_WINDOW* window) {
  for (UI_WINDOW_OBJECT* child : window->Children()) Internals::CreateChild(child);
}

// Releases the widgets of an object and its descendants; the outermost widget goes later, since a
// signal of one of them may still be running.
void Release(UI_WINDOW_OBJECT* object, std::vector<QObject*>& outermost, bool isRoot) {
  if (auto* window = dynamic_cast<UIW_WINDOW*>(object)) {
    for (UI_WINDOW_OBJECT* child : window->Children()) Release(child, outermost, false);
  }
  ObjectNative* n = Internals::Native(object);
  if (n == nullptr) return;
  for (QObject* q : std::initializer_list<QObject*>{n->widget.data(), n->client.data(), n->action.data(),
                                                     n->menu.data(), n->subWindow.data(), n->menuBar.data(),
                                                     n->toolArea.data(), n->mdiArea.data()}) {
    if (q == nullptr) continue;
    q->setProperty("kitObject", QVariant());
    QObject::disconnect(q, nullptr, nullptr, nullptr);
    if (auto* w = dynamic_cast<ClientWidget*>(q)) w->owner = nullptr;
    if (auto* w = dynamic_cast<FrameWidget*>(q)) w->owner = nullptr;
    if (auto* w = dynamic_cast<GroupWidget*>(q)) w->owner = nullptr;
    if (auto* w = dynamic_cast<ItemWidget*>(q)) w->owner = nullptr;
    if (auto* w = dynamic_cast<ListWidget*>(q)) w->owner = nullptr;
    if (auto* w = dynamic_cast<ToolBarWidget*>(q)) w->owner = nullptr;
    if (auto* w = qobject_cast<QWidget*>(q)) OrphanTableWidget(w);
  }
  if (isRoot) {
    if (n->subWindow) outermost.push_back(n->subWindow.data());
    else if (n->action && !n->menu) outermost.push_back(n->action.data());
    else if (n->menu && n->action) outermost.push_back(n->action.data());
    else if (n->widget) outermost.push_back(n->widget.data());
    else if (n->menuBar) outermost.push_back(n->menuBar.data());
    else if (n->toolArea) outermost.push_back(n->toolArea.data());
    if (n->menu) outermost.push_back(n->menu.data());
  } else if (n->menu && !n->menu->parent()) {
    outermost.push_back(n->menu.data());
  }
  Internals::SetNative(object, nullptr);
  delete n;
}

}  // namespace

QPixmap StoragePixmap(const std::string& name) {
  if (name.empty() || gDefaultStorage == nullptr) return QPixmap();
  const UI_IMAGE* image = gDefaultStorage->Find(name);
  if (image == nullptr || image->IsEmpty()) return QPixmap();
  QImage q(reinterpret_cast<const uchar*>(image->pixels.data()), image->width, image->height, image->width * 4,
           QImage::Format_ARGB32);
  return QPixmap::fromImage(q.copy());
}

// ---- the event filter: focus, double clicks, raw mouse messages of scroll bars, table keys

class KitFilter : public QObject {
 public:
  static KitFilter* Instance() {
    static KitFilter* filter = new KitFilter(QApplication::instance());
    return filter;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    UI_WINDOW_OBJECT* object = Internals::ObjectOf(watched);
    if (object == nullptr) return false;
    bool windowLevel = dynamic_cast<FrameWidget*>(watched) != nullptr || qobject_cast<QMdiSubWindow*>(watched) != nullptr;
    if (windowLevel && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) return false;
    switch (event->type()) {
      case QEvent::FocusIn: {
        auto* focus = static_cast<QFocusEvent*>(event);
        if (focus->reason() == Qt::ActiveWindowFocusReason || focus->reason() == Qt::PopupFocusReason) return false;
        if (UIW_WINDOW* parent = object->Parent()) {
          if (dynamic_cast<UIW_VT_LIST*>(parent) == nullptr) {
            UI_WINDOW_OBJECT* old = parent->Current();
            (void)old;
            Internals::MakeCurrent(object, false);
          }
        }
        object->woStatus |= WOS_CURRENT;
        Internals::Dispatch(object, UI_EVENT(ZEV_CURRENT));
        return false;
      }
      case QEvent::FocusOut: {
        auto* focus = static_cast<QFocusEvent*>(event);
        if (focus->reason() == Qt::ActiveWindowFocusReason || focus->reason() == Qt::PopupFocusReason) return false;
        CommitField(object);
        object->woStatus &= ~WOS_CURRENT;
        Internals::Dispatch(object, UI_EVENT(ZEV_NOT_CURRENT));
        return false;
      }
      case QEvent::MouseButtonDblClick: {
        auto* button = dynamic_cast<UIW_BUTTON*>(object);
        if (button != nullptr && (button->btFlags & BTF_DOUBLE_CLICK) != 0) {
          Internals::Dispatch(object, UI_EVENT(ZEV_DOUBLE_CLICK));
          return true;
        }
        return false;
      }
      case QEvent::MouseButtonPress: {
        auto* bar = dynamic_cast<UIW_SCROLL_BAR*>(object);
        if (bar == nullptr) return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        QPoint p = mouse->position().toPoint();
        std::intptr_t position = (static_cast<std::intptr_t>(p.y() & 0xFFFF) << 16) | (p.x() & 0xFFFF);
        Internals::swallowPress = false;
        Internals::Dispatch(bar, UI_EVENT::Raw(WM_NCHITTEST, 0, position));
        int message = mouse->button() == Qt::RightButton ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
        Internals::Dispatch(bar, UI_EVENT::Raw(message, 0, position));
        bool swallow = Internals::swallowPress;
        Internals::swallowPress = false;
        return swallow;
      }
      case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (dynamic_cast<UIW_SCROLL_BAR*>(object) != nullptr) {
          Internals::Dispatch(object, UI_EVENT::Raw(WM_KEYDOWN, static_cast<std::uintptr_t>(key->nativeVirtualKey())));
          return false;
        }
        UIW_WINDOW* record = object->Parent();
        auto* table = record != nullptr ? dynamic_cast<UIW_TABLE*>(record->Parent()) : nullptr;
        if (table == nullptr || dynamic_cast<UIW_TABLE_RECORD*>(record) == nullptr) return false;
        int current = table->CurrentRecord();
        int target = current;
        switch (key->key()) {
          case Qt::Key_Up: target = current - table->Columns(); break;
          case Qt::Key_Down: target = current + table->Columns(); break;
          case Qt::Key_Tab: target = current + 1; break;
          case Qt::Key_Backtab: target = current - 1; break;
          case Qt::Key_PageUp: Internals::Dispatch(table, UI_EVENT(ZEV_PAGE_UP)); return true;
          case Qt::Key_PageDown: Internals::Dispatch(table, UI_EVENT(ZEV_PAGE_DOWN)); return true;
          default: return false;
        }
        CommitField(object);
        if (target >= 0 && target < table->RecordCount()) table->SetCurrentRecord(target);
        return true;
      }
      default:
        return false;
    }
  }

 private:
  explicit KitFilter(QObject* parent) : QObject(parent) {}
};

void Attach(UI_WINDOW_OBJECT* object, QWidget* widget) {
  if (widget == nullptr) return;
  widget->setProperty("kitObject", QVariant::fromValue(reinterpret_cast<quintptr>(object)));
  widget->installEventFilter(KitFilter::Instance());
}

void CommitField(UI_WINDOW_OBJECT* object) {
  QWidget* w = Internals::Widget(object);
  auto* edit = qobject_cast<QLineEdit*>(w);
  if (edit == nullptr) return;
  std::string typed = FromQt(edit->text());
  if (auto* real = dynamic_cast<UIW_REAL*>(object)) {
    // Only typed text is taken: taking the shown text back would round the stored value to its format.
    if (!Internals::IsRealEdited(real)) return;
    double v = 0.0;
    bool accepted = ParseNumber(typed, &v) && real->InRange(v);
    real->SetText(typed);
    if (!accepted) QApplication::beep();
  } else if (auto* integer = dynamic_cast<UIW_INTEGER*>(object)) {
    if (integer->Text() == typed) return;
    integer->SetText(typed);
    if (integer->Text() != typed) QApplication::beep();
  } else if (auto* field = dynamic_cast<UIW_STRING*>(object)) {
    if (field->Text() != typed) field->SetText(typed);
  }
}

// ---- widget classes

ClientWidget::ClientWidget(UI_WINDOW_OBJECT* o, QWidget* parent) : QWidget(parent), owner(o) {}

void ClientWidget::paintEvent(QPaintEvent*) {
  if (owner == nullptr || (owner->woStatus & WOS_OWNERDRAW) == 0) return;
  ObjectNative* n = Internals::Native(owner);
  if (n == nullptr) return;
  if (n->needsDraw || !n->backing || n->backing->size() != size()) Internals::DrawOwner(owner);
  QPainter painter(this);
  if (n->backing) painter.drawImage(0, 0, *n->backing);
}

void ClientWidget::resizeEvent(QResizeEvent* event) {
  if (owner == nullptr) return;
  if (ObjectNative* n = Internals::Native(owner)) n->needsDraw = true;
  if (auto* window = dynamic_cast<UIW_WINDOW*>(owner)) Internals::Layout(window);
  if (event->oldSize().isValid() && event->oldSize() != event->size()) {
    Internals::Dispatch(owner, UI_EVENT(ZEV_RESIZE));
  }
}

namespace {
std::intptr_t MousePosition(const QMouseEvent* event) {
  QPoint p = event->position().toPoint();
  return (static_cast<std::intptr_t>(p.y() & 0xFFFF) << 16) | (p.x() & 0xFFFF);
}
}  // namespace

void ClientWidget::mousePressEvent(QMouseEvent* event) {
  if (owner == nullptr) return;
  int message = event->button() == Qt::RightButton ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
  Internals::Dispatch(owner, UI_EVENT::Raw(message, 0, MousePosition(event)));
}

void ClientWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (owner == nullptr || event->button() != Qt::LeftButton) return;
  Internals::Dispatch(owner, UI_EVENT::Raw(WM_LBUTTONUP, 0, MousePosition(event)));
}

void ClientWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (owner == nullptr) return;
  Internals::Dispatch(owner, UI_EVENT::Raw(WM_LBUTTONDBLCLK, 0, MousePosition(event)));
}

FrameWidget::FrameWidget(UIW_WINDOW* o, QWidget* parent) : QWidget(parent), owner(o), layout(new QVBoxLayout(this)) {
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
}

void FrameWidget::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (owner != nullptr && Internals::Native(owner) != nullptr) Internals::UserClose(owner);
}

void FrameWidget::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange && owner != nullptr) {
    QWidget* outer = window();
    if (ObjectNative* n = Internals::Native(owner); n != nullptr && n->subWindow) outer = n->subWindow;
    owner->woStatus &= ~(WOS_MINIMIZED | WOS_MAXIMIZED);
    if (outer->isMinimized()) owner->woStatus |= WOS_MINIMIZED;
    if (outer->isMaximized()) owner->woStatus |= WOS_MAXIMIZED;
  }
  QWidget::changeEvent(event);
}

bool FrameWidget::event(QEvent* event) { return QWidget::event(event); }

// A press of the mouse in a top-level window behind the front one brings it to the front, and one in
// an MDI child makes it the frame's current child. The
// platform's own activation notices are not followed: they echo the kit's own requests late and
// would toss the front window back and forth.
class PressFilter : public QObject {
 public:
  static void Install() {
    static PressFilter* filter = nullptr;
    if (filter == nullptr && QApplication::instance() != nullptr) {
      filter = new PressFilter(QApplication::instance());
      QApplication::instance()->installEventFilter(filter);
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType()) return false;
    QWidget* top = static_cast<QWidget*>(watched)->window();
    if (auto* frame = dynamic_cast<FrameWidget*>(top); frame != nullptr && frame->owner != nullptr) {
      Internals::Activated(frame->owner);
    }
    for (QWidget* w = static_cast<QWidget*>(watched); w != nullptr; w = w->parentWidget()) {
      if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
        if (UI_WINDOW_OBJECT* child = Internals::ObjectOf(sub)) Internals::Activated(child);
        break;
      }
    }
    return false;
  }

 private:
  explicit PressFilter(QObject* parent) : QObject(parent) {}
};

GroupWidget::GroupWidget(UIW_WINDOW* o, QWidget* parent) : QGroupBox(parent), owner(o) {}

void GroupWidget::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  if (owner != nullptr) Internals::Layout(owner);
}

ItemWidget::ItemWidget(UI_WINDOW_OBJECT* o, QWidget* parent) : QWidget(parent), owner(o) {
  setFocusPolicy(Qt::ClickFocus);
}

void ItemWidget::paintEvent(QPaintEvent*) {
  if (owner == nullptr) return;
  QPainter painter(this);
  bool current = owner->IsCurrent();
  const UI_PALETTE* palette = owner->Palette();
  QColor fg = palette != nullptr ? KitColour(palette->foreground) : QColor(Qt::black);
  QColor bg = palette != nullptr ? KitColour(palette->background) : QColor(Qt::white);
  if (current) {
    fg = KitColour(gSelectedPalette.foreground);
    bg = KitColour(gSelectedPalette.background);
  }
  if ((owner->woFlags & WOF_NON_SELECTABLE) != 0 && palette == nullptr) fg = KitColour(CLR_LIGHTGRAY);
  painter.fillRect(rect(), bg);
  int x = 3;
  auto* button = dynamic_cast<UIW_BUTTON*>(owner);
  bool checkable = button != nullptr && (button->btFlags & (BTF_CHECK_BOX | BTF_TWO_STATE | BTF_RADIO_BUTTON)) != 0;
  if (checkable) {
    QRect box(x, (height() - 10) / 2, 10, 10);
    painter.setPen(fg);
    painter.setBrush(Qt::NoBrush);
    if ((button->btFlags & BTF_RADIO_BUTTON) != 0) painter.drawEllipse(box);
    else painter.drawRect(box);
    if (button->IsSelected()) painter.fillRect(box.adjusted(2, 2, -1, -1), fg);
    x += 15;
  }
  QPixmap image = button != nullptr ? StoragePixmap(button->ImageName()) : QPixmap();
  if (!image.isNull()) {
    painter.drawPixmap(x, (height() - image.height()) / 2, image);
    x += image.width() + 3;
  }
  painter.setPen(fg);
  painter.setFont(owner->Font() != 0 ? platform::MakeQFont(gFontTable.Get(owner->Font())) : font());
  QString text = ToQt(owner->Text()).replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'))
                     .remove(QLatin1Char('~')).replace(QChar(1), QLatin1Char('&'));
  painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, text);
}

void ItemWidget::mousePressEvent(QMouseEvent* event) {
  if (owner == nullptr || event->button() != Qt::LeftButton) return;
  if ((owner->woFlags & WOF_NON_SELECTABLE) != 0) return;
  UI_WINDOW_OBJECT* object = owner;
  Internals::MakeCurrent(object, true);
  if (Internals::Native(object) == nullptr) return;
  Internals::Dispatch(object, UI_EVENT(ZEV_END_SELECT));
  Internals::Sync(object);
}

void ItemWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (owner == nullptr || event->button() != Qt::LeftButton) return;
  if ((owner->woFlags & WOF_NON_SELECTABLE) != 0) return;
  Internals::Dispatch(owner, UI_EVENT(ZEV_DOUBLE_CLICK));
}

void ItemWidget::keyPressEvent(QKeyEvent* event) {
  if (owner == nullptr) return;
  auto* list = dynamic_cast<UIW_VT_LIST*>(owner->Parent());
  if (list == nullptr) return;
  int index = list->CurrentIndex();
  switch (event->key()) {
    case Qt::Key_Up:
      if (index > 0) list->SetCurrentIndex(index - 1);
      break;
    case Qt::Key_Down:
      if (index + 1 < list->Count()) list->SetCurrentIndex(index + 1);
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      if ((owner->woFlags & WOF_NON_SELECTABLE) == 0) {
        UI_WINDOW_OBJECT* object = owner;
        Internals::Dispatch(object, UI_EVENT(ZEV_SELECT, event->key() == Qt::Key_Space ? 32 : 13));
        Internals::Sync(object);
      }
      break;
    default:
      QWidget::keyPressEvent(event);
  }
}

ListWidget::ListWidget(UIW_WINDOW* o, QWidget* parent) : QScrollArea(parent), owner(o), column(new QWidget) {
  setWidget(column);
  setWidgetResizable(false);
  setFrameShape(QFrame::Box);
  column->setAutoFillBackground(true);
  column->setBackgroundRole(QPalette::Base);
}

void ListWidget::Restack() {
  auto* list = dynamic_cast<UIW_VT_LIST*>(owner);
  if (list == nullptr) return;
  std::vector<UI_WINDOW_OBJECT*> items = list->Items();
  bool hasBar = false;
  for (UI_WINDOW_OBJECT* child : list->Children()) hasBar |= dynamic_cast<UIW_SCROLL_BAR*>(child) != nullptr;
  setVerticalScrollBarPolicy(hasBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  int width = viewport()->width();
  int y = 0;
  QWidget* currentWidget = nullptr;
  for (UI_WINDOW_OBJECT* item : items) {
    QWidget* w = Internals::Widget(item);
    if (w == nullptr) continue;
    w->setGeometry(0, y, width, kItemHeight);
    w->show();
    if (item == list->Current()) currentWidget = w;
    y += kItemHeight;
  }
  column->resize(width, std::max(y, viewport()->height()));
  if (currentWidget != nullptr) ensureWidgetVisible(currentWidget, 0, 0);
}

void ListWidget::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  Restack();
}

ToolBarWidget::ToolBarWidget(UIW_WINDOW* o, QWidget* parent) : QWidget(parent), owner(o) {}

void ToolBarWidget::Restack() {
  if (owner == nullptr) return;
  int x = kToolBarSpacing;
  int height = 0;
  for (UI_WINDOW_OBJECT* child : owner->Children()) {
    QWidget* w = Internals::Widget(child);
    if (w == nullptr) continue;
    QRect r = Internals::PixelRect(child);
    int h = std::max(r.height(), w->sizeHint().height());
    w->setGeometry(x, 2, r.width() > 0 ? r.width() : w->sizeHint().width(), h);
    x += w->width() + kToolBarSpacing;
    height = std::max(height, h + 4);
  }
  setFixedHeight(std::max(height, 8));
}

// ---- building

QWidget* BuildControl(UI_WINDOW_OBJECT* object, QWidget* container) {
  if (auto* button = dynamic_cast<UIW_BUTTON*>(object)) {
    if (IsListItem(object)) return new ItemWidget(object, container);
    QAbstractButton* w;
    if ((button->btFlags & BTF_RADIO_BUTTON) != 0) {
      auto* radio = new QRadioButton(container);
      radio->setAutoExclusive(false);
      w = radio;
    } else if ((button->btFlags & BTF_CHECK_BOX) != 0) {
      w = new QCheckBox(container);
    } else {
      auto* push = new QPushButton(container);
      push->setCheckable((button->btFlags & BTF_TWO_STATE) != 0);
      push->setFlat((button->btFlags & BTF_NO_3D) != 0);
      push->setAutoDefault(false);
      w = push;
    }
    bool push = (button->btFlags & (BTF_RADIO_BUTTON | BTF_CHECK_BOX | BTF_TWO_STATE)) == 0;
    QObject::connect(w, &QAbstractButton::clicked, [object, push] {
      Internals::Dispatch(object, UI_EVENT(push ? ZEV_SELECT : ZEV_END_SELECT));
      Internals::Sync(object);
    });
    return w;
  }
  if (dynamic_cast<UIW_PROMPT*>(object) != nullptr) {
    auto* label = new QLabel(container);
    return label;
  }
  if (auto* icon = dynamic_cast<UIW_ICON*>(object)) {
    if ((icon->icFlags & ICF_MINIMIZE_OBJECT) != 0) return nullptr;
    return new QLabel(container);
  }
  if (dynamic_cast<UIW_STRING*>(object) != nullptr || dynamic_cast<UIW_REAL*>(object) != nullptr ||
      dynamic_cast<UIW_INTEGER*>(object) != nullptr) {
    auto* edit = new QLineEdit(container);
    edit->setFrame(true);
    if (auto* string = dynamic_cast<UIW_STRING*>(object)) {
      edit->setMaxLength(std::max(1, string->MaxLength()));
      if ((string->stFlags & STF_PASSWORD) != 0) edit->setEchoMode(QLineEdit::Password);
      QObject::connect(edit, &QLineEdit::textEdited, [string](const QString& text) {
        bool saved = Internals::syncSuppressed;
        Internals::syncSuppressed = true;
        string->SetText(FromQt(text));
        Internals::syncSuppressed = saved;
      });
    }
    if (auto* real = dynamic_cast<UIW_REAL*>(object)) {
      QObject::connect(edit, &QLineEdit::textEdited, [real](const QString&) { Internals::NoteRealEdit(real); });
    }
    QObject::connect(edit, &QLineEdit::returnPressed, [object] {
      CommitField(object);
      Internals::Dispatch(object, UI_EVENT(ZEV_SELECT, 13));
    });
    return edit;
  }
  if (auto* text = dynamic_cast<UIW_TEXT*>(object)) {
    auto* edit = new QPlainTextEdit(container);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QObject::connect(edit, &QPlainTextEdit::textChanged, [text, edit] {
      bool saved = Internals::syncSuppressed;
      Internals::syncSuppressed = true;
      text->SetText(FromQt(edit->toPlainText()));
      Internals::syncSuppressed = saved;
    });
    return edit;
  }
  if (auto* bar = dynamic_cast<UIW_SCROLL_BAR*>(object)) {
    if ((bar->sbFlags & SBF_CORNER) != 0) return new QWidget(container);
    auto* scroll = new QScrollBar((bar->sbFlags & SBF_HORIZONTAL) != 0 ? Qt::Horizontal : Qt::Vertical, container);
    QObject::connect(scroll, &QAbstractSlider::actionTriggered, [bar, scroll](int action) {
      int code = -1;
      switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
        case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
        case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
        case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
        case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
        case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
        default: return;
      }
      bool fromBottom = (bar->sbFlags & SBF_FROM_BOTTOM) != 0 && scroll->orientation() == Qt::Vertical;
      if (fromBottom) {
        // The bar counts from the bottom: an arrow down moves the position toward the minimum.
        static const int kMirror[] = {SB_LINEDOWN, SB_LINEUP, SB_PAGEDOWN, SB_PAGEUP, 4, 5, SB_BOTTOM, SB_TOP};
        code = kMirror[code];
      }
      Internals::ScrollAction(bar, code);
      if (Internals::Native(bar) != nullptr) {
        int shown = fromBottom ? bar->scroll.maximum + bar->scroll.minimum - bar->scroll.current : bar->scroll.current;
        scroll->setSliderPosition(shown);
      }
    });
    QObject::connect(scroll, &QAbstractSlider::sliderReleased, [bar, scroll] {
      bool fromBottom = (bar->sbFlags & SBF_FROM_BOTTOM) != 0 && scroll->orientation() == Qt::Vertical;
      int thumb = scroll->sliderPosition();
      int position = fromBottom ? bar->scroll.maximum + bar->scroll.minimum - thumb : thumb;
      Internals::ScrollAction(bar, SB_THUMBPOSITION | ((position & 0xFFFF) << 16));
    });
    return scroll;
  }
  if (auto* combo = dynamic_cast<UIW_COMBO_BOX*>(object)) {
    auto* box = new QComboBox(container);
    QObject::connect(box, QOverload<int>::of(&QComboBox::activated), [combo](int index) { combo->SelectIndex(index); });
    return box;
  }
  if (auto* group = dynamic_cast<UIW_GROUP*>(object)) return new GroupWidget(group, container);
  if (auto* list = dynamic_cast<UIW_VT_LIST*>(object)) return new ListWidget(list, container);
  if (auto* notebook = dynamic_cast<UIW_NOTEBOOK*>(object)) {
    auto* tabs = new QTabWidget(container);
    QObject::connect(tabs, &QTabWidget::currentChanged, [notebook](int index) { Internals::NotebookPage(notebook, index); });
    return tabs;
  }
  if (auto* table = dynamic_cast<UIW_TABLE*>(object)) return BuildTableWidget(table, container);
  if (auto* window = dynamic_cast<UIW_WINDOW*>(object)) return new ClientWidget(window, container);
  if ((object->woStatus & WOS_OWNERDRAW) != 0) return new ClientWidget(object, container);
  return nullptr;
}

void Internals::CreateTopLevel(UIW_WINDOW* window) {
  PressFilter::Install();
  if (window->native_ != nullptr) {
    if (QWidget* w = Widget(window)) w->show();
    return;
  }
  auto* n = new ObjectNative;
  n->topLevel = true;
  window->native_ = n;
  auto* frame = new FrameWidget(window, nullptr);
  frame->setWindowFlags(WindowFlagsOf(window, false));
  n->widget = frame;
  if (window->IsMdiFrame()) {
    auto* area = new QMdiArea(frame);
    area->setBackground(QBrush(QColor(128, 128, 128)));
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    n->mdiArea = area;
    n->client = area;
  } else {
    n->client = new ClientWidget(window, frame);
  }
  frame->layout->addWidget(n->client, 1);
  Attach(window, frame);
  frame->setGeometry(PixelRect(window));
  if ((window->woAdvancedFlags & WOAF_MODAL) != 0) frame->setWindowModality(Qt::ApplicationModal);
  BuildChildren(window);
  SyncTree(window);
  frame->show();
  Layout(window);
  if ((window->woStatus & WOS_MAXIMIZED) != 0) frame->showMaximized();
  // A window shown before a long call that gives the loop no turn must be drawn already.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  frame->repaint();
  Dispatch(window, UI_EVENT(ZEV_CREATE));
}

namespace {

void CreateMdiChild(UIW_WINDOW* frameWindow, UIW_WINDOW* child) {
  ObjectNative* fn = Internals::Native(frameWindow);
  auto* n = new ObjectNative;
  Internals::SetNative(child, n);
  auto* frame = new FrameWidget(child, nullptr);
  n->widget = frame;
  n->client = new ClientWidget(child, frame);
  frame->layout->addWidget(n->client, 1);
  Attach(child, frame);
  bool saved = Internals::activationSuppressed;
  Internals::activationSuppressed = true;
  QMdiSubWindow* sub = fn->mdiArea->addSubWindow(frame, WindowFlagsOf(child, true));
  sub->setAttribute(Qt::WA_DeleteOnClose, false);
  n->subWindow = sub;
  Attach(child, sub);
  auto* menu = new QMenu(sub);
  struct Entry {
    const char* label;
    int command;
  };
  for (Entry e : {Entry{"&Restore", SC_RESTORE}, Entry{"&Move", SC_MOVE}, Entry{"&Size", SC_SIZE},
                  Entry{"Mi&nimize", SC_MINIMIZE}, Entry{"Ma&ximize", SC_MAXIMIZE}, Entry{"&Close", SC_CLOSE}}) {
    if (e.command == SC_CLOSE) menu->addSeparator();
    QAction* action = menu->addAction(QString::fromLatin1(e.label));
    action->setData(e.command);
    QObject::connect(action, &QAction::triggered, [child, e] {
      Internals::Dispatch(child, UI_EVENT::Raw(WM_SYSCOMMAND, static_cast<std::uintptr_t>(e.command)));
    });
  }
  QObject::connect(menu, &QMenu::aboutToShow, [child, menu] {
    Internals::Dispatch(child, UI_EVENT::Raw(WM_INITMENU));
    for (QAction* action : menu->actions()) {
      if (action->data().isValid()) action->setEnabled(child->IsSystemMenuItemEnabled(action->data().toInt()));
    }
  });
  sub->setSystemMenu(menu);
  QRect r = Internals::PixelRect(child);
  sub->setGeometry(r);
  BuildChildren(child);
  Internals::SyncTree(child);
  sub->show();
  Internals::Layout(child);
  Internals::activationSuppressed = saved;
  Internals::Dispatch(child, UI_EVENT(ZEV_CREATE));
  Internals::MakeCurrent(child, true);
}

}  // namespace

void Internals::CreateChild(UI_WINDOW_OBJECT* object) {
  UIW_WINDOW* parent = object->Parent();
  if (parent == nullptr || object->native_ != nullptr) return;
  ObjectNative* pn = parent->native_;
  if (pn == nullptr) return;
  if (IsMdiChild(object) && pn->mdiArea) {
    CreateMdiChild(parent, static_cast<UIW_WINDOW*>(object));
    return;
  }
  if (IsDressing(object)) {
    if (dynamic_cast<UIW_TITLE*>(object) != nullptr) Sync(parent);
    return;
  }
  if (auto* icon = dynamic_cast<UIW_ICON*>(object); icon != nullptr && (icon->icFlags & ICF_MINIMIZE_OBJECT) != 0) {
    Sync(parent);
    return;
  }
  if (InComboBox(object) || InHeader(object)) return;
  // The MDI area scrolls by itself; the frame's own scroll bars have nothing to show.
  if (pn->mdiArea && dynamic_cast<UIW_SCROLL_BAR*>(object) != nullptr) return;
  if (auto* table = dynamic_cast<UIW_TABLE*>(parent)) {
    BuildTablePart(table, object);
    return;
  }
  auto* frame = dynamic_cast<FrameWidget*>(pn->widget.data());
  if (auto* menu = dynamic_cast<UIW_PULL_DOWN_MENU*>(object)) {
    auto* n = new ObjectNative;
    object->native_ = n;
    auto* bar = new QMenuBar(frame != nullptr ? static_cast<QWidget*>(frame) : pn->widget.data());
    n->menuBar = bar;
    n->widget = bar;
    Attach(object, bar);
    if (frame != nullptr) frame->layout->insertWidget(0, bar);
    for (UI_WINDOW_OBJECT* child : menu->Children()) CreateChild(child);
    return;
  }
  if (auto* item = dynamic_cast<UIW_PULL_DOWN_ITEM*>(object)) {
    if (!pn->menuBar) return;
    auto* n = new ObjectNative;
    object->native_ = n;
    if (!item->Children().empty()) {
      QMenu* menu = pn->menuBar->addMenu(LabelToQt(item->Text()));
      n->menu = menu;
      n->action = menu->menuAction();
      for (UI_WINDOW_OBJECT* child : item->Children()) CreateChild(child);
    } else {
      QAction* action = pn->menuBar->addAction(LabelToQt(item->Text()));
      n->action = action;
      QObject::connect(action, &QAction::triggered, [object] { Internals::Dispatch(object, UI_EVENT(ZEV_SELECT)); });
    }
    Sync(object);
    return;
  }
  if (auto* item = dynamic_cast<UIW_POP_UP_ITEM*>(object)) {
    QMenu* parentMenu = pn->menu.data();
    if (parentMenu == nullptr) return;
    auto* n = new ObjectNative;
    object->native_ = n;
    if (item->IsSeparator()) {
      n->action = parentMenu->addSeparator();
    } else if (!item->Children().empty()) {
      QMenu* menu = parentMenu->addMenu(LabelToQt(item->Text()));
      n->menu = menu;
      n->action = menu->menuAction();
      for (UI_WINDOW_OBJECT* child : item->Children()) CreateChild(child);
    } else {
      QAction* action = parentMenu->addAction(LabelToQt(item->Text()));
      n->action = action;
      QObject::connect(action, &QAction::triggered, [object] { Internals::Dispatch(object, UI_EVENT(ZEV_SELECT)); });
    }
    Sync(object);
    return;
  }
  if (auto* bar = dynamic_cast<UIW_TOOL_BAR*>(object); bar != nullptr && frame != nullptr) {
    auto* n = new ObjectNative;
    object->native_ = n;
    auto* w = new ToolBarWidget(bar, frame);
    n->widget = w;
    n->client = w;
    n->toolArea = w;
    Attach(object, w);
    int index = pn->menuBar ? 1 : 0;
    frame->layout->insertWidget(index, w);
    BuildChildren(bar);
    w->Restack();
    SyncTree(bar);
    return;
  }
  QWidget* container = pn->client.data();
  if (auto* list = dynamic_cast<ListWidget*>(pn->widget.data())) container = list->column;
  if (auto* tabs = qobject_cast<QTabWidget*>(pn->widget.data())) {
    auto* page = dynamic_cast<UIW_WINDOW*>(object);
    if (page == nullptr) return;
    auto* n = new ObjectNative;
    object->native_ = n;
    auto* w = new ClientWidget(page, nullptr);
    n->widget = w;
    n->client = w;
    Attach(object, w);
    tabs->addTab(w, ToQt(page->Text()));
    BuildChildren(page);
    SyncTree(page);
    Layout(page);
    return;
  }
  if (container == nullptr) container = pn->widget.data();
  if (container == nullptr) return;
  if (dynamic_cast<UIW_SCROLL_BAR*>(object) != nullptr && dynamic_cast<UIW_VT_LIST*>(parent) != nullptr) return;
  QWidget* w = BuildControl(object, container);
  if (w == nullptr) return;
  auto* n = new ObjectNative;
  object->native_ = n;
  n->widget = w;
  if (auto* list = dynamic_cast<ListWidget*>(w)) n->client = list->column;
  else if (dynamic_cast<ClientWidget*>(w) != nullptr || dynamic_cast<GroupWidget*>(w) != nullptr) n->client = w;
  else if (qobject_cast<QTabWidget*>(w) != nullptr) n->client = w;
  Attach(object, w);
  if (auto* window = dynamic_cast<UIW_WINDOW*>(object); window != nullptr && dynamic_cast<UIW_COMBO_BOX*>(object) == nullptr) {
    BuildChildren(window);
  }
  w->setGeometry(PixelRect(object));
  Sync(object);
  w->show();
  if (auto* window = dynamic_cast<UIW_WINDOW*>(object)) {
    SyncTree(window);
    Layout(window);
    Dispatch(window, UI_EVENT(ZEV_CREATE));
  }
  if (auto* list = dynamic_cast<ListWidget*>(pn->widget.data())) list->Restack();
}

void Internals::DestroyNative(UI_WINDOW_OBJECT* object, bool notify) {
  if (object->native_ == nullptr) return;
  if (notify && dynamic_cast<UIW_WINDOW*>(object) != nullptr) {
    Dispatch(object, UI_EVENT(ZEV_DEINITIALIZE));
    Dispatch(object, UI_EVENT::Raw(WM_DESTROY));
    if (object->native_ == nullptr) return;
  }
  ObjectNative* n = object->native_;
  QMdiSubWindow* sub = n->subWindow.data();
  std::vector<QObject*> outermost;
  bool saved = activationSuppressed;
  activationSuppressed = true;
  if (sub != nullptr) {
    if (QMdiArea* area = sub->mdiArea()) area->removeSubWindow(sub);
  }
  Release(object, outermost, true);
  for (QObject* q : outermost) {
    if (auto* w = qobject_cast<QWidget*>(q)) {
      w->hide();
      w->setParent(nullptr);
    }
    if (auto* action = qobject_cast<QAction*>(q)) {
      for (QObject* owner : action->associatedObjects()) {
        if (auto* widget = qobject_cast<QWidget*>(owner)) widget->removeAction(action);
      }
    }
    q->deleteLater();
  }
  activationSuppressed = saved;
  if (UIW_WINDOW* parent = object->Parent()) {
    if (auto* list = dynamic_cast<ListWidget*>(Widget(parent))) list->Restack();
  }
}

void Internals::Recreate(UIW_WINDOW* window) {
  UIW_WINDOW* parent = window->Parent();
  bool wasFront = UI_WINDOW_OBJECT::windowManager != nullptr && UI_WINDOW_OBJECT::windowManager->First() == window;
  int status = window->woStatus;
  DestroyNative(window, true);
  bool saved = activationSuppressed;
  activationSuppressed = true;
  if (parent == nullptr) {
    if (UI_WINDOW_OBJECT::windowManager != nullptr && UI_WINDOW_OBJECT::windowManager->Contains(window)) {
      CreateTopLevel(window);
      if (wasFront) {
        if (QWidget* w = Widget(window)) {
          w->raise();
          w->activateWindow();
        }
      }
    }
  } else if (parent->native_ != nullptr) {
    UI_WINDOW_OBJECT* current = parent->current_;
    if (IsMdiChild(window)) {
      CreateMdiChild(parent, window);
      if (current != nullptr && current != window) MakeCurrent(current, false);
    } else {
      CreateChild(window);
      Layout(parent);
    }
  }
  window->woStatus = (window->woStatus & ~WOS_CURRENT) | (status & WOS_CURRENT);
  activationSuppressed = saved;
}

void Internals::NotebookPage(UIW_NOTEBOOK* notebook, int index) {
  if (index < 0 || index >= notebook->PageCount()) return;
  notebook->currentPage_ = index;
  notebook->current_ = notebook->children_[static_cast<std::size_t>(index)];
}

bool Internals::IsRealEdited(const UIW_REAL* real) { return real->editing_; }

void Internals::NoteRealEdit(UIW_REAL* real) {
  if (auto* edit = qobject_cast<QLineEdit*>(Widget(real))) {
    real->editing_ = true;
    real->editText_ = FromQt(edit->text());
  }
}

}  // namespace kit
