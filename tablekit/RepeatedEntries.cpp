#include "tablekit/RepeatedEntries.h"

namespace tablekit {

void RepeatedEntries::Start(int prefix, int restBits) {
    prefix_ = static_cast<std::size_t>(prefix);
    tailLength_ = 0;
    restMask_ = (std::uint64_t{1} << restBits) - 1;
    usable_ = true;
    sealed_ = false;
    rests_.clear();
    counts_.clear();
    recNos_.clear();
    dup_.clear();
    trail_.clear();
    used_.clear();
    top_.clear();
    bytesUsed_ = 0;
    tailsUsed_ = 0;
}

}  // namespace tablekit
