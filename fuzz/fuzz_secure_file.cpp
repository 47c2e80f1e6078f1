// The secure container reader on arbitrary bytes: it may refuse them, never crash.
#include <cstddef>
#include <cstdint>
#include <exception>

#include "game/save/SecureFile.h"

// The key of the fixtures the corpus starts from, so that their content decrypts.
static constexpr const char* PASS_KEY = "fixture-pass-key";

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
    try {
        game::SecureFileInfo info;
        game::SecureFile::ReadSecureFile(PASS_KEY, {aData, aSize}, &info);
    } catch (const std::exception&) {
    }
    return 0;
}
