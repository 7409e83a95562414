#include "calc/RunNames.h"

#include <algorithm>

#include "engine/csolver.h"
#include "model/MessageTable.h"
#include "model/ResultTableLayout.h"
#include "model/RunConfiguration.h"
#include "model/TemporaryNames.h"
#include "platform/FileSystem.h"

namespace {

// The longest of the extensions the engine gives a data object's files.
const std::size_t kLongestExtension =
    std::max({std::char_traits<char>::length(engine::kDescriptorExtension),
              std::char_traits<char>::length(engine::kHeaderExtension),
              std::char_traits<char>::length(engine::kLogExtension)});

bool IsRefusedCharacter(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || c == '|' || u < 0x20 || u == 0x7F;
}

// The temporary name after the points file's: its first random character the next one of the
// alphabet, so that it keeps the temporary form that the clean-up at exit recognises.
std::string KeptLogName(const std::string& points) {
    if (!IsTemporaryName(points, ".xxx")) return {};
    std::string name = points;
    const std::size_t at = kTemporaryNameAlphabet.find(name[0]);
    name[0] = kTemporaryNameAlphabet[(at + 1) % kTemporaryNameAlphabet.size()];
    return name;
}

}  // namespace

std::string RunNames::Path(const std::string& name) const {
    return JoinDirectoryAndName(directory, name);
}

bool MakeRunNames(const std::string& outputName, const std::string& directory, RunNames& names,
                  std::string& refusal) {
    refusal.clear();
    const std::size_t first = outputName.find_first_not_of('.');
    const std::string base = first == std::string::npos
                                 ? std::string()
                                 : outputName.substr(first, outputName.find('.', first) - first);
    if (base.find_first_not_of(' ') == std::string::npos ||
        std::any_of(base.begin(), base.end(), IsRefusedCharacter)) {
        refusal = gMessageTable[MSG_BAD_OUTPUT_NAME];
        return false;
    }
    const std::size_t fits = platform::LongestFileName(directory);
    const std::size_t longest =
        std::min(kMaxBaseNameLength, fits > kLongestExtension ? fits - kLongestExtension : 0);
    if (base.size() > longest) {
        // The file system counts the bytes of a name, and a letter beyond ASCII takes several.
        refusal = "Output Filename is Too Long: a data object's name may have at most " +
                  std::to_string(longest) + " bytes, a letter beyond ASCII taking two to four " +
                  "(this one has " + std::to_string(base.size()) +
                  ").\nCheck the Output Filename.\n";
        return false;
    }
    names.directory = directory;
    names.base = base;
    names.descriptor = base + engine::kDescriptorExtension;
    names.header = base + engine::kHeaderExtension;
    names.log = base + engine::kLogExtension;
    names.tablePrefix = TablePrefix(base);
    names.points = gPointsFileName;
    names.keptLog = KeptLogName(names.points);
    return true;
}
