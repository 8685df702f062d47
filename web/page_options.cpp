/*
 * Turns the address's query into PageOptions: readPageOptions cuts it at each '&', and
 * readParameter sets the fields that a name and value ask for. Names and values are matched as
 * written, with no percent-decoding. A later duplicate overwrites an earlier one, but a rejected
 * value changes nothing.
 */
#include "web/page_options.h"

#include <cstdint>

#include "core/number_text.h"

namespace {

void readParameter(const std::string& name, const std::string& value, bool hasValue,
                   PageOptions& options) {
    // window and fps count by name alone, so fps=0 turns the rate on too.
    if (name == "window") {
        options.window = true;
    } else if (name == "fps") {
        options.fps = true;
    } else if (name == "seed" && hasValue) {
        unsigned long long seed = 0;
        if (!parseUnsigned(value, UINT32_MAX, seed)) return;
        options.seeded = true;
        options.seed = static_cast<std::uint32_t>(seed);
    } else if (name == "time" && hasValue) {
        double ms = 0.0;
        // The negated range also turns away NaN.
        if (!parseNumber(value, ms) || !(ms >= 0.0 && ms <= pageLimits::maxTimeMs)) return;
        options.still = true;
        options.timeMs = ms;
    }
}

}  // namespace

PageOptions readPageOptions(const std::string& search) {
    PageOptions options;
    std::string::size_type at = search.empty() || search[0] != '?' ? 0 : 1;
    while (at < search.size()) {
        std::string::size_type end = search.find('&', at);
        if (end == std::string::npos) end = search.size();
        const std::string pair = search.substr(at, end - at);
        const std::string::size_type equals = pair.find('=');
        const bool hasValue = equals != std::string::npos;
        readParameter(pair.substr(0, equals), hasValue ? pair.substr(equals + 1) : std::string(),
                      hasValue, options);
        at = end + 1;
    }
    return options;
}
