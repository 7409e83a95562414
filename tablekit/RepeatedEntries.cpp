#include "tablekit/RepeatedEntries.h"

namespace tablekit {
namespace {

// At least n elements; grown, never shrunk, so that runs after the first reuse the room.
template <class T>
void atLeast(std::vector<T>& v, std::size_t n) {
    if (v.size() < n) v.resize(n);
}

}  // namespace

void RepeatedEntries::Start(int prefix, int restBits, int keyLength, std::size_t most) {
    prefix_ = static_cast<std::size_t>(prefix);
    tailLength_ = static_cast<std::size_t>(keyLength - prefix);
    restMask_ = (std::uint64_t{1} << restBits) - 1;
    count_ = 0;
    usable_ = true;
    sealed_ = false;
    atLeast(rests_, most);
    atLeast(recNos_, most);
    atLeast(shared_, most);
    atLeast(trail_, most);
    // Never empty, so that even no bytes are copied to an address.
    atLeast(tails_, most * tailLength_ + 1);
}

}  // namespace tablekit
