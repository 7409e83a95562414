#include "model/StringUtil.h"

#include <cstring>

char* CopyString(char* destination, const char* source) {
    return std::strcpy(destination, source != nullptr ? source : "");
}

char* TrimTrailingBlanks(char* text) {
    std::size_t length = std::strlen(text);
    while (length > 0 && text[length - 1] == ' ') text[--length] = '\0';
    return text;
}
