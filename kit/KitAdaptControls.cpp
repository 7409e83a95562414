// The adapters of the kit's controls: buttons, prompts, icons, fields, texts, scroll bars, combo
// boxes and the window dressing.
#include "kit/KitAdapter.h"
#include "kit/KitWidgets.h"

#include "kit/UIW_BORDER.h"
#include "kit/UIW_BUTTON.h"
#include "kit/UIW_COMBO_BOX.h"
#include "kit/UIW_ICON.h"
#include "kit/UIW_INTEGER.h"
#include "kit/UIW_MAXIMIZE_BUTTON.h"
#include "kit/UIW_MINIMIZE_BUTTON.h"
#include "kit/UIW_PROMPT.h"
#include "kit/UIW_REAL.h"
#include "kit/UIW_SCROLL_BAR.h"
#include "kit/UIW_STRING.h"
#include "kit/UIW_SYSTEM_BUTTON.h"
#include "kit/UIW_TEXT.h"
#include "kit/UIW_TITLE.h"
#include "kit/UIW_VT_LIST.h"
#include "kit/UI_GEOMETRY_MANAGER.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace kit {

// Removes the kit's hotkey markers while keeping a doubled ampersand as one literal ampersand. The
// pair is first swapped for the character 1 so the single-ampersand removal cannot touch it. For
// example, "Save && &Quit~" gives "Save & Quit".
QString PlainLabel(const std::string& text) {
    QString out = ToQt(text);
    out.replace(QStringLiteral("&&"), QString(QChar(1)));
    out.remove(QLatin1Char('&'));
    out.remove(QLatin1Char('~'));
    out.replace(QChar(1), QLatin1Char('&'));
    return out;
}

