#include "getReq.h"

#include "GeoLog.h"
#include "GeocodeSettings.h"

#include <curl/curl.h>
#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <locale>
#include <memory>
#include <mutex>
#include <sstream>

namespace {

struct EasyCleanup
{
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

struct CurlFree
{
    void operator()(char* text) const { curl_free(text); }
};

void initCurlOnce()
{
    // Process-wide and never undone: other users of libcurl in the process
    // may rely on it as well.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The standard stream form of a double: 6 significant digits, no trailing
// zeros, exponent for very small or large values; always with a '.'.
std::string coordinateText(double value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

std::string escapedKey(CURL* handle, const std::string& key)
{
    std::unique_ptr<char, CurlFree> escaped(curl_easy_escape(handle, key.c_str(), static_cast<int>(key.size())));
    return escaped ? std::string(escaped.get()) : std::string();
}

void setOptions(CURL* handle, const GeocodeSettings& settings, const std::string& url, std::ostringstream* body)
{
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &getReq::write_data);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, body);
    // Bounded waits: an unanswered request must not hold the Auto Sort worker.
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, settings.connectTimeoutMs);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, settings.timeoutMs);
    // Timeouts without signals: the caller is a worker thread of a larger program.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caFile.empty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, settings.caFile.c_str());
    // Never verbose: libcurl would print the URL, and with it the key.
    curl_easy_setopt(handle, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(handle, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    // A body announced larger than the cap is refused before it comes;
    // write_data cuts one that only turns out so. No Accept-Encoding is set,
    // so libcurl asks for no compression and counts the bytes as sent.
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(getReq::kMaxReplyBytes));
}

} // namespace

std::string getReq::getRequest(std::vector<double> location)
{
    if (location.size() < 2)
        return std::string();
    const double longitude = location[0];
    const double latitude = location[1];

    const GeocodeSettings settings = GeocodeSettings::load();
    const std::string problem = settings.problem();
    if (!problem.empty()) {
        writeLocationLog("[WARN]--" + problem + "; no request made");
        return std::string();
    }
    if (!std::isfinite(longitude) || !std::isfinite(latitude)) {
        writeLocationLog("[WARN]--position is not finite; no request made");
        return std::string();
    }

    const std::string location_text = coordinateText(latitude) + "," + coordinateText(longitude);
    writeLocationLog("[INFO]--请求地点...");
    writeLocationLog("[INFO]--url:" + settings.endpoint() + "&location=" + location_text);

    initCurlOnce();
    std::unique_ptr<CURL, EasyCleanup> handle(curl_easy_init());
    if (!handle) {
        writeLocationLog("[WARN]--request failed: no libcurl handle");
        return std::string();
    }
    const std::string url = settings.endpoint() + escapedKey(handle.get(), settings.key) + "&location=" + location_text;
    std::ostringstream body;
    setOptions(handle.get(), settings, url, &body);

    const CURLcode code = curl_easy_perform(handle.get());
    if (code == CURLE_WRITE_ERROR || code == CURLE_FILESIZE_EXCEEDED) {
        writeLocationLog("[WARN]--reply larger than " + std::to_string(kMaxReplyBytes) + " bytes; dropped");
        return std::string();
    }
    if (code != CURLE_OK) {
        // The generic text of the code only: libcurl's error buffer may name the URL.
        writeLocationLog(std::string("[WARN]--request failed: ") + curl_easy_strerror(code));
    } else {
        long status = 0;
        curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &status);
        if (status != 200)
            writeLocationLog("[WARN]--http status: " + std::to_string(status));
    }
    return body.str();
}

std::string getReq::getAddress(std::string reply)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    if (!reader->parse(reply.data(), reply.data() + reply.size(), &root, &errors))
        return std::string();
    try {
        const Json::Value& constRoot = root;
        const std::string city = constRoot["result"]["addressComponent"]["city"].asString();
        writeLocationLog("[INFO]--地点结果：" + city);
        return city;
    } catch (const std::exception&) {
        return std::string();
    }
}

std::size_t getReq::write_data(void* ptr, std::size_t size, std::size_t nmemb, void* stream)
{
    const std::size_t bytes = size * nmemb;
    auto* body = static_cast<std::ostringstream*>(stream);
    // Anything short of bytes makes libcurl end the transfer.
    const auto held = static_cast<std::size_t>(std::max<std::streamoff>(0, body->tellp()));
    if (held + bytes > kMaxReplyBytes)
        return 0;
    body->write(static_cast<const char*>(ptr), static_cast<std::streamsize>(bytes));
    return bytes;
}

void getReq::setConfigFile(std::string path)
{
    GeocodeSettings::setConfigFile(std::move(path));
}

bool getReq::isConfigured()
{
    return GeocodeSettings::load().problem().empty();
}
