/*
 * Fills the geocoding settings in layers: member defaults, then the lines of one config file, then
 * environment variables, so the last value set wins. Both sources go through the same setter,
 * which lowers the scheme and bounds the timeouts. Loading does not judge the result: the problem
 * text has to be checked before the endpoint is used, because the endpoint joins the fields as
 * they are. The config path override is shared by the whole process under a mutex and affects only
 * loads that start after it is set.
 */
#include "GeocodeSettings.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <mutex>

namespace {

std::mutex& configFileMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::string& configFileOverride()
{
    static std::string path;
    return path;
}

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string trimmed(const std::string& text)
{
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    auto begin = std::find_if(text.begin(), text.end(), notSpace);
    // base() of the reverse search points just past the last non-space character. For blank text
    // it equals text.begin() while the forward search gives text.end(), hence the begin >= end
    // test.
    auto end = std::find_if(text.rbegin(), text.rend(), notSpace).base();
    if (begin >= end)
        return std::string();
    std::string out(begin, end);
    // QSettings writes values with special characters in double quotes.
    if (out.size() >= 2 && out.front() == '"' && out.back() == '"')
        out = out.substr(1, out.size() - 2);
    return out;
}

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

long parseMilliseconds(const std::string& text, long fallback)
{
    // The whole text must be a positive number: "8s", "0" and "-5" give the fallback. Accepted
    // values are pulled into range, so 50 becomes 100 and 200000 becomes 120000; strtol returns
    // LONG_MAX on overflow, which also ends at 120000.
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || !end || *end != '\0' || value <= 0)
        return fallback;
    return std::clamp(value, 100L, 120000L);
}

// Letters, digits, dots, dashes, a port and IPv6 brackets: nothing that could
// move the rest of the URL into a user name, a path or a fragment.
bool isPlainHost(const std::string& host)
{
    return !host.empty() && std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '-' || c == '_' || c == ':' || c == '[' || c == ']';
    });
}

// The host without its ":port" ("[::1]:80" gives "::1").
std::string hostName(const std::string& host)
{
    if (!host.empty() && host.front() == '[') {
        // An unclosed bracket yields an empty name, which no loopback test accepts.
        const std::size_t end = host.find(']');
        return end == std::string::npos ? std::string() : host.substr(1, end - 1);
    }
    // "localhost:8080" has a single colon and gives "localhost"; "::1" has two and is returned
    // whole.
    const std::size_t colon = host.find(':');
    // More than one colon without brackets: a bare IPv6 address.
    if (colon != std::string::npos && host.find(':', colon + 1) == std::string::npos)
        return host.substr(0, colon);
    return host;
}

std::string defaultConfigFile()
{
    std::string base = environment("XDG_CONFIG_HOME");
    if (base.empty()) {
        const std::string home = environment("HOME");
        if (home.empty())
            return std::string();
        base = home + "/.config";
    }
    return base + "/Olmiro/Olmiro Brevanta/geocode.ini";
}

// The first non-empty path wins whether or not its file exists; a missing file does not lead on to
// the next candidate.
std::string configFile()
{
    {
        // The string is copied out while the lock is held, so a concurrent setConfigFile cannot
        // change it midway.
        std::lock_guard<std::mutex> lock(configFileMutex());
        if (!configFileOverride().empty())
            return configFileOverride();
    }
    const std::string fromEnvironment = environment("BREVANTA_GEOCODE_CONFIG");
    return fromEnvironment.empty() ? defaultConfigFile() : fromEnvironment;
}

} // namespace

GeocodeSettings GeocodeSettings::load()
{
    GeocodeSettings settings;
    const std::string path = configFile();
    if (!path.empty())
        settings.readFile(path);
    settings.readEnvironment();
    return settings;
}

// An empty path removes the override, since configFile treats empty as not set.
void GeocodeSettings::setConfigFile(std::string path)
{
    std::lock_guard<std::mutex> lock(configFileMutex());
    configFileOverride() = std::move(path);
}

bool GeocodeSettings::isLoopbackHost(const std::string& host)
{
    std::string name = hostName(host);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (name == "localhost")
        return true;
    in_addr v4{};
    if (inet_pton(AF_INET, name.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, name.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

// Reports the first failing check only. Missing values come first, so the later checks always have
// a host to work on.
std::string GeocodeSettings::problem() const
{
    if (host.empty() && key.empty())
        return "geocoding service not configured (host and key missing)";
    if (host.empty())
        return "geocoding service not configured (host missing)";
    if (key.empty())
        return "geocoding service not configured (key missing)";
    if (scheme != "https" && scheme != "http")
        return "geocoding scheme \"" + scheme + "\" refused: it must be https or http";
    if (!isPlainHost(host))
        return "geocoding host name is not a plain host name";
    // Without TLS the access key would travel in clear; only a service on
    // this machine may be asked so.
    if (scheme == "http" && !isLoopbackHost(host))
        return "geocoding over plain http refused for host " + host
               + ": the access key would travel in clear (http is allowed only to a loopback host)";
    return std::string();
}

std::string GeocodeSettings::endpoint() const
{
    return scheme + "://" + host + "/reverse_geocoding/v3/?output=json&ak=";
}

void GeocodeSettings::readFile(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const std::string text = trimmed(line);
        if (text.empty() || text[0] == '#' || text[0] == ';' || text[0] == '[')
            continue;
        // Splitting at the first "=" keeps later ones in the value: "key=a=b" sets key to "a=b".
        // An empty value such as "host=" is still stored and clears the field.
        const auto eq = text.find('=');
        if (eq == std::string::npos)
            continue;
        set(lowered(trimmed(text.substr(0, eq))), trimmed(text.substr(eq + 1)));
    }
}

void GeocodeSettings::readEnvironment()
{
    const std::pair<const char*, const char*> names[] = {
        {"BREVANTA_GEOCODE_HOST", "host"},
        {"BREVANTA_GEOCODE_KEY", "key"},
        {"BREVANTA_GEOCODE_SCHEME", "scheme"},
        {"BREVANTA_GEOCODE_CA_FILE", "ca_file"},
        {"BREVANTA_GEOCODE_TIMEOUT_MS", "timeout_ms"},
    };
    for (const auto& [variable, name] : names) {
        const std::string value = trimmed(environment(variable));
        // Unlike in the file, a blank variable counts as unset and leaves the earlier value alone.
        if (!value.empty())
            set(name, value);
    }
}

// Unknown names are ignored. A timeout that cannot be parsed keeps the current value, so a bad
// environment variable leaves the file's number in place.
void GeocodeSettings::set(const std::string& name, const std::string& value)
{
    if (name == "host")
        host = value;
    else if (name == "key")
        key = value;
    else if (name == "scheme")
        scheme = lowered(value);
    else if (name == "ca_file")
        caFile = value;
    else if (name == "connect_timeout_ms")
        connectTimeoutMs = parseMilliseconds(value, connectTimeoutMs);
    else if (name == "timeout_ms")
        timeoutMs = parseMilliseconds(value, timeoutMs);
}
