#pragma once

#include "SemprillExport.h"

#include <cstddef>
#include <string>
#include <vector>

// The reverse-geocoding client: one blocking GET per call, the city read
// from the JSON reply. Where the service is comes from GeocodeSettings (a
// file the program writes, or the environment); HTTPS with certificate
// checks unless the scheme setting says "http".
class SEMPRILL_EXPORT getReq
{
public:
    // Enough for any reply of the service; a larger one is dropped whole.
    static constexpr std::size_t kMaxReplyBytes = 1024 * 1024;

    getReq() = default;
    getReq(const getReq&) = default;
    getReq(getReq&&) = default;
    getReq& operator=(const getReq&) { return *this; }
    getReq& operator=(getReq&&) { return *this; }

    // location: longitude, latitude in degrees. The reply body, or empty
    // when nothing came back (no settings, no answer, refused, timed out).
    static std::string getRequest(std::vector<double> location);
    // The text at result / addressComponent / city, or empty.
    static std::string getAddress(std::string reply);
    // libcurl's write callback: appends to the std::ostringstream in stream,
    // or takes nothing (0) when that would pass kMaxReplyBytes.
    static std::size_t write_data(void* ptr, std::size_t size, std::size_t nmemb, void* stream);

    // The settings file to read instead of the default one (see
    // GeocodeSettings.h); an empty path restores the default.
    static void setConfigFile(std::string path);
    // Whether host and key are set and well formed, so a request can be made.
    static bool isConfigured();
};
