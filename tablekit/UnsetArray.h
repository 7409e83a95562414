#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>

namespace tablekit {

/// Makes array, of capacity elements, hold at least wanted, keeping its first kept (at most
/// capacity); the elements past them are left unset: they are written before they are read.
template <typename T>
void growUnset(std::unique_ptr<T[]>& array, std::size_t& capacity, std::size_t kept,
               std::size_t wanted) {
    if (wanted <= capacity) return;
    auto grown = std::make_unique_for_overwrite<T[]>(wanted);
    if (kept > 0) std::memcpy(grown.get(), array.get(), kept * sizeof(T));
    array = std::move(grown);
    capacity = wanted;
}

/// An array of room that grows, never shrinking, to what a use needs (its elements not kept as it
/// grows), its elements left unset: each is written before it is read.
template <typename T>
class UnsetArray {
  public:
    /// Room for n elements (at least one, so that it always has an address).
    T* Hold(std::size_t n) {
        if (n > capacity_ || array_ == nullptr)
            growUnset(array_, capacity_, 0, std::max({n, 2 * capacity_, std::size_t{1}}));
        return array_.get();
    }
    T* data() { return array_.get(); }
    const T* data() const { return array_.get(); }
    T& operator[](std::size_t k) { return array_[k]; }
    const T& operator[](std::size_t k) const { return array_[k]; }

  private:
    std::unique_ptr<T[]> array_;
    std::size_t capacity_ = 0;
};

}  // namespace tablekit
