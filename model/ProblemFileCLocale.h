#pragma once

#include <locale.h>

/// Makes the calling thread format and parse numbers in the "C" locale while it lives, so that
/// problem files keep their decimal points whatever locale the GUI toolkit installed.
class ProblemFileCLocale {
  public:
    ProblemFileCLocale()
        : cLocale_(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0))),
          previous_(cLocale_ ? uselocale(cLocale_) : static_cast<locale_t>(0)) {}
    ~ProblemFileCLocale() {
        if (cLocale_) {
            uselocale(previous_);
            freelocale(cLocale_);
        }
    }
    ProblemFileCLocale(const ProblemFileCLocale&) = delete;
    ProblemFileCLocale& operator=(const ProblemFileCLocale&) = delete;

  private:
    locale_t cLocale_;
    locale_t previous_;
};
