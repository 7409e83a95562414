/*
 * Base window of the wizard's pages. It holds a copy of the problem and an active flag, and routes
 * CMD_OK to the subclass's Accept only while the page is active. The helpers build buttons, check
 * boxes and real fields in the wizard's palettes; ShowField and ShowPrompt switch a field and its
 * prompt between normal and dimmed. ShowNotice turns a page into a notice that accepts nothing,
 * and InsertedOrTold with TellTableFull report a species that could not be inserted.
 */
#include "editors/WizardPage.h"

#include "kit/Kit.h"
#include "model/Commands.h"
#include "model/MessageTable.h"
#include "model/SpeciesType.h"
#include "widgets/ShowMessage.h"

namespace {
constexpr int kPageAdvancedFlags = WOAF_MODAL | WOAF_NO_SIZE;
constexpr int kTitleFlags = 5;
}  // namespace

WizardPage::WizardPage(const char* title, const WizardProblem& problem)
    : UIW_WINDOW(10, 4, kWidth, kHeight, WOF_NO_FLAGS, kPageAdvancedFlags), problem_(problem) {
    // The pages' prompts and notes are drawn on the wizard's grey, the hidden note grey on grey.
    SetPalette(gWizardPalette);
    Add(new UIW_TITLE(title, kTitleFlags));
}

EVENT_TYPE WizardPage::Event(const UI_EVENT& event) {
    if (event.type == CMD_OK) {
        if (active_) Accept();
        // CMD_OK is consumed either way, so it never reaches the kit window.
        return 0;
    }
    return UIW_WINDOW::Event(event);
}

void WizardPage::ShowNotice(const char* text) {
    // With active_ false, a later CMD_OK writes nothing.
    active_ = false;
    notice_ = text;
    Add(new UIW_PROMPT(0, 0, kWidth * 10, text, WOF_MINICELL));
}

UIW_BUTTON* WizardPage::MakeChoice(int left, int top, int width, const char* text, int btFlags,
                                   EVENT_TYPE command) {
    // The button's user function turns ZEV_SELECT and ZEV_END_SELECT into the page command sent to
    // Event, and hands the code back unchanged.
    auto* button = new UIW_BUTTON(left, top, width, text, btFlags, WOF_MINICELL, command, "",
                                  [this, command](UI_WINDOW_OBJECT*, UI_EVENT&, EVENT_TYPE ccode) {
                                      if (ccode == ZEV_SELECT || ccode == ZEV_END_SELECT)
                                          Event(UI_EVENT(command));
                                      return ccode;
                                  });
    button->SetPalette(gWizardPalette);
    return button;
}

UIW_BUTTON* WizardPage::MakeCheckBox(int left, int top, int width, const char* text,
                                     EVENT_TYPE value, USER_FUNCTION userFunction) {
    auto* box = new UIW_BUTTON(left, top, width, text, BTF_CHECK_BOX | BTF_TWO_STATE, WOF_MINICELL,
                               value, "", std::move(userFunction));
    box->SetPalette(gWizardPalette);
    return box;
}

WizardPage::ValueField WizardPage::MakeField(int promptLeft, int promptTop, const char* text,
                                             int fieldLeft, int fieldTop, const char* range,
                                             int nmFlags, double value, USER_FUNCTION edit) {
    ValueField made;
    made.prompt = new UIW_PROMPT(promptLeft, promptTop, 0, text, WOF_MINICELL);
    made.prompt->SetPalette(gWizardPalette);
    // The field has width 12 and no data pointer; its value is set just after.
    made.field = new UIW_REAL(fieldLeft, fieldTop, 12, nullptr, range, nmFlags,
                              WOF_BORDER | WOF_AUTO_CLEAR, std::move(edit));
    made.field->SetPalette(gNormalPalette);
    made.field->SetValue(value);
    return made;
}

void WizardPage::ShowField(const ValueField& value, double shown, bool on) {
    value.field->SetValue(shown);
    // When off, the field is dimmed and cannot be selected; its value is still set.
    value.field->SetPalette(on ? gNormalPalette : gDimmedPalette);
    value.field->SetSelectable(on);
    ShowPrompt(value.prompt, on);
}

void WizardPage::ShowPrompt(UIW_PROMPT* prompt, bool on) {
    prompt->SetPalette(on ? gWizardPalette : gWizardDimmedPalette);
}

void WizardPage::Tick(UIW_BUTTON* button, bool ticked) {
    button->SetSelected(ticked);
}

int WizardPage::InsertedOrTold(int row, wizard::WizardSpecies which) const {
    // The insertion's -1 becomes kTableFull, -2, after the user is told, so callers can tell an
    // already reported failure apart.
    if (row >= 0) return row;
    TellTableFull(which);
    return kTableFull;
}

int WizardPage::TypeAtBuild(bool fixedAtBuild) {
    // Fixed at build maps to type III; anything else to type VI.
    return fixedAtBuild ? kSpeciesFixed : kSpeciesNotConsidered;
}

void WizardPage::TellTableFull(wizard::WizardSpecies which) const {
    // The message joins the table-full text, the species' name and the page's text, and says
    // nothing of the page was stored.
    ShowMessage(std::string(gMessageTable[MSG_TOO_MANY_SPECIES]) + "\n\"" +
                    wizard::SpeciesName(which) + "\" was not added; the settings of the page \"" +
                    Text() + "\" were not stored.",
                kMessageCaption);
}
