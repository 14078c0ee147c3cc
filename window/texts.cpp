/*
 * Builds the user-facing messages for help and folder failures and handles ampersand-marked
 * captions: WithoutMnemonic drops the marker, MnemonicOf finds the marked letter, and WithFullStop
 * adds a closing full stop to a failure message.
 */
#include "window/texts.h"

#include <cctype>

namespace zondar::window::text {

std::string HelpUnreadable(std::string_view helpFile, std::string_view reason) {
    return "The help file " + std::string(helpFile) + " cannot be opened: " + std::string(reason);
}

std::string HelpWithoutBrowser(std::string_view helpFile) {
    return "The help file " + std::string(helpFile) +
           " cannot be shown: no program to show web pages is set up. Open it in a web browser.";
}

std::string FolderUnopenable(std::string_view folder) {
    return "The folder " + std::string(folder) + " cannot be opened.";
}

std::string FolderWithoutFileManager(std::string_view folder) {
    return "The folder " + std::string(folder) +
           " cannot be shown: no file manager could be started. Open it in one by hand.";
}

std::string WithoutMnemonic(std::string_view caption) {
    std::string shown;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // "&&" stands for one ampersand.
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        // Example: "S&top" gives "Stop" and "A&&B" gives "A&B".
        shown += caption[i];
    }
    return shown;
}

char MnemonicOf(std::string_view caption) {
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] != '&') {
            return static_cast<char>(std::tolower(static_cast<unsigned char>(caption[i + 1])));
        }
        // Steps past the second '&' of "&&", so "&&x" marks nothing while "S&top" gives 't'.
        ++i;
    }
    return 0;
}

std::string WithFullStop(std::string_view message) {
    std::string text(message);
    // Digits, letters and bytes of 128 or more sort above '.', so "error 42" gains a stop, while a
    // trailing space, '!' or ',' does not.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}

}  // namespace zondar::window::text
