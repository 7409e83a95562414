#pragma once

/// Messages of the text and data windows' Clip Board and Print buttons.
inline constexpr const char* kClipboardNoMemoryText =
    "Unable to copy text data to clipboard. This is due to a lack of memory or a physical "
    "problem with your computer hardware.";
inline constexpr const char* kClipboardTooLargeText =
    "Unable to copy data to clipboard. TAVRIX+ limits clipboard memory to 100K.";
inline constexpr const char* kPrintFailedText =
    "Unable to print text data. This is due to a lack of memory or a physical problem with "
    "your computer hardware.";
// A line ends only where a sentence does and the message box breaks the rest between words: a
// break inside a sentence, after the box's own, can leave a line of one word.
inline constexpr const char* kPrintTooManyColumnsText =
    "TAVRIX+ makes every attempt to fit your data onto the printer's page.\nThe number of "
    "columns in this table is so large that your data would be unreadable. Use Column XTract to "
    "reduce the table size and try again.";
