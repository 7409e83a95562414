#include "platform/FileDialog.h"

#include "platform/TextQt.h"

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <utility>

#include "platform/FileSystem.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

struct Script {
    bool active = false;
    std::deque<FileDialogAnswer> answers;
    std::vector<FileDialogOptions> shown;
    std::vector<std::string> notices;
    int unexpected = 0;
};

bool& HeadlessDialogsShown() {
    static bool shown = false;
    return shown;
}

Script& TheScript() {
    static Script script;
    return script;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

/// The description and the blank-separated patterns of each filter pair.
std::vector<std::pair<std::string, std::string>> FilterPairs(const std::string& filter) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start < filter.size()) {
        std::size_t end = filter.find('\0', start);
        if (end == std::string::npos) end = filter.size();
        items.push_back(filter.substr(start, end - start));
        start = end + 1;
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
        std::string patterns;
        std::size_t from = 0;
        const std::string& list = items[i + 1];
        while (from <= list.size()) {
            std::size_t to = list.find(';', from);
            if (to == std::string::npos) to = list.size();
            const std::string pattern = Trim(list.substr(from, to - from));
            if (!pattern.empty()) patterns += (patterns.empty() ? "" : " ") + pattern;
            from = to + 1;
        }
        if (!patterns.empty()) pairs.emplace_back(items[i], patterns);
    }
    return pairs;
}

int ClampedIndex(int index, std::size_t count) {
    if (count == 0) return 1;
    return std::clamp(index, 1, static_cast<int>(count));
}

/// The answer as a full path: relative to the dialog's folder, with the default extension
/// when the name has none.
std::string CompletePath(const std::string& typed, const FileDialogOptions& options) {
    if (typed.empty()) return std::string();
    fs::path path(typed);
    if (path.is_relative()) {
        fs::path base = options.initialDirectory.empty() ? fs::path(CurrentDirectory())
                                                         : fs::path(options.initialDirectory);
        path = base / path;
    }
    std::string full = path.lexically_normal().string();
    const std::size_t slash = full.find_last_of('/');
    const std::string name = slash == std::string::npos ? full : full.substr(slash + 1);
    if (!options.defaultExtension.empty() && !name.empty() && name.find('.') == std::string::npos)
        full += "." + options.defaultExtension;
    return full;
}

