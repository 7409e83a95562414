/*
 * Shared base of the kit's number fields. SetText parses a confirmed text and tests it against the
 * range (unless the window checks the range), against whole-number fit and against the window's
 * own check, then hands it to the subclass's Store; if any step fails, the text is kept as
 * refused. NoteTyped, SetText, ForgetTyped and RestoreTyping all set the same state (typed_,
 * typing_ and refused_), which Text, Event, TypedValue and RefusalMessage read. The helpers in the
 * unnamed namespace build the refusal message from the prompt that labels the field and from the
 * range text as written.
 */
#include "kit/NumberField.h"

#include "kit/KitNative.h"
#include "kit/NumberText.h"
#include "kit/UIW_PROMPT.h"

#include <cctype>
#include <limits>

namespace kit {

namespace {

std::string Trimmed(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])) != 0) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])) != 0) --end;
    return text.substr(begin, end - begin);
}

// A prompt's text as a name: without hotkey marks, blanks at the ends and a closing colon.
std::string PromptName(const std::string& text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "&&" becomes one '&', and single '&' and '~' are dropped: "&Temp:" turns into "Temp:"
        // before trimming.
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '&') {
            plain += '&';
            ++i;
        } else if (text[i] != '&' && text[i] != '~') {
            plain += text[i];
        }
    }
    plain = Trimmed(plain);
    while (!plain.empty() && (plain.back() == ':' || plain.back() == ' ')) plain.pop_back();
    return plain;
}

// The prompt that labels a field: the nearest on its left on the same line, else the nearest
// above it over the same columns.
const UIW_PROMPT* LabelOf(const UI_WINDOW_OBJECT* field) {
    const UIW_WINDOW* parent = field->Parent();
    if (parent == nullptr) return nullptr;
    const QRect here = Internals::PixelRect(field);
    const UIW_PROMPT* left = nullptr;
    const UIW_PROMPT* above = nullptr;
    // Starting from the smallest int lets the first matching prompt win; a larger edge then
    // replaces it.
    int leftX = std::numeric_limits<int>::min();
    int aboveY = std::numeric_limits<int>::min();
    for (const UI_WINDOW_OBJECT* child : parent->Children()) {
        const auto* prompt = dynamic_cast<const UIW_PROMPT*>(child);
        if (prompt == nullptr || PromptName(prompt->Text()).empty()) continue;
        const QRect r = Internals::PixelRect(prompt);
        // A prompt is on the same line when the field's vertical centre lies within the prompt's
        // rows.
        const bool sameLine = r.top() <= here.center().y() && here.center().y() <= r.bottom();
        if (sameLine && r.left() < here.left() && r.left() > leftX) {
            left = prompt;
            leftX = r.left();
        }
        // The prompt's left edge must lie within the field's span, allowing one pixel to the left:
        // for a field covering 100 to 200, prompts starting at 99 to 200 count.
        const bool overColumns = r.left() <= here.right() && here.left() <= r.left() + 1;
        if (overColumns && r.bottom() < here.top() && r.top() > aboveY) {
            above = prompt;
            aboveY = r.top();
        }
    }
    // A prompt on the left wins over one above.
    return left != nullptr ? left : above;
}

// What a range takes, in words: "a number from 0 to 100", "a whole number of 2 or more".
std::string RangeInWords(const std::string& range, bool whole) {
    const std::string kind = whole ? "a whole number" : "a number";
    const NumberRange r = NumberRange::Parse(range);
    const std::size_t dots = range.find("..");
    // The ends are quoted as written around "..", and the parse decides which ends exist: "..50"
    // gives "a number of 50 or less".
    const std::string low = dots == std::string::npos ? "" : Trimmed(range.substr(0, dots));
    const std::string high = dots == std::string::npos ? "" : Trimmed(range.substr(dots + 2));
    if (r.hasLow && r.hasHigh) return kind + " from " + low + " to " + high;
    if (r.hasLow) return kind + " of " + low + " or more";
    if (r.hasHigh) return kind + " of " + high + " or less";
    return kind;
}

}  // namespace

