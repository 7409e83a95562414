#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kit/UIW_WINDOW.h"
#include "output/FieldList.h"

class UIW_BUTTON;

/// Help context of the column extraction dialog.
constexpr int kColumnExtractHelpContext = 90;

/// "Column Extraction": one check box per field of a data window's table; OK writes a scratch
/// table with the ticked fields and every record and calls done (the Output Manager then opens
/// it).
class ColumnExtractDialog : public UIW_WINDOW {
  public:
    /// The dialog over the fields of the table at tablePath.
    ColumnExtractDialog(const FieldList& fields, std::string tablePath,
                        std::function<void()> done = {});
    ~ColumnExtractDialog() override;

    /// OK, Cancel and Help; everything else to the kit's window handler.
    EVENT_TYPE Event(const UI_EVENT& event) override;
    /// A check box was ticked or unticked (by mouse or keyboard): its tick follows the box.
    void ToggleField(UIW_BUTTON* box);
    /// Writes the ticked fields into the scratch table of the first free data-window slot among
    /// the first five; with none free, shows the data-window message and writes nothing. True
    /// when a table was written.
    bool Extract();

    int TickedCount() const { return ticked_; }
    const std::vector<UIW_BUTTON*>& Boxes() const { return boxes_; }
    /// Path of the table the last Extract wrote (empty when none).
    const std::string& ExtractedPath() const { return extracted_; }

  private:
    FieldList fields_;
    std::string tablePath_;
    std::function<void()> done_;
    std::vector<unsigned char> ticks_;
    std::vector<UIW_BUTTON*> boxes_;
    int ticked_ = 0;
    std::string extracted_;
};

/// The user function of each check box: ZEV_SELECT and ZEV_END_SELECT call ToggleField.
EVENT_TYPE OnExtractFieldToggle(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