std::string Folder(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return CurrentDirectory();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string Extension(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    return path.substr(dot + 1);
}

/// Why the flags refuse the path, or empty when they accept it.
std::string Refusal(const std::string& path, const FileDialogOptions& options) {
    const unsigned flags = options.flags;
    if (path.empty() || path.back() == '/') return "Type a file name.";
    if (DirectoryExists(path)) return path + "\nThis is a folder. Choose a file.";
    const std::string folder = Folder(path);
    const bool folderExists = DirectoryExists(folder);
    if ((flags & OFN_PATHMUSTEXIST) != 0 && !folderExists)
        return path + "\nThe folder does not exist. Check the path and try again.";
    const bool exists = FileExists(path);
    if ((flags & OFN_FILEMUSTEXIST) != 0 && !exists)
        return path + "\nThe file does not exist. Check the file name and try again.";
    if ((flags & OFN_NOREADONLYRETURN) != 0) {
        if (exists && (IsReadOnly(path) || access(path.c_str(), W_OK) != 0))
            return path + "\nThe file is read-only. Choose a different file name.";
        if (!exists && folderExists && access(folder.c_str(), W_OK) != 0)
            return path + "\nThe folder cannot be written. Choose a different folder.";
    }
    return std::string();
}

/// Where the dialog's answers come from: the user at a real dialog, or the script.
struct AnswerSource {
    /// The next answer, shown with the previous path preselected; nullopt for Cancel.
    std::function<std::optional<FileDialogAnswer>(const std::string& preselect)> next;
    /// Shows a refusal.
    std::function<void(const std::string& text)> notify;
    /// Asks the overwrite question; true for "replace".
    std::function<bool(const std::string& text, const FileDialogAnswer& answer)> confirm;
};

std::optional<FileDialogChoice> RunDialog(const FileDialogOptions& options, AnswerSource& source) {
    const std::size_t filterCount = FilterPairs(options.filter).size();
    std::string preselect;
    while (true) {
        std::optional<FileDialogAnswer> answer = source.next(preselect);
        if (!answer || !answer->path) return std::nullopt;
        const std::string path = CompletePath(*answer->path, options);
        preselect = path;
        const std::string refusal = Refusal(path, options);
        if (!refusal.empty()) {
            source.notify(refusal);
            continue;
        }
        if (options.save && (options.flags & OFN_OVERWRITEPROMPT) != 0 && FileExists(path) &&
            !source.confirm(path + " already exists.\nDo you want to replace it?", *answer))
            continue;
        if ((options.flags & OFN_NOCHANGEDIR) == 0) ChangeDirectory(Folder(path));
        FileDialogChoice choice;
        choice.path = path;
        choice.filterIndex = ClampedIndex(
            answer->filterIndex != 0 ? answer->filterIndex : options.filterIndex, filterCount);
        choice.extensionDifferent = !options.defaultExtension.empty() &&
                                    Lower(Extension(path)) != Lower(options.defaultExtension);
        return choice;
    }
}

std::string DialogTitle(const FileDialogOptions& options) {
    if (!options.title.empty()) return options.title;
    return options.save ? "Save As" : "Open";
}

std::optional<FileDialogChoice> RunScripted(const FileDialogOptions& options) {
    Script& script = TheScript();
    AnswerSource source;
    source.next = [&](const std::string&) -> std::optional<FileDialogAnswer> {
        script.shown.push_back(options);
        if (script.answers.empty()) {
            ++script.unexpected;
            return std::nullopt;
        }
        FileDialogAnswer answer = script.answers.front();
        script.answers.pop_front();
        return answer;
    };
    source.notify = [&](const std::string& text) { script.notices.push_back(text); };
    source.confirm = [&](const std::string& text, const FileDialogAnswer& answer) {
        script.notices.push_back(text);
        return answer.replace;
    };
    return RunDialog(options, source);
}

std::optional<FileDialogChoice> RunQt(const FileDialogOptions& options) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return std::nullopt;
    const QString platformName = QGuiApplication::platformName();
    if (!HeadlessDialogsShown() &&
        (platformName == QLatin1String("offscreen") || platformName == QLatin1String("minimal"))) {
        std::fprintf(stderr, "%s dialog not shown: no display to show it on\n",
                     DialogTitle(options).c_str());
        return std::nullopt;
    }
    const QString title = ToQString(DialogTitle(options));
    const std::string folder =
        options.initialDirectory.empty() ? CurrentDirectory() : options.initialDirectory;
    QFileDialog dialog(nullptr, title, ToQString(folder));
    // The flags' checks, the overwrite question among them, are made here in one place for the
    // real dialog and the scripted one.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setAcceptMode(options.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(!options.save && (options.flags & OFN_FILEMUSTEXIST) != 0
                           ? QFileDialog::ExistingFile
                           : QFileDialog::AnyFile);
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    QStringList filters;
    for (const std::string& f : FileDialogNameFilters(options.filter)) filters << ToQString(f);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.at(
            ClampedIndex(options.filterIndex, static_cast<std::size_t>(filters.size())) - 1));
    }
    AnswerSource source;
    source.next = [&](const std::string& preselect) -> std::optional<FileDialogAnswer> {
        if (!preselect.empty()) dialog.selectFile(ToQString(preselect));
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        const QStringList files = dialog.selectedFiles();
        if (files.isEmpty()) return FileDialogAnswer::Choose(std::string());
        const int index = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
        return FileDialogAnswer::Choose(FromQString(files.first()), index >= 0 ? index + 1 : 0);
    };
    source.notify = [&](const std::string& text) {
        QMessageBox::warning(nullptr, title, ToQString(text));
    };
    source.confirm = [&](const std::string& text, const FileDialogAnswer&) {
        return QMessageBox::question(nullptr, title, ToQString(text),
                                     QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
    return RunDialog(options, source);
}

}  // namespace

FileDialogAnswer FileDialogAnswer::Choose(std::string path, int filterIndex, bool replace) {
    FileDialogAnswer answer;
    answer.path = std::move(path);
    answer.filterIndex = filterIndex;
    answer.replace = replace;
    return answer;
}

FileDialogAnswer FileDialogAnswer::Cancel() {
    return FileDialogAnswer();
}

std::optional<FileDialogChoice> ShowFileDialog(const FileDialogOptions& options) {
    if (TheScript().active) return RunScripted(options);
    return RunQt(options);
}

void ScriptFileDialogs(const std::vector<FileDialogAnswer>& answers) {
    Script& script = TheScript();
    script.active = true;
    script.answers.insert(script.answers.end(), answers.begin(), answers.end());
}

void ShowFileDialogsWithoutDisplay(bool show) {
    HeadlessDialogsShown() = show;
}

void StopScriptingFileDialogs() {
    TheScript() = Script();
}

std::size_t PendingFileDialogAnswers() {
    return TheScript().answers.size();
}

const std::vector<FileDialogOptions>& ScriptedFileDialogs() {
    return TheScript().shown;
}

const std::vector<std::string>& FileDialogNotices() {
    return TheScript().notices;
}

int UnexpectedFileDialogs() {
    return TheScript().unexpected;
}

std::vector<std::string> FileDialogNameFilters(const std::string& filter) {
    std::vector<std::string> names;
    for (const auto& [description, patterns] : FilterPairs(filter)) {
        const std::size_t open = description.find_last_of('(');
        const bool ownPatterns =
            !description.empty() && description.back() == ')' && open != std::string::npos &&
            Lower(Trim(description.substr(open + 1, description.size() - open - 2))) ==
                Lower(patterns);
        names.push_back(ownPatterns ? description
                                    : (description.empty() ? patterns : description) + " (" +
                                          patterns + ")");
    }
    return names;
}

std::optional<std::string> DialogFilter(const std::string& resource) {
    if (resource.empty()) return std::nullopt;
    const char separator = resource.back();
    std::string filter = resource;
    for (char& c : filter)
        if (c == separator) c = '\0';
    return filter;
}

}  // namespace platform
