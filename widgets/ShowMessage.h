#pragma once

#include <functional>
#include <string>

/// Receives the messages of `ShowMessage` in place of the kit's error reporter (a test, a log).
using MessageSink = std::function<void(const std::string& text, const std::string& caption)>;

/// Shows text in the kit's error reporter, a task-modal box with OK only under caption (none
/// when empty), or hands it to the sink when one is set; without either it goes to standard
/// error. Every window's one-button message passes here.
void ShowMessage(const std::string& text, const std::string& caption = "");

/// Asks text under caption in the kit's error reporter, a task-modal box with OK and Cancel, the
/// way ShowMessage shows; true when the user answers OK. Without the reporter the question goes
/// to standard error and is answered Cancel, so that nothing is done unasked.
bool AskQuestion(const std::string& text, const std::string& caption);

/// Shows entry number of `gMessageTable` through `ShowMessage`, without caption; nothing for a
/// number outside the table.
void ShowTableMessage(int number);

/// Routes later messages to sink; an empty sink restores the error reporter. Questions stay with
/// the reporter, whose answers the kit's test driver scripts.
void SetMessageSink(MessageSink sink);
