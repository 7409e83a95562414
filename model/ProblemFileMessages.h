#pragma once

#include <functional>
#include <string>

/// Receives the messages of the problem-file operations in place of the error reporter.
using ProblemMessageSink = std::function<void(const std::string& text)>;

/// Shows a message of the problem-file operations (OK only, no caption) through the error
/// reporter, or hands it to the sink when one is set.
void ShowProblemMessage(const std::string& text);

/// Routes later messages to the sink (tests); an empty sink restores the error reporter.
void SetProblemMessageSink(ProblemMessageSink sink);
