/*
 * Start resets the count and flags for a new run and gives each per-key array room for most keys,
 * and the tails room for most keys of keyLength minus prefix bytes.
 */
#include "tablekit/RepeatedEntries.h"

namespace tablekit {
void RepeatedEntries::Start(int prefix, int restBits, int keyLength, std::size_t most) {
    prefix_ = static_cast<std::size_t>(prefix);
    tailLength_ = static_cast<std::size_t>(keyLength - prefix);
    restMask_ = (std::uint64_t{1} << restBits) - 1;
    count_ = 0;
    usable_ = true;
    sealed_ = false;
    rests_.Hold(most);
    recNos_.Hold(most);
    shared_.Hold(most);
    trail_.Hold(most);
    tails_.Hold(most * tailLength_);
}

}  // namespace tablekit
