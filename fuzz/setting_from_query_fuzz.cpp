// What one stored registry value yields, whatever the query reported.
// Input: a flag byte (bit 0: the query succeeded), the type and the size as
// four little-endian bytes each, then the four data bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "settings/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size != 13) return 0;
    std::uint32_t type, reportedSize;
    std::memcpy(&type, data + 1, 4);
    std::memcpy(&reportedSize, data + 5, 4);
    const std::int32_t fallback = 75;
    // The last four bytes of the input itself: reading beyond them is caught.
    const std::int32_t value = settingFromQuery(data[0] & 1, type, reportedSize, data + 9, fallback);

    // A slider value the rest of the program can use, and the stored one
    // exactly when it is a clean REG_DWORD in range.
    if (value < 0 || value > kSliderMax) std::abort();
    const bool clean = (data[0] & 1) && type == kRegistryTypeDword && reportedSize == 4;
    std::int32_t stored;
    std::memcpy(&stored, data + 9, 4);  // little-endian, as the registry stores it
    if (!clean && value != fallback) std::abort();
    if (clean && stored >= 0 && stored <= kSliderMax && value != stored) std::abort();
    return 0;
}
