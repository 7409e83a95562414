#pragma once

#include <string>

#include "kit/UIW_WINDOW.h"
#include "model/Preferences.h"

class UIW_BUTTON;
class UIW_GROUP;

/// Writes the preferences file and stores the Output Path and the Input Path where start-up reads
/// them; answers "" when both were saved, else the message that tells the user what was not.
std::string SaveUserPreferences(const Preferences& preferences, const std::string& outputPath,
                                const std::string& inputPath);

/// The modal "Preferences" window: check boxes for the option bytes and radio buttons for the
/// start tableau type over a working copy of gPreferences. OK puts the copy into gPreferences;
/// Save also writes it to the preferences file and stores the two user paths (a failure is
/// reported and the window stays open); Cancel changes nothing.
class PreferencesWindow : public UIW_WINDOW {
  public:
    /// String id of the window.
    static constexpr const char* kStringId = "PREFERENCES";
    /// Help context of the window.
    static constexpr int kHelpContext = 120;

    /// Builds the window over a copy of gPreferences and of the two user paths of
    /// gRunConfiguration.
    PreferencesWindow();

    /// The buttons' commands; everything else goes to the kit window.
    EVENT_TYPE Event(const UI_EVENT& event) override;

    /// The working copy.
    const Preferences& WorkingCopy() const { return copy_; }
    /// The check box of a check-box command (CMD_PREF_*), null for another value.
    UIW_BUTTON* CheckBox(EVENT_TYPE command) const;
    /// The group of the start tableau types.
    UIW_GROUP* TableauGroup() const { return group_; }
    /// The radio button of a start tableau type (2, 3, 5, 6), null for another.
    UIW_BUTTON* TableauButton(int type) const;

  private:
    struct Option {
        EVENT_TYPE command;
        unsigned char Preferences::*byte;
        UIW_BUTTON* box;
    };

    void AddCheckBox(int row, EVENT_TYPE command, const char* text, bool selectable);
    Option* FindOption(EVENT_TYPE command);
    void ShowTableauGroupState();
    void Apply();
    void Close();

    Preferences copy_;
    std::string outputPath_;
    std::string inputPath_;
    Option options_[8] = {};
    int optionCount_ = 0;
    UIW_GROUP* group_ = nullptr;
    UIW_BUTTON* tableauButtons_[4] = {};
};
