#pragma once

#include <string>
#include <vector>

#include "kit/UIW_WINDOW.h"
#include "model/Commands.h"

/// The modal "Personal Database Manager": lists the species of the problem that carry an edit
/// state and appends the ones the user checks to the personal database "personal.dat".
class PersonalDatabaseWindow : public UIW_WINDOW {
  public:
    /// Help context of the window.
    static constexpr int kHelpContext = 140;
    /// Longest line text of an entry.
    static constexpr int kLineLength = 80;

    /// Collects the entries (species with a component among the selected ones and a non-zero
    /// edit state, in table order) and builds the window.
    PersonalDatabaseWindow();

    /// Update saves the checked entries and closes; Cancel closes; Help shows help; all other
    /// events go to the kit window.
    EVENT_TYPE Event(const UI_EVENT& event) override;

    /// Flips the save flag of entry index; nothing outside the entries.
    void ToggleEntry(int index);
    /// Appends the species of every checked entry to the personal database; a saved species
    /// made in the system takes its personal id (less 100000) and every saved one state 0.
    /// False when the personal database could not be written (those species stay as they were),
    /// with the first reason in failure when given.
    bool SaveCheckedEntries(std::string* failure = nullptr);

    /// Number of entries.
    int EntryCount() const { return static_cast<int>(rows_.size()); }
    /// Species table row of entry index.
    int EntryRow(int index) const { return rows_[static_cast<std::size_t>(index)]; }
    /// Line text of entry index.
    const std::string& EntryText(int index) const {
        return lines_[static_cast<std::size_t>(index)];
    }
    /// Save flag (0 or 1) of entry index.
    int SaveFlag(int index) const { return saveFlags_[static_cast<std::size_t>(index)]; }

    /// The column header above the list.
    static std::string HeaderText();
    /// The line text of the species at a table row.
    static std::string LineText(int row);

  private:
    std::vector<int> rows_;
    std::vector<std::string> lines_;
    std::vector<unsigned char> saveFlags_;
};

/// User function of the entry buttons: flips the save flag of the entry on select; returns ccode.
EVENT_TYPE OnPersonalEntryCheck(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