NumberField::NumberField(int left, int top, int width, const std::string& range, int flags,
                         int objectFlags, USER_FUNCTION function)
    : UI_WINDOW_OBJECT(left, top, width, 1, objectFlags), nmFlags(flags), range_(range) {
    userFunction = std::move(function);
    if ((objectFlags & WOF_MINICELL) != 0) SetRegion(left, top, width, 10);
}

void* NumberField::Information(int request, void* data) {
    if (request == INFO_CHANGED_FLAGS && (woFlags & WOF_NON_SELECTABLE) != 0) ForgetTyped();
    return UI_WINDOW_OBJECT::Information(request, data);
}

std::string NumberField::Text() const {
    return typing_ ? typed_ : StoredText();
}

EVENT_TYPE NumberField::Event(const UI_EVENT& event) {
    // A refused field that stops being current clears its own flag and returns without the base
    // handling, so nothing else hears of it.
    if (event.type == ZEV_NOT_CURRENT && refused_) {
        woStatus &= ~WOS_CURRENT;
        return event.type;
    }
    return UI_WINDOW_OBJECT::Event(event);
}

void NumberField::SetText(const std::string& text) {
    double v = 0.0;
    checkMessage_.clear();
    // Tests run in order: number, range, fit, then the window's check, which is asked only about a
    // number that passed the rest. Store comes last, so its failure also refuses.
    bool taken = ParseNumber(text, &v) && Accepts(v) && Fits(v);
    if (taken && check_) {
        checkMessage_ = check_(v);
        taken = checkMessage_.empty();
    }
    taken = taken && Store(v);
    // A taken text clears typing, and the stored value shows. A refused one keeps its text with
    // both flags set, so IsBeingTyped is false.
    typing_ = !taken;
    refused_ = !taken;
    typed_ = taken ? std::string() : text;
    Internals::Sync(this);
}

bool NumberField::InRange(double value) const {
    return NumberRange::Parse(range_).Contains(value);
}

bool NumberField::Accepts(double value) const {
    return (nmFlags & NMF_WINDOW_RANGE) != 0 || InRange(value);
}

std::string NumberField::FieldName() const {
    if (!fieldName_.empty()) return fieldName_;
    const UIW_PROMPT* label = LabelOf(this);
    return label != nullptr ? PromptName(label->Text()) : std::string("The field");
}

void NumberField::NoteTyped(const std::string& text) {
    typing_ = true;
    refused_ = false;
    typed_ = text;
}

std::string NumberField::RefusalMessage() const {
    if (!refused_) return {};
    if (!checkMessage_.empty()) return checkMessage_;
    if (!rangeMessage_.empty()) return rangeMessage_;
    const std::string shown = Trimmed(typed_);
    // An integer field named "Speed" with range "1..9" and typed text " x " gives: Speed takes a
    // whole number from 1 to 9; "x" is not one. With NMF_WINDOW_RANGE the range words are left
    // out.
    const std::string what = shown.empty() ? "it is empty" : "\"" + shown + "\" is not one";
    return FieldName() + " takes " +
           RangeInWords((nmFlags & NMF_WINDOW_RANGE) != 0 ? std::string() : range_,
                        TakesWholeNumbers()) +
           "; " + what + ".";
}

void NumberField::DropTyped() {
    ForgetTyped();
    Internals::Sync(this);
}

void NumberField::RestoreTyping(const Typing& state) {
    typed_ = state.text;
    typing_ = state.typing;
    refused_ = state.refused;
    checkMessage_ = state.checkMessage;
    Internals::Sync(this);
}

bool NumberField::Fits(double v) const {
    return !TakesWholeNumbers() ||
           (v == static_cast<double>(static_cast<long long>(v)) &&
            v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max());
}

bool NumberField::TypedValue(double* value) const {
    double v = 0.0;
    // Runs the same tests as SetText without storing anything or changing any state.
    if (!typing_ || refused_ || !ParseNumber(typed_, &v) || !Accepts(v) || !Fits(v)) return false;
    if (check_ && !check_(v).empty()) return false;
    *value = v;
    return true;
}

void NumberField::ForgetTyped() {
    typing_ = false;
    refused_ = false;
    typed_.clear();
    checkMessage_.clear();
}

}  // namespace kit
