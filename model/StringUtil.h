#pragma once

/// Copies the NUL-terminated source into destination; returns destination.
char* CopyString(char* destination, const char* source);

/// Replaces the trailing blanks of text by NULs in place (an all-blank text becomes empty);
/// returns text.
char* TrimTrailingBlanks(char* text);