namespace {

// ---- buttons: push, check box, radio, two-state; an item of a list paints itself

bool IsRadioButton(const UI_WINDOW_OBJECT* object) {
    auto* button = dynamic_cast<const UIW_BUTTON*>(object);
    return button != nullptr && (button->btFlags & BTF_RADIO_BUTTON) != 0;
}

// The radio buttons of one parent are one Tab stop: Tab enters the group at its chosen button
// (at its first selectable one while none is chosen) and leaves it at once; the arrows move
// inside it. The others keep the focus from a click or an arrow.
void MakeRadioGroupOneTabStop(const UIW_WINDOW* group) {
    // The first pass picks the tab stop: the first selectable radio button, replaced by the first
    // selected one if there is one.
    if (group == nullptr) return;
    const UI_WINDOW_OBJECT* stop = nullptr;
    for (const UI_WINDOW_OBJECT* sibling : group->Children()) {
        if (!IsRadioButton(sibling) || (sibling->woFlags & WOF_NON_SELECTABLE) != 0) continue;
        if (stop == nullptr) stop = sibling;
        if (static_cast<const UIW_BUTTON*>(sibling)->IsSelected()) {
            stop = sibling;
            break;
        }
    }
    for (UI_WINDOW_OBJECT* sibling : group->Children()) {
        QWidget* w = IsRadioButton(sibling) ? Internals::Widget(sibling) : nullptr;
        // Only radio children that have a widget are changed; their focus policy is set to match
        // the chosen stop.
        if (w != nullptr) w->setFocusPolicy(sibling == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

class ButtonAdapter : public WidgetAdapter {
  public:
    QWidget* Build(UI_WINDOW_OBJECT* object, QWidget* container) const override {
        auto* button = static_cast<UIW_BUTTON*>(object);
        // A button inside a virtual list becomes a self-painting item; Show then only repaints it,
        // because it is not a QAbstractButton.
        if (dynamic_cast<const UIW_VT_LIST*>(object->Parent()) != nullptr)
            return new ItemWidget(object, container);
        QAbstractButton* w;
        if ((button->btFlags & BTF_RADIO_BUTTON) != 0) {
            auto* radio = new QRadioButton(container);
            // Qt's own exclusivity is off, so Qt never unchecks siblings itself; the checked
            // states come from the kit through Show.
            radio->setAutoExclusive(false);
            w = radio;
        } else if ((button->btFlags & BTF_CHECK_BOX) != 0) {
            w = new QCheckBox(container);
        } else {
            auto* push = new PushButton(container);
            push->setCheckable((button->btFlags & BTF_TWO_STATE) != 0);
            push->setFlat((button->btFlags & BTF_NO_3D) != 0);
            // Auto-default is off so that Enter in a dialog reaches the field's returnPressed
            // instead of pressing this button.
            push->setAutoDefault(false);
            w = push;
        }
        // Plain push buttons send ZEV_SELECT; check boxes, radio buttons and two-state buttons
        // send ZEV_END_SELECT.
        bool push = (button->btFlags & (BTF_RADIO_BUTTON | BTF_CHECK_BOX | BTF_TWO_STATE)) == 0;
        QObject::connect(w, &QAbstractButton::clicked, [object, push] {
            Internals::Dispatch(object, UI_EVENT(push ? ZEV_SELECT : ZEV_END_SELECT));
            // Synced after the dispatch so the widget shows the selected state the handler left,
            // even where that undoes Qt's own toggle.
            Internals::Sync(object);
        });
        return w;
    }

    void Show(UI_WINDOW_OBJECT* object, QWidget* w) const override {
        auto* button = static_cast<UIW_BUTTON*>(object);
        auto* b = qobject_cast<QAbstractButton*>(w);
        if (b == nullptr) {
            w->update();
            return;
        }
        // Signals are blocked so the setters below do not echo back into the kit.
        QSignalBlocker block(b);
        b->setText(LabelToQt(button->Text()));
        QPixmap image = StoragePixmap(button->ImageName());
        // A missing image gives an empty icon; a found image is shown at its own pixel size.
        b->setIcon(image.isNull() ? QIcon() : QIcon(image));
        if (!image.isNull()) b->setIconSize(image.size());
        if (b->isCheckable()) b->setChecked(button->IsSelected());
        // The group's tab stop is recomputed on each Show, because the chosen radio button may
        // have changed.
        if (IsRadioButton(button)) MakeRadioGroupOneTabStop(button->Parent());
    }
};

class PromptAdapter : public WidgetAdapter {
  public:
    QWidget* Build(UI_WINDOW_OBJECT*, QWidget* container) const override {
        return new QLabel(container);
    }

    void Show(UI_WINDOW_OBJECT* object, QWidget* w) const override {
        auto* label = static_cast<QLabel*>(w);
        label->setText(PlainLabel(object->Text()));
        // Text is always centred vertically; when both justify flags are set, centring wins.
        Qt::Alignment align = Qt::AlignVCenter;
        if ((object->woFlags & WOF_JUSTIFY_CENTER) != 0)
            align |= Qt::AlignHCenter;
        else if ((object->woFlags & WOF_JUSTIFY_RIGHT) != 0)
            align |= Qt::AlignRight;
        else
            align |= Qt::AlignLeft;
        label->setAlignment(align);
    }
};

// A picture child; with ICF_MINIMIZE_OBJECT the window's own icon, shown by the window.
class IconAdapter : public WidgetAdapter {
  public:
    void Create(UI_WINDOW_OBJECT* object, UIW_WINDOW* parent) const override {
        // The window's own icon gets no control: the parent is synced so the window can show the
        // icon, and Build also returns null for it.
        if ((static_cast<UIW_ICON*>(object)->icFlags & ICF_MINIMIZE_OBJECT) != 0) {
            Internals::Sync(parent);
            return;
        }
        CreateControl(object, parent);
    }

    QWidget* Build(UI_WINDOW_OBJECT* object, QWidget* container) const override {
        if ((static_cast<UIW_ICON*>(object)->icFlags & ICF_MINIMIZE_OBJECT) != 0) return nullptr;
        return new QLabel(container);
    }

    void Show(UI_WINDOW_OBJECT* object, QWidget* w) const override {
        static_cast<QLabel*>(w)->setPixmap(
            StoragePixmap(static_cast<UIW_ICON*>(object)->ImageName()));
    }
};

// ---- one-line fields: strings, reals and integers edit in a line; Enter confirms

class FieldAdapter : public WidgetAdapter {
  public:
    QWidget* Build(UI_WINDOW_OBJECT* object, QWidget* container) const override {
        auto* edit = new QLineEdit(container);
        edit->setFrame(true);
        Prepare(object, edit);
        // Enter always sends ZEV_SELECT from a string field, but from a number field only when the
        // number field took the typed text.
        QObject::connect(edit, &QLineEdit::returnPressed, [object] {
            CommitField(object);
            auto* number = dynamic_cast<NumberField*>(object);
            if (number == nullptr || !number->IsRefused())
                FieldEvent(object, UI_EVENT(ZEV_SELECT, VK_RETURN));
        });
        return edit;
    }

    void Show(UI_WINDOW_OBJECT* object, QWidget* w) const override {
        auto* edit = static_cast<QLineEdit*>(w);
        QSignalBlocker block(edit);
        QString text = ToQt(object->Text());
        // The text is replaced only when it differs, so a redisplay while the user types keeps the
        // cursor and selection.
        if (edit->text() != text) edit->setText(text);
        edit->setReadOnly((object->woFlags & WOF_VIEW_ONLY) != 0);
        edit->setAlignment(Alignment());
    }

  protected:
    /// The class's own settings and signals of its line.
    virtual void Prepare(UI_WINDOW_OBJECT*, QLineEdit*) const {}
    /// Numbers sit right, text left.
    virtual Qt::Alignment Alignment() const { return Qt::AlignRight; }
};

class StringAdapter : public FieldAdapter {
  protected:
    void Prepare(UI_WINDOW_OBJECT* object, QLineEdit* edit) const override {
        auto* string = static_cast<UIW_STRING*>(object);
        // A maximum length of 0 or less still allows one character.
        edit->setMaxLength(std::max(1, string->MaxLength()));
        if ((string->stFlags & STF_PASSWORD) != 0) edit->setEchoMode(QLineEdit::Password);
        // Each keystroke is stored in the string with syncSuppressed set, so SetText does not
        // redisplay into the line being typed; the previous flag value is restored so nested calls
        // stay correct.
        QObject::connect(edit, &QLineEdit::textEdited, [string](const QString& text) {
            bool saved = Internals::syncSuppressed;
            Internals::syncSuppressed = true;
            string->SetText(FromQt(text));
            Internals::syncSuppressed = saved;
        });
    }
    Qt::Alignment Alignment() const override { return Qt::AlignLeft; }
};

// A number field shows a text it refused in red, with its message as the tip, until the user types
// again.
void MarkRefusal(const NumberField* field, QLineEdit* edit) {
    // The text colour comes from the field's own palette, or from the application's text colour
    // when the field has none. A refused field shows dark red, Qt::red made 1.3 times darker. The
    // palette is replaced only when the shown colour changes, and it is set for the Active and
    // Inactive groups so the colour holds when the window is not focused. The tooltip is always
    // set to the field's refusal message.
    QPalette palette = edit->palette();
    const UI_PALETTE* own = field->Palette();
    const QColor normal = own != nullptr ? KitColour(own->foreground)
                                         : QApplication::palette(edit).color(QPalette::Text);
    const QColor shown = field->IsRefused() ? QColor(Qt::red).darker(130) : normal;
    if (palette.color(QPalette::Active, QPalette::Text) != shown) {
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, QPalette::Text, shown);
        edit->setPalette(palette);
    }
    edit->setToolTip(ToQt(field->RefusalMessage()));
}

class NumberAdapter : public FieldAdapter {
  public:
    void Show(UI_WINDOW_OBJECT* object, QWidget* w) const override {
        FieldAdapter::Show(object, w);
        MarkRefusal(static_cast<NumberField*>(object), static_cast<QLineEdit*>(w));
    }

  protected:
    void Prepare(UI_WINDOW_OBJECT* object, QLineEdit* edit) const override {
        auto* field = static_cast<NumberField*>(object);
        // Typed text goes to NoteTyped, not SetText; it is confirmed later by Enter or by
        // CheckFields, and the red mark follows each keystroke.
        QObject::connect(edit, &QLineEdit::textEdited, [field, edit](const QString& text) {
            field->NoteTyped(FromQt(text));
            MarkRefusal(field, edit);
        });
    }
};

class TextAdapter : public WidgetAdapter {
  public:
    QWidget* Build(UI_WINDOW_OBJECT* object, QWidget* container) const override {
        auto* edit = new QPlainTextEdit(container);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Show blocks signals, so only the user's edits are written back to the object, again with
        // syncSuppressed set so the change is not redisplayed.
        QObject::connect(edit, &QPlainTextEdit::textChanged, [object, edit] {
            bool saved = Internals::syncSuppressed;
            Internals::syncSuppressed = true;
            object->SetText(FromQt(edit->toPlainText()));
            Internals::syncSuppressed = saved;
        });
        return edit;
    }

    void Show(UI_WINDOW_OBJECT* object, QWidget* w) const override {
        auto* edit = static_cast<QPlainTextEdit*>(w);
        QSignalBlocker block(edit);
        QString text = ToQt(object->Text());
        if (edit->toPlainText() != text) edit->setPlainText(text);
        edit->setReadOnly((object->woFlags & WOF_VIEW_ONLY) != 0);
    }
};

// ---- scroll bars: the widget's actions become the kit's raw scroll messages

class ScrollBarAdapter : public WidgetAdapter {
  public:
    QWidget* Build(UI_WINDOW_OBJECT* object, QWidget* container) const override {
        auto* bar = static_cast<UIW_SCROLL_BAR*>(object);
        // A corner piece is a plain widget; Show returns early for it because it is not a
        // QScrollBar.
        if ((bar->sbFlags & SBF_CORNER) != 0) return new QWidget(container);
        auto* scroll = new QScrollBar(
            (bar->sbFlags & SBF_HORIZONTAL) != 0 ? Qt::Horizontal : Qt::Vertical, container);
        QObject::connect(scroll, &QAbstractSlider::actionTriggered, [bar, scroll](int action) {
            int code = -1;
            // Only the step, page and end actions are translated; a drag returns here and is sent
            // once, by the release handler below.
            switch (action) {
                case QAbstractSlider::SliderSingleStepAdd:
                    code = SB_LINEDOWN;
                    break;
                case QAbstractSlider::SliderSingleStepSub:
                    code = SB_LINEUP;
                    break;
                case QAbstractSlider::SliderPageStepAdd:
                    code = SB_PAGEDOWN;
                    break;
                case QAbstractSlider::SliderPageStepSub:
                    code = SB_PAGEUP;
                    break;
                case QAbstractSlider::SliderToMinimum:
                    code = SB_TOP;
                    break;
                case QAbstractSlider::SliderToMaximum:
                    code = SB_BOTTOM;
                    break;
                default:
                    return;
            }
            Internals::ScrollAction(bar, KitScrollCode(bar, code));
            // After the kit handles the action, the slider is moved to the kit's current value
            // while the bar still has its native window, so the widget shows the position the kit
            // kept.
            if (Internals::Native(bar) != nullptr)
                scroll->setSliderPosition(ShownPosition(bar, bar->scroll.current));
        });
        QObject::connect(scroll, &QAbstractSlider::sliderReleased, [bar, scroll] {
            int position = ShownPosition(bar, scroll->sliderPosition());
            // The action goes in the low word and the position in the high word, cut to 16 bits:
            // position 300 gives SB_THUMBPOSITION | (300 << 16).
            Internals::ScrollAction(bar, SB_THUMBPOSITION | ((position & 0xFFFF) << 16));
        });
        return scroll;
    }

    void Show(UI_WINDOW_OBJECT* object, QWidget* w) const override {
        auto* scroll = qobject_cast<QScrollBar*>(w);
        if (scroll == nullptr) return;
        auto* bar = static_cast<UIW_SCROLL_BAR*>(object);
        QSignalBlocker block(scroll);
        const UI_SCROLL_INFORMATION& s = bar->scroll;
        // The maximum is raised to the minimum so an inverted range becomes empty, and the page
        // and line steps are kept at 1 or more.
        scroll->setRange(s.minimum, std::max(s.minimum, s.maximum));
        scroll->setPageStep(std::max<int>(1, s.showing));
        scroll->setSingleStep(std::max<int>(1, s.delta));
        scroll->setValue(ShownPosition(bar, s.current));
    }
};

// ---- combo boxes: the items of the inner list show as the box's entries, without widgets of their
// own

class ComboBoxAdapter : public WidgetAdapter {
  public:
    QWidget* Build(UI_WINDOW_OBJECT* object, QWidget* container) const override {
        auto* combo = static_cast<UIW_COMBO_BOX*>(object);
        auto* box = new QComboBox(container);
        QObject::connect(box, QOverload<int>::of(&QComboBox::activated),
                         [combo](int index) { combo->SelectIndex(index); });
        return box;
    }

    bool Adopt(UIW_WINDOW*, UI_WINDOW_OBJECT*) const override { return true; }

    void Show(UI_WINDOW_OBJECT* object, QWidget* w) const override {
        auto* combo = static_cast<UIW_COMBO_BOX*>(object);
        auto* box = static_cast<QComboBox*>(w);
        QSignalBlocker block(box);
        QStringList texts;
        for (UI_WINDOW_OBJECT* item : combo->List()->Items()) texts << PlainLabel(item->Text());
        QStringList shown;
        for (int i = 0; i < box->count(); ++i) shown << box->itemText(i);
        // The entries are rebuilt only when their texts changed, but the current index is set on
        // every Show.
        if (shown != texts) {
            box->clear();
            box->addItems(texts);
        }
        box->setCurrentIndex(combo->CurrentIndex());
    }

    void Layout(UIW_WINDOW* window) const override { Internals::Sync(window); }
};

// ---- the dressing lives in the window's frame: no widget of its own

class DressingAdapter : public WidgetAdapter {
  public:
    // Border, system, minimise and maximise buttons and the geometry manager get no widget; Create
    // does nothing for them.
    void Create(UI_WINDOW_OBJECT*, UIW_WINDOW*) const override {}
};

// The title shows as the window's caption.
class TitleAdapter : public DressingAdapter {
  public:
    // The title builds nothing itself; syncing the parent lets the window show the title as its
    // caption.
    void Create(UI_WINDOW_OBJECT*, UIW_WINDOW* parent) const override { Internals::Sync(parent); }
};

// Each adapter holds no per-object state, so one const instance serves every object of its kind.
const ButtonAdapter kButton;
const PromptAdapter kPrompt;
const IconAdapter kIcon;
const StringAdapter kString;
const NumberAdapter kNumber;
const TextAdapter kText;
const ScrollBarAdapter kScrollBar;
const ComboBoxAdapter kComboBox;
const DressingAdapter kDressing;
const TitleAdapter kTitle;

}  // namespace
}  // namespace kit

const kit::WidgetAdapter& UIW_BUTTON::NativeAdapter() const {
    return kit::kButton;
}
const kit::WidgetAdapter& UIW_PROMPT::NativeAdapter() const {
    return kit::kPrompt;
}
const kit::WidgetAdapter& UIW_ICON::NativeAdapter() const {
    return kit::kIcon;
}
const kit::WidgetAdapter& UIW_STRING::NativeAdapter() const {
    return kit::kString;
}
// Reals and integers share the number adapter and so the same refusal marking.
const kit::WidgetAdapter& UIW_REAL::NativeAdapter() const {
    return kit::kNumber;
}
const kit::WidgetAdapter& UIW_INTEGER::NativeAdapter() const {
    return kit::kNumber;
}
const kit::WidgetAdapter& UIW_TEXT::NativeAdapter() const {
    return kit::kText;
}
const kit::WidgetAdapter& UIW_SCROLL_BAR::NativeAdapter() const {
    return kit::kScrollBar;
}
const kit::WidgetAdapter& UIW_COMBO_BOX::NativeAdapter() const {
    return kit::kComboBox;
}
const kit::WidgetAdapter& UIW_BORDER::NativeAdapter() const {
    return kit::kDressing;
}
const kit::WidgetAdapter& UIW_SYSTEM_BUTTON::NativeAdapter() const {
    return kit::kDressing;
}
const kit::WidgetAdapter& UIW_MINIMIZE_BUTTON::NativeAdapter() const {
    return kit::kDressing;
}
const kit::WidgetAdapter& UIW_MAXIMIZE_BUTTON::NativeAdapter() const {
    return kit::kDressing;
}
const kit::WidgetAdapter& UI_GEOMETRY_MANAGER::NativeAdapter() const {
    return kit::kDressing;
}
const kit::WidgetAdapter& UIW_TITLE::NativeAdapter() const {
    return kit::kTitle;
}
