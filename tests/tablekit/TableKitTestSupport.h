#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "tablekit/TableKit.h"
#include "tests/support/ScratchDirectory.h"

namespace tablekit_test {

/// Lets no file of this process grow past a few kilobytes while it lives; a write beyond that
/// fails with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        previous_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, previous_);
    }
    bool ok() const { return ok_; }

  private:
    rlimit old_{};
    sighandler_t previous_ = SIG_DFL;
    bool ok_ = false;
};

/// Collects every error the kit reports while it lives.
class ErrorCapture {
  public:
    struct Error {
        int code;
        std::string message;
    };
    ErrorCapture() { error4setHook(&ErrorCapture::record, this); }
    ~ErrorCapture() { error4setHook(nullptr, nullptr); }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;
    const std::vector<Error>& errors() const { return errors_; }
    void clear() { errors_.clear(); }

  private:
    static void record(void* self, int code, const char* message) {
        static_cast<ErrorCapture*>(self)->errors_.push_back({code, message});
    }
    std::vector<Error> errors_;
};

inline std::vector<char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The sizes of two files' bytes and the first offset where they differ, for a message.
inline std::string firstDifference(const std::vector<char>& a, const std::vector<char>& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
           ", first difference at " + std::to_string(i);
}

inline void writeBytes(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// Reads everything reachable: every record in the natural order and in each tag of the names
/// the table has, every field, and a seek of each key in each tag. Bounded by the record count,
/// so that a damaged link can never make it loop.
inline void walkTable(DATA4* data, std::initializer_list<const char*> tagNames,
                      std::initializer_list<const char*> seekKeys) {
    const long count = d4recCount(data);
    std::vector<TAG4*> orders{nullptr};
    for (const char* name : tagNames)
        if (TAG4* tag = d4tag(data, name)) orders.push_back(tag);
    for (TAG4* tag : orders) {
        d4tagSelect(data, tag);
        long steps = 0;
        for (int rc = d4top(data); rc == r4success && steps <= count;
             rc = d4skip(data, 1), ++steps) {
            for (short j = 1; j <= d4numFields(data); ++j) {
                FIELD4* f = d4fieldJ(data, j);
                (void)f4null(f);
                (void)f4double(f);
                (void)f4str(f);
            }
        }
        EXPECT_LE(steps, count);
        if (tag == nullptr) continue;
        for (const char* key : seekKeys) {
            (void)d4seek(data, key);
            (void)d4seekNext(data, key);
        }
    }
}

/// "%7d" of an observation.
inline std::string obsKey(int obs) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%7d", obs);
    return buffer;
}

/// "%7d%11d" of an observation and an id.
inline std::string obsIdKey(int obs, long id) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%7d%11ld", obs, id);
    return buffer;
}

/// "%11d" of an id.
inline std::string idKey(long id) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%11ld", id);
    return buffer;
}

/// Every field nullable, as the result tables are: a variables table (four records per
/// observation, nine species columns, some null, two tags) or a MultiRun table (two B fields, no
/// index); 24 records. False when it cannot be written.
inline bool makeResultShapedTable(const std::string& path, bool variables) {
    std::vector<FIELD4INFO> fields;
    if (variables) {
        fields.push_back({"Obs", 'N', 11, 0, r4null});
        fields.push_back({"Variables", 'N', 11, 0, r4null});
    }
    const char* columns[] = {"1:Ca(2+)",   "1:H(+)",     "2:CaCO3",    "S:CALCITE", "3:H2O",
                             "6:ARAGONIT", "7:Total Ca", "7:Sorbed C", "7:Dissolve"};
    for (const char* name : columns) {
        fields.push_back({name, 'B', static_cast<unsigned short>(variables ? 10 : 8), 0, r4null});
        if (!variables && fields.size() == 2) break;
    }
    fields.push_back(FIELD4INFO{});
    const TAG4INFO tags[] = {{"OBS_TAG", "str(Obs,7,0)+str(Variables,11,0)", nullptr, 0, 0},
                             {"VAL_TAG", "str(Variables,11,0)+str(Obs,7,0)", nullptr, 0, 0},
                             {nullptr, nullptr, nullptr, 0, 0}};
    CODE4 c4;
    code4init(&c4);
    DATA4* data = d4create(&c4, path.c_str(), fields.data(), variables ? tags : nullptr);
    if (data == nullptr) return false;
    d4appendStart(data, 0);
    for (int r = 0; r < 24; ++r) {
        d4append(data);
        d4blank(data);
        short j = 1;
        if (variables) {
            f4assignInt(d4fieldJ(data, j++), r / 4 + 1);
            f4assignInt(d4fieldJ(data, j++), r % 4 + 1);
        }
        for (; j <= d4numFields(data); ++j) {
            if ((r + j) % 5 == 0)
                f4assignNull(d4fieldJ(data, j));
            else
                f4assignDouble(d4fieldJ(data, j), -1e-3 * r * j);
        }
    }
    return d4close(data) == r4success;
}

}  // namespace tablekit_test
